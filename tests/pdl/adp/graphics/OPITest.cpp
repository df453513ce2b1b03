// OPI dictionaries of both versions, the version dictionary that holds them,
// and output intents: what each reads and writes back, the required
// identifier of an output intent, and entries without a member kept as read.
#include "pdl/adp/GraphicsSupport.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/colors/Dictionary_PDF_X_OutputIntent.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/graphics/Dictionary_OPI_1_3.h"
#include "pdl/adp/graphics/Dictionary_OPI_2_0.h"
#include "pdl/adp/graphics/Dictionary_OPI_Version.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_OPI_1_3;
using ADP::Dictionary_OPI_2_0;
using ADP::Dictionary_OPI_Version;
using ADP::Dictionary_PDF_X_OutputIntent;

namespace {

// Reads the two kinds of OPI dictionary, the dictionary that holds them under the keys /1.3 and
// /2.0, and PDF/X output intents, and compares what is written back with an expected text or error
// name. After the tables, single objects are inspected to see which member a value filled and
// whether references stay references. The OPI dictionaries accept nearly any entry, whereas an
// output intent insists on its identifier.
class OPI : public GraphicsTest {};

} // namespace

TEST_F(OPI, DictionariesOfBothVersions)
{
    // Nothing is required here and even /Type /Other passes, so only an object that is no
    // dictionary fails. No /Type is added either: an empty dictionary is written back empty.
    CheckWritten<Dictionary_OPI_1_3>(
        Doc(),
        {
            {"<< >>", "<< >>"},
            // Entries without a member (the required Size and Position
            // among them) are kept after the members.
            {"<< /Position [0 0 0 1 1 1 1 0] /Size [10 20] /F (a.tif) /Version 1.3 /Type /OPI >>",
             "<< /Type /OPI /Version 1.3 /F (a.tif) /Position [0 0 0 1 1 1 1 0] /Size [10 20] >>"},
            {"<< /Type /Other /Version 2 /F << /Type /Filespec /F (a.tif) >> >>",
             "<< /Type /Other /Version 2 /F << /Type /Filespec /F (a.tif) >> >>"},
            {"<< /F 40 0 R /CropRect [0 0 10 10] /Tint 0.5 /Overprint true >>",
             "<< /F 40 0 R /CropRect [0 0 10 10] /Tint 0.5 /Overprint true >>"},
            // A value of the wrong kind is kept as read.
            {"<< /F 5 /Tint /Half >>", "<< /F 5 /Tint /Half >>"},
            {"<< /CropRect [0 0 10] >>", "<< /CropRect [0 0 10] >>"},
            {"[]", "PDL::ERR_PDF_SYNTAX"},
        });
    // The version is held as a number, so 2.0 comes back as 2. /Inks may be a name or an array,
    // and both forms survive.
    CheckWritten<Dictionary_OPI_2_0>(
        Doc(),
        {
            {"<< >>", "<< >>"},
            {"<< /Type /OPI /Version 2.0 /F (a.tif) /Inks /full_color /IncludedImageQuality 2 >>",
             "<< /Type /OPI /Version 2 /F (a.tif) /Inks /full_color /IncludedImageQuality 2 >>"},
            {"<< /Inks [/monochrome /Cyan 0.5] /Tags [1 (x)] >>", "<< /Inks [/monochrome /Cyan 0.5] /Tags [1 (x)] >>"},
        });

    const Dictionary_OPI_1_3 named(Doc(), Obj("<< /F (a.tif) >>"));
    // The key /F has two members: a string goes to FString, a file specification or a reference to
    // one goes to F, and the other stays empty.
    EXPECT_FALSE(named.FString.IsEmpty());
    EXPECT_TRUE(named.F.IsEmpty());
    const Dictionary_OPI_1_3 specified(Doc(), Obj("<< /F 40 0 R >>"));
    EXPECT_TRUE(specified.FString.IsEmpty());
    EXPECT_TRUE(specified.F.IsIndirect());
    const Dictionary_OPI_2_0 inks(Doc(), Obj("<< /Inks [/monochrome] >>"));
    // This array leaves the member empty; the table above shows that an array under /Inks is still
    // written back.
    EXPECT_TRUE(inks.Inks.IsEmpty());

    // An array, a name, a string and null each give an empty pointer and no error. The value is
    // added to the message, since all four share one check.
    for (const char* value : {"[0 0 1 1]", "/OPI", "(x)", "null"})
        EXPECT_TRUE(Dictionary_OPI_1_3::Create(Doc(), Obj(value), false).IsEmpty()) << value;
    // Resolving finds an image, which is refused. The last check of this test passes the same
    // reference with false and gets it back unexamined.
    EXPECT_TRUE(Dictionary_OPI_1_3::Create(Doc(), Ref(kImage), true).IsEmpty());
    EXPECT_TRUE(Dictionary_OPI_1_3::Create(Doc(), Ref(kOtherDict), true).IsIndirect());
    EXPECT_TRUE(Dictionary_OPI_2_0::Create(Doc(), Ref(kImage), false).IsIndirect());
}

