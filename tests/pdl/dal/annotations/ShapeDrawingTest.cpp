// Shape annotations drawn without an appearance stream: the line-ending
// shapes as operators, each kind's drawing against its operators drawn
// directly, and pages of such annotations beside MuPDF and poppler.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Caret.h"
#include "pdl/dal/annotations/Circle.h"
#include "pdl/dal/annotations/Ink.h"
#include "pdl/dal/annotations/Line.h"
#include "pdl/dal/annotations/PolyLine.h"
#include "pdl/dal/annotations/Polygon.h"
#include "pdl/dal/annotations/Square.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "pdl/dal/rendering/RendererTestSupport.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

typedef Annotation::ColorRGB ColorRGB;
typedef Line::LineEndingStyle Ending;

// One component in the list is read as gray here, so {0.0} is black and {1.0}, used below as a
// fill, is white. Three components are red, green and blue.
ColorRGB Black()
{
    return ColorRGB({0.0});
}

// Absent colour is a flag and not a value: black as a fill would still paint, while `none` drops
// the filling or the stroking from the closing operator.
ColorRGB NoColor()
{
    ColorRGB none;
    none.none = true;
    return none;
}

// The operators of one ending, as text.
std::string Ending_(const PDL::PointC& from, const PDL::PointC& to, Ending style, const ColorRGB& stroke,
                    const ColorRGB& fill, double width = 1)
{
    // The shape sits at `to` and is turned along the direction from `from` to `to`, so the caller
    // picks the end of a line by the order of the two points.
    ADP::Content::Operators operators;
    Line::CreateLEOps(from, to, style, stroke, fill, width, operators);
    return DAL::Testing::Text(operators);
}

