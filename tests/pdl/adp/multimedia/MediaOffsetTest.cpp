// Media offsets, timespans, durations and media permissions: the subtype
// selects the one entry read and written, the entry of the subtype must be
// there, a timespan's /S /S is checked, and permissions fall back to
// TEMPNEVER.
#include "pdl/adp/MultimediaTestSupport.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/multimedia/Dictionary_MediaOffset.h"
#include "pdl/adp/multimedia/Dictionary_Media_Duration.h"
#include "pdl/adp/multimedia/Dictionary_Media_Permissions.h"
#include "pdl/adp/multimedia/Dictionary_Timespan.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_MediaOffset;
using ADP::Dictionary_Media_Duration;
using ADP::Dictionary_Media_Permissions;
using ADP::Dictionary_Timespan;

namespace {

// Parses short PDF texts into four small dictionary classes and compares what comes back. The
// Check tables pair a text with either its rewritten form or the code of the error it raises, so
// one row covers reading and writing together. A rewritten text cannot show whether a value was
// understood or merely carried along, so the assertions after the tables look at the members.
// Create is tested beside the constructors: where a constructor fails, it answers with an empty
// handle.
class MediaOffsets : public MultimediaTest {};

TEST_F(MediaOffsets, OnlyTheEntryOfTheSubtypeIsRead)
{
    Check<Dictionary_MediaOffset>({
        {"<< /S /F /F 120 >>", "<< /Type /MediaOffset /S /F /F 120 >>"},
        {"<< /Type /MediaOffset /S /M /M (chapter) >>", "<< /Type /MediaOffset /S /M /M (chapter) >>"},
        // Another subtype's entry is kept as read, after the members.
        {"<< /S /T /T 38 0 R /F 3 >>", "<< /Type /MediaOffset /S /T /T 38 0 R /F 3 >>"},
        // The entry must be there; a value of another kind is kept as read.
        {"<< /S /F >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /T /F 3 >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /F /F (abc) >>", "<< /Type /MediaOffset /S /F /F (abc) >>"},
        {"<< /F 1 >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /X /X 1 >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S (F) /F 1 >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Type /Timespan /S /F /F 1 >>", "PDL::ERR_PDF_SYNTAX"},
    });

    // Both entries are present, but /S /F fills F with 120 and leaves T empty, so a caller must
    // look at S before using either member.
    const Dictionary_MediaOffset frame(Doc(), Obj("<< /S /F /F 120 /T 38 0 R >>"));
    EXPECT_EQ(frame.S, Dictionary_MediaOffset::Subtype::F);
    EXPECT_EQ(frame.F->m_Value, 120);
    EXPECT_TRUE(frame.T.IsEmpty());
    // A new offset starts as subtype T with T unset and is still written. The presence rule
    // applies on reading, so T has to be set before such an offset can be loaded again.
    EXPECT_EQ(Text(Dictionary_MediaOffset().SaveSerialize()), Canon("<< /Type /MediaOffset /S /T >>"));
}

TEST_F(MediaOffsets, ATimespanWithoutItsSubtypeIsRefusedByCreateAndFailsWhenLoaded)
{
    // Direct: Create refuses it, so the offset holds the value as read.
    Dictionary_MediaOffset direct(Doc(), Obj("<< /S /T /T << /Type /Timespan /V 5 >> >>"));
    // T is empty although the text had a /T; the next line shows that the raw value survives
    // saving.
    EXPECT_TRUE(direct.T.IsEmpty());
    EXPECT_EQ(Text(direct.SaveSerialize()), Canon("<< /Type /MediaOffset /S /T /T << /Type /Timespan /V 5 >> >>"));
    // By reference: taken unread, its error comes with the first use.
    Dictionary_MediaOffset indirect(Doc(), Obj("<< /S /T /T 23 0 R >>"));
    ASSERT_FALSE(indirect.T.IsEmpty());
    // The same code that a timespan without /S gives in the table of Timespans below.
    EXPECT_EQ(LastCode([&] { (void)indirect.T->V; }), "PDL::ERR_PDF_OBJECT_DAMAGED");
}

TEST_F(MediaOffsets, Timespans)
{
    // A missing /S and a wrong /S are told apart: the first gives ERR_PDF_OBJECT_DAMAGED, the
    // second ERR_PDF_SYNTAX. A missing /V is a syntax error, while a /V of the wrong kind passes.
    Check<Dictionary_Timespan>({
        {"<< /S /S /V 12.5 >>", "<< /Type /Timespan /S /S /V 12.5 >>"},
        {"<< /V 12.5 /S /S /Type /Timespan /Zz 1 >>", "<< /Type /Timespan /S /S /V 12.5 /Zz 1 >>"},
        {"<< /S /S /V (x) >>", "<< /Type /Timespan /S /S /V (x) >>"},
        {"<< /S /S >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /V 1 >>", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /S /T /V 1 >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Type /MediaOffset /S /S /V 1 >>", "PDL::ERR_PDF_SYNTAX"},
    });
    EXPECT_DOUBLE_EQ(Dictionary_Timespan(Doc(), Obj("<< /S /S /V 12.5 >>")).V->GetAsDouble(), 12.5);
    EXPECT_EQ(Text(Dictionary_Timespan().SaveSerialize()), Canon("<< /Type /Timespan /S /S >>"));
    // Create wants /S /S as well.
    EXPECT_TRUE(Dictionary_Timespan::Create(Doc(), Obj("<< /V 1 >>"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_Timespan::Create(Doc(), Obj("<< /S /T /V 1 >>"), false).IsEmpty());
    EXPECT_FALSE(Dictionary_Timespan::Create(Doc(), Obj("<< /S /S /V 1 >>"), false).IsEmpty());
    // With the last argument true the reference is resolved and the timespan refused at once. With
    // false the handle is given out unread, so it says nothing yet about the object.
    EXPECT_TRUE(Dictionary_Timespan::Create(Doc(), Ref(kBareTimespan), true).IsEmpty());
    EXPECT_FALSE(Dictionary_Timespan::Create(Doc(), Ref(kBareTimespan), false).IsEmpty());
}

TEST_F(MediaOffsets, Durations)
{
    // Subtype names are case-sensitive, so /i fails. /I and /F need no further entry, /T needs its
    // timespan, and a /T beside /F is carried along.
    Check<Dictionary_Media_Duration>({
        {"<< /S /I >>", "<< /Type /MediaDuration /S /I >>"},
        {"<< /S /F /T 38 0 R >>", "<< /Type /MediaDuration /S /F /T 38 0 R >>"},
        {"<< /S /T /T << /S /S /V 30 >> >>", "<< /Type /MediaDuration /S /T /T << /Type /Timespan /S /S /V 30 >> >>"},
        {"<< /S /T >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /i >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< >>", "PDL::ERR_PDF_SYNTAX"},
    });
    EXPECT_EQ(Dictionary_Media_Duration(Doc(), Obj("<< /S /F >>")).S, Dictionary_Media_Duration::Subtype::F);
    // Unlike a new media offset, a new duration is complete as it stands, because its default /I
    // asks for nothing else.
    EXPECT_EQ(Text(Dictionary_Media_Duration().SaveSerialize()), Canon("<< /Type /MediaDuration /S /I >>"));
}

TEST_F(MediaOffsets, PermissionsFallBackToTempNever)
{
    typedef Dictionary_Media_Permissions::TTF TTF;
    const struct {
        const char* read;
        TTF tf;
    } cases[] = {
        {"<< /TF (TEMPACCESS) >>", TTF::TEMPACCESS},
        {"<< /TF (TEMPEXTRACT) >>", TTF::TEMPEXTRACT},
        {"<< /TF (TEMPALWAYS) >>", TTF::TEMPALWAYS},
        {"<< /TF /TEMPALWAYS >>", TTF::TEMPNEVER},
        {"<< /TF (tempalways) >>", TTF::TEMPNEVER},
        {"<< >>", TTF::TEMPNEVER},
    };
    // The fallback is silent: a name in place of a string, or lower-case letters, yields TEMPNEVER
    // and no error.
    for (const auto& c : cases)
        EXPECT_EQ(Dictionary_Media_Permissions(Doc(), Obj(c.read)).TF, c.tf) << c.read;

    // The last loop read /TF /TEMPALWAYS as TEMPNEVER, yet here it is saved unchanged: the
    // fallback must not overwrite what the file said.
    Check<Dictionary_Media_Permissions>({
        {"<< /TF (TEMPACCESS) >>", "<< /Type /MediaPermissions /TF (TEMPACCESS) >>"},
        // The default is written; a value it does not know is kept as read.
        {"<< >>", "<< /Type /MediaPermissions /TF (TEMPNEVER) >>"},
        {"<< /TF /TEMPALWAYS >>", "<< /Type /MediaPermissions /TF /TEMPALWAYS >>"},
        {"<< /Type /MediaClip >>", "PDL::ERR_PDF_SYNTAX"},
    });
    EXPECT_TRUE(Dictionary_Media_Permissions::Create(Doc(), Obj("<< /Type /MediaClip >>"), false).IsEmpty());

    Dictionary_Media_Permissions made;
    // With no value read from a file, the member alone decides what is written, and as a string,
    // not a name.
    made.TF = TTF::TEMPALWAYS;
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Type /MediaPermissions /TF (TEMPALWAYS) >>"));
}

} // namespace
