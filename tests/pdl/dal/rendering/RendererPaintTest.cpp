// Stroking, filling and clipping, checked on pixels: width 0, the minimum
// width, dashes, caps and joins, fill rules, clips, and strokes over fills
// with alpha.
#include <gtest/gtest.h>

#include <memory>

#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

using DAL::Testing::Code;

class RendererPaint : public RendererTest {
protected:
    // Renders into a gray target of w × h pixels at `scale` pixels per unit
    // and returns it; `options` as given.
    Target& Draw(const std::string& content, std::uint32_t w = 20, std::uint32_t h = 20, double scale = 1,
                 const Renderer::Options& options = Renderer::Options(), ColorSpace cs = ColorSpace::Gray18,
                 bool alpha = false)
    {
        m_Target.reset(new Target(w, h, cs, alpha));
        std::unique_ptr<Renderer> renderer(m_Target->Make(scale));
        Run(*renderer, content, options);
        return *m_Target;
    }
    // The gray byte of device pixel (x, y), y counted upward.
    int Gray(std::uint32_t x, std::uint32_t y) const { return m_Target->Pixel(x, m_Target->height - 1 - y)[0]; }
    // The device rows of column x that are not white.
    std::vector<std::uint32_t> InkedRows(std::uint32_t x) const
    {
        std::vector<std::uint32_t> rows;
        for (std::uint32_t y = 0; y < m_Target->height; ++y)
            if (Gray(x, y) != 255)
                rows.push_back(y);
        return rows;
    }

    std::unique_ptr<Target> m_Target;
};

TEST_F(RendererPaint, WidthZeroIsOneDevicePixel)
{
    // One device pixel wide whatever the zoom and the line style.
    for (double scale : {1.0, 300.0 / 72.0}) {
        const double y = 10.5 / scale;
        Draw("0 w 2 J 1 j 0 " + std::to_string(y) + " m 40 " + std::to_string(y) + " l S", 40, 40, scale);
        EXPECT_EQ(std::vector<std::uint32_t>{10}, InkedRows(20)) << scale;
        EXPECT_EQ(0, Gray(20, 10));
    }
    // On a target with alpha the line is opaque and the rest untouched.
    Draw("0 w 0 10.5 m 20 10.5 l S", 20, 20, 1, Renderer::Options(), ColorSpace::SRGB, true);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), m_Target->PixelValues(5, 9));
    EXPECT_EQ((std::vector<int>{255, 255, 255, 0}), m_Target->PixelValues(5, 8));
}

// Targets wider than 32,767 pixels: spans hold x and length in 32 bits
// (16-bit spans wrapped and left everything past pixel 25,536 white here).
TEST_F(RendererPaint, PaintsAcrossTargetsWiderThanSixteenBits)
{
    const std::string contents[] = {
        "0 g 0 0 40000 4 re f",
        // Through the clip mask.
        "0 0 m 40000 0 l 40000 4 l 0 4.5 l h W n 0 g 0 0 40000 4 re f",
        "2 w 0 2 m 40000 2 l S",
        std::string("q 40000 0 0 4 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /G ID ") + '\0' + " EI Q",
    };
    for (const std::string& content : contents) {
        Draw(content, 40000, 4);
        for (std::uint32_t x : {10u, 25600u, 32800u, 39990u})
            EXPECT_EQ(0, Gray(x, 2)) << content << " at " << x;
    }
}

TEST_F(RendererPaint, MinimumLineWidth)
{
    // A 0.1 line is widened to 0.6 pixels at one pixel per unit.
    Draw("0.1 w 0 10.5 m 20 10.5 l S");
    EXPECT_NEAR(255 - 0.6 * 255, Gray(10, 10), 3);
    Renderer::Options exact;
    exact.m_MinLineWidth = false;
    Draw("0.1 w 0 10.5 m 20 10.5 l S", 20, 20, 1, exact);
    EXPECT_NEAR(255 - 0.1 * 255, Gray(10, 10), 3);
    // At ten pixels per unit it keeps its own width of one pixel.
    Draw("0.1 w 0 1.05 m 2 1.05 l S", 20, 20, 10);
    EXPECT_EQ(std::vector<std::uint32_t>{10}, InkedRows(10));
    // At half a pixel per unit it is 1.2 pixels wide.
    Draw("0.1 w 0 21 m 40 21 l S", 20, 20, 0.5);
    EXPECT_EQ((std::vector<std::uint32_t>{9, 10, 11}), InkedRows(10));
    EXPECT_EQ(0, Gray(10, 10));
}

