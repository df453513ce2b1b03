// Content that other readers draw although it bends the rules, each drawn
// beside MuPDF and poppler by the comparison metric, on the file that showed
// the fault (from ../shared/corpus-faults, skipped where it is missing) and
// on a small file made here with the same cause:
// - state operators (q, Q, cm, the line and text state, gs) inside a path
//   object, which apply as outside it;
// - a shading painted by sh, or as a pattern, under a constant alpha;
// - a colour space array whose family name is a reference;
// - text shown without BT and ET;
// - the keyword "stream" followed by a carriage return alone, a space, data
//   or a comment;
// - content that runs into garbage, whose rest neither peer draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pdl/dal/rendering/PeerSupport.h"
#include "pdl/cos/CorpusSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

std::string Page200(const std::string& content, const std::string& resources = "<< >>",
                    const std::vector<std::pair<int, std::string> >& objects = {})
{
    return OnePagePdf(content, resources, objects, "", "0 0 200 200");
}

const std::string kHelvetica = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

class ContentFaults : public PeerTest {
protected:
    Target Draw() { return DrawSquarePage(200); }
    Target DrawBytes(const std::string& bytes)
    {
        m_Doc = OpenBytes(bytes);
        return Draw();
    }
};

// As map producers write it: a q and a cm between the path and its painting
// operator, the Q after it. Drawn as the peers draw it, the path under the
// matrix in force at the painting, and the content after it in place.
TEST_F(ContentFaults, StateOperatorsInsideAPathApply)
{
    const std::string scaled = Page200("q 10 0 0 10 0 0 cm 1 1 m 19 1 l 19 5 l h q 0.1 0 0 0.1 0 0 cm 0 0 1 rg f Q "
                                       "1 0 0 rg 1 10 18 8 re f Q");
    const Target target = DrawBytes(scaled);
    EXPECT_EQ((std::vector<int>{255, 0, 0}), target.PixelValues(100, 50)) << "the rectangle after the path";
    EXPECT_EQ((std::vector<int>{0, 0, 255}), target.PixelValues(17, 198)) << "the path at a tenth";
    EXPECT_EQ((std::vector<int>{255, 255, 255}), target.PixelValues(150, 180));
    Check("q and cm inside a path", Write("scaled.pdf", scaled), 1, Renderer::Options());

    const struct {
        const char* name;
        std::string pdf;
    } cases[] = {
        {"line width and cm", Page200("0 0 1 RG 10 10 m 190 10 l 190 60 l h q 5 w 1 0 0 1 0 20 cm S Q "
                                      "1 0 0 rg 10 100 50 50 re f")},
        {"points before and after cm", Page200("10 10 m 100 10 l q 2 0 0 2 0 0 cm 100 50 l h 0 0 1 rg f Q "
                                               "1 0 0 rg 150 150 40 40 re f")},
        {"a pending clip and Q", Page200("q 20 20 m 180 20 l 180 180 l 20 180 l h W q 0.5 0 0 0.5 0 0 cm Q n "
                                         "1 0 0 rg 0 0 200 200 re f Q")},
        {"gs and text state", Page200("10 10 m 190 10 l 190 190 l h /GS0 gs 12 Tz 0 0 1 rg f "
                                      "BT /F1 20 Tf 20 150 Td (Tz) Tj ET",
                                      "<< /ExtGState << /GS0 << /ca 0.5 >> >> /Font << /F1 << /Type /Font "
                                      "/Subtype /Type1 /BaseFont /Helvetica >> >> >>")},
        // The soft mask's group runs while the path waits.
        {"gs with a soft mask", Page200("0 0 1 rg 20 20 m 180 20 l 180 180 l 20 180 l h /SM gs f",
                                        "<< /ExtGState << /SM << /SMask << /Type /Mask /S /Luminosity "
                                        "/G 10 0 R >> >> >> >>",
                                        {{10, PdfText::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 200 200] "
                                                                  "/Group << /S /Transparency /CS /DeviceGray >>",
                                                                  "1 g 0 0 100 200 re f")}})},
    };
    for (const auto& c : cases)
        Check(c.name, Write("state.pdf", c.pdf), 1, Renderer::Options());
    // The mask's group leaves the path as it was.
    m_Doc = OpenBytes(cases[4].pdf);
    const Target masked = Draw();
    EXPECT_EQ((std::vector<int>{0, 0, 255}), masked.PixelValues(50, 100));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), masked.PixelValues(150, 100));
}

