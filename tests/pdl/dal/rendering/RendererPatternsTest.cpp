// Tiling patterns as paint, checked on pixels: coloured and uncoloured
// cells, cells clipped to their BBox, the range of cells, patterns inside
// pattern cells, and the renderer as the paint leaves it.
#include <gtest/gtest.h>

#include <memory>

#include "pdl/dal/rendering/ImageFixtures.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

using DAL::Testing::Code;
using DAL::Testing::LastCode;

std::string Cell(int paintType, const std::string& box, const std::string& steps, const std::string& body,
                 const std::string& extra = "", const std::string& resources = "<< /Pattern << /Inner 14 0 R >> >>")
{
    return PdfText::StreamBody("/PatternType 1 /PaintType " + std::to_string(paintType) +
                                   " /TilingType 1 /BBox [" + box + "] /XStep " + steps + " /YStep " + steps +
                                   " /Resources " + resources + " " + extra,
                               body);
}

// Checker: a 2 × 2 cell of 4 units, black bottom-left and top-right.
// Uncoloured: a 2-unit square in a 4-unit cell, setting its own colour and
// saving it. Spill: paints 0 0 8 8 in a BBox of 4 × 4 with steps of 8.
// Nested: a cell filling its left half with the Inner checker (a pattern
// inside a pattern), then a solid bar. Tiny: steps of 0.001.
const std::string kPatterns = "<< /Pattern << /Checker 10 0 R /Uncoloured 11 0 R /Spill 12 0 R /Nested 13 0 R "
                              "/Inner 14 0 R /Tiny 15 0 R /Rotated 16 0 R >> "
                              "/ColorSpace << /Gray [/Pattern /DeviceGray] /RGB [/Pattern /DeviceRGB] >> >>";
const std::vector<std::pair<int, std::string> > kPatternObjects = {
    {10, Cell(1, "0 0 4 4", "4", "0 g 0 0 2 2 re f 2 2 2 2 re f")},
    {11, Cell(2, "0 0 4 4", "4", "q 1 0 0 rg Q 0 0 2 2 re f")},
    {12, Cell(1, "0 0 4 4", "8", "0 g 0 0 8 8 re f")},
    {13, Cell(1, "0 0 20 20", "20", "/Pattern cs /Inner scn 0 0 10 20 re f 0 g 10 0 2 20 re f")},
    {14, Cell(1, "0 0 2 2", "2", "0 g 0 0 1 1 re f 1 1 1 1 re f")},
    {15, Cell(1, "0 0 0.001 0.001", "0.001", "0 g 0 0 1 1 re f")},
    {16, Cell(1, "0 0 4 4", "4", "0 g 0 0 2 2 re f 2 2 2 2 re f", "/Matrix [0 1 -1 0 0 0]")}};

// A cell of strokes, fills with alpha and text.
const std::string kTileContent = "0 0 1 rg 0.5 0.5 3 3 re f 1 0 0 RG 0.7 w 0 0 m 6 5 l S "
                                 "BT /F1 4 Tf 3 0.5 Td (a) Tj ET";
const std::string kTileResources = "<< /Font << /F1 20 0 R >> /ExtGState << /GS0 << >> >> >>";

class RendererPatterns : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        OpenPage("", kPatterns, kPatternObjects);
    }
    Target& Draw(const std::string& content, ColorSpace cs = ColorSpace::Gray18, bool alpha = false,
                 const Renderer::Options& options = Renderer::Options())
    {
        m_Target.reset(new Target(40, 40, cs, alpha));
        m_Renderer.reset(m_Target->Make());
        Run(*m_Renderer, content, options);
        return *m_Target;
    }
    // The first byte of device pixel (x, y), y counted upward.
    int At(std::uint32_t x, std::uint32_t y) const { return m_Target->Pixel(x, m_Target->height - 1 - y)[0]; }
    std::string Row(std::uint32_t y, std::uint32_t from, std::uint32_t to) const
    {
        std::string row;
        for (std::uint32_t x = from; x < to; ++x)
            row += At(x, y) == 0 ? '#' : At(x, y) == 255 ? '.' : '+';
        return row;
    }

    std::unique_ptr<Target> m_Target;
    std::unique_ptr<Renderer> m_Renderer;
};

TEST_F(RendererPatterns, ColouredCellsFillTheAreaOnly)
{
    Draw("/Pattern cs /Checker scn 4 4 16 8 re f 30 30 4 4 re f");
    EXPECT_EQ("....##..##..##..##......", Row(4, 0, 24));
    EXPECT_EQ("......##..##..##..##....", Row(6, 0, 24));
    EXPECT_EQ("........................", Row(12, 0, 24));
    // The mask is given back: a solid fill after the paint is whole.
    Draw("/Pattern cs /Checker scn 4 4 16 8 re f 0 g 30 30 4 4 re f");
    EXPECT_EQ(0, At(31, 31));
    // Strokes, fill and stroke, and a turned pattern paint the same way.
    Draw("/Pattern CS /Checker SCN 4 w 0 20 m 40 20 l S");
    EXPECT_EQ("..##..##..", Row(18, 0, 10));
    Draw("/Pattern cs /Checker scn 0.5 G 2 w 10 10 20 20 re B");
    EXPECT_EQ(128, At(15, 10));
    EXPECT_EQ("##..##", Row(16, 16, 22));
    Draw("/Pattern cs /Rotated scn 0 0 8 8 re f");
    EXPECT_EQ("..##..##", Row(0, 0, 8));
}

