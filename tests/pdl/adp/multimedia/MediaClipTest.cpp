// Media clips: the subtype selects the entries of a clip data (held in
// ClipData) or of a clip section; /D of a data is a file specification or a
// form XObject; alternate texts are pairs; entries of the other kind, and
// values the members cannot take, are written back as read.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/MultimediaTestSupport.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/multimedia/Dictionary_MediaClip.h"
#include "pdl/adp/multimedia/Dictionary_MediaOffset.h"
#include "pdl/adp/multimedia/Dictionary_Media_ClipData_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Media_ClipSection_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Media_Permissions.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_MediaClip;
using ADP::Dictionary_Media_ClipData_MH_BE;
using ADP::Dictionary_Media_ClipSection_MH_BE;
using ADP::Memory::SwapablePtr;

namespace {

class MediaClips : public MultimediaTest {};

TEST_F(MediaClips, SubtypeSelectsTheEntries)
{
    Check<Dictionary_MediaClip>({
        {"<< /S /MCD /CT (video/mp4) /N (clip) /Zz 1 >>", "<< /Type /MediaClip /S /MCD /CT (video/mp4) /N (clip) /Zz 1 >>"},
        {"<< /S /MCD >>", "<< /Type /MediaClip /S /MCD >>"},
        {"<< /S /MCS /D 31 0 R /MH << /B << /Type /MediaOffset /S /F /F 1 >> >> >>",
         "<< /Type /MediaClip /S /MCS /D 31 0 R /MH << /B << /Type /MediaOffset /S /F /F 1 >> >> >>"},
        // A section's /D must be there, of any kind.
        {"<< /S /MCS >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /MCS /D 5 >>", "<< /Type /MediaClip /S /MCS /D 5 >>"},
        // Entries of the clip data kind are not read for a section.
        {"<< /S /MCS /D 31 0 R /CT (video/mp4) /P 33 0 R /PL 42 0 R >>",
         "<< /Type /MediaClip /S /MCS /D 31 0 R /CT (video/mp4) /P 33 0 R /PL 42 0 R >>"},
        // /S must be there, a name of the two.
        {"<< /CT (video/mp4) >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S (MCD) >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /MCX >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Type /Rendition /S /MCD >>", "PDL::ERR_PDF_SYNTAX"},
        // The content type is ASCII text.
        {"<< /S /MCD /CT /Video >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /MCD /CT (vid\xE9o) >>", "PDL::ERR_PDF_SYNTAX"},
        // A section's clip given directly is parsed with it.
        {"<< /S /MCS /D << /S /MCX >> >>", "PDL::ERR_PDF_SYNTAX"},
    });

    const Dictionary_MediaClip section(Doc(), Obj("<< /S /MCS /D 5 /CT (video/mp4) >>"));
    EXPECT_EQ(section.S, Dictionary_MediaClip::Subtype::MCS);
    EXPECT_TRUE(section.D.IsEmpty());
    EXPECT_TRUE(section.ClipData.CT.empty());
    const Dictionary_MediaClip data(Doc(), Obj("<< /S /MCD /CT (video/mp4) >>"));
    EXPECT_EQ(ADP::ASCIIConvert(data.ClipData.CT), "video/mp4");

    const CEL::Errors errors = ErrorsOf([&] { Dictionary_MediaClip(Doc(), Obj("<< /S /MCD /CT (vid\xE9o) >>")); });
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].GetCode(), "PDL::ERR_WRONG_PARAM");

    Dictionary_MediaClip made;
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Type /MediaClip /S /MCD >>"));
    made.S = Dictionary_MediaClip::Subtype::MCS;
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Type /MediaClip /S /MCS >>"));

    EXPECT_TRUE(Dictionary_MediaClip::Create(Doc(), Obj("<< /Type /Rendition /S /MR >>"), false).IsEmpty());
    EXPECT_EQ(LastCode([&] { Dictionary_MediaClip::Create(Doc(), Obj("<< /Type /MediaClip >>"), false); }),
              "PDL::ERR_PDF_SYNTAX");
    EXPECT_TRUE(Dictionary_MediaClip::Create(Doc(), Ref(kRendition), true).IsEmpty());
    EXPECT_FALSE(Dictionary_MediaClip::Create(Doc(), Ref(kClipSection), true).IsEmpty());
}