// An axial shading under /ca 0.5 painted by sh lies half transparent on the
// page; where the ramp is transparent (no extension) nothing is painted.
TEST_F(ContentFaults, ShadingTakesTheConstantAlpha)
{
    const std::string shading = Page200(
        "/GS0 gs /Sh0 sh",
        "<< /ExtGState << /GS0 << /ca 0.5 >> >> /Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB "
        "/Coords [40 0 160 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [1 0 0] /N 1 >> >> >> >>");
    const Target target = DrawBytes(shading);
    const std::vector<int> half = target.PixelValues(100, 100);
    EXPECT_EQ(255, half[0]);
    EXPECT_NEAR(127, half[1], 2);
    EXPECT_NEAR(127, half[2], 2);
    EXPECT_EQ((std::vector<int>{255, 255, 255}), target.PixelValues(20, 100));
    Check("sh under ca 0.5", Write("shading.pdf", shading), 1, Renderer::Options());

    // So does a shading pattern, under the alpha of the side it paints.
    const std::string patterns = Page200(
        "/GS0 gs /Pattern cs /P0 scn 20 20 160 80 re f /Pattern CS /P0 SCN 20 w 20 150 m 180 150 l S",
        "<< /ExtGState << /GS0 << /ca 0.5 /CA 0.25 >> >> /Pattern << /P0 << /PatternType 2 /Shading << "
        "/ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function << /FunctionType 2 /Domain [0 1] "
        "/C0 [1 0 0] /C1 [1 0 0] /N 1 >> >> >> >> >>");
    const Target painted = DrawBytes(patterns);
    EXPECT_NEAR(127, painted.PixelValues(100, 150)[1], 2);
    EXPECT_NEAR(191, painted.PixelValues(100, 50)[1], 2);
    Check("shading patterns under ca 0.5 and CA 0.25", Write("patterns.pdf", patterns), 1, Renderer::Options());

    CheckFault("pdfjs-alphatrans.pdf");
}

// A Pattern colour space given as [10 0 R], 10 0 being /Pattern: the tiling
// pattern fills and strokes.
TEST_F(ContentFaults, ColorSpaceArrayWithAReferencedName)
{
    const std::string pattern = Page200(
        "/CS0 cs /P0 scn 20 20 100 100 re f /CS0 CS /P0 SCN 10 w 150 20 m 150 180 l S",
        "<< /ColorSpace << /CS0 10 0 R >> /Pattern << /P0 12 0 R >> >>",
        {{10, "[11 0 R]"},
         {11, "/Pattern"},
         {12, PdfText::StreamBody("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 "
                                  "/YStep 10 /Resources << >>",
                                  "1 0 0 rg 0 0 10 10 re f")}});
    const Target target = DrawBytes(pattern);
    EXPECT_EQ((std::vector<int>{255, 0, 0}), target.PixelValues(75, 125));
    EXPECT_EQ((std::vector<int>{255, 0, 0}), target.PixelValues(148, 105));
    Check("referenced /Pattern", Write("pattern.pdf", pattern), 1, Renderer::Options());

    CheckFault("pdfjs-issue6081.pdf");
}

// Text shown without BT and ET draws as inside them, up to the path that
// follows, which draws too; text after the path begins a text object anew
// (the peers go on from where the text before it ended). One warning for
// the content.
TEST_F(ContentFaults, TextWithoutBTAndET)
{
    const std::string bare = "1 0 0 1 20 150 cm /F1 24 Tf (Hello) Tj 0 -40 Td (world) Tj 0 0 1 rg 0 -100 40 40 re f";
    const std::string framed = "1 0 0 1 20 150 cm /F1 24 Tf BT (Hello) Tj 0 -40 Td (world) Tj ET 0 0 1 rg "
                               "0 -100 40 40 re f";
    const Target expected = DrawBytes(Page200(framed + " 0 g BT 0 -80 Td (again) Tj ET", kHelvetica));
    m_Log.m_Warnings.clear();
    const Target target = DrawBytes(Page200(bare + " 0 g 0 -80 Td (again) Tj", kHelvetica));
    EXPECT_EQ(expected.bytes, target.bytes);
    EXPECT_EQ((std::vector<std::string>{"PDL::ERR_PDF_STRUCTURE"}), m_Log.LastCodes());
    Check("text without BT", Write("bare.pdf", Page200(bare, kHelvetica)), 1, Renderer::Options());

    CheckFault("fmtc-T02-05-01_003_Stream-BT-and-ET-missing.pdf");
}

