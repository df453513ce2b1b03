// Content streams whose filter data is damaged part way: the page, form or
// pattern is drawn from the content decoded before the damage, with a
// warning that names the stream, and a save writes the stored data as read.
// Streams whose framing is damaged (no "endstream", content that ends inside
// an inline image, a comment before "stream") draw what was read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "pdl/io/File.h"
#include "support/DamagedFlate.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

const std::string kBlueSquare = "0 0 1 rg 10 10 50 50 re f\n";
// What follows the damage, which no reader can trust: a red page.
const std::string kRedPage = "1 0 0 rg 0 0 100 100 re f\n";

std::string Hex(std::string data)
{
    COS::Filter::ASCIIHexEncode(data);
    return data;
}

// Base-85 groups without the end marker.
std::string Base85(std::string data)
{
    COS::Filter::ASCII85Encode(data);
    return data.substr(0, data.size() - 2);
}

using QvtTest::DeflatedThenDamaged;

struct DamagedStream {
    const char* name;
    std::string filter;
    std::string data;
};

std::vector<DamagedStream> DamagedSquares()
{
    return {
        {"hex", "/ASCIIHexDecode", Hex(kBlueSquare) + " /R4 gs\n" + Hex(kRedPage) + ">"},
        // Whole groups before the damage; a group it cuts short is dropped.
        {"base-85", "/ASCII85Decode", Base85(kBlueSquare + "  ") + "\x7f" + Base85(kRedPage) + "~>"},
        {"flate", "/FlateDecode", DeflatedThenDamaged(kBlueSquare, kRedPage)},
        {"hex of damaged flate", "[ /ASCIIHexDecode /FlateDecode ]",
         Hex(DeflatedThenDamaged(kBlueSquare, kRedPage)) + ">"},
    };
}

class DamagedContentTest : public PeerTest {
protected:
    // The 100 × 100 page of the open document at 72 dpi.
    Target Draw()
    {
        Target target(100, 100);
        std::unique_ptr<Renderer> renderer(target.Make());
        Run(*renderer);
        return target;
    }
    // One warning: the filter's damage, then the object that holds it.
    void ExpectDamageWarning(const std::string& objNo)
    {
        ASSERT_EQ(1u, m_Log.m_Warnings.size());
        const CEL::Errors& warning = m_Log.m_Warnings[0];
        EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", warning.front().GetCode());
        EXPECT_EQ("PDL::ERR_PDF_OBJECT_DAMAGED", warning.back().GetCode());
        const std::wstring print = warning.back().Print(true);
        EXPECT_NE(std::wstring::npos, print.find(std::wstring(objNo.begin(), objNo.end()))) << warning.Print(true);
    }
};

// Page content, a form's content and a tiling pattern's cell, each damaged
// under each filter, draw what a file holding only the prefix draws.
TEST_F(DamagedContentTest, DrawsTheContentDecodedBeforeTheDamage)
{
    OpenPage(kBlueSquare);
    const Target expected = Draw();
    EXPECT_EQ((std::vector<int>{0, 0, 255}), expected.PixelValues(30, 70));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), expected.PixelValues(80, 20));

    for (const DamagedStream& damaged : DamagedSquares()) {
        SCOPED_TRACE(damaged.name);
        const std::string entries = "/Filter " + damaged.filter;
        {
            SCOPED_TRACE("page");
            PdfText pdf;
            pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
                .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
                .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << >> /Contents 4 0 R >>")
                .Stream(4, entries, damaged.data)
                .XRef("/Size 5 /Root 1 0 R");
            m_Log.m_Warnings.clear();
            m_Doc = OpenBytes(pdf.Text());
            EXPECT_EQ(expected.bytes, Draw().bytes);
            ExpectDamageWarning("4");

            // The stored data goes back as it was read.
            const std::string saved = FilePath("saved.pdf");
            m_Doc->SaveTo(IO::Stream::Ptr(new IO::File(std::wstring(saved.begin(), saved.end()), true, false)),
                          nullptr);
            EXPECT_NE(std::string::npos, DAL::Testing::ReadFile(saved).find(damaged.data));
        }
        {
            SCOPED_TRACE("form");
            m_Log.m_Warnings.clear();
            OpenPage("/Fm0 Do", "<< /XObject << /Fm0 10 0 R >> >>",
                     {{10, PdfText::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 100 100] " + entries,
                                               damaged.data)}});
            EXPECT_EQ(expected.bytes, Draw().bytes);
            ExpectDamageWarning("10");
        }
        {
            SCOPED_TRACE("pattern");
            m_Log.m_Warnings.clear();
            OpenPage("/Pattern cs /P0 scn 0 0 100 100 re f", "<< /Pattern << /P0 10 0 R >> >>",
                     {{10, PdfText::StreamBody("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 100 100] "
                                               "/XStep 100 /YStep 100 /Resources << >> " + entries,
                                               damaged.data)}});
            EXPECT_EQ(expected.bytes, Draw().bytes);
            ExpectDamageWarning("10");
        }
    }

    // Damage at the first byte leaves an empty page, not a failed one.
    m_Log.m_Warnings.clear();
    OpenPage("/Fm0 Do", "<< /XObject << /Fm0 10 0 R >> >>",
             {{10, PdfText::StreamBody("/Subtype /Form /BBox [0 0 100 100] /Filter /AHx", "#" + Hex(kRedPage))}});
    const Target empty = Draw();
    EXPECT_EQ((std::vector<int>{255, 255, 255}), empty.PixelValues(30, 70));
    ExpectDamageWarning("10");
}

