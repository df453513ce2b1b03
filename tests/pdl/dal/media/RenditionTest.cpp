// Rendition actions with their renditions, media clips and screen
// annotations: read from a file, written back and read again, and made from
// values.
#include <gtest/gtest.h>

#include <filesystem>

#include "pdl/adp/Values.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/multimedia/Dictionary_MediaClip.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Rendition.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/EmbeddedFile.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/media/MediaClip.h"
#include "pdl/dal/media/Rendition.h"
#include "pdl/dal/media/RenditionAction.h"
#include "pdl/dal/media/Screen.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

using COS::Testing::ErrorsOf;

// UTF-8 bytes as given.
CEL::U8String U8(const std::string& bytes)
{
    return CEL::U8String(bytes.begin(), bytes.end());
}

// Make builds a small PDF in memory whose screens carry the given action strings, and ActionOf
// reads the action of the screen at the same index. The strings may refer to objects 31 to 38,
// which Make writes into each document, so a test chooses its rendition by object number.
class RenditionTest : public DalTest {
protected:
    // Screens 10 to 14 on one page, each with the action given.
    Document::Ptr Make(const std::vector<std::string>& actions, const std::string& name = "in.pdf")
    {
        PdfText pdf;
        std::string refs;
        for (std::size_t i = 0; i < actions.size(); ++i) {
            // Numbered upwards from 10, the screens must stay below 31, where the shared objects
            // begin.
            refs += std::to_string(10 + i) + " 0 R ";
            pdf.Obj(10 + i, "<< /Type /Annot /Subtype /Screen /P 3 0 R /Rect [0 0 100 80] /A " + actions[i] + " >>");
        }
        // 31 is a full media rendition with clip 32, file specification 33 and stream 34. 35
        // leaves out the optional entries and has window type 7, 36 holds a clip section over 32,
        // 37 is a selector rendition, and 38 is a script kept as a stream.
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [" + refs + "] >>")
            .Obj(31, "<< /Type /Rendition /S /MR /N (intro) /C 32 0 R /SP << /BE << /W 2 >> >>"
                     " /BE << /C << /BU (http://x) >> >> >>")
            .Obj(32, "<< /Type /MediaClip /S /MCD /N (clip) /CT (video/mp4) /P << /Type /MediaPermissions"
                     " /TF (TEMPACCESS) >> /D 33 0 R >>")
            .Obj(33, "<< /Type /Filespec /F (movie.mp4) /UF (movie.mp4) /EF << /F 34 0 R >> >>")
            .Stream(34, "/Type /EmbeddedFile", "MOVIEBYTES")
            .Obj(35, "<< /Type /Rendition /S /MR /C << /Type /MediaClip /S /MCD /D 33 0 R >>"
                     " /SP << /BE << /W 7 >> >> >>")
            .Obj(36, "<< /Type /Rendition /S /MR /C << /Type /MediaClip /S /MCS /D 32 0 R"
                     " /Alt [(en) (hello) () (default) (de) (hallo)] >> >>")
            .Obj(37, "<< /Type /Rendition /S /SR /R [31 0 R] >>")
            .Stream(38, "", "stream()")
            .XRef("/Size 39 /Root 1 0 R");
        return OpenBytes(pdf.Text(), 0, name);
    }

    static boost::shared_ptr<RenditionAction> ActionOf(const Document::Ptr& doc, std::size_t index)
    {
        // An index past the last annotation throws from at(). An action of another kind gives a
        // null pointer, which callers test before use.
        const Screen::Ptr screen =
            boost::dynamic_pointer_cast<Screen>(doc->GetPage(1)->GetRootAnnotations().at(index));
        return boost::dynamic_pointer_cast<RenditionAction>(screen->GetAction());
    }
};