// Nine shapes come from the table and the tenth is None, which is checked after the loop to give
// no operators at all.
TEST(LineEndings, TheTenShapes)
{
    const PDL::PointC p(0, 0), q(100, 0);
    // At width 1 a shape fills a box of 7 by 7 whose centre, (3.5, 3.5), has to land on the end
    // point. For the end (100, 0) the shift is 100 - 3.5 = 96.5 and 0 - 3.5 = -3.5, with no turn
    // for a line running right.
    const std::string frame = "q 1 0 0 1 96.5 -3.5 cm ";
    struct Case {
        Ending style;
        const char* path;
        const char* closed;  // painted with /IC; open ones stay S
    };
    // The paths are in the box's own coordinates, so the frame is the same for each row. The
    // circle's 1.5670033756 is 3.5 * (1 - 0.5522847498), the usual Bezier distance for a quarter
    // arc measured from the box edge; 5.4329966244 is 7 minus that.
    const Case cases[] = {
        {Ending::Square, "0 0 7 7 re", "b"},
        {Ending::Circle,
         "0 3.5 m 0 1.5670033756 1.5670033756 0 3.5 0 c 5.4329966244 0 7 1.5670033756 7 3.5 c 7 "
         "5.4329966244 5.4329966244 7 3.5 7 c 1.5670033756 7 0 5.4329966244 0 3.5 c",
         "b"},
        {Ending::Diamond, "0 3.5 m 3.5 0 l 7 3.5 l 3.5 7 l 0 3.5 l", "b"},
        {Ending::OpenArrow, "-3.5 0 m 3.5 3.5 l -3.5 7 l", "S"},
        {Ending::ClosedArrow, "-3.5 0 m 3.5 3.5 l -3.5 7 l -3.5 0 l", "b"},
        {Ending::Butt, "3.5 0 m 3.5 7 l", "S"},
        {Ending::ROpenArrow, "10.5 0 m 3.5 3.5 l 10.5 7 l", "S"},
        {Ending::RClosedArrow, "10.5 0 m 3.5 3.5 l 10.5 7 l 10.5 0 l", "b"},
        {Ending::Slash, "1.75 0 m 5.25 7 l", "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Stroke alone gives S for each shape, even a closed one, because the paths return to
        // their start by themselves. Stroke and fill together give b for closed shapes only. Fill
        // without stroke gives f for the open shapes too.
        EXPECT_EQ(frame + c.path + " S Q", Ending_(p, q, c.style, Black(), NoColor()));
        EXPECT_EQ(frame + c.path + " " + c.closed + " Q", Ending_(p, q, c.style, Black(), ColorRGB({1.0})));
        EXPECT_EQ(frame + c.path + " f Q", Ending_(p, q, c.style, NoColor(), ColorRGB({1.0})));
    }
    EXPECT_EQ("", Ending_(p, q, Ending::None, Black(), NoColor()));
    // Equal points have no direction to turn the shape along, so the result is empty text and not
    // an error.
    EXPECT_EQ("", Ending_(q, q, Ending::Square, Black(), NoColor()));
    // NaN is listed apart from zero and the negatives because it compares false with everything: a
    // plain test for width <= 0 would let it through. Infinity passes such a test as well.
    for (const double width : {0.0, -1.0, double(NAN), double(INFINITY)})
        EXPECT_EQ(DAL::Testing::Code(ERR_WRONG_PARAM),
                  DAL::Testing::LastCode([&] { Ending_(p, q, Ending::Square, Black(), NoColor(), width); }))
            << width;
    // Upwards: 90 degrees at the end, 270 at the start; leftwards 180. The
    // text keeps ten decimals, so the rounded pi's tiny sines write as 0.
    EXPECT_EQ("q 0 1 -1 0 3.5 6.5 cm 3.5 0 m 3.5 7 l S Q",
              Ending_(PDL::PointC(0, 0), PDL::PointC(0, 10), Ending::Butt, Black(), NoColor()));
    // Checked by hand: the centre (3.5, 3.5) maps to x = 3.5 - 3.5 = 0 and y = -3.5 + 3.5 = 0,
    // which is the end point (0, 0).
    EXPECT_EQ("q 0 -1 1 0 -3.5 3.5 cm 3.5 0 m 3.5 7 l S Q",
              Ending_(PDL::PointC(0, 10), PDL::PointC(0, 0), Ending::Butt, Black(), NoColor()));
    // Width 2 doubles the box to 14 and its centre to (7, 7), so the half turn needs the shift 7 7
    // to bring that centre to (0, 0). The arrow's coordinates double in the same way.
    EXPECT_EQ("q -1 0 0 -1 7 7 cm -7 0 m 7 7 l -7 14 l S Q", Ending_(q, p, Ending::OpenArrow, Black(), NoColor(), 2));
}

// Fixture with two routes to pixels: Drawn goes through the annotation's own Render, Direct runs
// operator text through a Renderer. Both must keep the same scale, target layout and rotation,
// since Same compares their bytes by position. The other helpers write small PDF files, open them
// and compare whole pages with the peers.
class ShapeDrawingTest : public RendererTest {
protected:
    // The annotation drawn alone over `area` at 4 pixels a unit.
    static RgbImage Drawn(const Annotation& a, const PDL::RectAltUS& area)
    {
        // The area (-5, -5, 105, 55) gives 440 by 240 pixels. The areas used in this file have
        // whole-number corners, so the conversion to int cuts nothing off.
        const int w = int((area.x2 - area.x1) * 4), h = int((area.y2 - area.y1) * 4);
        RgbImage image(w, h);
        // The target writes straight into the image's own buffer, three bytes a pixel, so a row is
        // 3 * w bytes. Direct passes the same negative row step; if the two differed, the images
        // would no longer match row for row.
        a.Render(Annotation::Appearance::Normal,
                 TestTarget(image.pixels.data(), std::uint32_t(w), std::uint32_t(h), ColorSpace::SRGB, false, -3 * w),
                 {}, area, area, CEL::RightAnglesDegs(0, true));
        return image;
    }
    // Content text drawn over `area` the same way.
    static RgbImage Direct(const Core::Ptr& core, const std::string& text, const PDL::RectAltUS& area)
    {
        // The size formula has to stay the same as in Drawn, or Same fails on the sizes before it
        // looks at a pixel.
        const int w = int((area.x2 - area.x1) * 4), h = int((area.y2 - area.y1) * 4);
        RgbImage image(w, h);
        Renderer renderer(
            TestTarget(image.pixels.data(), std::uint32_t(w), std::uint32_t(h), ColorSpace::SRGB, false, -3 * w), {},
            area);
        // The text is parsed into operators and run with a null resources pointer, so it can hold
        // only operators that name no resource, such as paths, colours, dashes and line widths.
        ADP::Content::Operators operators;
        LoadOperators(text, operators);
        renderer.Render(core, area, CEL::RightAnglesDegs(0, true), Renderer::RectAdjustment::None, operators,
                        Renderer::ResourcesPtr(), Renderer::Options(), nullptr, nullptr);
        return image;
    }
    // Equal but for rounding in the operators' text.
    static ::testing::AssertionResult Same(const RgbImage& a, const RgbImage& b)
    {
        if (a.pixels.size() != b.pixels.size())
            return ::testing::AssertionFailure() << "sizes differ";
        // Counts channel values, not pixels: each comparison adds 0 or 1. A value of 200 against
        // 208 still agrees, 200 against 209 counts as off.
        std::size_t off = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            off += std::abs(int(a.pixels[i]) - int(b.pixels[i])) > 8;
        // Two blank images would be equal and prove nothing, so a blank first image fails even
        // with no difference. Cases that should draw nothing therefore have to be tested with
        // Blank instead.
        if (off == 0 && !Blank(a))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << off << " channel values differ" << (Blank(a) ? ", blank" : "");
    }
    // White is 255 in each channel, and a single lower value makes the image not blank. An image
    // with no pixels counts as blank, as all_of is true for an empty range.
    static bool Blank(const RgbImage& image)
    {
        return std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint8_t v) { return v == 255; });
    }

    // A page of [-50 -50 150 150] with `content`, and the annotations
    // `annots` (objects 10 on).
    std::string Page(const std::string& name, const std::string& content, const std::vector<std::string>& annots = {})
    {
        PdfText pdf;
        std::string refs;
        // Object numbers follow the order of `annots`, so the annotation at index i is object 10 +
        // i, and /Annots lists them in that order. Tests rely on this to pair an annotation with
        // its case.
        for (std::size_t i = 0; i < annots.size(); ++i) {
            refs += std::to_string(10 + i) + " 0 R ";
            pdf.Obj(10 + i, "<< /Type /Annot " + annots[i] + " >>");
        }
        // /Size is one more than the highest object number: three annotations are objects 10 to 12
        // and give 13. Without annotations /Annots is an empty array.
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [-50 -50 150 150] /Contents 4 0 R /Annots [" + refs +
                        "] >>")
            .Stream(4, "", content)
            .XRef("/Size " + std::to_string(10 + annots.size()) + " /Root 1 0 R");
        return Write(name, pdf.Text());
    }
    // Returns the full path, ready for Open or the peers. Writing the same name again replaces the
    // earlier file.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        DAL::Testing::WriteFile(FilePath(name), bytes);
        return FilePath(name);
    }
    // Tests that save a document opened here write it to another path, so the file being read is
    // not the one being written.
    Document::Ptr Open(const std::string& path)
    {
        return Document::Ptr(new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(),
                                          DocumentOptions(), nullptr));
    }
    // Page 1 of `ours` with its annotations against the peers' drawings of
    // page 1 of `peers`.
    void Beside(const std::string& name, const std::string& ours, const std::string& peers,
                const std::vector<double>& dpis = {72.0, 150.0})
    {
        const Document::Ptr doc = Open(ours);
        // The ASSERT macros return from this helper only; the calling test carries on after a
        // failure here.
        for (const double dpi : dpis) {
            RgbImage mutool, poppler;
            ASSERT_TRUE(MutoolPage(peers, 1, dpi, FilePath("peer"), mutool)) << name;
            ASSERT_TRUE(PdftoppmPage(peers, 1, dpi, FilePath("peer"), poppler)) << name;
            const RgbImage image = RenderPageWithAnnotations(*doc->GetPage(1), dpi);
            // The sizes must match before pixels can be compared. At 150 dpi a page of 200 units
            // is 416.67 pixels wide, so this also checks that our rounding of the page size agrees
            // with the peer's.
            ASSERT_EQ(mutool.width, image.width) << name;
            ASSERT_EQ(mutool.height, image.height) << name;
            const MetricResult result = Compare(image, mutool, poppler, dpi);
            EXPECT_TRUE(result.Passes()) << name << " at " << dpi << " dpi: " << result.Describe();
        }
    }
    static ADP::Dictionary_Annotation& Dict(const Annotation& a)
    {
        Annotation::AnnotHandle handle = a.GetAnnotADP();
        return *handle.operator->();
    }
};