TEST_F(MediaClips, DataIsAFileSpecificationOrAFormXObject)
{
    const Dictionary_MediaClip byForm(Doc(), Obj("<< /S /MCD /D 20 0 R >>"));
    EXPECT_TRUE(byForm.ClipData.D_FileSpecification.IsEmpty());
    EXPECT_TRUE(byForm.ClipData.D_Form.IsIndirect());

    const Dictionary_MediaClip byFileSpec(Doc(), Obj("<< /S /MCD /D << /Type /Filespec /F (a.mp4) >> >>"));
    EXPECT_FALSE(byFileSpec.ClipData.D_FileSpecification.IsEmpty());
    EXPECT_TRUE(byFileSpec.ClipData.D_Form.IsEmpty());
    EXPECT_TRUE(Dictionary_MediaClip(Doc(), Obj("<< /S /MCD /D 22 0 R >>")).ClipData.D_FileSpecification.IsIndirect());

    // A file name given as a string, or an image, fills neither and is kept.
    for (const char* text : {"<< /S /MCD /D (clip.mp4) >>", "<< /S /MCD /D 21 0 R >>"}) {
        const Dictionary_MediaClip clip(Doc(), Obj(text));
        EXPECT_TRUE(clip.ClipData.D_FileSpecification.IsEmpty()) << text;
        EXPECT_TRUE(clip.ClipData.D_Form.IsEmpty()) << text;
        EXPECT_EQ(Text(clip.SaveSerialize()), Text(Obj(std::string(text).insert(3, "/Type /MediaClip ")))) << text;
    }

    // Set both, the form is written.
    Dictionary_MediaClip made;
    made.ClipData.D_FileSpecification = ADP::Dictionary_FileSpecification::Create(Doc(), Ref(kFileSpec), false);
    made.ClipData.D_Form = ADP::Stream_XObject_Form::Create(Doc(), Ref(kForm), false);
    made.ClipData.CT = ADP::ASCIIConvert("video/mp4");
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Type /MediaClip /S /MCD /D 20 0 R /CT (video/mp4) >>"));
}

TEST_F(MediaClips, AlternateTextsArePairs)
{
    const struct {
        const char* alt;
        std::size_t pairs;
    } cases[] = {
        {"[(en) (Hello) (fr)]", 1},
        {"[]", 0},
        {"[(en) 5 (de) (Hallo)]", 1},
        {"[(en) (Hello) (de) (Hallo)]", 2},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("<< /S /MCD /Alt ") + c.alt + " >>";
        const Dictionary_MediaClip clip(Doc(), Obj(text));
        ASSERT_FALSE(clip.ClipData.Alt.IsEmpty()) << c.alt;
        std::size_t pairs = 0;
        for (const auto& item : *clip.ClipData.Alt.operator->())
            pairs += !item.ObjectA.IsEmpty() && !item.ObjectB.IsEmpty();
        EXPECT_EQ(pairs, c.pairs) << c.alt;
        // Pairs that do not fit are written back as they were.
        EXPECT_EQ(Text(clip.SaveSerialize()), Canon(std::string("<< /Type /MediaClip /S /MCD /Alt ") + c.alt + " >>"));
    }
    const Dictionary_MediaClip mixed(Doc(), Obj("<< /S /MCS /D 31 0 R /Alt [(en) 5 (de) (Hallo)] >>"));
    ASSERT_EQ(mixed.Alt->size(), 2u);
    EXPECT_EQ(mixed.Alt->at(1).ObjectA->m_Value, "de");
    EXPECT_EQ(mixed.Alt->at(1).ObjectB->m_Value, "Hallo");
    // A single string is no list.
    EXPECT_TRUE(Dictionary_MediaClip(Doc(), Obj("<< /S /MCD /Alt (Hello) >>")).ClipData.Alt.IsEmpty());
}

TEST_F(MediaClips, MustHonourAndBestEffortDictionaries)
{
    Check<Dictionary_Media_ClipData_MH_BE>({
        {"<< /BU (http://a.example/) >>", "<< /BU (http://a.example/) >>"},
        {"<< >>", "<< >>"},
        {"<< /BU /x >>", "PDL::ERR_PDF_SYNTAX"},
    });
    Check<Dictionary_Media_ClipSection_MH_BE>({
        {"<< /E 36 0 R /B << /S /F /F 1 >> >>", "<< /B << /Type /MediaOffset /S /F /F 1 >> /E 36 0 R >>"},
        {"<< /B (start) >>", "<< /B (start) >>"},
    });
    // A clip data's /MH reads the clip data form, a section's the section form.
    const Dictionary_MediaClip data(Doc(), Obj("<< /S /MCD /MH << /BU (http://a/) >> >>"));
    EXPECT_EQ(ADP::ASCIIConvert(data.ClipData.MH->BU), "http://a/");
    EXPECT_TRUE(data.MH.IsEmpty());
    const Dictionary_MediaClip section(Doc(), Obj("<< /S /MCS /D 31 0 R /BE << /E 36 0 R >> >>"));
    EXPECT_TRUE(section.BE->E.IsIndirect());
    EXPECT_TRUE(section.ClipData.BE.IsEmpty());
}

} // namespace

} // namespace QVT_UNITY_ID