TEST_F(RendererPatterns, UncolouredCellsTakeTheGivenColour)
{
    // 0.5 gray becomes the byte 128; the cell's own colour (even one it saves
    // and restores) does not count.
    Draw("/Gray cs 0.5 /Uncoloured scn 0 0 8 8 re f");
    EXPECT_EQ(128, At(1, 1));
    EXPECT_EQ(255, At(3, 1));
    Draw("/RGB cs 1 0 0 /Uncoloured scn 0 0 8 8 re f", ColorSpace::SRGB);
    EXPECT_EQ((std::vector<int>{255, 0, 0}), m_Target->PixelValues(1, 38));
    // The colour belongs to the side and to the saved state.
    Draw("/RGB CS 0 0 1 /Uncoloured SCN /RGB cs 1 0 0 /Uncoloured scn 4 w 0 20 m 40 20 l S", ColorSpace::SRGB);
    EXPECT_EQ((std::vector<int>{0, 0, 255}), m_Target->PixelValues(1, 39 - 20));
    Draw("/RGB cs 1 0 0 /Uncoloured scn q 0 0 1 /Uncoloured scn Q 0 0 8 8 re f", ColorSpace::SRGB);
    EXPECT_EQ((std::vector<int>{255, 0, 0}), m_Target->PixelValues(1, 38));
}

TEST_F(RendererPatterns, RepeatedCellsChangeNoPixel)
{
    // Cells that only draw are drawn once per sub-pixel position and
    // repeated; a cell with a gs (here an empty one) is run at every position.
    // Both give the same pixels, at scales whose cells fall on fractions of
    // pixels, on every target.
    OpenPage("", "<< /Pattern << /Drawn 10 0 R /Run 11 0 R >> /Font << /F1 20 0 R >> >>",
             {{10, Cell(1, "0 0 6 5", "6", kTileContent, "/Matrix [1 0 0 1 0.3 0.7]", kTileResources)},
              {11, Cell(1, "0 0 6 5", "6", "/GS0 gs " + kTileContent, "/Matrix [1 0 0 1 0.3 0.7]", kTileResources)},
              {20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}});
    const std::string area = " 1 1 70 40 re 30 30 m 80 45 l 40 70 l f";
    for (double scale : {150.0 / 72.0, 1.3}) {
        for (ColorSpace cs : {ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK}) {
            Target drawn(100, 100, cs, true), run(100, 100, cs, true);
            std::unique_ptr<Renderer> a(drawn.Make(scale)), b(run.Make(scale));
            Run(*a, "/Pattern cs /Drawn scn" + area);
            Run(*b, "/Pattern cs /Run scn" + area);
            EXPECT_EQ(drawn.bytes, run.bytes) << scale << " " << int(cs);
        }
    }
}

TEST_F(RendererPatterns, KeptReductionsAndAreaMasksChangeNoPixel)
{
    // Cells that draw an image much smaller than its grid, with a soft mask,
    // take the reduction of the first cell, the samples an earlier cell
    // converted and the spans of earlier cells that meet the device grid
    // alike; pattern areas one after another clear the bounds of the area
    // before, a shading between them fills the mask again, an image drawn
    // outside the cells ends what they kept. Drawn with these shortcuts and
    // without, three times in one renderer, the pixels are the same on every
    // target.
    std::vector<int> samples, soft, colours;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            samples.push_back((x * 7 + y * 3) & 255);
            soft.push_back((x * y) & 255);
            for (int c = 0; c < 3; ++c)
                colours.push_back((x * (5 + c) + y * (11 - 3 * c)) & 255);
        }
    const std::string image = "/Width 64 /Height 64 /BitsPerComponent 8 ";
    OpenPage("", "<< /Pattern << /Image 10 0 R /Checker 12 0 R /Colour 15 0 R >> /Shading << /Ramp 13 0 R >> "
                 "/XObject << /Im 11 0 R >> >>",
             {{10, Cell(1, "0 0 10 10", "10", "q 8 0 0 8 1 1 cm /Im Do Q", "", "<< /XObject << /Im 11 0 R >> >>")},
              {11, ImageXObject(image + "/ColorSpace /DeviceGray /SMask 14 0 R", Hex(samples))},
              {12, Cell(1, "0 0 4 4", "4", "0 g 0 0 2 2 re f 2 2 2 2 re f")},
              {13, "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 100 0] "
                   "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>"},
              {14, ImageXObject(image + "/ColorSpace /DeviceGray", Hex(soft))},
              {15, Cell(1, "0 0 7.3 7.3", "7.3", "q 7 0 0 7 0.2 0.1 cm /Im Do Q", "", "<< /XObject << /Im 16 0 R >> >>")},
              {16, ImageXObject(image + "/ColorSpace /DeviceRGB /SMask 14 0 R", Hex(colours))}});
    const std::string first = "/Pattern cs /Image scn 2 2 60 30 re f /Pattern cs /Checker scn 70 5 20 20 re f "
                              "/Pattern cs /Image scn 40 40 12 50 re f";
    const std::string second = "/Pattern cs /Checker scn 5 5 90 90 re f q 60 60 20 20 re W n /Ramp sh Q "
                               "/Pattern cs /Image scn 10 50 30 30 re f 0 g 45 45 5 5 re f";
    const std::string third = "/Pattern cs /Colour scn 0 0 110 110 re f q 20 0 0 20 90 90 cm /Im Do Q "
                              "/Pattern cs /Colour scn 3.3 7.7 100 50 re f /Pattern cs /Image scn 0 60 50 50 re f";
    for (double scale : {150.0 / 72.0, 1.3}) {
        for (ColorSpace cs : {ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK}) {
            Target kept(120, 120, cs, true), full(120, 120, cs, true);
            std::unique_ptr<Renderer> a(kept.Make(scale)), b(full.Make(scale));
            b->SetPatternShortcuts(false);
            for (const std::string* content : {&first, &second, &third}) {
                Run(*a, *content);
                Run(*b, *content);
                EXPECT_EQ(kept.bytes, full.bytes) << scale << " " << int(cs) << " " << *content;
            }
        }
    }
}