TEST_F(OPI, VersionDictionary)
{
    // /1.3 is written before /2.0 whatever the order read, and other keys follow. Either version
    // may be missing.
    CheckWritten<Dictionary_OPI_Version>(
        Doc(),
        {
            {"<< /2.0 << /Version 2 >> /1.3 27 0 R >>", "<< /1.3 27 0 R /2.0 << /Version 2 >> >>"},
            {"<< /2.0 27 0 R >>", "<< /2.0 27 0 R >>"},
            {"<< /Other 1 /1.3 << >> >>", "<< /1.3 << >> /Other 1 >>"},
        });
    const Dictionary_OPI_Version both(Doc(), Obj("<< /1.3 << /Tint 1 >> /2.0 27 0 R >>"));
    // The dictionary written in place is held directly, the one behind 27 0 R as a reference, side
    // by side in one object.
    EXPECT_TRUE(both.OPI_1_3.IsDirect());
    EXPECT_TRUE(both.OPI_2_0.IsIndirect());
}

TEST_F(OPI, OutputIntents)
{
    // The required identifier is written even when empty, whereas the table below shows an empty
    // /OutputCondition being left out.
    EXPECT_EQ(Text(Dictionary_PDF_X_OutputIntent().SaveSerialize()), Canon("<< /OutputConditionIdentifier () >>"));
    // A missing identifier gives ERR_PDF_STRUCTURE, one of the wrong kind ERR_PDF_SYNTAX. /Type
    // and /S are neither required nor added.
    CheckWritten<Dictionary_PDF_X_OutputIntent>(
        Doc(),
        {
            {"<< /DestOutputProfile 33 0 R /OutputConditionIdentifier (FOGRA39) /S /GTS_PDFA1 /Type /OutputIntent"
             " /RegistryName (http://www.color.org) /Info (Coated) /OutputCondition (Offset) >>",
             "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputCondition (Offset) /OutputConditionIdentifier (FOGRA39)"
             " /RegistryName (http://www.color.org) /Info (Coated) /DestOutputProfile 33 0 R >>"},
            {"<< /OutputConditionIdentifier () /OutputCondition () >>", "<< /OutputConditionIdentifier () >>"},
            // Text strings in UTF-16 or with bytes above 0x7F are valid.
            {"<< /OutputConditionIdentifier (x) /OutputCondition <FEFF00410042> >>",
             "<< /OutputCondition <FEFF00410042> /OutputConditionIdentifier (x) >>"},
            {"<< /OutputConditionIdentifier (x) /OutputCondition <E9> >>",
             "<< /OutputCondition <E9> /OutputConditionIdentifier (x) >>"},
            // A value of the wrong kind keeps its place.
            {"<< /OutputConditionIdentifier (x) /S (GTS_PDFX) >>",
             "<< /S (GTS_PDFX) /OutputConditionIdentifier (x) >>"},
            {"<< /S /GTS_PDFX >>", "PDL::ERR_PDF_STRUCTURE"},
            {"<< /OutputConditionIdentifier /FOGRA39 >>", "PDL::ERR_PDF_SYNTAX"},
        });
    const Dictionary_PDF_X_OutputIntent intent(
        Doc(), Obj("<< /OutputConditionIdentifier (x) /OutputCondition <FEFF0041> >>"));
    // The bytes are stored undecoded: the mark FE FF, then 00 41 for the letter A. The length 4
    // must be given, because a plain C string would end at the zero byte after two bytes.
    EXPECT_EQ(intent.OutputCondition, std::string("\xFE\xFF\x00\x41", 4));
}