TEST_F(RenditionTest, ActionReadsItsRenditionClipAndScreen)
{
    // The doubled backslashes leave \( and \) in the PDF string, which are escaped parentheses, so
    // the script reads play().
    const Document::Ptr doc = Make({"<< /S /Rendition /R 31 0 R /AN 10 0 R /OP 4 /JS (play\\(\\)) >>",
                                    "<< /S /Rendition /R 35 0 R /JS 38 0 R >>"});
    const boost::shared_ptr<RenditionAction> action = ActionOf(doc, 0);
    ASSERT_TRUE(action);
    EXPECT_EQ(RenditionAction::Operation::PlayOrResume, action->GetOperation());
    EXPECT_EQ(L"play()", action->GetJSCode());
    ASSERT_TRUE(action->GetParentScreenAnnot());
    // /AN leads back to the screen that holds the action, object 10.
    EXPECT_EQ(10u, action->GetParentScreenAnnot()->GetAnnotADP().GetObjID().objNo);
    const auto media = boost::dynamic_pointer_cast<MediaRendition>(action->GetRendition());
    ASSERT_TRUE(media);
    EXPECT_EQ(Rendition::Type::MR, media->GetRenditionType());
    EXPECT_EQ(u"intro", media->GetName());
    EXPECT_EQ(MediaRendition::WindowType::Hidden, media->GetBestEffortWindowType());
    const auto clip = boost::dynamic_pointer_cast<MediaClipData>(media->GetMediaClip());
    ASSERT_TRUE(clip);
    EXPECT_EQ(MediaClip::Type::MCD, clip->GetMediaType());
    EXPECT_EQ(u"clip", clip->GetName());
    EXPECT_EQ(U8("video/mp4"), clip->GetMimeData());
    EXPECT_EQ(MediaClipData::Permission::TEMPACCESS, clip->GetMediaPermission());
    EXPECT_EQ(u"movie.mp4", clip->GetFileName());
    // The bytes are reached from the clip's /D, object 33, through /EF to stream 34.
    EXPECT_EQ("MOVIEBYTES", clip->GetEmbededFileStream());
    const std::string out = FilePath("out.mp4");
    // 100 bytes are there before the 10 of MOVIEBYTES are exported, so a file that was not cut
    // would show.
    WriteFile(out, std::string(100, 'x'));
    clip->ExportEmbededFileStream(std::wstring(out.begin(), out.end()));
    EXPECT_EQ("MOVIEBYTES", ReadFile(out));

    // No /AN, /OP or /P; /JS as a stream; a window type out of range.
    const boost::shared_ptr<RenditionAction> plain = ActionOf(doc, 1);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetParentScreenAnnot());
    EXPECT_EQ(RenditionAction::Operation::Play, plain->GetOperation());
    EXPECT_EQ(L"stream()", plain->GetJSCode());
    const auto other = boost::dynamic_pointer_cast<MediaRendition>(plain->GetRendition());
    // The window type 7 falls back to Floating. This is more lenient than an /OP out of range,
    // which makes reading the action fail.
    EXPECT_EQ(MediaRendition::WindowType::Floating, other->GetBestEffortWindowType());
    EXPECT_EQ(u"", other->GetName());
    EXPECT_EQ(MediaClipData::Permission::TEMPNEVER,
              boost::dynamic_pointer_cast<MediaClipData>(other->GetMediaClip())->GetMediaPermission());
    // Written without a screen: no /AN; /JS as a string.
    const Action::DictionaryPtr written = plain->MakeADPObject();
    EXPECT_TRUE(written->rendition.AN.IsEmpty());
    EXPECT_FALSE(written->rendition.JS.IsEmpty());
    // The missing /OP read as Play, yet writing the action does not add the entry.
    EXPECT_TRUE(written->rendition.OP.IsEmpty());
}

TEST_F(RenditionTest, OperationsOutsideTheRangeAreRefused)
{
    // 5 and -1 lie just outside the operations at either end; 4 is accepted in the test above and
    // 0 at the end of this one.
    const Document::Ptr doc =
        Make({"<< /S /Rendition /OP 5 >>", "<< /S /Rendition /OP -1 >>", "<< /S /Rendition /OP 0 >>"});
    for (std::size_t i = 0; i < 2; ++i) {
        // The error comes from reading the action itself, so no RenditionAction with an unknown
        // operation is handed out. The rejected value travels with the error as text.
        const CEL::Errors errors = ErrorsOf([&] { ActionOf(doc, i); });
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE), errors.back().GetCode());
        EXPECT_EQ(i == 0 ? L"5" : L"-1", errors.back().GetData(0));
    }
    EXPECT_EQ(RenditionAction::Operation::Play, ActionOf(doc, 2)->GetOperation());
}