// Each kind's drawing is its operators: the same pixels as the operator
// text drawn straight.
TEST_F(ShapeDrawingTest, EachKindDrawsItsOperators)
{
    // The unit circle as four quarter arcs, from the left point through the bottom, right and top.
    // 0.5522847498 is 4/3 * (sqrt(2) - 1), the common control distance for a quarter circle of
    // radius 1.
    const std::string circle = "-1 0 m -1 -0.5522847498307936 -0.5522847498307936 -1 0 -1 c "
                               "0.5522847498307936 -1 1 -0.5522847498307936 1 0 c "
                               "1 0.5522847498307936 0.5522847498307936 1 0 1 c "
                               "-0.5522847498307936 1 -1 0.5522847498307936 -1 0 c";
    // `operators` is the expected drawing written out by hand; empty text means that the
    // annotation must leave the image blank. `area` reaches past /Rect where strokes or endings
    // can go beyond it.
    struct Case {
        const char* entries;
        std::string operators;
        PDL::RectAltUS area;
    };
    // Square borders lie inside /Rect: width 2 on 100 by 50 insets by 1 and gives 1 1 98 48, the
    // default width 1 on 40 by 20 gives 0.5 0.5 39 19. The cloudy circle grows instead, from
    // radius 5 to 12, with 12 * 0.5522847498 = 6.627417 as control distance. A polyline's first
    // ending points from the second vertex to the first, its last from the last but one to the
    // last. A line of no length, a single vertex and a single ink point draw nothing.
    const Case cases[] = {
        {"/Subtype /Square /Rect [0 0 100 50] /C [1 0 0] /Border [0 0 2]", "1 0 0 RG 2 w 1 1 98 48 re s",
         PDL::RectAltUS(-5, -5, 105, 55)},
        {"/Subtype /Square /Rect [0 0 40 20] /C [0 0 1] /IC [0.5] /Border [0 0 1 [3 2]]",
         "0 0 1 RG 0.5 g [3 2] 0 d 0.5 0.5 39 19 re b", PDL::RectAltUS(-5, -5, 45, 25)},
        {"/Subtype /Square /Rect [0 0 40 20] /IC [0 1 0]", "0 1 0 rg 0.5 0.5 39 19 re f",
         PDL::RectAltUS(-5, -5, 45, 25)},
        {"/Subtype /Circle /Rect [-1 -1 1 1] /C [0] /Border [0 0 0]", "0 G 0 w " + circle + " s",
         PDL::RectAltUS(-2, -2, 2, 2)},
        {"/Subtype /Circle /Rect [-5 -5 5 5] /C [0] /BE << /S /C /I 1 >> /Border [0 0 0]",
         "0 G 0 w -12 0 m -12 -6.62741699796952 -6.62741699796952 -12 0 -12 c 6.62741699796952 -12 12 "
         "-6.62741699796952 12 0 c 12 6.62741699796952 6.62741699796952 12 0 12 c -6.62741699796952 12 -12 "
         "6.62741699796952 -12 0 c s",
         PDL::RectAltUS(-15, -15, 15, 15)},
        {"/Subtype /Line /Rect [0 0 100 0] /L [0 0 100 0] /C [0] /LE [/None /OpenArrow]",
         "0 G 0 0 m 100 0 l S q 1 0 0 1 96.5 -3.5 cm -3.5 0 m 3.5 3.5 l -3.5 7 l S Q", PDL::RectAltUS(-10, -10, 110, 10)},
        {"/Subtype /Line /Rect [0 0 50 50] /L [10 10 10 10] /C [0] /LE [/Square /Square]", "",
         PDL::RectAltUS(0, 0, 20, 20)},
        {"/Subtype /PolyLine /Rect [0 0 10 10] /Vertices [0 0 10 0 10 10]", "0 0 m 10 0 l 10 10 l S",
         PDL::RectAltUS(-2, -2, 12, 12)},
        {"/Subtype /Polygon /Rect [0 0 10 10] /Vertices [0 0 10 0 10 10] /IC [1 0 0] /C [0]",
         "0 G 1 0 0 rg 0 0 m 10 0 l 10 10 l s", PDL::RectAltUS(-6, -6, 12, 12)},
        {"/Subtype /PolyLine /Rect [0 0 10 10] /Vertices [0 0 10 0 10 10] /IC [1 0 0] /C [0] /LE [/Circle "
         "/ClosedArrow]",
         "0 G 1 0 0 rg 0 0 m 10 0 l 10 10 l S " +
             Ending_(PDL::PointC(10, 0), PDL::PointC(0, 0), Ending::Circle, Black(), ColorRGB({1.0, 0.0, 0.0})) +
             " " +
             Ending_(PDL::PointC(10, 0), PDL::PointC(10, 10), Ending::ClosedArrow, Black(),
                     ColorRGB({1.0, 0.0, 0.0})),
         PDL::RectAltUS(-6, -6, 16, 16)},
        {"/Subtype /Polygon /Rect [0 0 10 10] /Vertices [5 5] /C [0]", "", PDL::RectAltUS(0, 0, 10, 10)},
        {"/Subtype /Ink /Rect [0 0 30 30] /C [0] /Border [0 0 2] /InkList [[0 0 10 10 20 0] [5 5] [0 20 30 20]]",
         "0 G 2 w 1 J 1 j 0 0 m 10 10 l 20 0 l 0 20 m 30 20 l S", PDL::RectAltUS(-2, -2, 32, 32)},
        {"/Subtype /Ink /Rect [0 0 30 30] /C [0] /InkList [[5 5]]", "", PDL::RectAltUS(0, 0, 30, 30)},
    };
    std::vector<std::string> annots;
    for (const Case& c : cases)
        annots.push_back(c.entries);
    // One page holds all the cases, but each annotation is rendered alone, so the overlapping
    // rectangles do not disturb each other.
    const Document::Ptr doc = Open(Page("kinds.pdf", "", annots));
    const std::vector<Annotation::Ptr> all = doc->GetPage(1)->GetRootAnnotations();
    // The loop pairs all[i] with cases[i] by index, which holds only if none of the annotations
    // was dropped. Hence ASSERT and not EXPECT.
    ASSERT_EQ(annots.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(cases[i].entries);
        const Case& c = cases[i];
        const RgbImage drawn = Drawn(*all[i], c.area);
        // Same refuses a blank image, so the cases that draw nothing are settled here and skip the
        // comparison.
        if (c.operators.empty()) {
            EXPECT_TRUE(Blank(drawn));
            continue;
        }
        EXPECT_TRUE(Same(drawn, Direct(doc->GetCore(), c.operators, c.area)));
    }
}