TEST_F(RendererPaint, Dashes)
{
    // [3] 0 d: 3 units on, 3 off.
    Draw("[3] 0 d 2 w 0 10 m 20 10 l S");
    std::string pattern;
    for (std::uint32_t x = 0; x < 12; ++x)
        pattern += Gray(x, 10) == 0 ? '#' : '.';
    EXPECT_EQ("###...###...", pattern);
    // [0 2] with round caps: dots, one every 2 units (with 0.002 of drift).
    Draw("[0 4] 0 d 1 J 2 w 1 10 m 20 10 l S");
    EXPECT_LT(Gray(1, 10), 128);
    EXPECT_EQ(255, Gray(3, 10));
    EXPECT_LT(Gray(5, 10), 128);
    // A pattern of zeros strokes nothing; a huge phase or a pattern too fine
    // for the path strokes in reasonable time.
    Draw("[0 0] 0 d 2 w 0 10 m 20 10 l S");
    EXPECT_TRUE(InkedRows(10).empty());
    Draw("[3] 1000000000000000 d 2 w 0 10 m 20 10 l S");
    EXPECT_FALSE(InkedRows(10).empty());
    Draw("[0.000001] 0 d 2 w 0 10 m 1000000 10 l S");
    EXPECT_EQ(0, Gray(10, 10));
}

TEST_F(RendererPaint, CapsAndJoinsOutOfRangeInAGraphicsStateAreRefused)
{
    // The gs fails and the caps and joins in force stay.
    OpenPage("", "<< /ExtGState << /Odd << /LC 5 /LJ 3 >> >> >>");
    const std::string shape = " 6 w 4 4 m 10 16 l 16 4 l S";
    const std::vector<std::uint8_t> plain = Draw("0 J 0 j" + shape).bytes;
    const std::vector<std::uint8_t> round = Draw("1 J 1 j" + shape).bytes;
    EXPECT_NE(plain, round);
    EXPECT_EQ(round, Draw("1 J 1 j /Odd gs" + shape).bytes);
}

TEST_F(RendererPaint, FillRulesAndClips)
{
    const std::string squares = "2 2 m 18 2 l 18 18 l 2 18 l h 6 6 m 14 6 l 14 14 l 6 14 l h ";
    Draw(squares + "f*");
    EXPECT_EQ(255, Gray(10, 10));
    EXPECT_EQ(0, Gray(4, 10));
    Draw(squares + "f");
    EXPECT_EQ(0, Gray(10, 10));
    // W* clips to the ring between nested rectangles, W to the outer one.
    Draw(squares + "W* n 0 0 20 20 re f");
    EXPECT_EQ(255, Gray(10, 10));
    EXPECT_EQ(0, Gray(4, 10));
    Draw(squares + "W n 0 0 20 20 re f");
    EXPECT_EQ(0, Gray(10, 10));
    EXPECT_EQ(255, Gray(1, 10));
    // The clip waits for the paint: W f fills with the old clip.
    Draw("0 0 10 10 re W f 0 0 20 20 re f");
    EXPECT_EQ(255, Gray(15, 15));
    Draw("0 0 10 10 re W f");
    EXPECT_EQ(0, Gray(5, 5));
    // Nested clips intersect; one that misses empties the clip until Q.
    Draw("q 0 0 10 10 re W n 5 5 10 10 re W n 0 0 20 20 re f Q");
    EXPECT_EQ(0, Gray(7, 7));
    EXPECT_EQ(255, Gray(3, 3));
    EXPECT_EQ(255, Gray(12, 12));
    Draw("q 0 0 5 5 re W n 10 10 5 5 re W n 0 0 20 20 re f Q 15 15 5 5 re f");
    EXPECT_EQ(255, Gray(2, 2));
    EXPECT_EQ(0, Gray(17, 17));
}

