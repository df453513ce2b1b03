// Media criteria and what they hold: minimum bit depth and screen size, and
// software identifiers, whose /U must be ASCII text and whose version bounds
// and operating systems are kept as read.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/MultimediaTestSupport.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/multimedia/Dictionary_Media_Criteria.h"
#include "pdl/adp/multimedia/Dictionary_MinimumBitDepth.h"
#include "pdl/adp/multimedia/Dictionary_MinimumScreenSize.h"
#include "pdl/adp/multimedia/Dictionary_SoftwareIdentifier.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Media_Criteria;
using ADP::Dictionary_MinimumBitDepth;
using ADP::Dictionary_MinimumScreenSize;
using ADP::Dictionary_SoftwareIdentifier;

namespace {

// Parses media criteria and the dictionaries they refer to, then compares the saved text or the
// error code. Check runs tables of input and expected result, and single objects show what the
// members hold. An optional entry of the wrong kind leaves its member empty or at its default and
// is written back, whereas a fault in a required entry usually raises a code.
class MediaCriteria : public MultimediaTest {};

TEST_F(MediaCriteria, CriteriaAreHeldAsReadInTheirOrder)
{
    // The saved order is fixed and not that of the input: /R before /S comes out as /S before /R.
    // /Type is added when absent, and a different /Type is a syntax error.
    Check<Dictionary_Media_Criteria>({
        {"<< /R 28800 /S true >>", "<< /Type /MediaCriteria /S true /R 28800 >>"},
        {"<< /L [(en)] /V [52 0 R] /Z 51 0 R /D 50 0 R /P [/1.5] /O false /C true /A true /Zz 1 >>",
         "<< /Type /MediaCriteria /A true /C true /O false /D 50 0 R /Z 51 0 R /V [52 0 R] /P [/1.5] /L [(en)] "
         "/Zz 1 >>"},
        // Values of another kind stay where they were.
        {"<< /A 1 /R true >>", "<< /Type /MediaCriteria /A 1 /R true >>"},
        {"<< /Type /MinBitDepth >>", "PDL::ERR_PDF_SYNTAX"},
        // A direct list whose identifier has no /U fails the list; the
        // criteria keep it as read.
        {"<< /V [<< /LI true >>] >>", "<< /Type /MediaCriteria /V [<< /LI true >>] >>"},
    });
    // The list has one proper identifier and a number, to show that an entry that does not fit
    // costs its own slot and not the whole list.
    const Dictionary_Media_Criteria criteria(Doc(), Obj("<< /S true /R 28800 /V [<< /U (a) >> 12] >>"));
    EXPECT_TRUE(criteria.S->m_Value);
    EXPECT_EQ(criteria.R->m_Value, 28800);
    ASSERT_EQ(criteria.V->size(), 2u);
    EXPECT_EQ(ADP::ASCIIConvert(criteria.V->at(0)->U), "a");
    EXPECT_TRUE(criteria.V->at(1).IsEmpty());
    // The list can be saved on its own and still writes the 12, although its slot is empty.
    EXPECT_EQ(Text(criteria.V->SaveSerialize()), Canon("[<< /U (a) >> 12]"));

    // Create gives an empty pointer for a foreign /Type, where the table above shows an error for
    // the same input.
    EXPECT_TRUE(Dictionary_Media_Criteria::Create(Doc(), Obj("<< /Type /MinBitDepth >>"), false).IsEmpty());
    EXPECT_FALSE(Dictionary_Media_Criteria::Create(Doc(), Ref(kCriteria), true).IsEmpty());
    EXPECT_TRUE(Dictionary_Media_Criteria::Create(Doc(), Ref(kMinBitDepth), true).IsEmpty());
}

TEST_F(MediaCriteria, MinimumBitDepthAndScreenSize)
{
    // /V is required and must fit 32 unsigned bits: 4294967296 is one too many, and -1 fails with
    // the same code. /M is optional and more lenient: 0 is its default and is dropped, while -1
    // and true are written back as read.
    Check<Dictionary_MinimumBitDepth>({
        {"<< /V 16 /M 0 >>", "<< /Type /MinBitDepth /V 16 >>"},
        {"<< /V 16 /M 2 >>", "<< /Type /MinBitDepth /V 16 /M 2 >>"},
        {"<< /V 16 /M -1 >>", "<< /Type /MinBitDepth /V 16 /M -1 >>"},
        {"<< /V 16 /M true >>", "<< /Type /MinBitDepth /V 16 /M true >>"},
        {"<< /V 0 >>", "<< /Type /MinBitDepth /V 0 >>"},
        {"<< /M 2 >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /V true >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /V -1 >>", "PDL::ERR_OUT_OF_RANGE"},
        {"<< /V 4294967296 >>", "PDL::ERR_OUT_OF_RANGE"},
        {"<< /Type /MinScreenSize /V 1 >>", "PDL::ERR_PDF_SYNTAX"},
    });
    // The highest /V that fits. /M true is no integer, so the member stays 0, though the rewrite
    // above keeps the true.
    const Dictionary_MinimumBitDepth depth(Doc(), Obj("<< /V 4294967295 /M true >>"));
    EXPECT_EQ(depth.V, 4294967295u);
    EXPECT_EQ(depth.M, 0);
    // /V is written even at 0, because a dictionary without it could not be read again.
    EXPECT_EQ(Text(Dictionary_MinimumBitDepth().SaveSerialize()), Canon("<< /Type /MinBitDepth /V 0 >>"));

    // Here /V has to be present but may be of any kind: /Big is kept as read, while leaving /V out
    // is a syntax error.
    Check<Dictionary_MinimumScreenSize>({
        {"<< /V [640 480] >>", "<< /Type /MinScreenSize /V [640 480] >>"},
        {"<< /V [640 480] /M 1 >>", "<< /Type /MinScreenSize /V [640 480] /M 1 >>"},
        {"<< /V /Big >>", "<< /Type /MinScreenSize /V /Big >>"},
        {"<< /M 1 >>", "PDL::ERR_PDF_SYNTAX"},
    });
    const Dictionary_MinimumScreenSize size(Doc(), Obj("<< /V [640 480] >>"));
    ASSERT_EQ(size.V->size(), 2u);
    EXPECT_EQ(size.V->at(1)->m_Value, 480);
}

TEST_F(MediaCriteria, SoftwareIdentifiers)
{
    // Without /U the code is ERR_PDF_STRUCTURE, not the syntax error that a wrong kind or a
    // non-ASCII byte gives. A /U given by reference is resolved on reading and saved as a direct
    // string, so 7 0 R becomes (text).
    Check<Dictionary_SoftwareIdentifier>({
        // The version bounds and operating systems are kept as read.
        {"<< /Type /SoftwareIdentifier /U (app1) /L [5 0] /LI false /OS [(UNIX)] >>",
         "<< /Type /SoftwareIdentifier /U (app1) /LI false /L [5 0] /OS [(UNIX)] >>"},
        {"<< /Type /Other /U (a) >>", "<< /Type /Other /U (a) >>"},
        {"<< /HI true /U 7 0 R >>", "<< /U (text) /HI true >>"},
        {"<< /LI true >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /U /app >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /U (caf\xE9) >>", "PDL::ERR_PDF_SYNTAX"},
    });
    // A byte above 127: the character conversion's error, then the syntax error.
    const CEL::Errors errors = ErrorsOf([&] { Dictionary_SoftwareIdentifier(Doc(), Obj("<< /U (caf\xE9) >>")); });
    // The order matters to callers: the cause comes first and the general syntax error last. The
    // size is asserted because the next line takes the first element.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].GetCode(), "PDL::ERR_WRONG_PARAM");

    const Dictionary_SoftwareIdentifier id(Doc(), Obj("<< /U (x) /LI true >>"));
    // An absent /Type stays absent here, unlike in the criteria, which add theirs on saving.
    EXPECT_TRUE(id.Type.IsEmpty());
    EXPECT_TRUE(id.LI->m_Value);
    EXPECT_TRUE(id.HI.IsEmpty());
    // A default-made identifier writes an empty /U, since the entry is required when reading.
    EXPECT_EQ(Text(Dictionary_SoftwareIdentifier().SaveSerialize()), Canon("<< /U () >>"));
    // No /Type is tested by Create.
    EXPECT_FALSE(Dictionary_SoftwareIdentifier::Create(Doc(), Obj("<< /Type /Other /U (a) >>"), false).IsEmpty());
    // Create does not go by /Type here, but the target still has to be a dictionary, so an array
    // is refused.
    EXPECT_TRUE(Dictionary_SoftwareIdentifier::Create(Doc(), Ref(kArray), true).IsEmpty());
}

} // namespace

} // namespace QVT_UNITY_ID
