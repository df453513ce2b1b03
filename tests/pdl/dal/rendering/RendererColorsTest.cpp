// The colour operators: spaces chosen by name, colours converted into the
// target's model behind the cache, patterns chosen by name, and the solid
// paint packed from the colour and its alpha.
#include <gtest/gtest.h>

#include <memory>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

using DAL::Testing::Code;
using DAL::Testing::LastCode;

const std::string kPatterns =
    "<< /ColorSpace << /CS0 [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] /CS1 [/Pattern /DeviceRGB] >> "
    "/Pattern << /P1 10 0 R /P2 11 0 R >> >>";
const std::vector<std::pair<int, std::string> > kPatternObjects = {
    {10, PdfText::StreamBody("/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4 "
                             "/Resources << >>",
                             "0 0 2 2 re f")},
    {11, "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] "
         "/Function << /FunctionType 2 /Domain [0 1] /N 1 >> >> >>"}};

class RendererColors : public RendererTest {
protected:
    const Renderer::GraphicsState& StateAfter(const std::string& content, ColorSpace target = ColorSpace::SRGB,
                                              bool alpha = false)
    {
        m_Target.reset(new Target(4, 4, target, alpha));
        m_Renderer.reset(m_Target->Make());
        Run(*m_Renderer, content);
        return m_Renderer->GetState();
    }
    std::string CodeAfter(const std::string& content)
    {
        Renderer::Options strict;
        strict.m_Strict = true;
        Target target(4, 4);
        std::unique_ptr<Renderer> renderer(target.Make());
        return LastCode([&] { Run(*renderer, content, strict); });
    }

    std::unique_ptr<Target> m_Target;
    std::unique_ptr<Renderer> m_Renderer;
};

TEST_F(RendererColors, SpacesAndComponents)
{
    OpenPage("", kPatterns, kPatternObjects);
    // A colour of another count replaces the space by the Device space of it.
    const Renderer::GraphicsState& red = StateAfter("/DeviceGray CS 1 0 0 SC");
    EXPECT_EQ(ADP::ColorSpace::Type::DeviceRGB, red.m_StrokeColorSpace->Family);
    EXPECT_EQ((std::vector<double>{1, 0, 0}), red.m_StrokeColor);
    EXPECT_EQ(ADP::ColorSpace::Type::DeviceGray, StateAfter("/CS0 cs 0.5 sc").m_FillColorSpace->Family);
    // CS and cs set the space's initial colour at once.
    EXPECT_EQ((std::vector<double>{0, 0, 0}), StateAfter("1 0 0 RG /DeviceRGB CS").m_StrokeColor);
    EXPECT_EQ((std::vector<double>{0, 0, 0, 1}), StateAfter("/DeviceCMYK cs", ColorSpace::CMYK).m_FillColor);
    // Colour operators wait for a pending clip to be applied.
    EXPECT_EQ((std::vector<double>{0, 0, 0}), StateAfter("0 0 1 1 re W 1 0 0 rg n").m_FillColor);

    EXPECT_EQ(Code(ERR_PDF_SYNTAX), CodeAfter("/CS0 cs 0.1 0.2 scn"));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), CodeAfter("/CS9 cs"));
}

TEST_F(RendererColors, PatternsByName)
{
    OpenPage("", kPatterns, kPatternObjects);
    const Renderer::GraphicsState& tiling = StateAfter("0 0 1 rg /Pattern cs /P1 scn");
    EXPECT_FALSE(tiling.m_FillTilingPattern.IsEmpty());
    EXPECT_TRUE(tiling.m_FillShadingPattern.IsEmpty());
    EXPECT_EQ((std::vector<double>{0, 0, 1}), tiling.m_FillColor);
    const Renderer::GraphicsState& shading = StateAfter("/Pattern cs /P1 scn /P2 scn");
    EXPECT_TRUE(shading.m_FillTilingPattern.IsEmpty());
    EXPECT_FALSE(shading.m_FillShadingPattern.IsEmpty());
    EXPECT_FALSE(StateAfter("/CS1 CS 0.2 0.4 0.6 /P1 SCN").m_StrokeTilingPattern.IsEmpty());

    EXPECT_EQ(Code(ERR_PDF_SYNTAX), CodeAfter("/Pattern cs /P9 scn"));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), CodeAfter("/Pattern cs 1 scn"));
}

