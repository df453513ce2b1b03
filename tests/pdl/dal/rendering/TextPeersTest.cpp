// Text and tiling patterns beside MuPDF and poppler, judged by the
// comparison metric: pages of simple, Type 3, CID and vertical fonts, text
// at sizes with fractional and sub-pixel ems, the tiling patterns of a cairo
// page, a fixture of coloured and uncoloured patterns, and the monitor that
// draws one text operator alone. Images are not drawn yet: a page with a
// figure of images is compared without it on both sides.
#include <gtest/gtest.h>

#include <filesystem>

#include "pdl/adp/content/Operators.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "pdl/dal/rendering/RenderingMonitor.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

std::string Data(const std::string& name)
{
    return std::string(QVT_TEST_DATA_DIR) + "/" + name;
}

// Coloured cells; uncoloured ones in gray and RGB; a cell painting outside
// its BBox; a turned pattern; a stroke in a pattern; a d1 Type 3 glyph under
// a clip (its own red ignored); text filled with a pattern; fill and stroke
// with a pattern fill; text at half opacity.
std::string PatternFixture()
{
    auto cell = [](int paint, const std::string& box, const std::string& step, const std::string& body,
                   const std::string& extra) {
        return PdfText::StreamBody("/PatternType 1 /PaintType " + std::to_string(paint) + " /TilingType 1 /BBox [" +
                                       box + "] /XStep " + step + " /YStep " + step + " /Resources << >> " + extra,
                                   body);
    };
    const std::string content =
        "/Pattern cs /P1 scn 10 10 130 60 re f /CSg cs 0.5 /P2 scn 150 10 60 60 re f "
        "/CSr cs 0.9 0.2 0.1 /P2 scn 220 10 70 60 re f /Pattern cs /P3 scn 10 80 130 60 re f "
        "q 0.7 0.5 -0.5 0.7 200 80 cm /Pattern cs /P1 scn 0 0 60 60 re f Q "
        "/Pattern CS /P4 SCN 12 w 20 160 m 280 180 l S "
        "q 20 200 60 40 re W n 0 0 1 rg BT /T3 50 Tf 10 195 Td (aa) Tj ET Q "
        "BT /F1 40 Tf 100 200 Td /Pattern cs /P1 scn (Pat) Tj ET "
        "/Pattern cs /P1 scn 0 0 1 RG 4 w 200 250 80 40 re B "
        "q /Half gs 0 0.5 0 rg BT /F1 14 Tf 10 260 Td (Half opacity, bitmaps) Tj /F1 44 Tf 0 -30 Td (Outlines) Tj ET Q";
    const std::string resources =
        "<< /Pattern << /P1 10 0 R /P2 11 0 R /P3 12 0 R /P4 13 0 R >> "
        "/ColorSpace << /CSg [/Pattern /DeviceGray] /CSr [/Pattern /DeviceRGB] >> "
        "/Font << /T3 14 0 R /F1 16 0 R >> /ExtGState << /Half << /ca 0.5 >> >> >>";
    const std::string glyph = "1000 0 0 0 1000 1000 d1 1 0 0 rg 0 0 1000 1000 re f";
    return OnePagePdf(
        content, resources,
        {{10, cell(1, "0 0 10 10", "10", "1 0 0 rg 0 0 5 5 re f 0 0 1 rg 5 5 5 5 re f", "")},
         {11, cell(2, "0 0 8 8", "12", "0 0 8 8 re f", "")},
         {12, cell(1, "0 0 10 10", "20", "0 0.6 0 rg -5 -5 20 20 re f 0 0 0 rg 2 2 6 6 re f", "")},
         {13, cell(1, "0 0 10 10", "10", "0 0 1 RG 1 w 0 0 m 10 10 l S", "/Matrix [1 0 0 1 3 0]")},
         {14, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
              "/CharProcs << /a 15 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> "
              "/FirstChar 97 /LastChar 97 /Widths [1000] >>"},
         {15, PdfText::StreamBody("", glyph)},
         {16, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>"}},
        "", "0 0 300 300");
}

class TextPeers : public PeerTest {
};

TEST_F(TextPeers, SimpleAndType3Fonts)
{
    // 100 dpi gives ems of 13.9 pixels, 9 dpi ems below one pixel.
    Check("minimal document", Data("pypdf-minimal-document.pdf"), 1, Renderer::Options(), false, "",
          {72.0, 100.0, 150.0, 9.0});
    Check("Type 3 font", Data("pdfjs-type3-font.pdf"), 1, Renderer::Options());
    Check("LibreOffice", Data("pypdf-libreoffice-writer.pdf"), 1, Renderer::Options());
}

// Large text of the standard fonts that are not embedded: shown with the
// faces of their own shapes, as both peers show them, not with other
// metric-compatible ones.
TEST_F(TextPeers, StandardFontsShowTheirOwnFaces)
{
    const char* const names[] = {"Helvetica",   "Helvetica-Bold",   "Times-Roman",
                                 "Times-Italic", "Courier", "Courier-BoldOblique"};
    std::string fonts, content = "BT ";
    std::vector<std::pair<int, std::string> > objects;
    for (int i = 0; i < 6; ++i) {
        const std::string font = "/F" + std::to_string(i);
        fonts += font + " " + std::to_string(10 + i) + " 0 R ";
        objects.push_back({10 + i, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + names[i] +
                                       " /Encoding /WinAnsiEncoding >>"});
        content += font + " 36 Tf 1 0 0 1 20 " + std::to_string(350 - 56 * i) + " Tm (SPQR Gaps 1984 &?) Tj ";
    }
    const std::string path =
        Write("standard-fonts.pdf", OnePagePdf(content + "ET", "<< /Font << " + fonts + ">> >>", objects, "",
                                               "0 0 460 400"));
    Check("standard fonts", path, 1, Renderer::Options());
}

// Fonts the file does not embed, as office suites write their form fonts:
// TrueType and Type 1, Arial and Helvetica by name, flagged symbolic (4) or
// not (32), each with an /Encoding. The installed face holds none of the
// symbolic font's own cmap, so every code goes by its glyph name: one page
// for each of WinAnsi, MacRoman and a /Differences array.
TEST_F(TextPeers, UnembeddedEncodedFontsGoByGlyphNames)
{
    struct Encoded {
        const char* name;
        std::string encoding;
        std::string text;
    };
    const Encoded pages[] = {
        {"WinAnsi", "/WinAnsiEncoding", "Gr\\374\\337e \\200 \\351\\361\\305 \\223x\\224"},
        {"MacRoman", "/MacRomanEncoding", "Gr\\237\\247e \\333 \\216\\226\\201 \\322x\\323"},
        {"Differences",
         "<< /Type /Encoding /Differences [128 /Euro /eacute /udieresis /germandbls /quotedblleft /Aring "
         "/quotedblright] >>",
         "Gr\\202\\203e \\200 \\201 \\204x\\206 \\205"},
    };
    for (const Encoded& page : pages) {
        std::string fonts, content = "BT ";
        std::vector<std::pair<int, std::string> > objects;
        int line = 0;
        for (const char* subtype : {"TrueType", "Type1"})
            for (const char* base : {"ArialMT", "Helvetica"})
                for (const char* flags : {"4", "32"}) {
                    const int font = 10 + 2 * line;
                    fonts += "/F" + std::to_string(line) + " " + std::to_string(font) + " 0 R ";
                    objects.push_back({font, std::string("<< /Type /Font /Subtype /") + subtype + " /BaseFont /" +
                                                 base + " /Encoding " + page.encoding + " /FontDescriptor " +
                                                 std::to_string(font + 1) + " 0 R >>"});
                    objects.push_back({font + 1, std::string("<< /Type /FontDescriptor /FontName /") + base +
                                                     " /Flags " + flags +
                                                     " /FontBBox [-665 -325 2000 1040] /ItalicAngle 0 /Ascent 905 "
                                                     "/Descent -212 /CapHeight 716 /StemV 80 >>"});
                    content += "/F" + std::to_string(line) + " 22 Tf 1 0 0 1 10 " + std::to_string(260 - 32 * line) +
                               " Tm (" + page.text + ") Tj ";
                    ++line;
                }
        const std::string path = Write(std::string("unembedded-") + page.name + ".pdf",
                                       OnePagePdf(content + "ET", "<< /Font << " + fonts + ">> >>", objects, "",
                                                  "0 0 240 285"));
        Check(page.name, path, 1, Renderer::Options());
    }
}

TEST_F(TextPeers, Tracemonkey)
{
    Check("tracemonkey p1", Data("pdfjs-tracemonkey-p1-p8.pdf"), 1, Renderer::Options());
    // The figure of page 2 is a form of images: left out on both sides.
    const std::string stripped = FilePath("p2-no-figure.pdf");
    SaveWithout(Data("pdfjs-tracemonkey-p2.pdf"), stripped,
                [](const ADP::Content::Operator& op, std::size_t) { return op.Type == ADP::Content::OperatorType::Do; });
    Check("tracemonkey p2", stripped, 1, Renderer::Options());
}

TEST_F(TextPeers, CompositeAndVerticalFonts)
{
    Check("Arabic CID TrueType", Data("pdfjs-arabic-cid-truetype.pdf"), 1, Renderer::Options());
    Check("vertical", Data("pdfjs-vertical-dvipdfmx.pdf"), 1, Renderer::Options());
    const std::string mixed = COS::Testing::CorpusDirectory() + "/pdfjs-mixedfonts.pdf";
    if (!std::filesystem::exists(mixed))
        GTEST_SKIP() << "no corpus beside the repository";
    Check("mixed fonts", mixed, 1, Renderer::Options());
}

// A subset's glyph names spell Unicode values, shifted against the codes as
// Scribus writes them, and the font keeps no such names: each glyph comes
// through the Unicode cmap, not the code.
TEST_F(TextPeers, UnicodeValueGlyphNames)
{
    const std::string sans = std::string(QVT_BUILD_DIR) + "/res/Fonts/LiberationSans-Regular.ttf";
    const std::string content = "BT /F1 40 Tf 10 60 Td (ABCDE) Tj 0 -45 Td (CBDF) Tj ET";
    const std::string pdf = OnePagePdf(
        content, "<< /Font << /F1 10 0 R >> >>",
        {{10, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FirstChar 65 /LastChar 70 "
              "/Widths [667 556 556 556 556 278] /FontDescriptor 11 0 R "
              "/Encoding << /Differences [65 /uni0050 /uni0061 /uni0067 /uni0065 /u0031 /uni00E9] >> >>"},
         {11, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontBBox [-203 -303 1050 910] "
              "/ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 729 /StemV 80 /FontFile2 12 0 R >>"},
         {12, PdfText::StreamBody("", COS::Testing::ReadFile(sans))}},
        "", "0 0 200 100");
    Check("uniXXXX names", Write("uni-names.pdf", pdf), 1, Renderer::Options());
}

TEST_F(TextPeers, TilingPatterns)
{
    Check("tiling patterns", Data("pdfjs-tiling-pattern.pdf"), 1, Renderer::Options());
    const std::string fixture = Write("patterns.pdf", PatternFixture());
    Check("pattern fixture", fixture, 1, Renderer::Options());
    Check("pattern fixture with alpha", fixture, 1, Renderer::Options(), true);
}

TEST_F(TextPeers, MonitorDrawsOneOperatorAlone)
{
    // Ours draws page 1 with the monitor on its 150th TJ; the peers draw a
    // copy without the TJ operators before it and without paths and images.
    const std::size_t chosen = 150;
    const std::string path = Data("pdfjs-tracemonkey-p1-p8.pdf");
    const std::string copy = FilePath("from-one-tj.pdf");
    std::size_t shows = 0;
    SaveWithout(path, copy, [&](const ADP::Content::Operator& op, std::size_t) {
        if (op.Type == ADP::Content::OperatorType::TJ)
            return shows++ < chosen;
        return op.IsPathConstructionOperator() || op.IsPathPaintingOperator() ||
               op.Type == ADP::Content::OperatorType::W || op.Type == ADP::Content::OperatorType::W_star ||
               op.Type == ADP::Content::OperatorType::Do || op.Type == ADP::Content::OperatorType::sh ||
               op.Type == ADP::Content::OperatorType::BI_ID_EI;
    });
    ASSERT_GT(shows, chosen + 50);
    Check("monitor", copy, 1, Renderer::Options(), false, path, {72.0, 150.0},
          [&](Core& core) -> std::unique_ptr<Renderer::Monitor> {
              std::size_t seen = 0;
              for (const ADP::Content::Operator* op : core.GetContent(core.PageList().at(0))->OperatorList)
                  if (op->Type == ADP::Content::OperatorType::TJ && seen++ == chosen)
                      return std::unique_ptr<Renderer::Monitor>(new RenderingMonitor(op));
              return nullptr;
          });
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