// Page drawing draws every kind without an appearance stream itself, also
// when /AP holds no form at all, with the kind's defaults where /C is
// missing; a subtype the library does not know draws nothing. Each
// annotation has a cell of its own on a page of [-50 -50 150 150].
TEST_F(ShapeDrawingTest, KindsWithoutAppearanceAreDrawnByThePage)
{
    struct Case {
        const char* entries;
        bool drawn;
        int rgb;  // the colour at the middle of the cell, or -1
    };
    // The order of the rows is the order of the cells: the first four lie in the bottom row of the
    // page, the rest in the row above. A new case has to be placed to match its index. The
    // highlight has no /C, and its expected yellow is the kind's default.
    const Case cases[] = {
        {"/Subtype /Line /Rect [-45 -45 -5 -5] /L [-40 -40 -10 -10] /C [1 0 0] /AP << /N << >> >>", true, -1},
        {"/Subtype /Line /Rect [5 -45 45 -5] /L [10 -40 40 -10] /C [0 0 1] /IT /LineArrow /LE [/None /OpenArrow] "
         "/AP << >>",
         true, -1},
        {"/Subtype /Ink /Rect [55 -45 95 -5] /InkList [[60 -40 75 -10 90 -40]] /C [0 1 0] /AP << /N << >> >>", true,
         -1},
        {"/Subtype /PolyLine /Rect [105 -45 145 -5] /Vertices [110 -40 125 -10 140 -40] /C [1 0 1] /AP << >>", true,
         -1},
        {"/Subtype /Highlight /Rect [-45 5 -5 45] /QuadPoints [-45 45 -5 45 -45 5 -5 5]", true, 0xFFFF00},
        {"/Subtype /StrikeOut /Rect [5 5 45 45] /QuadPoints [5 45 45 45 5 5 45 5]", true, -1},
        {"/Subtype /Text /Rect [55 5 75 25]", true, -1},
        {"/Subtype /APEX:Zone /Rect [105 5 145 45]", false, -1},
    };
    std::vector<std::string> annots;
    for (const Case& c : cases)
        annots.push_back(c.entries);
    const Document::Ptr doc = Open(Page("missing.pdf", "", annots));
    const RgbImage page = RenderPageWithAnnotations(*doc->GetPage(1), 72.0);
    // At 72 dpi a pixel is one unit, so 200 units must give 200 pixels; the cell arithmetic below
    // depends on it.
    ASSERT_EQ(200, page.width);
    // Image rows run from the top while cells count from the bottom. Case 5 gets x0 = 50 and y0 =
    // 200 - 2 * 50 = 100, which is page x from 0 to 50 and page y from 50 down to 0, the cell of
    // the strikeout.
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(cases[i].entries);
        // Cells of 50 units from (-50, -50), four a row, bottom row first.
        const int x0 = int(i % 4) * 50, y0 = 200 - int(i / 4 + 1) * 50;
        std::size_t marked = 0;
        for (int y = y0; y < y0 + 50; ++y)
            for (int x = x0; x < x0 + 50; ++x) {
                const std::uint8_t* p = page.At(x, y);
                // One channel below 200 is enough, so yellow counts through its blue and pure red
                // through its green and blue. Faint edge pixels stay out of the count.
                marked += p[0] < 200 || p[1] < 200 || p[2] < 200;
            }
        // Works in both directions: a known kind needs more than 20 marked pixels, the unknown
        // subtype must not reach that.
        EXPECT_EQ(cases[i].drawn, marked > 20) << marked << " pixels marked";
        if (cases[i].rgb >= 0) {
            const std::uint8_t* p = page.At(x0 + 25, y0 + 25);
            EXPECT_NEAR((cases[i].rgb >> 16) & 255, p[0], 2);
            EXPECT_NEAR((cases[i].rgb >> 8) & 255, p[1], 2);
            EXPECT_NEAR(cases[i].rgb & 255, p[2], 2);
        }
    }
}

