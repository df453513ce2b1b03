// The quadrilaterals of the text lines under a rectangle: characters of text
// blocks or whole text tokens, the four reading directions, the join of
// neighbouring boxes, and the page factories' rectangle forms over them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/StrikeOut.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

typedef std::vector<std::pair<double, double> > Extents;

// The four points of each quadrilateral, as "x y" pairs.
std::string Points(const QuadPointsUS& quads)
{
    std::ostringstream text;
    for (const auto& quad : quads) {
        text << "[";
        for (std::size_t k = 0; k < 4; ++k)
            text << (k ? " " : "") << quad[k].x << ' ' << quad[k].y;
        text << "]";
    }
    return text.str();
}

class PageQuadPointsTest : public DalTest {
protected:
    // One 200 x 200 page with `content` over Helvetica as /F1.
    Document::Ptr Open(const std::string& content, bool blocks)
    {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> "
                    "/Contents 4 0 R >>")
            .Stream(4, "", content)
            .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
            .XRef("/Size 6 /Root 1 0 R");
        const std::string path = FilePath("page" + std::to_string(m_Made++) + ".pdf");
        WriteFile(path, pdf.Text());
        DocumentOptions options;
        options.TextAsBlocks = blocks;
        return Document::Ptr(new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), options, nullptr));
    }
    int m_Made = 0;

    // "hello world" at (50, 100), and "turned line" read upwards from
    // (150, 50).
    static std::string Fixture()
    {
        return "BT /F1 12 Tf 1 0 0 1 50 100 Tm (hello world) Tj ET BT /F1 12 Tf 0 1 -1 0 150 50 Tm (turned line) Tj ET";
    }
};

// The character boxes as MuPDF finds them in its structured text: each
// character's four corners in device space (y down from the page's top).
std::vector<std::array<double, 4> > MutoolChars(const std::string& pdf, const std::string& work)
{
    const std::string out = work + ".xml";
    RunCommand("mutool draw -q -F stext -o '" + out + "' '" + pdf + "' 1 2>&1");
    std::vector<std::array<double, 4> > boxes;
    const std::string xml = ReadFile(out);
    for (std::size_t at = 0; (at = xml.find("quad=\"", at)) != std::string::npos;) {
        at += 6;
        std::istringstream numbers(xml.substr(at, xml.find('"', at) - at));
        double v[8];
        for (double& x : v)
            numbers >> x;
        boxes.push_back({std::min({v[0], v[2], v[4], v[6]}), 200 - std::max({v[1], v[3], v[5], v[7]}),
                         std::max({v[0], v[2], v[4], v[6]}), 200 - std::min({v[1], v[3], v[5], v[7]})});
    }
    return boxes;
}