// Streams of a page's content whose keyword "stream" is followed by a
// carriage return alone, a space, data or a comment are read from right
// after it (past a carriage return), their length as declared.
TEST_F(ContentFaults, StreamKeywordWithoutItsLineEnd)
{
    const std::string square = "0 0 1 rg 10 10 50 50 re f";
    const Target expected = DrawBytes(Page200(square + " 1 0 0 rg 100 100 50 50 re f"));
    const std::string red = "%red\n1 0 0 rg";
    const std::string second = "100 100 50 50 re f\n";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << >> "
                "/Contents [4 0 R 5 0 R 6 0 R] >>")
        .Obj(4, "<< /Length " + std::to_string(square.size()) + " >>\nstream" + square + "\nendstream")
        .Obj(5, "<< /Length " + std::to_string(red.size()) + " >>\nstream" + red + "\nendstream")
        .Obj(6, "<< /Length " + std::to_string(second.size()) + " >>\nstream\r" + second + "endstream")
        .XRef("/Size 7 /Root 1 0 R");
    EXPECT_EQ(expected.bytes, DrawBytes(pdf.Text()).bytes);

    // The peers read the file as qpdf rewrites it: they lose the first
    // byte after a keyword that no line end follows.
    const std::string path = COS::Testing::CorpusFaultFile("qpdf-stream-line-enders.pdf");
    if (path.empty())
        GTEST_SKIP() << "no " << "qpdf-stream-line-enders.pdf" << " in the faults folder";
    const std::string rewritten = FilePath("line-enders.pdf");
    DAL::Testing::RunCommand("qpdf " + Quoted(path) + " " + Quoted(rewritten) + " 2>&1");
    Check("qpdf-stream-line-enders.pdf", rewritten, 1, Renderer::Options(), false, path);
}

// Content that turns into garbage: an operator left without its operands
// and a hundred keywords no operator has. The peers draw nothing after both
// (one stops at the first, the other after the hundredth), and neither do
// we; where either is missing, or the keywords lie between BX and EX, the
// content goes on.
TEST_F(ContentFaults, ContentRunIntoGarbageEndsThere)
{
    std::string unknown;
    for (int i = 0; i < 100; ++i)
        unknown += i % 2 ? "51c374 " : "1.BT.5 ";
    const std::string before = "0 0 1 rg 10 10 50 50 re f ";
    const std::string after = " 1 0 0 rg 100 100 90 90 re f";
    const std::string white = "the content after the garbage";
    const std::vector<int> red{255, 0, 0}, paper{255, 255, 255};
    const struct {
        const char* name;
        std::string content;
        bool drawn;
    } cases[] = {
        {"lacking operands, then unknown keywords", before + "05.96 l " + unknown + after, false},
        {"unknown keywords, then lacking operands", before + unknown + "0.00cumstances TD" + after, false},
        {"unknown keywords only", before + unknown + unknown + after, true},
        {"ninety-nine unknown keywords", before + "5 l " + unknown.substr(7) + after, true},
        {"lacking operands only", before + "5 l 1 re 1 Td (a) 1 \" 7 xx 5 l" + after, true},
        {"unknown keywords inside BX and EX", before + "5 l BX " + unknown + " EX" + after, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Target target = DrawBytes(Page200(c.content));
        EXPECT_EQ((std::vector<int>{0, 0, 255}), target.PixelValues(35, 165)) << "the content before the garbage";
        EXPECT_EQ(c.drawn ? red : paper, target.PixelValues(145, 55)) << white;
    }
    Check("garbage", Write("garbage.pdf", Page200(cases[0].content)), 1, Renderer::Options());

    // Garbage that paints a black block over a figure, and text run into
    // operators that draws overlapping glyphs at the foot of a page.
    const std::pair<const char*, int> pages[] = {{"fmtc-219789.pdf", 25}, {"fmtc-504076.pdf", 4}};
    for (const auto& page : pages) {
        const std::string path = COS::Testing::ExternalFile(page.first);
        if (path.empty()) {
            std::printf("no %s in ../shared/external: left out\n", page.first);
            continue;
        }
        Check(page.first, path, page.second, Renderer::Options(), false, std::string(), {72.0});
    }
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