// Annotations given as direct dictionaries in /Annots are annotations like
// any other: listed, drawn, and made indirect objects, so that an edit is
// saved; an ink without /Rect is listed with the rectangle of its points.
TEST_F(ShapeDrawingTest, DirectAnnotationsAreListedDrawnAndSaved)
{
    PdfText pdf;
    // A reference, 10 0 R, stands between two direct dictionaries, so the test also shows that the
    // listing keeps the order of /Annots when both forms are mixed.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [-50 -50 150 150] /Annots ["
                "<< /Type /Annot /Subtype /Square /Rect [-40 -40 40 40] /C [1 0 0] /IC [1 0 0] /NM (direct) >> 10 0 R "
                "<< /Type /Annot /Subtype /Ink /InkList [[60 60 100 120 140 60]] /C [0 0 1] >>] >>")
        .Obj(10, "<< /Type /Annot /Subtype /Circle /Rect [60 -40 140 40] /C [0 1 0] >>")
        .XRef("/Size 11 /Root 1 0 R");
    const std::string path = Write("direct.pdf", pdf.Text());
    const std::string saved = FilePath("direct-saved.pdf");
    {
        Document::Ptr doc(new Document(FileStream(path, false, false), COS::SecurityHandler::Ptr(),
                                       DocumentOptions(), nullptr));
        const std::vector<Annotation::Ptr> all = doc->GetPage(1)->GetRootAnnotations();
        ASSERT_EQ(3u, all.size());
        EXPECT_EQ(Annotation::Type::Square, all[0]->GetType());
        EXPECT_EQ(Annotation::Type::Ink, all[2]->GetType());
        // The rectangle is the plain bounds of the points (60, 60), (100, 120) and (140, 60), with
        // nothing added for the line width.
        EXPECT_EQ("60 60 140 120", DAL::Testing::BoxText(all[2]->GetRect()));
        const RgbImage page = RenderPageWithAnnotations(*doc->GetPage(1), 72.0);
        // Pixel (50, 150) is the page's origin: x = 50 - 50 and y = 150 - 150. It lies in the
        // middle of the square, so its /IC red is what shows.
        const std::uint8_t* square = page.At(50, 150);
        EXPECT_EQ(255, square[0]);
        EXPECT_GT(60, square[1]) << "the direct square is drawn";
        // The edit is made to an annotation that was direct in the file; it can be found again
        // after saving only if the new object is written and /Annots refers to it.
        all[0]->SetColor(ColorRGB({0.0, 0.0, 1.0}));
        doc->SaveTo(FileStream(saved, true), nullptr);
    }
    EXPECT_TRUE(DAL::Testing::QpdfChecks(saved));
    // Object 3 is the page. Its own dictionary has no /Subtype, so finding the word there would
    // mean that an annotation is still written inside /Annots.
    const std::string annots = DAL::Testing::Qpdf("--show-object=3 " + saved);
    EXPECT_EQ(std::string::npos, annots.find("/Subtype")) << "no annotation stays direct: " << annots;
    const Document::Ptr again = Open(saved);
    const std::vector<Annotation::Ptr> all = again->GetPage(1)->GetRootAnnotations();
    ASSERT_EQ(3u, all.size());
    // Colours are set as fractions from 0 to 1 and read back here as 0 to 255, so 1.0 for blue
    // returns as 255.
    EXPECT_EQ(255, all[0]->GetColor().blue);
    EXPECT_EQ(0, all[0]->GetColor().red);
}