TEST_F(RendererPatterns, CellsAreClippedToTheirBBox)
{
    // The cell paints 8 × 8, its BBox keeps 4 × 4 of every 8.
    Draw("/Pattern cs /Spill scn 0 0 16 8 re f");
    EXPECT_EQ("####....####....", Row(2, 0, 16));
    EXPECT_EQ("................", Row(6, 0, 16));
}

TEST_F(RendererPatterns, CellRangeIsBounded)
{
    // Steps of 0.001 over a 40-unit area would need 1.6 billion cells: the
    // paint draws nothing and warns.
    Draw("/Pattern cs /Tiny scn 0 0 40 40 re f");
    EXPECT_EQ(255, At(20, 20));
    ASSERT_FALSE(m_Log.m_Warnings.empty());
    EXPECT_EQ(Code(ERR_NOT_ENOUGH_RESOURCES), m_Log.m_Warnings.back().back().GetCode());
    // An area that misses the target paints nothing and leaves the rest alone.
    Draw("/Pattern cs /Checker scn 100 100 10 10 re f 0 g 0 0 1 1 re f");
    EXPECT_EQ(0, At(0, 0));
    EXPECT_EQ(255, At(20, 20));
}

TEST_F(RendererPatterns, PatternsInsideCells)
{
    // The inner checker shows inside its own area and the outer one; the
    // outer cells after it stay masked by the outer area.
    Draw("/Pattern cs /Nested scn 0 0 30 40 re f");
    EXPECT_EQ("#.#.#.#.#.", Row(0, 0, 10));
    EXPECT_EQ("##........", Row(0, 10, 20));
    EXPECT_EQ("#.#.#.#.#.", Row(0, 20, 30));
    EXPECT_EQ("..........", Row(0, 30, 40));
    // Text in a pattern leaves its text object open.
    OpenPage("", "<< /Pattern << /Checker 10 0 R >> /Font << /F1 20 0 R >> >>",
             {kPatternObjects[0], {20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}});
    Draw("BT /F1 30 Tf 2 5 Td /Pattern cs /Checker scn (I) Tj 0 g (I) Tj ET");
    EXPECT_EQ(1u, m_Renderer->GetTextCounts().outlines);
    EXPECT_EQ(1u, m_Renderer->GetTextCounts().bitmaps);
}

TEST_F(RendererPatterns, FailingCellLeavesTheRendererAsItWas)
{
    // In strict mode an operator that fails inside a cell ends the run; the
    // next run starts clean.
    OpenPage("", "<< /Pattern << /Bad 10 0 R >> >>",
             {{10, Cell(1, "0 0 4 4", "4", "0 g 0 0 2 2 re f /Missing gs")}});
    Renderer::Options strict;
    strict.m_Strict = true;
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Draw("q /Pattern cs /Bad scn 0 0 8 8 re f Q", ColorSpace::Gray18, false, strict); }));
    Run(*m_Renderer, "0 g 20 20 8 8 re f");
    EXPECT_EQ(0, At(21, 21));
    EXPECT_EQ(0u, m_Renderer->GetSavedStatesCount());
    // Outside strict mode the cell's failing operator is passed over.
    Draw("/Pattern cs /Bad scn 0 0 8 8 re f 0 g 20 20 8 8 re f");
    EXPECT_EQ(0, At(1, 1));
    EXPECT_EQ(0, At(21, 21));
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