// The page's content stream without "endstream", or ending inside an inline
// image, draws what was read, with a warning.
TEST_F(DamagedContentTest, ContentCutShortDrawsWhatWasRead)
{
    OpenPage(kBlueSquare);
    const Target expected = Draw();
    const std::string length = std::to_string(kBlueSquare.size());
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"no endstream", "<< /Length " + length + " >>\nstream\n" + kBlueSquare},
        {"no endstream, a length past the data", "<< /Length 999 >>\nstream\n" + kBlueSquare},
        {"content ending inside an inline image",
         PdfText::StreamBody("", kBlueSquare + "q 80 0 0 80 10 10 cm BI /W 4 /H 4 /BPC 8 /CS /G ID \x01\x7f")},
        {"content ending inside an inline image's dictionary",
         PdfText::StreamBody("", kBlueSquare + "BI /W 4 /H 4 /BPC")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << >> /Contents 4 0 R >>")
            .Obj(4, c.contents)
            .XRef("/Size 5 /Root 1 0 R");
        m_Log.m_Warnings.clear();
        m_Doc = OpenBytes(pdf.Text());
        EXPECT_EQ(expected.bytes, Draw().bytes);
        EXPECT_FALSE(m_Log.m_Warnings.empty());
    }
}

// A comment between an image's dictionary and "stream" is white space: the
// image draws, and a save keeps its data.
TEST_F(DamagedContentTest, CommentBeforeTheStreamKeywordKeepsTheStream)
{
    std::string samples;
    for (int i = 0; i < 400; ++i)
        samples += static_cast<char>((i % 20) * 12);
    const std::string entries = "/Type /XObject /Subtype /Image /Width 20 /Height 20 /ColorSpace /DeviceGray "
                                "/BitsPerComponent 8 /Length 400";
    const std::string plain = "<< " + entries + " >>\nstream\n" + samples + "\nendstream";
    const std::string commented = "<< " + entries + " >>\n% a comment\r\nstream\n" + samples + "\nendstream";
    OpenPage("q 80 0 0 80 10 10 cm /Im Do Q", "<< /XObject << /Im 10 0 R >> >>", {{10, plain}});
    const Target expected = Draw();
    ASSERT_NE((std::vector<int>{255, 255, 255}), expected.PixelValues(80, 50));

    const std::string source = Write("commented.pdf", OnePagePdf("q 80 0 0 80 10 10 cm /Im Do Q",
                                                                 "<< /XObject << /Im 10 0 R >> >>", {{10, commented}}));
    m_Doc = OpenBytes(DAL::Testing::ReadFile(source));
    EXPECT_EQ(expected.bytes, Draw().bytes);
    const std::string saved = FilePath("saved.pdf");
    m_Doc->SaveTo(IO::Stream::Ptr(new IO::File(std::wstring(saved.begin(), saved.end()), true, false)), nullptr);
    RgbImage original, copy;
    ASSERT_TRUE(MutoolPage(source, 1, 72, FilePath("original"), original));
    ASSERT_TRUE(MutoolPage(saved, 1, 72, FilePath("copy"), copy));
    EXPECT_TRUE(original.pixels == copy.pixels);
    EXPECT_NE(255, copy.At(80, 50)[0]);
}

// A fuzzed file whose pages' content streams break part way under
// ASCIIHexDecode (page 1), ASCII85Decode (page 5) and FlateDecode (page 16):
// each page is drawn as the peers draw it.
TEST_F(DamagedContentTest, FuzzedPagesDrawLikeThePeers)
{
    const std::string path = std::string(QVT_TEST_DATA_DIR) + "/pdfjs-poppler-90-0-fuzzed.pdf";
    for (int page : {1, 5, 16}) {
        SCOPED_TRACE(page);
        m_Log.m_Warnings.clear();
        Check("fuzzed page " + std::to_string(page), path, page, Renderer::Options(), false, std::string(), {36.0});
        EXPECT_FALSE(m_Log.m_Warnings.empty());
    }
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