TEST_F(RendererPaint, ClipsOtherThanRectanglesCutByCoverage)
{
    // A pentagram by its rules: W* leaves out the inner pentagon, W keeps it.
    const std::string star = "10 19 m 15.3 2.7 l 1.4 12.8 l 18.6 12.8 l 4.7 2.7 l h ";
    Draw(star + "W* n 0 0 20 20 re f");
    EXPECT_EQ(255, Gray(10, 10));
    EXPECT_EQ(0, Gray(10, 14));
    Draw(star + "W n 0 0 20 20 re f");
    EXPECT_EQ(0, Gray(10, 10));
    EXPECT_EQ(255, Gray(1, 1));
    // Nested triangles keep what both cover; Q gives the whole target back.
    const std::string triangles = "q 0 0 m 20 0 l 0 20 l h W n 0 0 m 20 0 l 20 20 l h W n 0 0 20 20 re f Q ";
    Draw(triangles);
    EXPECT_EQ(0, Gray(10, 3));
    EXPECT_EQ(255, Gray(3, 10));
    EXPECT_EQ(255, Gray(17, 10));
    Draw(triangles + "0.5 g 0 0 20 20 re f");
    EXPECT_EQ(128, Gray(3, 10));
    // A rectangle inside the masked clip cuts it further.
    Draw("q " + star + "W n 8 0 4 20 re W n 0 0 20 20 re f Q");
    EXPECT_EQ(0, Gray(10, 10));
    EXPECT_EQ(255, Gray(6, 12));
    // Coverages multiply: a pixel that the clip's edge and the fill's edge
    // each cover by half is painted at about a quarter.
    Draw("0 0 m 20 0 l 20 10.5 l 10 10.5 l 0 10.5 l h W n 0 0 20 20 re f");
    EXPECT_NEAR(255 - 128, Gray(5, 10), 1);
    EXPECT_EQ(0, Gray(5, 9));
    Draw("0 0 m 20 0 l 20 10.5 l 10 10.5 l 0 10.5 l h W n 0 0 10.5 20 re f");
    EXPECT_NEAR(255 - 64, Gray(10, 10), 2);
}

TEST_F(RendererPaint, ClipMasksAreBounded)
{
    // Each nested clip that is no rectangle holds a mask of its box: beyond
    // the bound a clip leaves nothing (with one warning) until its Q.
    const std::string triangle = "0 0 m 20 0 l 0 20 l h W n ";
    Target target(20, 20, ColorSpace::Gray18);
    std::unique_ptr<Renderer> renderer(target.Make());
    renderer->SetClipMaskLimit(2 * 20 * 20);
    Run(*renderer, "q " + triangle + "q " + triangle + "q " + triangle + "0 0 20 20 re f Q 0.5 g 0 0 20 20 re f Q Q " +
                       "q " + triangle + "q " + triangle + "q " + triangle + "Q Q Q");
    EXPECT_EQ(std::vector<std::string>{Code(ERR_NOT_ENOUGH_RESOURCES)}, m_Log.LastCodes());
    EXPECT_EQ(128, target.Pixel(3, 19 - 3)[0]);
    EXPECT_EQ(255, target.Pixel(17, 19 - 17)[0]);
}

TEST_F(RendererPaint, FillsARectangularClipLeavesWholeDrawAsWithoutClip)
{
    // Edges off the hundredth of a pixel, with both fill rules and two
    // overlapping subpaths: the clip does not cut them, so the pixels are
    // those of the same fill without a clip.
    const std::string fills[] = {
        "3.004 3.004 m 16.996 3.5 l 10.003 16.997 l h f",
        "2.337 2.337 m 17.661 2.337 l 17.661 9.5 l 2.337 9.5 l h 5.123 5.123 m 14.877 5.123 l 14.877 17.9 l h f*",
        "2.337 2.337 m 17.661 2.337 l 17.661 9.5 l 2.337 9.5 l h 5.123 5.123 m 14.877 5.123 l 14.877 17.9 l h f",
    };
    for (const std::string& fill : fills) {
        const std::vector<std::uint8_t> plain = Draw(fill).bytes;
        EXPECT_EQ(plain, Draw("q 1 1 18 18 re W n " + fill + " Q").bytes) << fill;
        // A clip that cuts the fill still limits it.
        Draw("q 1 1 8 18 re W n " + fill + " Q");
        EXPECT_EQ(255, Gray(12, 6)) << fill;
    }
}