// Drawing a page passes over the annotations that surely draw nothing
// (hidden, not viewed, popups, kinds without a drawing of their own and no
// appearance form) without building them; the page comes out byte for byte
// as when every annotation is built and asked. Every kind, with each form of
// /AP and /F, on a grid of cells of 50 units.
TEST_F(ShapeDrawingTest, AnnotationsThatDrawNothingArePassedOverUnbuilt)
{
    // The 25 kinds exactly fill the grid of five by five on a page of 250 units. A 26th would
    // start at y = 255, off the page, and object numbers from 10 up must stay below 40, which is
    // the form.
    const char* const kinds[] = {"Text",     "Link",     "FreeText",  "Line",   "Square",         "Circle",
                                 "Polygon",  "PolyLine", "Highlight", "Underline", "Squiggly",    "StrikeOut",
                                 "Stamp",    "Caret",    "Ink",       "Popup",  "FileAttachment", "Sound",
                                 "Movie",    "Screen",   "PrinterMark", "TrapNet", "Watermark",   "3D",
                                 "APEX:Zone"};
    const std::size_t count = sizeof kinds / sizeof kinds[0];
    // Gives each kind the geometry it needs for a drawing. Without /L, /Vertices, /InkList or
    // /QuadPoints such a kind could come out empty for lack of data, and the test would say
    // nothing about its being passed over.
    const auto entries = [](const std::string& kind, int x, int y) {
        const auto n = [](int v) { return std::to_string(v); };
        std::string e = "/Subtype /" + kind + " /Rect [" + n(x) + " " + n(y) + " " + n(x + 40) + " " + n(y + 40) +
                        "] /C [1 0 0] ";
        if (kind == "Line")
            e += "/L [" + n(x + 5) + " " + n(y + 5) + " " + n(x + 35) + " " + n(y + 35) + "]";
        else if (kind == "Polygon" || kind == "PolyLine")
            e += "/Vertices [" + n(x + 5) + " " + n(y + 5) + " " + n(x + 35) + " " + n(y + 5) + " " + n(x + 20) + " " +
                 n(y + 35) + "]";
        else if (kind == "Ink")
            e += "/InkList [[" + n(x + 5) + " " + n(y + 5) + " " + n(x + 20) + " " + n(y + 35) + " " + n(x + 35) +
                 " " + n(y + 5) + "]]";
        else if (kind == "Highlight" || kind == "Underline" || kind == "Squiggly" || kind == "StrikeOut")
            e += "/QuadPoints [" + n(x) + " " + n(y + 40) + " " + n(x + 40) + " " + n(y + 40) + " " + n(x) + " " +
                 n(y) + " " + n(x + 40) + " " + n(y) + "]";
        return e;
    };
    struct Variant {
        const char* appearance;
        // The kinds passed over unbuilt where they are not hidden: those
        // that draw nothing of their own, or only the popups.
        enum { OwnDrawingNone, PopupsOnly } passed;
    };
    // The first three rows offer no normal appearance: no /AP, an empty /N dictionary, and a form
    // under /D only. In the last, /N is a real form, which even a kind without a drawing of its
    // own can show, so only popups may be skipped.
    const Variant appearances[] = {{"", Variant::OwnDrawingNone},
                                   {"/AP << /N << >> >>", Variant::OwnDrawingNone},
                                   {"/AP << /D 40 0 R >>", Variant::OwnDrawingNone},
                                   {"/AP << /N 40 0 R >>", Variant::PopupsOnly}};
    const char* const kindsDrawingNothing[] = {"Link",        "FreeText", "Popup",     "Sound", "Movie", "Screen",
                                               "PrinterMark", "TrapNet",  "Watermark", "3D",    "APEX:Zone"};
    for (const Variant& variant : appearances) {
        // Flag value 4 is print and leaves the annotation visible on screen; 2 is hidden and 32 is
        // no view. The real number 2.5 is expected to hide the annotation just as 2 does.
        for (const char* flags : {"", "/F 4", "/F 2", "/F 32", "/F 2.5"}) {
            SCOPED_TRACE(std::string(variant.appearance) + " " + flags);
            const bool hidden = std::string(flags) != "" && std::string(flags) != "/F 4";
            PdfText pdf;
            std::string refs;
            // Column i % 5 and row i / 5, moved in by 5: kind 7 is in column 2, row 1 and gets the
            // corner (105, 55). With 40 units to a side, neighbours stay 10 apart.
            for (std::size_t i = 0; i < count; ++i) {
                refs += std::to_string(10 + i) + " 0 R ";
                pdf.Obj(10 + i, "<< /Type /Annot " + entries(kinds[i], int(i % 5) * 50 + 5, int(i / 5) * 50 + 5) +
                                    " " + variant.appearance + " " + flags + " >>");
            }
            pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
                .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
                .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 250 250] /Contents 4 0 R /Annots [" + refs +
                            "] >>")
                .Stream(4, "", "0.9 g 0 0 250 10 re f")
                .Stream(40, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 1 rg 0 0 10 10 re f")
                .XRef("/Size 41 /Root 1 0 R");
            const std::string path = Write("passed.pdf", pdf.Text());
            // Reads the cached object behind the reference without going through a handle's
            // operator->, which is the step that builds it. The answer is therefore what page
            // drawing left behind.
            const auto unbuilt = [&](const Document::Ptr& doc) {
                std::set<std::string> kindsUnbuilt;
                for (std::size_t i = 0; i < count; ++i)
                    if (!doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(10 + i, 0)).GetRef()->m_Object)
                        kindsUnbuilt.insert(kinds[i]);
                return kindsUnbuilt;
            };
            // Two separate documents are needed, because an annotation once built stays built in
            // its document. This one is only drawn, so that `unbuilt` can inspect it afterwards.
            const Document::Ptr passing = Open(path);
            const RgbImage passed = RenderPageWithAnnotations(*passing->GetPage(1), 72.0);
            // Every annotation built and asked first, so that none is passed over.
            const Document::Ptr asking = Open(path);
            for (std::size_t i = 0; i < count; ++i) {
                Annotation::AnnotHandle handle(asking->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(10 + i, 0)));
                try {
                    // The call is made for its effect alone: reaching through the handle builds
                    // the typed object.
                    handle.operator->();
                } catch (const CEL::Errors&) {
                    // A kind the typed layer refuses is left out of drawing either way.
                }
            }
            const RgbImage asked = RenderPageWithAnnotations(*asking->GetPage(1), 72.0);
            // No tolerance here: skipping an annotation must not change a single byte of the page.
            EXPECT_TRUE(passed.pixels == asked.pixels);
            // Something is drawn where not every annotation is hidden.
            std::size_t marked = 0;
            // Counts pixels whose three channels are not all equal. The page's own content is a
            // gray bar and does not count, so what is found comes from the red /C, a kind's own
            // colours or the blue form.
            for (std::size_t i = 0; i < passed.pixels.size(); i += 3)
                marked += passed.pixels[i] != passed.pixels[i + 1] || passed.pixels[i + 1] != passed.pixels[i + 2];
            // Checks both directions at once: hidden annotations leave no coloured pixel, and
            // visible ones leave at least one in each variant.
            EXPECT_EQ(hidden, marked == 0) << marked;
            std::set<std::string> expected;
            if (hidden)
                expected.insert(std::begin(kinds), std::end(kinds));
            else if (variant.passed == Variant::PopupsOnly)
                expected.insert("Popup");
            else
                expected.insert(std::begin(kindsDrawingNothing), std::end(kindsDrawingNothing));
            // Comparing whole sets catches both errors: a kind built without need, and a kind
            // skipped although it draws.
            EXPECT_EQ(expected, unbuilt(passing));
        }
    }
}