// The action written back onto another screen, saved and read again.
TEST_F(RenditionTest, RoundTripKeepsTheActionReadable)
{
    // Both actions name screen 10 in /AN, so the reference can be told apart from the new screen
    // that receives the first action.
    const Document::Ptr doc = Make({"<< /S /Rendition /R 31 0 R /AN 10 0 R /OP 4 /JS (play\\(\\)) >>",
                                    "<< /S /Rendition /R 37 0 R /AN 10 0 R /OP 2 >>"});
    const Page::Ptr page = doc->GetPage(1);
    const Screen::Ptr target = page->AddRootScreen(PDL::RectAltUS(100, 100, 150, 150), L"target");
    // The new screen joins the page after the two from Make, which is why its action is read at
    // index 2 after saving.
    target->SetAction(ActionOf(doc, 0));
    // A selector rendition is not written.
    const Action::DictionaryPtr selector = ActionOf(doc, 1)->MakeADPObject();
    // The selector was read without an error; it is on writing that /R is left out.
    EXPECT_TRUE(selector->rendition.R.IsEmpty());
    const std::string path = FilePath("out.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));
    const std::string shown = Qpdf("--show-object=" + std::to_string(target->GetAnnotADP().GetObjID().objNo) + " " +
                                   path);
    EXPECT_NE(std::string::npos, shown.find("/OP 4")) << shown;
    // /AN still names the screen the action was read with and is not redirected to the one that
    // now holds it.
    EXPECT_NE(std::string::npos, shown.find("/AN 10 0 R")) << shown;
    // The rendition is written anew: /SP and the clip, not its name or /BE.
    EXPECT_NE(std::string::npos, shown.find("/SP << /BE << /W 2 >>")) << shown;
    // The clip is still referred to as object 32, not copied into the new rendition, so its file
    // comes along unchanged.
    EXPECT_NE(std::string::npos, shown.find("/C 32 0 R")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("intro")) << shown;

    const Document::Ptr reread = OpenBytes(ReadFile(path), 0, "again.pdf");
    const boost::shared_ptr<RenditionAction> again = ActionOf(reread, 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(RenditionAction::Operation::PlayOrResume, again->GetOperation());
    EXPECT_EQ(L"play()", again->GetJSCode());
    const auto media = boost::dynamic_pointer_cast<MediaRendition>(again->GetRendition());
    ASSERT_TRUE(media);
    EXPECT_EQ(MediaRendition::WindowType::Hidden, media->GetBestEffortWindowType());
    // Follows the whole chain in the saved file, from action to rendition, clip and embedded
    // stream.
    EXPECT_EQ("MOVIEBYTES", boost::dynamic_pointer_cast<MediaClipData>(media->GetMediaClip())->GetEmbededFileStream());
}

TEST_F(RenditionTest, SectionsAndTheirAlternateTexts)
{
    const Document::Ptr doc = Make({"<< /S /Rendition /R 36 0 R >>"});
    const auto media = boost::dynamic_pointer_cast<MediaRendition>(ActionOf(doc, 0)->GetRendition());
    const auto read = boost::dynamic_pointer_cast<MediaClipSection>(media->GetMediaClip());
    ASSERT_TRUE(read);
    EXPECT_EQ(MediaClip::Type::MCS, read->GetMediaType());
    // In /Alt the text without a language stands before the German pair, so the search must not
    // stop at the default but go on for an exact match.
    EXPECT_EQ(U8("hallo"), read->GetAlternateTextDesc(U8("de")));
    // No such language: the text without a language.
    EXPECT_EQ(U8("default"), read->GetAlternateTextDesc(U8("fr")));

    // This list has no entry without a language, so asking for fr has nothing to fall back on and
    // is an error, unlike the section read above.
    const MediaClipSection made(u"part", {{U8("en"), U8("hello")}, {U8("de"), U8("hallo")}});
    EXPECT_EQ(u"part", made.GetName());
    EXPECT_EQ(U8("hello"), made.GetAlternateTextDesc(U8("en")));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { made.GetAlternateTextDesc(U8("fr")); }));
    const MediaClipSection empty(u"none", {});
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { empty.GetAlternateTextDesc(U8("en")); }));
    // A null dictionary is refused by both factories, but with different codes; callers that tell
    // errors apart must expect both.
    EXPECT_EQ(Code(ERR_MM_GENERAL_FAILURE),
              LastCode([&] { MediaClip::Create(MediaClip::DictionaryPtr(), doc->GetCore()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Rendition::Create(Rendition::DictionaryPtr(), doc->GetCore()); }));
}

