// File-attachment annotations: the file they embed, read back and exported,
// the readers over crafted file specifications, and the icon's appearance
// as the peers draw it.
#include <gtest/gtest.h>

#include <filesystem>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/Values.h"
#include "CEL/TextConversion.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/FileAttachment.h"
#include "pdl/dal/media/MediaTestSupport.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "pdl/dal/rendering/RenderMetric.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

typedef Annotation::FormHandle FormHandle;

class FileAttachmentTest : public MediaTest {
protected:
    static FormHandle Normal(const Annotation& annotation) { return Dict(annotation).AP->N; }
    static std::uint64_t Number(const ADP::Memory::SwapablePtrBase& handle) { return handle.GetObjID().objNo; }

    static FileAttachment::Ptr First(const Document::Ptr& doc)
    {
        return boost::dynamic_pointer_cast<FileAttachment>(doc->GetPage(1)->GetRootAnnotations().at(0));
    }
};

// Embedded from a folder, saved, and read by poppler, qpdf and by us.
TEST_F(FileAttachmentTest, EmbeddedFileReadsBackThroughThePeers)
{
    std::string bytes = "first line\nsecond\r\n";
    bytes += std::string(1, '\0') + "\xff\xfe binary tail";
    const std::string source = Source("a b.txt", bytes);
    const Document::Ptr doc = NewDocument();
    const FileAttachment::Ptr file =
        doc->GetPage(1)->AddRootFileAttachment(PDL::RectAltUS(100, 100, 120, 130), W(source), L"notes", L"");
    EXPECT_EQ(L"a b.txt", file->GetFileName());
    EXPECT_EQ(L"notes", file->GetFileDescription());
    EXPECT_EQ(bytes.size(), file->GetFileStreamSize());
    std::string read;
    file->GetFileStream(read);
    EXPECT_EQ(bytes, read);
    EXPECT_EQ(COS::NameConvert("PushPin"), file->GetIcon());
    // No /Params is written: no modification date.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { file->GetFileModDate(); }));
    // The icon in /C's white, opaque: no resources.
    EXPECT_TRUE(Normal(*file)->Resources.IsEmpty());

    const std::string path = FilePath("attached.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));
    const std::string listed = RunCommand("pdfdetach -list " + path + " 2>&1");
    EXPECT_NE(std::string::npos, listed.find("1: a b.txt")) << listed;
    const std::string detached = FilePath("detached");
    RunCommand("pdfdetach -save 1 -o " + detached + " " + path + " 2>&1");
    EXPECT_EQ(bytes, ReadFile(detached));
    const std::string spec =
        Qpdf("--show-object=" + std::to_string(Number(Dict(*file).fileAttachment.FS)) + " " + path);
    const std::string stream = std::to_string(Number(file->GetStream())) + " 0 R";
    EXPECT_NE(std::string::npos, spec.find("/EF << /F " + stream + " /UF " + stream + " >>")) << spec;
    EXPECT_NE(std::string::npos, spec.find("/F (a b.txt)")) << spec;
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=" + std::to_string(Number(file->GetStream())) + " " + path)
                                     .find("/Params"));

    const FileAttachment::Ptr reread = First(OpenBytes(ReadFile(path), 0, "reread.pdf"));
    ASSERT_TRUE(reread);
    EXPECT_EQ(L"a b.txt", reread->GetFileName());
    std::string again;
    reread->GetFileStream(again);
    EXPECT_EQ(bytes, again);
}

// The name is what follows the last separator; what narrow text cannot
// hold becomes '_' in /F and stays in /UF; an empty file embeds nothing.
TEST_F(FileAttachmentTest, NamesAndEmptyFiles)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const PDL::RectAltUS rect(10, 10, 30, 30);
    const FileAttachment::Ptr colon = page->AddRootFileAttachment(rect, W(Source("x:y.txt", "xy")), L"", L"");
    EXPECT_EQ(L"y.txt", colon->GetFileName());
    EXPECT_EQ("y.txt", Dict(*colon).fileAttachment.FS->F);
    EXPECT_TRUE(Dict(*colon).fileAttachment.FS->Desc.m_Value.empty());

    const std::string accented = FilePath("caf\xc3\xa9.txt");
    WriteFile(accented, "");
    const FileAttachment::Ptr wide = page->AddRootFileAttachment(rect, m_Files.Path().wstring() + L"/caf\u00e9.txt",
                                                                 L"", L"");
    EXPECT_EQ(L"caf\u00e9.txt", wide->GetFileName());
    // /F holds the name's UTF-8 bytes in every locale.
    EXPECT_EQ("caf\xC3\xA9.txt", Dict(*wide).fileAttachment.FS->F);
    EXPECT_EQ(0u, wide->GetFileStreamSize());
    const std::string exported = FilePath("empty-out");
    wide->ExportFile(W(exported));
    EXPECT_TRUE(std::filesystem::exists(exported));
    EXPECT_EQ("", ReadFile(exported));
}