// Squares, circles and lines without appearance, drawn by us on a page of
// our writing, beside the peers' drawing of the same shapes as page content.
TEST_F(ShapeDrawingTest, ShapesBesideThePeers)
{
    // `add` puts the shape on a page as an annotation through the library, `content` describes the
    // same shape as page operators for the peers.
    struct Case {
        const char* name;
        std::function<void(DAL::Page&)> add;
        std::string content;
    };
    // This is 1 - 0.5522847498, so control points are measured from the corners of the box and not
    // from its centre.
    const double k = 0.44771525016920644;
    std::ostringstream ellipse;
    // Streams print six significant digits by default; 15 keep the ellipse's control points from
    // being rounded visibly.
    ellipse.precision(15);
    // The circle over [0 0 100 50], width 1: inset by 0.5.
    const double L = 0.5, B = 0.5, R = 99.5, T = 49.5, kx = k * (R - L) / 2, ky = k * (T - B) / 2;
    // With the box from 0.5 to 99.5 and 0.5 to 49.5 the centre is (50, 25), kx is about 22.16 and
    // ky about 10.97. The path starts at the left and runs through the bottom, like the one the
    // circle annotation draws.
    const double Xm = (L + R) / 2, Ym = (B + T) / 2;
    ellipse << "0 0 1 RG " << L << ' ' << Ym << " m " << L << ' ' << B + ky << ' ' << L + kx << ' ' << B << ' ' << Xm
            << ' ' << B << " c " << R - kx << ' ' << B << ' ' << R << ' ' << B + ky << ' ' << R << ' ' << Ym << " c "
            << R << ' ' << T - ky << ' ' << R - kx << ' ' << T << ' ' << Xm << ' ' << T << " c " << L + kx << ' '
            << T << ' ' << L << ' ' << T - ky << ' ' << L << ' ' << Ym << " c s";
    const Case cases[] = {
        {"square",
         [](DAL::Page& page) {
             const Square::Ptr square = page.AddRootSquare(PDL::RectAltUS(0, 0, 100, 50), L"");
             square->SetColor(ColorRGB({1.0, 0.0, 0.0}));
             square->SetBorderLineWidth(2);
         },
         "1 0 0 RG 2 w 1 1 98 48 re s"},
        {"circle",
         [](DAL::Page& page) { page.AddRootCircle(PDL::RectAltUS(0, 0, 100, 50), L"")->SetColor(ColorRGB({0.0, 0.0, 1.0})); },
         ellipse.str()},
        {"line",
         [](DAL::Page& page) {
             const Line::Ptr line = page.AddRootLine(PDL::SegmentUS(0, 0, 100, 0), L"");
             line->SetColor(ColorRGB({0.0}));
             line->SetLineEnding(Ending::None, Ending::OpenArrow);
         },
         "0 G 0 0 m 100 0 l S q 1 0 0 1 96.5 -3.5 cm -3.5 0 m 3.5 3.5 l -3.5 7 l S Q"},
    };
    for (const Case& c : cases) {
        const std::string blank = Page(std::string(c.name) + "-blank.pdf", "");
        const std::string ours = FilePath(std::string(c.name) + ".pdf");
        {
            // The inner block ends the document before the saved file is handed to qpdf and the
            // renderers.
            Document::Ptr doc(new Document(FileStream(blank, false, false), COS::SecurityHandler::Ptr(),
                                           DocumentOptions(), nullptr));
            const DAL::Page::Ptr page = doc->GetPage(1);
            c.add(*page);
            doc->SaveTo(FileStream(ours, true), nullptr);
        }
        EXPECT_TRUE(DAL::Testing::QpdfChecks(ours)) << c.name;
        // The peers get the file with page content, not the one with annotations, so their own
        // ways of drawing a missing appearance do not enter the comparison.
        Beside(c.name, ours, Page(std::string(c.name) + "-content.pdf", c.content));
    }
    // The line's rectangle and endings as saved.
    const Document::Ptr line = Open(FilePath("line.pdf"));
    const Line::Ptr saved = boost::dynamic_pointer_cast<Line>(line->GetPage(1)->GetRootAnnotations().at(0));
    ASSERT_TRUE(saved);
    // The line from (0, 0) to (100, 0) at width 1 is saved with 7 units added on each side, which
    // leaves room for the arrow's half height of 3.5.
    EXPECT_EQ("-7 -7 107 7", DAL::Testing::BoxText(saved->GetRect()));
    const std::string shown = DAL::Testing::Qpdf("--show-object=" +
                                                  std::to_string(saved->GetAnnotADP().GetObjID().objNo) + " " +
                                                  FilePath("line.pdf"));
    // /LE holds the start first and the end second, so the arrow belongs to the second point. The
    // spaces inside the brackets are how qpdf prints an array.
    EXPECT_NE(std::string::npos, shown.find("/LE [ /None /OpenArrow ]")) << shown;
}