TEST_F(RendererPaint, PaintsWhollyInsideOrOutsideTheClip)
{
    // Within a rectangle, or where a mask is full, a paint has the pixels it
    // has without a clip; outside either it paints nothing. Fills, strokes
    // (joins, width 0, dashes) and text.
    OpenPage("", "<< /Font << /F1 10 0 R >> >>", {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}});
    const std::string clips[] = {"q 5 5 30 30 re W n ", "q 20 36 m 36 20 l 20 4 l 4 20 l h W n ",
                                 "q 20 36 m 36 20 l 20 4 l 4 20 l h W n 5.5 5.5 29 29 re W n "};
    const std::string inside[] = {"14.3 14.2 m 25.1 16.7 l 19.6 25.4 l h f", "2 w 2 M 16 16 m 24 18 l 18 24 l S",
                                  "2 w 16 16 m 24 18 l 18 24 l S", "0 w 15 15 m 25 25 l S",
                                  "1 w 1 J [1 0.5] 0 d 15 20 m 25 20 l S", "BT /F1 8 Tf 15 17 Td (ab) Tj ET"};
    const std::string outside[] = {"0 0 m 4 0 l 0 4 l h f", "1 w 0.5 3 m 3 0.5 l S", "BT /F1 3 Tf 0 0 Td (a) Tj ET"};
    const std::vector<std::uint8_t> blank = Draw("", 40, 40).bytes;
    for (const std::string& clip : clips) {
        for (const std::string& paint : inside) {
            const std::vector<std::uint8_t> plain = Draw(paint, 40, 40).bytes;
            EXPECT_EQ(plain, Draw(clip + paint + " Q", 40, 40).bytes) << clip << paint;
        }
        for (const std::string& paint : outside) {
            EXPECT_NE(blank, Draw(paint, 40, 40).bytes) << paint;
            EXPECT_EQ(blank, Draw(clip + paint + " Q", 40, 40).bytes) << clip << paint;
        }
        // Across the clip's edge the clip cuts, also a stroke in a space of
        // tiny units (as office suites write them).
        Draw(clip + "0 0 40 40 re f Q", 40, 40);
        EXPECT_EQ(255, Gray(1, 1)) << clip;
        EXPECT_EQ(0, Gray(20, 20)) << clip;
        Draw(clip + "0.000002 0 0 0.000002 0 0 cm 1 j 1000000 w 3500000 10250000 m 20000000 10250000 l S Q", 40, 40);
        EXPECT_EQ(0, Gray(20, 20)) << clip;
        EXPECT_EQ(255, Gray(37, 20)) << clip;
    }
}

TEST_F(RendererPaint, StrokeOverFillWithAlpha)
{
    // B fills whole, then the stroke covers the inner half of its width at
    // its own alpha.
    OpenPage("", "<< /ExtGState << /Half << /CA 0.5 >> >> >>");
    Draw("/Half gs 0 0 1 rg 1 0 0 RG 4 w 4 4 12 12 re B", 20, 20, 1, Renderer::Options(), ColorSpace::SRGB, true);
    EXPECT_EQ((std::vector<int>{127, 0, 127, 255}), m_Target->PixelValues(10, 19 - 5));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), m_Target->PixelValues(10, 19 - 10));
    EXPECT_EQ((std::vector<int>{255, 127, 127, 128}), m_Target->PixelValues(10, 19 - 3));
}

TEST_F(RendererPaint, HostileGeometryIsBounded)
{
    // Coordinates far outside the target, and curves of any size, are held
    // to bounds before they reach the rasteriser and the clip's masks.
    Draw("-1000000000000000000 -1000000000000000000 m 1000000000000000000 -1000000000000000000 l 1000000000000000000 1000000000000000000 l -1000000000000000000 1000000000000000000 l f");
    EXPECT_EQ(0, Gray(10, 10));
    Draw("0 0 10 10 re W n 0 0 m 100000000000000000 100000000000000000 -100000000000000000 100000000000000000 5 5 c f 1000000000000000 w 0 0 m 1 1 l S");
    EXPECT_EQ(255, Gray(15, 15));
}

TEST_F(RendererPaint, CurvesOfAFewPixelsKeepFewPoints)
{
    // A path of many curves each a fraction of a pixel wide (hostile pages
    // repeat them by the hundred thousand) keeps a few points per curve (37
    // each when every step was tested for its angle); a curve across the
    // target is still flattened smoothly.
    std::string path = "0 10 m ";
    for (int i = 0; i < 1000; ++i) {
        const double x = i * 0.02;
        path += std::to_string(x + 0.007) + " 12 " + std::to_string(x + 0.013) + " 8 " + std::to_string(x + 0.02) +
                " 10 c ";
    }
    Target target(20, 20);
    std::unique_ptr<Renderer> renderer(target.Make());
    Run(*renderer, path);
    ASSERT_TRUE(renderer->IsPathOpen());
    EXPECT_LE(renderer->GetPathVertexCount(), 1000u * 8);
    Run(*renderer, "0 0 m 0 20 20 20 20 0 c");
    EXPECT_GE(renderer->GetPathVertexCount(), 12u);
    // Filled, the small curves still cover their band.
    Draw(path + "f");
    EXPECT_LT(Gray(10, 10), 255);
    EXPECT_EQ(255, Gray(10, 15));
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
