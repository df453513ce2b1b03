// The render target: argument checks, clearing, strides; and the set-up of
// a run: device matrix, scale, area and its rounding.
#include <gtest/gtest.h>

#include <memory>

#include "pdl/dal/rendering/RendererTestSupport.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

using DAL::Testing::Code;
using DAL::Testing::LastCode;

// One row of the clearing table. An empty background asks for the default: white in gray and RGB,
// no ink in CMYK, and alpha 0 where the target has alpha. The expected pixel lists the colour
// bytes first and alpha last.
struct ClearCase {
    ColorSpace colorSpace;
    bool alpha;
    std::vector<double> background;
    std::vector<int> pixel;
};

TEST(RendererTarget, ClearsToTheBackground)
{
    // Background components run from 0 to 1 and become bytes by scaling with 255 and rounding: 0.2
    // gives 51, 0.4 gives 102, and 0.5 gives 127.5, which ends as 128.
    const ClearCase cases[] = {
        {ColorSpace::SRGB, false, {}, {255, 255, 255}},
        {ColorSpace::SRGB, true, {}, {255, 255, 255, 0}},
        {ColorSpace::CMYK, false, {}, {0, 0, 0, 0}},
        {ColorSpace::CMYK, true, {}, {0, 0, 0, 0, 0}},
        {ColorSpace::Gray22, true, {}, {255, 0}},
        {ColorSpace::Gray18, false, {0.5}, {128}},
        {ColorSpace::AdobeRGB, false, {0.2, 0.4, 1.0}, {51, 102, 255}},
    };
    for (const ClearCase& c : cases) {
        Target target(3, 2, c.colorSpace, c.alpha);
        // Constructing the renderer is what clears the target; no run is needed before the pixels
        // are read.
        std::unique_ptr<Renderer> renderer(target.Make(1.0, c.background));
        for (std::uint32_t y = 0; y < 2; ++y)
            for (std::uint32_t x = 0; x < 3; ++x)
                EXPECT_EQ(c.pixel, target.PixelValues(x, y)) << int(c.colorSpace) << " " << c.alpha;
    }
}

TEST(RendererTarget, RefusesBadArguments)
{
    // Five bytes per pixel would hold even CMYK with alpha. The filler 7 differs from the 255 and
    // 0 that a default clear writes, so a refused construction that touched the buffer would show.
    std::vector<std::uint8_t> buffer(10 * 10 * 5, 7);
    const RectAltUS rect(0, 0, 10, 10);
    const std::string wrong = Code(ERR_WRONG_PARAM);
    // Builds a temporary renderer from one set of arguments and returns the code of the error it
    // throws. Each call below spoils a single argument, so the code can be tied to it.
    auto make = [&](std::uint8_t* data, ColorSpace cs, std::vector<double> background, bool alpha,
                    std::int32_t stride, RectAltUS r) {
        return LastCode([&] { Renderer(TestTarget(data, 10, 10, cs, alpha, stride), background, r); });
    };
    EXPECT_EQ(wrong, make(nullptr, ColorSpace::SRGB, {}, false, 0, rect));
    // The range check has no tolerance: a component just above 1 is refused, as is a negative one
    // in the next call.
    EXPECT_EQ(wrong, make(buffer.data(), ColorSpace::SRGB, {1.0000001, 1, 1}, false, 0, rect));
    EXPECT_EQ(wrong, make(buffer.data(), ColorSpace::Gray18, {-0.1}, false, 0, rect));
    EXPECT_EQ(wrong, make(buffer.data(), ColorSpace::SRGB, {1, 1}, false, 0, rect));
    // A colour space value of 7 is reported under a different code from the other bad arguments.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), make(buffer.data(), static_cast<ColorSpace>(7), {}, false, 0, rect));
    // A stride is judged by its size, whatever its sign: ten RGB pixels need 30 bytes, so -29 is
    // one short. In the next call gray with alpha needs 20, so 19 is one short too.
    EXPECT_EQ(wrong, make(buffer.data(), ColorSpace::SRGB, {}, false, -29, rect));
    EXPECT_EQ(wrong, make(buffer.data(), ColorSpace::Gray22, {}, true, 19, rect));
    // The rectangle runs from x = 5 to x = 5, so it has height but no width.
    EXPECT_EQ(wrong, make(buffer.data(), ColorSpace::SRGB, {}, false, 0, RectAltUS(5, 0, 5, 10)));
    // Nothing was written by any refused construction.
    for (std::uint8_t b : buffer)
        ASSERT_EQ(7, b);
    try {
        Renderer(TestTarget(buffer.data(), 10, 10, ColorSpace::SRGB, false, 0), {1, 1}, rect);
    } catch (const CEL::Errors& errors) {
        // The error carries data as text; its first item matches the two background components
        // passed for an RGB target.
        EXPECT_EQ(L"2", errors.back().GetData(0));
    }
}