TEST_F(PageQuadPointsTest, CharactersOfTextBlocksInTwoDirections)
{
    const Document::Ptr doc = Open(Fixture(), true);
    const Page::Ptr page = doc->GetPage(1);
    const std::vector<std::array<double, 4> > mutool = MutoolChars(FilePath("page0.pdf"), FilePath("stext"));
    ASSERT_EQ(22u, mutool.size());

    // Over "world" only: the whole boxes of "w" to "d", joined.
    Extents extents{{9, 9}};
    QuadPointsUS quads = page->GetAnnotQuadPoints(PDL::RectAltUS(80, 99, 106, 104), true, extents);
    ASSERT_EQ(1u, quads.size()) << Points(quads);
    EXPECT_NEAR(mutool[6][0], quads[0][0].x, 0.5);
    EXPECT_NEAR(mutool[10][2], quads[0][1].x, 0.5);
    EXPECT_EQ(quads[0][0].y, quads[0][1].y);
    EXPECT_EQ(quads[0][3].y, quads[0][2].y);
    // The across extent is the font box's, whatever the rectangle's height.
    ASSERT_EQ(1u, extents.size());
    EXPECT_LT(extents[0].first, 0);
    EXPECT_GT(extents[0].second, 0.7);
    EXPECT_NEAR(100 + extents[0].first * 12, quads[0][0].y, 1e-9);
    EXPECT_NEAR(100 + extents[0].second * 12, quads[0][3].y, 1e-9);

    // Over both lines: 0 degrees first, then the turned line with P0 -> P1
    // running up its right side.
    quads = page->GetAnnotQuadPoints(PDL::RectAltUS(45, 45, 160, 110), true);
    ASSERT_EQ(2u, quads.size()) << Points(quads);
    const auto& up = quads[1];
    EXPECT_EQ(up[0].x, up[1].x);
    EXPECT_LT(up[0].y, up[1].y);
    EXPECT_EQ(up[1].y, up[2].y);
    EXPECT_LT(up[2].x, up[1].x);
    EXPECT_EQ(up[3].x, up[2].x);
    EXPECT_EQ(up[3].y, up[0].y);
    EXPECT_NEAR(mutool[11][1], up[0].y, 0.5);
    EXPECT_NEAR(mutool[21][3], up[1].y, 0.5);

    // Nothing under it, or not asked to fit: the rectangle itself.
    const std::string rect = "[10 10 20 10 20 20 10 20]";
    EXPECT_EQ(rect, Points(page->GetAnnotQuadPoints(PDL::RectAltUS(10, 10, 20, 20), true, extents)));
    EXPECT_TRUE(extents.empty());
    EXPECT_EQ(rect, Points(page->GetAnnotQuadPoints(PDL::RectAltUS(10, 10, 20, 20), false)));
    extents = {{1, 2}};
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { page->GetAnnotQuadPoints(PDL::RectAltUS(10, 10, 10, 20), true, extents); }));
    EXPECT_TRUE(extents.empty());
}

TEST_F(PageQuadPointsTest, TextTokensAreCutAlongTheLine)
{
    const Document::Ptr doc = Open(Fixture(), false);
    const Page::Ptr page = doc->GetPage(1);
    const QuadPointsUS quads = page->GetAnnotQuadPoints(PDL::RectAltUS(80, 99, 106, 104), true);
    Extents extents;
    page->GetAnnotQuadPoints(PDL::RectAltUS(80, 99, 106, 104), true, extents);
    ASSERT_EQ(1u, quads.size());
    ASSERT_EQ(1u, extents.size());
    EXPECT_EQ(80, quads[0][0].x);
    EXPECT_EQ(106, quads[0][1].x);
    EXPECT_NEAR(100 + extents[0].first * 12, quads[0][0].y, 1e-9);
    // A token that only touches the rectangle is not taken: nothing is
    // under it.
    const double right = page->GetAnnotQuadPoints(PDL::RectAltUS(40, 99, 120, 104), true)[0][1].x;
    EXPECT_GT(right, 107);
    const PDL::RectAltUS touching(right, 99, right + 5, 104);
    EXPECT_EQ(Points(page->GetAnnotQuadPoints(touching, false)), Points(page->GetAnnotQuadPoints(touching, true)));
}

// Two pieces of text on one line: Helvetica 10 "ab" is 11.12 wide and its
// boxes (the font box of the face that stands in for it) 12.83 high, so
// they join over a gap up to 2.566.
TEST_F(PageQuadPointsTest, JoinRule)
{
    struct Case {
        const char* name;
        std::string second;  // the second piece, after "ab" at x 10
        std::size_t quads;
    };
    const std::vector<Case> cases = {
        {"gap within the tolerance", "1 0 0 1 23.3 100 Tm (ab) Tj", 1},
        {"gap beyond it", "1 0 0 1 24 100 Tm (ab) Tj", 2},
        {"overlapping", "1 0 0 1 15 100 Tm (ab) Tj", 1},
        {"inside, smaller along", "1 0 0 1 12 100 Tm (i) Tj", 1},
        {"same baseline, another size", "/F1 11 Tf 1 0 0 1 21.12 100 Tm (ab) Tj", 2},
        {"raised", "1 0 0 1 21.12 100.01 Tm (ab) Tj", 2},
        {"mirrored still reads at 0 degrees", "1 0 0 -1 21.12 100 Tm (ab) Tj", 2},
        {"turned 45 degrees: not taken", "0.7071 0.7071 -0.7071 0.7071 30 100 Tm (ab) Tj", 1},
    };
    for (const Case& c : cases) {
        for (bool blocks : {false, true}) {
            const Document::Ptr doc = Open("BT /F1 10 Tf 1 0 0 1 10 100 Tm (ab) Tj " + c.second + " ET", blocks);
            const QuadPointsUS quads = doc->GetPage(1)->GetAnnotQuadPoints(PDL::RectAltUS(0, 0, 200, 200), true);
            EXPECT_EQ(c.quads, quads.size()) << c.name << (blocks ? " (blocks) " : " (tokens) ") << Points(quads);
        }
    }
}