// Refusals before anything is embedded, and a missing source: no
// annotation stays on the page.
TEST_F(FileAttachmentTest, UnreadableSourcesLeaveNothing)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const PDL::RectAltUS rect(10, 10, 30, 30);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { page->AddRootFileAttachment(rect, L"", L"", L""); }));
    const CEL::Errors missing = ErrorsOf([&] { page->AddRootFileAttachment(rect, W(FilePath("nothing")), L"", L""); });
    ASSERT_FALSE(missing.empty());
    // The file cannot be opened: its path, the system's reason.
    EXPECT_EQ(Code(ERR_FILE_OPEN), missing.back().GetCode());
    EXPECT_EQ(W(FilePath("nothing")), missing.back().GetData(0)) << CEL::ToStr(missing.Print(true), '?');
    EXPECT_EQ(L"STD::2:ENOENT", missing.back().GetData(2));
    EXPECT_TRUE(page->GetRootAnnotations().empty());
}

// Export: exactly the bytes, to a new file only; a file or folder in the way
// fails with the path and is left as it was.
TEST_F(FileAttachmentTest, ExportCreatesOnlyNewFiles)
{
    const Document::Ptr doc = NewDocument();
    const FileAttachment::Ptr file =
        doc->GetPage(1)->AddRootFileAttachment(PDL::RectAltUS(10, 10, 30, 30), W(Source("in.bin", "payload")), L"",
                                               L"");
    const std::string existing = Source("existing", "keep me");
    const CEL::Errors refused = ErrorsOf([&] { file->ExportFile(W(existing)); });
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), refused.back().GetCode());
    EXPECT_EQ(W(existing), refused.back().GetData(0));
    EXPECT_EQ("keep me", ReadFile(existing));
    std::filesystem::create_directory(FilePath("folder"));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { file->ExportFile(W(FilePath("folder"))); }));
    // A link to where a file would go is not followed.
    std::filesystem::create_symlink(FilePath("target"), FilePath("link"));
    EXPECT_NE("", LastCode([&] { file->ExportFile(W(FilePath("link"))); }));
    EXPECT_FALSE(std::filesystem::exists(FilePath("target")));

    const std::string out = FilePath("out.bin");
    file->ExportFile(W(out));
    EXPECT_EQ("payload", ReadFile(out));
}

// Readers over file specifications other producers write.
TEST_F(FileAttachmentTest, ReadersOverCraftedSpecifications)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 11 0 R 12 0 R 13 0 R] >>")
        // /UF and /F name different streams; /Params holds a date.
        .Obj(10, "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 10 10] /FS << /Type /Filespec /F (f.txt)"
                 " /UF (u.txt) /Desc (d) /EF << /F 20 0 R /UF 21 0 R >> >> >>")
        // Only /DOS, in the names and in /EF.
        .Obj(11, "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 10 10] /FS << /Type /Filespec /DOS (D.TXT)"
                 " /EF << /DOS 20 0 R >> >> >>")
        // /Unix after empty /UF and /F; no /EF.
        .Obj(12, "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 10 10] /FS << /UF () /F () /Unix (unix.txt) >> >>")
        .Obj(13, "<< /Type /Annot /Subtype /Sound /Rect [0 0 10 10] >>")
        .Stream(20, "/Type /EmbeddedFile", "from F")
        .Stream(21, "/Type /EmbeddedFile /Params << /ModDate (D:20240102030405+01'00') >>", "from UF")
        .XRef("/Size 22 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const std::vector<Annotation::Ptr> all = doc->GetPage(1)->GetRootAnnotations();
    ASSERT_EQ(4u, all.size());
    const auto at = [&](std::size_t i) { return boost::dynamic_pointer_cast<FileAttachment>(all[i]); };
    std::string bytes;
    at(0)->GetFileStream(bytes);
    EXPECT_EQ("from UF", bytes);
    EXPECT_EQ(7u, at(0)->GetFileStreamSize());
    EXPECT_EQ(L"u.txt", at(0)->GetFileName());
    EXPECT_EQ(L"d", at(0)->GetFileDescription());
    const Date date = at(0)->GetFileModDate();
    EXPECT_EQ(2024, date.GetYear());
    EXPECT_EQ(5, date.GetSecond());

    for (const std::function<void()>& read : std::vector<std::function<void()> >{
             [&] { at(1)->GetFileName(); }, [&] { at(1)->GetStream(); }, [&] { at(1)->GetFileStreamSize(); },
             [&] { at(1)->GetFileModDate(); }, [&] { at(1)->ExportFile(W(FilePath("dos"))); },
             [&] { at(2)->GetStream(); }})
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode(read));
    EXPECT_FALSE(std::filesystem::exists(FilePath("dos")));
    EXPECT_EQ(L"unix.txt", at(2)->GetFileName());

    // A sound is no file attachment.
    const CEL::Errors wrapped = ErrorsOf([&] { FileAttachment(all[3]->GetAnnotADP(), all[3]->GetPageADP(), doc->GetCore()); });
    ASSERT_FALSE(wrapped.empty());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), wrapped.back().GetCode());
    EXPECT_EQ(L"17", wrapped.back().GetData(0));
}