TEST(RendererTarget, StridesPlaceTheRows)
{
    // Stride 0 on a 10-pixel RGB target is -30: device row 0 is the last
    // 30 bytes; a stride of 31 leaves the extra byte of each row alone.
    std::vector<std::uint8_t> packed(10 * 4 * 3, 1);
    Renderer(TestTarget(packed.data(), 10, 4, ColorSpace::SRGB, false, 0), {}, RectAltUS(0, 0, 10, 4));
    for (std::uint8_t b : packed)
        ASSERT_EQ(255, b);
    std::vector<std::uint8_t> padded(31 * 4, 1);
    Renderer(TestTarget(padded.data(), 10, 4, ColorSpace::SRGB, false, 31), {}, RectAltUS(0, 0, 10, 4));
    // With 31 bytes to a row, indices 30, 61, 92 and 123 are the spare bytes and keep their 1; the
    // 30 pixel bytes before each are cleared to 255.
    for (std::size_t i = 0; i < padded.size(); ++i)
        ASSERT_EQ(i % 31 == 30 ? 1 : 255, padded[i]) << i;
}

class RendererRunSetup : public RendererTest {};

TEST_F(RendererRunSetup, DeviceMatrixAndScale)
{
    Target page(612, 792);
    std::unique_ptr<Renderer> upright(page.Make());
    // A lone moveto paints nothing, but the run sets up the matrix, scale and area read below.
    Run(*upright, "0 0 m");
    const agg::trans_affine& identity = upright->GetState().m_CTM;
    EXPECT_TRUE(identity.is_identity(1e-12));
    EXPECT_EQ(1.0, upright->GetDeviceScale());
    EXPECT_EQ(792.0, upright->GetDeviceArea()[3]);

    // Rotation 90 on the turned target: user (0, 0) is device (0, 612), the
    // top-left corner with device y up.
    Target turned(792, 612);
    // Built directly because the rectangle keeps the unturned page size, 612 by 792, while the
    // target has the turned one.
    std::unique_ptr<Renderer> rotated(new Renderer(
        TestTarget(turned.bytes.data(), 792, 612, ColorSpace::SRGB, false, 0), {}, RectAltUS(0, 0, 612, 792)));
    Run(*rotated, "0 0 m", Renderer::Options(), nullptr, nullptr, nullptr, CEL::RightAnglesDegs(90, true));
    const agg::trans_affine& ctm = rotated->GetState().m_CTM;
    // With these terms a user point (x, y) goes to (y, 612 - x), so the square from 0 to 10 drawn
    // below covers device x 0 to 10 and y 602 to 612.
    EXPECT_DOUBLE_EQ(0, ctm.sx);
    EXPECT_DOUBLE_EQ(-1, ctm.shy);
    EXPECT_DOUBLE_EQ(1, ctm.shx);
    EXPECT_DOUBLE_EQ(612, ctm.ty);
    // Target pixels divided by the rectangle's size on each axis, about 1.294 across and 0.773 up.
    // These factors are kept apart from the matrix, whose terms stay at 1 and -1.
    EXPECT_DOUBLE_EQ(792.0 / 612, rotated->GetPixelsPerUnitX());
    EXPECT_DOUBLE_EQ(612.0 / 792, rotated->GetPixelsPerUnitY());

    // The picture turns clockwise: a square in the user's lower-left corner
    // lands in the target's top-left corner.
    Run(*rotated, "0 0 10 10 re f", Renderer::Options(), nullptr, nullptr, nullptr, CEL::RightAnglesDegs(90, true));
    EXPECT_EQ(std::vector<int>({0, 0, 0}), turned.PixelValues(5, 5));
    // Pixel rows count from the top, so row 606 lies near the bottom of 612 rows, where the square
    // would land if the page were not turned.
    EXPECT_EQ(std::vector<int>({255, 255, 255}), turned.PixelValues(5, 606));
}