// A page of 10,000 one-character tokens in one text object, each moved by
// a Td: 100 lines whose characters lie within the join's tolerance of each
// other. Every token asks for the text state in effect at it, which must
// not cost a walk back over the page each.
TEST_F(PageQuadPointsTest, TenThousandTokensJoinLineByLine)
{
    std::string content = "BT /F1 1.5 Tf 5 5 Td";
    for (int line = 0; line < 100; ++line)
        for (int k = 0; k < 100; ++k)
            content += (k > 0 ? " 1.1 0 Td" : line > 0 ? " -108.9 1.9 Td" : "") + std::string(" (a) Tj");
    content += " ET";
    const Document::Ptr doc = Open(content, false);
    const QuadPointsUS quads = doc->GetPage(1)->GetAnnotQuadPoints(PDL::RectAltUS(0, 0, 200, 200), true);
    ASSERT_EQ(100u, quads.size());
    for (std::size_t line = 0; line < quads.size(); line += 33) {
        EXPECT_NEAR(5, quads[line][0].x, 1e-6) << line;
        EXPECT_NEAR(5 + 99 * 1.1 + 0.834, quads[line][1].x, 1e-3) << line;
        EXPECT_EQ(quads[line][0].y, quads[line][1].y);
    }
    EXPECT_LT(quads[0][0].y, quads[1][0].y);
}

// The rectangle forms of the factories: a StrikeOut over a line of text is
// drawn at half the font's top, its quadrilaterals those of the search.
TEST_F(PageQuadPointsTest, StrikeOutByRectangleUsesTheFontBox)
{
    const Document::Ptr doc = Open(Fixture(), true);
    const Page::Ptr page = doc->GetPage(1);
    Extents extents;
    page->GetAnnotQuadPoints(PDL::RectAltUS(80, 99, 106, 104), true, extents);
    ASSERT_EQ(1u, extents.size());
    const StrikeOut::Ptr strike = page->AddRootStrikeOut(PDL::RectAltUS(80, 99, 106, 104), true, L"");
    const QuadPointsUS quads = strike->GetQuadPoints();
    ASSERT_EQ(1u, quads.size());
    const double height = quads[0][3].y - quads[0][0].y;
    Annotation::FormHandle normal = Annotation::AnnotHandle(strike->GetAnnotADP())->AP->N;
    std::istringstream content(normal->m_Data.Get());
    std::string g, gOp, w, wOp;
    double x1, y1, x2, y2;
    std::string m, l, stroke;
    content >> g >> gOp >> w >> wOp >> x1 >> y1 >> m >> x2 >> y2 >> l >> stroke;
    EXPECT_EQ("0 G 1 w m l S", g + " " + gOp + " " + w + " " + wOp + " " + m + " " + l + " " + stroke);
    EXPECT_NEAR(height * extents[0].second * 0.5, y1, 1e-6);
    EXPECT_EQ(y1, y2);
    EXPECT_NEAR(quads[0][1].x - quads[0][0].x, x2 - x1, 1e-6);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