TEST_F(RendererColors, ConversionCache)
{
    OpenPage("", "<< /ColorSpace << /CS0 [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] >> >>");
    StateAfter("");
    // Conversions of a run, less the two initial colours every run sets.
    auto conversions = [&](const std::string& content) {
        const std::size_t before = m_Renderer->GetColorConversions();
        Run(*m_Renderer, content);
        return m_Renderer->GetColorConversions() - before - 2;
    };
    // Two equal Device colours convert once, and the cache lasts from run
    // to run.
    EXPECT_EQ(1u, conversions("1 0 0 rg 1 0 0 rg"));
    EXPECT_EQ(0u, conversions("1 0 0 rg"));
    // A colour of a named space is converted as such, not taken for the
    // Device colour of the same operands (its initial colour and the colour).
    EXPECT_EQ(2u, conversions("/CS0 cs 1 0 0 sc 1 0 0 rg /CS0 cs 1 0 0 sc"));

    // The cache is emptied when it holds more than the bound, before the
    // next entry goes in.
    std::string many;
    for (std::size_t i = 0; i <= Renderer::kMaxColorCache; ++i)
        many += "0 " + std::to_string(double(i) / 100000.0) + " 0 rg ";
    StateAfter(many);
    EXPECT_EQ(Renderer::kMaxColorCache + 1, m_Renderer->GetColorCacheSize());
    Run(*m_Renderer, "0.5 0.5 0.5 rg");
    EXPECT_EQ(1u, m_Renderer->GetColorCacheSize());
}

TEST_F(RendererColors, DefaultSpacesAreNotCachedAsDevice)
{
    OpenPage("", "<< /ColorSpace << /DefaultRGB [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] >> >>");
    StateAfter("");
    const std::size_t before = m_Renderer->GetColorConversions();
    Run(*m_Renderer, "1 0 0 rg 1 0 0 rg");
    EXPECT_EQ(ADP::ColorSpace::Type::CalRGB, m_Renderer->GetState().m_FillColorSpace->Family);
    EXPECT_EQ(2u + 2u, m_Renderer->GetColorConversions() - before);
}

struct PackCase {
    const char* content;
    ColorSpace target;
    bool alpha;
    std::vector<int> pixel;
};

TEST_F(RendererColors, SolidPaintBytes)
{
    OpenPage("", "<< /ExtGState << /Half << /CA 0.5 /ca 0.5 >> >> >>");
    const PackCase cases[] = {
        {"0.5 g 0 0 4 4 re f", ColorSpace::Gray18, false, {128}},
        {"1 g 0 0 4 4 re f", ColorSpace::Gray18, false, {255}},
        {"/Half gs 1 0 0 rg 0 0 4 4 re f", ColorSpace::SRGB, true, {255, 127, 127, 128}},
        // CA and ca apply also where the target has no alpha.
        {"/Half gs 4 w 1 0 0 RG 0 2 m 4 2 l S", ColorSpace::SRGB, false, {255, 127, 127}},
        {"0 0 0 1 k 0 0 4 4 re f", ColorSpace::CMYK, false, {0, 0, 0, 255}},
        {"/Half gs 1 0 0 0 k 0 0 4 4 re f", ColorSpace::CMYK, true, {127, 0, 0, 0, 128}},
        {"0.25 g 0 0 4 4 re f", ColorSpace::Gray18, true, {64, 255}},
    };
    for (const PackCase& c : cases) {
        StateAfter(c.content, c.target, c.alpha);
        EXPECT_EQ(c.pixel, m_Target->PixelValues(1, 1)) << c.content;
    }
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