// A new caret with the symbol at half strength, saved: the peers draw the
// pilcrow in mid gray inside /Rect and nothing outside it.
TEST_F(ShapeDrawingTest, TranslucentCaretAsThePeersDrawIt)
{
    const std::string blank = Page("caret-blank.pdf", "");
    const std::string path = FilePath("caret.pdf");
    const PDL::RectAltUS rect(20, 20, 60, 100);
    {
        Document::Ptr doc(new Document(FileStream(blank, false, false), COS::SecurityHandler::Ptr(),
                                       DocumentOptions(), nullptr));
        const Caret::Ptr caret = doc->GetPage(1)->AddRootCaret(rect, true, L"");
        Annotation::AnnotHandle handle = caret->GetAnnotADP();
        // The normal appearance is replaced by one made at opacity 0.5 before saving, so the peers
        // have a finished form to draw.
        handle->AP->N = caret->CreateAppStm(true, 0.5, Annotation::Appearance::Normal);
        doc->SaveTo(FileStream(path, true), nullptr);
    }
    ASSERT_TRUE(DAL::Testing::QpdfChecks(path));
    RgbImage mutool, poppler;
    ASSERT_TRUE(MutoolPage(path, 1, 72, FilePath("peer"), mutool));
    ASSERT_TRUE(PdftoppmPage(path, 1, 72, FilePath("peer"), poppler));
    for (const RgbImage* image : {&mutool, &poppler}) {
        // Both start at white and only sink, so `outside` is still 255 at the end if no pixel
        // there was touched.
        int darkest = 255, outside = 255;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                // Page space: the page's corner is (-50, 150).
                const double px = x + 0.5 - 50, py = 150 - (y + 0.5);
                // One channel is enough for a gray symbol. At 72 dpi pixel (70, 50) has its centre
                // at page point (20.5, 99.5), just inside the corner of the rectangle.
                const int v = image->At(x, y)[0];
                // Pixels up to one unit outside the rectangle belong to neither group, so a
                // smoothed edge there does not spoil the strict check of the outside.
                if (px > rect.x1 && px < rect.x2 && py > rect.y1 && py < rect.y2)
                    darkest = std::min(darkest, v);
                else if (px < rect.x1 - 1 || px > rect.x2 + 1 || py < rect.y1 - 1 || py > rect.y2 + 1)
                    outside = std::min(outside, v);
            }
        // Black at half strength over white is about 127. The range of 20 allows for the peers'
        // rounding, while full black or an untouched white still fails.
        EXPECT_NEAR(127, darkest, 20);
        EXPECT_EQ(255, outside);
    }
}

// Files of others whose squares, circles and ink have no appearance: both
// peers make one; ours are drawn from the entries. They keep their
// annotations through a load and save.
TEST_F(ShapeDrawingTest, CorpusShapesWithoutAppearance)
{
    const std::string shapes = std::string(QVT_TEST_DATA_DIR) + "/pdfjs-annotation-square-circle-noap.pdf";
    // Ours and the peers read the same file here, so this compares our drawing from the entries
    // with the appearances the peers make for themselves.
    Beside("square-circle", shapes, shapes);
    const std::string resaved = FilePath("shapes.pdf");
    Open(shapes)->SaveTo(FileStream(resaved, true), nullptr);
    ASSERT_TRUE(DAL::Testing::QpdfChecks(resaved));
    const std::string qdf = FilePath("shapes.qdf");
    // The QDF form without object streams leaves the dictionaries as plain text, so they can be
    // counted by a simple search.
    DAL::Testing::Qpdf("--qdf --object-streams=disable " + resaved + " " + qdf);
    const std::string text = DAL::Testing::ReadFile(qdf);
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    // The closing part of the match is not checked, so a longer name beginning with the same
    // letters would count too; the numbers are those of this one file.
    EXPECT_EQ(2u, count("/Subtype /Square"));
    EXPECT_EQ(2u, count("/Subtype /Circle"));

    // The ink file with its appearances removed.
    const std::string ink = std::string(QVT_TEST_DATA_DIR) + "/pdfium-annotation-ink.pdf";
    const std::string bare = FilePath("ink-bare.pdf");
    {
        const Document::Ptr doc = Open(ink);
        std::size_t inks = 0;
        for (const Annotation::Ptr& a : doc->GetPage(1)->GetRootAnnotations()) {
            if (!boost::dynamic_pointer_cast<Ink>(a))
                continue;
            ++inks;
            Annotation::AnnotHandle handle = a->GetAnnotADP();
            // The appearance is cleared directly on the dictionary object and not through a setter
            // of the annotation, so the change is marked by hand.
            handle.MarkModified();
            handle->AP = ADP::Dictionary_AppearancePtr();
        }
        // Without this a file that had no ink on its first page would pass the comparison below
        // with nothing tested.
        EXPECT_LT(0u, inks);
        doc->SaveTo(FileStream(bare, true), nullptr);
    }
    ASSERT_TRUE(DAL::Testing::QpdfChecks(bare));
    Beside("ink", bare, bare);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