// Paperclip, red, half strength: each step updates /N; the saved page drawn
// by MuPDF, poppler and us shows the same red icon over white.
TEST_F(FileAttachmentTest, RedTranslucentPaperclipAsThePeersDrawIt)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const FileAttachment::Ptr file =
        page->AddRootFileAttachment(PDL::RectAltUS(100, 300, 160, 390), W(Source("in.txt", "x")), L"", L"");
    const std::uint64_t pushPin = Number(Normal(*file));
    file->SetIcon(COS::NameConvert("Paperclip"));
    EXPECT_NE(pushPin, Number(Normal(*file)));
    EXPECT_EQ(COS::NameConvert("Paperclip"), Dict(*file).fileAttachment.Name);
    file->SetColor(Annotation::ColorRGB({1, 0, 0}));
    EXPECT_EQ((std::vector<double>{1, 0, 0}), Dict(*file).C);
    EXPECT_NE(std::string::npos, Compact(Normal(*file)->m_Data.Get()).find("1 0 0 rg"));
    EXPECT_TRUE(Normal(*file)->Resources.IsEmpty());
    file->SetOpacity(0.5);
    EXPECT_EQ(0.5, file->GetOpacity());
    const FormHandle normal = Normal(*file);
    EXPECT_EQ(0u, Compact(normal->m_Data.Get()).find("/GS0 gs"));
    const ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> gs0 =
        normal->Resources->ExtGState().Entries.at("GS0");
    EXPECT_EQ(0.5, gs0->CA->GetAsDouble());
    EXPECT_EQ(0.5, gs0->ca->GetAsDouble());

    const std::string path = FilePath("red.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));
    using namespace Rendering::Testing;
    RgbImage mutool, poppler;
    ASSERT_TRUE(MutoolPage(path, 1, 72, FilePath("peer"), mutool));
    ASSERT_TRUE(PdftoppmPage(path, 1, 72, FilePath("peer"), poppler));
    const Document::Ptr saved = OpenBytes(ReadFile(path), 0, "saved.pdf");
    const RgbImage ours = RenderPageWithAnnotations(*saved->GetPage(1), 72);
    const MetricResult result = Compare(ours, mutool, poppler, 72);
    EXPECT_TRUE(result.Passes()) << result.Describe();
    // Red at half strength over white is pink: (255, 128, 128) give or take.
    for (const RgbImage* image : std::vector<const RgbImage*>{&ours, &mutool, &poppler}) {
        int pink = 0;
        for (std::size_t i = 0; i + 2 < image->pixels.size(); i += 3) {
            const int r = image->pixels[i], g = image->pixels[i + 1], b = image->pixels[i + 2];
            pink += r > 235 && std::abs(g - 128) < 24 && std::abs(b - 128) < 24;
        }
        EXPECT_GT(pink, 40);
    }
}

// Without /AP the icon is drawn from its template; an icon without one
// draws nothing.
TEST_F(FileAttachmentTest, DrawnFromTheTemplateWithoutAppearance)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const FileAttachment::Ptr file =
        page->AddRootFileAttachment(PDL::RectAltUS(20, 20, 80, 80), W(Source("in.txt", "x")), L"", L"");
    Dict(*file).AP = ADP::Dictionary_AppearancePtr();
    const auto inked = [&] {
        const Rendering::Testing::RgbImage image = Rendering::Testing::RenderPageWithAnnotations(*page, 72);
        int dark = 0;
        for (std::uint8_t v : image.pixels)
            dark += v < 128;
        return dark;
    };
    EXPECT_GT(inked(), 30);
    Dict(*file).fileAttachment.Name = COS::NameConvert("NoSuchIcon");
    EXPECT_EQ(0, inked());
    EXPECT_EQ("CEL::externalResourceNotFound", LastCode([&] { file->SetIcon(COS::NameConvert("Other")); }));
    EXPECT_EQ(COS::NameConvert("NoSuchIcon"), file->GetIcon());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