// From values: a media rendition of a data clip, and the action over it.
TEST_F(RenditionTest, MadeFromValues)
{
    const Document::Ptr doc = Make({"<< /S /Rendition /R 31 0 R /AN 10 0 R >>"});
    const Core::Ptr core = doc->GetCore();
    const Screen::Ptr screen = ActionOf(doc, 0)->GetParentScreenAnnot();
    const auto read = boost::dynamic_pointer_cast<MediaRendition>(ActionOf(doc, 0)->GetRendition());
    const auto clip = boost::dynamic_pointer_cast<MediaClipData>(read->GetMediaClip());
    // Built on the file specification of the clip that was read, so that the new clip's dictionary
    // can be compared with the same object below.
    const boost::shared_ptr<EmbeddedFile> file(new EmbeddedFile(clip->GetFileSpecification(), core));
    const MediaClip::Ptr data(
        new MediaClipData(u"mine", file, U8("video/mp4"), MediaClipData::Permission::TEMPALWAYS));
    const boost::shared_ptr<MediaRendition> made(
        new MediaRendition(u"made", MediaRendition::WindowType::NotSpecified, data));
    EXPECT_EQ(MediaRendition::WindowType::NotSpecified, made->GetBestEffortWindowType());
    ADP::Memory::SwapablePtr<ADP::Dictionary_MediaClip> dict = made->GetClipDictionary();
    EXPECT_EQ("video/mp4", ADP::ASCIIConvert(dict->ClipData.CT));
    EXPECT_EQ(ADP::Dictionary_Media_Permissions::TTF::TEMPALWAYS, dict->ClipData.P->TF);
    // The references are compared, not the contents: the new clip must point to the existing file
    // specification.
    EXPECT_EQ(clip->GetFileSpecification().GetRef(), dict->ClipData.D_FileSpecification.GetRef());
    // The name given to the clip, u"mine", does not reach the dictionary.
    EXPECT_TRUE(dict->N.IsEmpty());
    // A rendition made from values answers for its window type and clip dictionary, but not for
    // its type or media clip, which the renditions read from a file do give.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { made->GetRenditionType(); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { made->GetMediaClip(); }));

    // A MIME type that is not ASCII: the conversion's error, then ours.
    const MediaClip::Ptr accented(new MediaClipData(u"x", file, U8("vid\xc3\xa9o"),
                                                    MediaClipData::Permission::TEMPNEVER));
    // The clip itself is made without complaint; the MIME type is converted when the rendition is
    // built over it. At least two errors are expected, with the outer one last.
    const CEL::Errors refused =
        ErrorsOf([&] { MediaRendition(u"r", MediaRendition::WindowType::Floating, accented); });
    ASSERT_GE(refused.size(), 2u);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), refused.back().GetCode());

    const RenditionAction action(core, made, screen, RenditionAction::Operation::Stop, L"x");
    EXPECT_EQ(made, action.GetRendition());
    // The action accepts the made rendition and returns the same pointer, but writing it fails,
    // with the code that GetRenditionType gave above.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { action.MakeADPObject(); }));
    // 32767 characters is the longest script accepted, and one more is refused below by the
    // constructor. This action uses the rendition read from the file, so it can be written.
    const RenditionAction plain(core, read, screen, RenditionAction::Operation::Stop, std::wstring(32767, L'a'));
    // Stop is written as /OP 1.
    EXPECT_EQ(1, plain.MakeADPObject()->rendition.OP->m_Value);
    const CEL::Errors tooLong = ErrorsOf(
        [&] { RenditionAction(core, read, screen, RenditionAction::Operation::Play, std::wstring(32768, L'a')); });
    ASSERT_FALSE(tooLong.empty());
    EXPECT_EQ(Code(ERR_NOT_IMPLEMENTED), tooLong.back().GetCode());
    EXPECT_EQ(L"32768", tooLong.back().GetData(0));
    // An action made from values needs a screen, while one read from a file may lack /AN and
    // simply reports none.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  RenditionAction(core, read, Screen::Ptr(), RenditionAction::Operation::Play, L"");
              }));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