TEST_F(RendererRunSetup, AreaRounding)
{
    Target target(40, 40);
    std::unique_ptr<Renderer> renderer(target.Make());
    NewDocumentOnly();
    ADP::Content::Operators none;
    // The edges tell the modes apart: 10.4 and 10.6 lie on either side of a half, 20.5 and 30.5
    // exactly on one. Inward raises the low edges and lowers the high ones, Outward does the
    // reverse, and Nearest takes halves up, 20.5 to 21.
    const RectAltUS area(10.4, 10.6, 20.5, 30.5);
    const struct {
        Renderer::RectAdjustment adjustment;
        double expected[4];
    } cases[] = {{Renderer::RectAdjustment::Inward, {11, 11, 20, 30}},
                 {Renderer::RectAdjustment::Outward, {10, 10, 21, 31}},
                 {Renderer::RectAdjustment::Nearest, {10, 11, 21, 31}},
                 {Renderer::RectAdjustment::None, {10.4, 10.6, 20.5, 30.5}}};
    for (const auto& c : cases) {
        // The empty operator list and null resources are accepted, and the area is still worked
        // out.
        renderer->Render(m_Doc->DocCore, area, CEL::RightAnglesDegs(), c.adjustment, none,
                         Renderer::ResourcesPtr(), Renderer::Options(), nullptr, nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(c.expected[i], renderer->GetDeviceArea()[i]) << int(c.adjustment) << " " << i;
    }

    // An area half outside is cut to the overlap and only it is drawn; one
    // that only touches the rectangle is refused, and so is a null core.
    ADP::Content::Operators fill;
    LoadOperators("0 0 40 40 re f", fill);
    // The area is cut to x 20 to 40 and y 0 to 40. The fill spans the whole target, so pixel 30
    // turns black while pixel 10 keeps the white from construction.
    renderer->Render(m_Doc->DocCore, RectAltUS(20, -10, 60, 40), CEL::RightAnglesDegs(),
                     Renderer::RectAdjustment::None, fill, Renderer::ResourcesPtr(), Renderer::Options(), nullptr,
                     nullptr);
    EXPECT_EQ(std::vector<int>({0, 0, 0}), target.PixelValues(30, 5));
    EXPECT_EQ(std::vector<int>({255, 255, 255}), target.PixelValues(10, 5));
    // This area begins at x = 40, where the rectangle ends, so the overlap has no width.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  renderer->Render(m_Doc->DocCore, RectAltUS(40, 0, 50, 10), CEL::RightAnglesDegs(),
                                   Renderer::RectAdjustment::None, fill, Renderer::ResourcesPtr(),
                                   Renderer::Options(), nullptr, nullptr);
              }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  renderer->Render(Core::Ptr(), RectAltUS(0, 0, 10, 10), CEL::RightAnglesDegs(),
                                   Renderer::RectAdjustment::None, fill, Renderer::ResourcesPtr(),
                                   Renderer::Options(), nullptr, nullptr);
              }));
}

TEST_F(RendererRunSetup, OnePixelTargetDrawsNothing)
{
    Target thin(1, 100);
    std::unique_ptr<Renderer> renderer(thin.Make());
    Run(*renderer, "0 0 100 100 re f");
    for (std::uint8_t b : thin.bytes)
        ASSERT_EQ(255, b);
    ADP::Content::Operators none;
    // The null core is refused even on a target where a run draws nothing, so the thin target does
    // not bypass the argument check.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  renderer->Render(Core::Ptr(), RectAltUS(0, 0, 1, 100), CEL::RightAnglesDegs(),
                                   Renderer::RectAdjustment::None, none, Renderer::ResourcesPtr(),
                                   Renderer::Options(), nullptr, nullptr);
              }));
}

TEST_F(RendererRunSetup, EachRunStartsAfresh)
{
    // The second run starts black, with an empty stack, and draws over the
    // pixels of the first; a run that ends with unbalanced q leaves no state.
    Target target(20, 10);
    std::unique_ptr<Renderer> renderer(target.Make());
    Run(*renderer, "q q 1 0 0 rg 0 0 10 10 re f");
    EXPECT_EQ(0u, renderer->GetSavedStatesCount());
    Run(*renderer, "5 0 10 10 re f");
    // Red covers x 0 to 10, then black covers 5 to 15. Red at 2 shows that a run does not clear
    // the target, black at 7 and 12 that the fill colour was reset, and white at 17 that neither
    // run reached it.
    EXPECT_EQ(std::vector<int>({255, 0, 0}), target.PixelValues(2, 5));
    EXPECT_EQ(std::vector<int>({0, 0, 0}), target.PixelValues(7, 5));
    EXPECT_EQ(std::vector<int>({0, 0, 0}), target.PixelValues(12, 5));
    EXPECT_EQ(std::vector<int>({255, 255, 255}), target.PixelValues(17, 5));
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
