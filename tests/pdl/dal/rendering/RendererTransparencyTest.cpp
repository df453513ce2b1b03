// Transparency: compositing under every blend mode, blend modes and soft
// masks on paths, transparency groups (isolated, non-isolated, in another
// colour model, limited to their box) and the graphics state parameter
// dictionaries that set them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pdl/dal/rendering/BlendModes.h"
#include "pdl/dal/rendering/ImageFixtures.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

using DAL::Testing::Code;

std::pair<int, std::string> Form(int number, const std::string& content, const std::string& extra = "",
                                 const std::string& box = "0 0 20 20")
{
    return {number, PdfText::StreamBody("/Type /XObject /Subtype /Form /BBox [" + box + "] " + extra, content)};
}

void ExpectNear(const std::vector<int>& expected, const std::vector<int>& actual, int tolerance,
                const std::string& what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << what << " byte " << i;
}

// --- The compositing arithmetic ---

TEST(BlendModes, CompositingOfOnePixel)
{
    using namespace AGG;
    // An opaque white target under black of alpha 128: 127 and alpha 254.
    std::uint8_t rgba[4] = {255, 255, 255, 255};
    comp_op_adaptor_rgba_f::blend_pix(comp_op_normal, rgba, 0, 0, 0, 128, 255);
    EXPECT_EQ((std::vector<int>{127, 127, 127, 254}), std::vector<int>(rgba, rgba + 4));
    // Alpha 0 over alpha 0: white, transparent. Alpha 0 over an opaque
    // pixel: unchanged.
    std::uint8_t clear[4] = {10, 20, 30, 0};
    comp_op_adaptor_rgba_f::blend_pix(comp_op_multiply, clear, 1, 2, 3, 0, 255);
    EXPECT_EQ((std::vector<int>{255, 255, 255, 0}), std::vector<int>(clear, clear + 4));
    std::uint8_t opaque[4] = {10, 20, 30, 255};
    comp_op_adaptor_rgba_f::blend_pix(comp_op_multiply, opaque, 1, 2, 3, 0, 255);
    EXPECT_EQ((std::vector<int>{10, 20, 30, 255}), std::vector<int>(opaque, opaque + 4));

    // Separable modes on one opaque gray pixel: backdrop, source, mode, result.
    struct Case {
        unsigned op;
        unsigned backdrop;
        unsigned source;
        int result;
    };
    const Case cases[] = {
        {comp_op_multiply, 200, 100, 78},    {comp_op_difference, 255, 0, 255}, {comp_op_overlay, 255, 17, 255},
        {comp_op_color_dodge, 40, 255, 255}, {comp_op_color_burn, 255, 0, 0},   {comp_op_screen, 0, 0, 0},
        {comp_op_darken, 90, 200, 90},       {comp_op_lighten, 90, 200, 200},   {comp_op_exclusion, 255, 255, 0},
        {comp_op_src_over, 200, 100, 100},
    };
    for (const Case& c : cases) {
        std::uint8_t gray = std::uint8_t(c.backdrop);
        comp_op_adaptor_gray_f::blend_pix(c.op, &gray, c.source, 255, 255);
        EXPECT_EQ(c.result, gray) << c.op;
        std::uint8_t graya[2] = {std::uint8_t(c.backdrop), 255};
        comp_op_adaptor_graya_f::blend_pix(c.op, graya, c.source, 255, 255);
        EXPECT_EQ(c.result, graya[0]) << c.op;
    }
    // CMYK blends ink amounts: Multiply of 128 with 128 ink is 64 ink.
    std::uint8_t cmyk[4] = {128, 128, 128, 128};
    comp_op_adaptor_cmyk_f::blend_pix(comp_op_multiply, cmyk, 128, 128, 128, 128, 255, 255);
    EXPECT_EQ((std::vector<int>{64, 64, 64, 64}), std::vector<int>(cmyk, cmyk + 4));
}

TEST(BlendModes, NormalAndSourceOverGiveTheBytesOfTheFormula)
{
    using namespace AGG;
    // Onto RGB and CMYK targets without alpha, every component is
    // (B·αs + (Cs·G + Cb·(1 − αs))) clamped and truncated, each quotient by
    // 255 a division by 255.0f, B = Cs and G = 0 for Normal, B = 0 and G =
    // αs for plain source-over.
    const auto unit = [](unsigned v) { return float(v) / 255.0f; };
    int wrong = 0;
    for (const unsigned op : {unsigned(comp_op_normal), unsigned(comp_op_src_over)})
        for (const unsigned alpha : {0u, 1u, 77u, 128u, 254u, 255u})
            for (const unsigned cover : {1u, 100u, 255u})
                for (unsigned source = 0; source < 256; source += 3)
                    for (unsigned backdrop = 0; backdrop < 256; backdrop += 5) {
                        const float as = unit(alpha) * unit(cover), cs = unit(source), cb = unit(backdrop);
                        const float b = op == comp_op_normal ? cs : 0.0f, g = op == comp_op_normal ? 0.0f : as;
                        const int expected =
                            std::uint8_t(std::max(0.0f, std::min(b * as + (cs * g + cb * (1.0f - as)), 1.0f)) * 255.0f);
                        std::uint8_t rgb[3] = {std::uint8_t(backdrop), std::uint8_t(255 - backdrop), 9};
                        const std::uint8_t colour[3] = {std::uint8_t(source), 0, 0};
                        comp_op_adaptor_f<3, false>::blend_pix(op, rgb, colour, alpha, cover);
                        std::uint8_t cmyk[4] = {0, 0, 0, std::uint8_t(backdrop)};
                        const std::uint8_t ink[4] = {1, 2, 3, std::uint8_t(source)};
                        comp_op_adaptor_f<4, false, true>::blend_pix(op, cmyk, ink, alpha, cover);
                        wrong += rgb[0] != expected || cmyk[3] != expected;
                    }
    EXPECT_EQ(0, wrong);
}

TEST(BlendModes, RowsGiveThePixelByPixelBytes)
{
    using namespace AGG;
    // Rows composited at once against each pixel through blend_pix (its
    // colour brought back from premultiplied first where the row says so):
    // random rows of every length up to 40 (the last pixel is written on
    // its own), and one row of every premultiplied byte under every alpha.
    std::srand(143);
    const auto byte = [] { return std::uint8_t(std::rand() % 4 == 0 ? (std::rand() % 2) * 255 : std::rand() % 256); };
    struct Row {
        std::vector<std::uint8_t> source, target, covers;
    };
    std::vector<Row> rows;
    for (int n = 0; n < 400; ++n) {
        const unsigned count = 1 + unsigned(n % 40);
        Row row;
        for (unsigned i = 0; i < count; ++i) {
            for (int c = 0; c < 4; ++c)
                row.source.push_back(byte());
            for (int c = 0; c < 3; ++c)
                row.target.push_back(byte());
            row.covers.push_back(byte());
        }
        rows.push_back(row);
    }
    Row every;
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned v = 0; v < 256; ++v) {
            every.source.insert(every.source.end(), {std::uint8_t(v), std::uint8_t(255 - v), std::uint8_t(v / 2),
                                                     std::uint8_t(a)});
            every.target.insert(every.target.end(), {std::uint8_t(v * 7), std::uint8_t(a), std::uint8_t(v ^ a)});
            every.covers.push_back(std::uint8_t(a * 3 + v));
        }
    rows.push_back(every);
    int wrong = 0;
    for (const unsigned op : {unsigned(comp_op_normal), unsigned(comp_op_src_over), unsigned(comp_op_multiply)})
        for (const unsigned sbpp : {3u, 4u})
            for (const bool premultiplied : {false, true})
                for (const Row& row : rows) {
                    const unsigned count = unsigned(row.covers.size());
                    std::vector<std::uint8_t> source;
                    for (unsigned i = 0; i < count; ++i)
                        source.insert(source.end(), &row.source[4 * i], &row.source[4 * i + sbpp]);
                    std::vector<std::uint8_t> expected = row.target, got = row.target;
                    for (unsigned i = 0; i < count; ++i) {
                        const std::uint8_t* s = &source[i * sbpp];
                        const unsigned alpha = sbpp == 4 ? s[3] : 255;
                        if (alpha == 0 || row.covers[i] == 0)
                            continue;
                        std::uint8_t c[3] = {s[0], s[1], s[2]};
                        if (premultiplied && sbpp == 4 && alpha != 255)
                            for (std::uint8_t& v : c)
                                v = comp_op_unpremultiply(v, alpha);
                        comp_op_adaptor_f<3, false>::blend_pix(op, &expected[3 * i], c, alpha, row.covers[i]);
                    }
                    comp_op_blend_rgb_row(op, got.data(), source.data(), sbpp, premultiplied, row.covers.data(),
                                          count);
                    wrong += got != expected;
                }
    EXPECT_EQ(0, wrong);
}

TEST(BlendModes, UnpremultiplyingIsTheRoundedQuotient)
{
    // Every colour byte under every alpha of 1 to 255, the alpha of 1 (a
    // factor of 2^32) among them.
    int wrong = 0;
    for (unsigned a = 1; a < 256; ++a)
        for (unsigned v = 0; v < 256; ++v)
            wrong += AGG::comp_op_unpremultiply(v, a) != std::min(255u, (v * 255 + a / 2) / a);
    EXPECT_EQ(0, wrong);
}

TEST(BlendModes, NonSeparableModes)
{
    using namespace AGG;
    // Backdrop, source, mode, result (from the PDF formulas: a red of the
    // luminosity of mid-gray is (255, 73, 73)).
    struct Case {
        unsigned op;
        std::vector<int> backdrop;
        std::vector<int> source;
        std::vector<int> result;
    };
    const Case cases[] = {
        {comp_op_hue, {128, 128, 128}, {255, 0, 0}, {128, 128, 128}},
        {comp_op_saturation, {255, 0, 0}, {128, 128, 128}, {76, 76, 76}},
        {comp_op_color, {128, 128, 128}, {255, 0, 0}, {255, 73, 73}},
        {comp_op_luminosity, {255, 0, 0}, {128, 128, 128}, {255, 73, 73}},
    };
    for (const Case& c : cases) {
        std::uint8_t p[3] = {std::uint8_t(c.backdrop[0]), std::uint8_t(c.backdrop[1]), std::uint8_t(c.backdrop[2])};
        comp_op_adaptor_rgb_f::blend_pix(c.op, p, c.source[0], c.source[1], c.source[2], 255, 255);
        ExpectNear(c.result, std::vector<int>(p, p + 3), 1, "mode " + std::to_string(c.op));
    }
    // CMYK works on the complements: Luminosity takes the source's black.
    std::uint8_t cmyk[4] = {0, 255, 255, 0};
    comp_op_adaptor_cmyk_f::blend_pix(comp_op_luminosity, cmyk, 0, 0, 0, 200, 255, 255);
    EXPECT_EQ(200, cmyk[3]);
    EXPECT_EQ(0, cmyk[0]);
}

// --- Rendering ---

const char* const kStates = "/ExtGState << /M << /BM /Multiply >> /Half << /ca 0.5 >> /Wide << /LW 2 >> "
                            "/Off << /SMask /None >> /SM << /SMask 20 0 R >> >>";

class RendererTransparency : public RendererTest {
protected:
    Target& Draw(const std::string& content, ColorSpace cs = ColorSpace::SRGB, bool alpha = false)
    {
        m_Target.reset(new Target(20, 20, cs, alpha));
        std::unique_ptr<Renderer> renderer(m_Target->Make());
        Renderer::Options strict;
        strict.m_Strict = true;
        Run(*renderer, content, strict);
        m_State = renderer->GetState();
        return *m_Target;
    }
    // Device pixel (x, y), y counted upward.
    std::vector<int> At(std::uint32_t x, std::uint32_t y) const { return m_Target->PixelValues(x, 19 - y); }
    void Open(const std::string& resources, const std::vector<std::pair<int, std::string> >& objects)
    {
        OpenPage("", resources, objects, "", "0 0 20 20");
    }

    std::unique_ptr<Target> m_Target;
    Renderer::GraphicsState m_State;
};

TEST_F(RendererTransparency, BlendModesOfFills)
{
    Open(std::string("<< ") + kStates + " >>", {});
    // Green multiplied onto red is black, onto white green.
    const std::string content = "1 0 0 rg 0 0 10 20 re f /M gs 0 1 0 rg 5 0 10 20 re f";
    Draw(content);
    EXPECT_EQ((std::vector<int>{255, 0, 0}), At(2, 5));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(7, 5));
    EXPECT_EQ((std::vector<int>{0, 255, 0}), At(12, 5));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), At(17, 5));
    // On a transparent target the first paint has no backdrop to blend with.
    Draw(content, ColorSpace::SRGB, true);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 255}), At(7, 5));
    EXPECT_EQ((std::vector<int>{0, 255, 0, 255}), At(12, 5));
    EXPECT_EQ((std::vector<int>{255, 255, 255, 0}), At(17, 5));
    // A stroke blends too.
    Draw("1 0 0 rg 0 0 20 20 re f /M gs 0 0 1 RG 4 w 0 10 m 20 10 l S");
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(5, 10));
    EXPECT_EQ((std::vector<int>{255, 0, 0}), At(5, 2));
}

TEST_F(RendererTransparency, ConstantAlphaOnTargetsWithAndWithoutAlpha)
{
    Open(std::string("<< ") + kStates + " >>", {});
    Draw("/Half gs 0 0 0 rg 0 0 10 20 re f");
    ExpectNear({127, 127, 127}, At(5, 5), 1, "RGB");
    EXPECT_EQ((std::vector<int>{255, 255, 255}), At(15, 5));
    Draw("/Half gs 0 0 0 rg 0 0 10 20 re f", ColorSpace::SRGB, true);
    ExpectNear({127, 127, 127, 128}, At(5, 5), 1, "RGBA");
    EXPECT_EQ((std::vector<int>{255, 255, 255, 0}), At(15, 5));
}

TEST_F(RendererTransparency, NonSeparableModesOfFills)
{
    // Backdrop colour, mode, source colour, result.
    struct Case {
        const char* backdrop;
        const char* mode;
        const char* source;
        std::vector<int> result;
    };
    const Case cases[] = {
        {"0.5 0.5 0.5", "Hue", "1 0 0", {128, 128, 128}},
        {"1 0 0", "Saturation", "0.5 0.5 0.5", {76, 76, 76}},
        {"0.5 0.5 0.5", "Color", "1 0 0", {255, 73, 73}},
        {"1 0 0", "Luminosity", "0.5 0.5 0.5", {255, 73, 73}},
    };
    for (const Case& c : cases) {
        Open(std::string("<< /ExtGState << /B << /BM /") + c.mode + " >> >> >>", {});
        Draw(std::string(c.backdrop) + " rg 0 0 20 20 re f /B gs " + c.source + " rg 0 0 10 20 re f");
        ExpectNear(c.result, At(5, 5), 1, c.mode);
    }
}

TEST_F(RendererTransparency, GroupWithMultiplyOverColours)
{
    // Red, green and black stripes under a mid-gray group drawn with
    // Multiply over their lower half; isolated or not, the same.
    for (const std::string isolated : {"/I true", ""}) {
        Open(std::string("<< ") + kStates + " /XObject << /G 10 0 R >> >>",
             {Form(10, "0.5 0.5 0.5 rg 0 0 18 10 re f", "/Group << /S /Transparency " + isolated + " >>",
                   "0 0 18 10")});
        Draw("1 0 0 rg 0 0 6 20 re f 0 1 0 rg 6 0 6 20 re f 0 0 0 rg 12 0 6 20 re f /M gs /G Do");
        ExpectNear({128, 0, 0}, At(3, 5), 1, "red " + isolated);
        ExpectNear({0, 128, 0}, At(9, 5), 1, "green " + isolated);
        EXPECT_EQ((std::vector<int>{0, 0, 0}), At(15, 5));
        EXPECT_EQ((std::vector<int>{255, 0, 0}), At(3, 15));
        EXPECT_EQ((std::vector<int>{255, 255, 255}), At(19, 5));
    }
    // Normal with ca 0.5 over white: black content gives 127 (cover 127).
    Open(std::string("<< ") + kStates + " /XObject << /G 10 0 R >> >>",
         {Form(10, "0 0 0 rg 0 0 20 20 re f", "/Group << /S /Transparency /I true >>")});
    Draw("/Half gs /G Do");
    EXPECT_EQ((std::vector<int>{127, 127, 127}), At(5, 5));
}

TEST_F(RendererTransparency, MultiplyHighlightInsideAGroup)
{
    // A yellow highlight set to Multiply inside a group over a black line:
    // in a non-isolated group it darkens what lies beneath, in an isolated
    // one it covers it.
    const std::string resources = "<< /XObject << /Hl 10 0 R >> >>";
    const std::string highlight = "/M gs 1 1 0 rg 0 0 20 20 re f";
    const std::string states = "/Resources << /ExtGState << /M << /BM /Multiply >> >> >> ";
    Open(resources, {Form(10, highlight, states + "/Group << /S /Transparency >>")});
    Draw("0 0 0 rg 0 8 20 4 re f /Hl Do");
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(5, 10));
    EXPECT_EQ((std::vector<int>{255, 255, 0}), At(5, 2));
    Open(resources, {Form(10, highlight, states + "/Group << /S /Transparency /I true >>")});
    Draw("0 0 0 rg 0 8 20 4 re f /Hl Do");
    EXPECT_EQ((std::vector<int>{255, 255, 0}), At(5, 10));
}

TEST_F(RendererTransparency, BlendingInsideAnIsolatedGroup)
{
    // Half-transparent red, then white multiplied onto it inside the group:
    // the red seen through the white is full red over half the area, so the
    // group is (255, 127, 127) and opaque.
    Open("<< /XObject << /G 10 0 R >> >>",
         {Form(10, "/H gs 1 0 0 rg 0 0 20 20 re f /M gs 1 1 1 rg 0 0 20 20 re f",
               "/Group << /S /Transparency /I true >> /Resources << /ExtGState << /H << /ca 0.5 >> "
               "/M << /BM /Multiply /ca 1 >> >> >>")});
    Draw("0 0 1 rg 0 0 20 20 re f /G Do");
    // (Plain colours taken for premultiplied ones would give 191 for red.)
    ExpectNear({255, 127, 127}, At(5, 5), 4, "RGB");
}

TEST_F(RendererTransparency, GroupChangesNothingOutsideItsBoxAndClip)
{
    Open(std::string("<< ") + kStates + " /XObject << /G 10 0 R >> >>",
         {Form(10, "0 0 1 rg -50 -50 100 100 re f", "/Group << /S /Transparency /I true >>", "5 5 15 15")});
    Target& target = Draw("2 0 0 2 0 0 cm 0 0 9 9 re W n 0.5 0 0 0.5 0 0 cm /M gs /G Do", ColorSpace::SRGB, true);
    for (std::uint32_t y = 0; y < 20; ++y)
        for (std::uint32_t x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
            EXPECT_EQ((inside ? std::vector<int>{0, 0, 255, 255} : std::vector<int>{255, 255, 255, 0}), At(x, y))
                << x << "," << y;
        }
    (void)target;
}

TEST_F(RendererTransparency, GroupInAnotherColourModel)
{
    // An isolated gray group on an RGB target: the inherited red becomes a
    // gray and the group's pixels are converted back.
    Open("<< /XObject << /G 10 0 R >> >>",
         {Form(10, "0 0 10 20 re f", "/Group << /S /Transparency /CS /DeviceGray /I true >>")});
    Draw("1 0 0 rg /G Do");
    const std::vector<int> pixel = At(5, 5);
    EXPECT_EQ(pixel[0], pixel[1]);
    EXPECT_EQ(pixel[1], pixel[2]);
    EXPECT_GT(pixel[0], 20);
    EXPECT_LT(pixel[0], 200);
    EXPECT_EQ((std::vector<int>{255, 255, 255}), At(15, 5));
    // A non-isolated one blends with its backdrop in the backdrop's model:
    // its colours stay as they were set.
    for (const char* space : {"/DeviceGray", "/DeviceCMYK"}) {
        Open("<< /XObject << /G 10 0 R >> >>",
             {Form(10, "0 0 10 20 re f", std::string("/Group << /S /Transparency /CS ") + space + " >>")});
        Draw("1 0 0 rg /G Do");
        EXPECT_EQ((std::vector<int>{255, 0, 0}), At(5, 5)) << space;
    }
}

TEST_F(RendererTransparency, KnockoutGroupLaysEachGroupOnItsInitialBackdrop)
{
    // A page of gray (x < 10) and paper, under a knockout group whose first
    // group paints orange over all with Color and whose second, of no
    // opacity, covers x < 5: where the second paints, the page comes back;
    // elsewhere the Color blend meets the gray, and the paper as nothing.
    const char* const groups = "/C gs /F0 Do /Z gs /F1 Do";
    const std::string resources = "/Resources << /ExtGState << /C << /BM /Color >> /Z << /ca 0 /CA 0 >> "
                                  "/M << /BM /Multiply >> >> /XObject << /F0 11 0 R /F1 12 0 R >> >>";
    struct Case {
        const char* group;
        const char* content;
        const char* inner;
        std::vector<int> at2;
        std::vector<int> at7;
        std::vector<int> at15;
    };
    const Case cases[] = {
        {"/K true", groups, "", {128, 128, 128}, {195, 117, 0}, {255, 153, 0}},
        // Isolated: the group's own backdrop is transparent, so the page
        // shows where the second group knocks out, and Color meets nothing.
        {"/K true /I true", groups, "", {128, 128, 128}, {255, 153, 0}, {255, 153, 0}},
        {"/K false", groups, "", {195, 117, 0}, {195, 117, 0}, {255, 153, 0}},
        // Groups of another colour model knock out too (their orange is
        // the one of the CMYK profile, not checked).
        {"/K true", groups, "/CS /DeviceCMYK", {128, 128, 128}, {}, {}},
        // A Multiply group multiplies onto the backdrop, not source-over.
        {"/K true", "/M gs /F0 Do", "", {128, 77, 0}, {128, 77, 0}, {255, 153, 0}},
    };
    Renderer::Options page;
    page.m_Strict = true;
    page.m_PageGroup = true;
    for (const Case& c : cases) {
        Open("<< /XObject << /K 10 0 R >> >>",
             {Form(10, c.content, std::string("/Group << /S /Transparency ") + c.group + " >> " + resources),
              Form(11, "1 0.6 0 rg 0 0 20 20 re f", std::string("/Group << /S /Transparency ") + c.inner + " >>"),
              Form(12, "1 0 1 rg 0 0 5 20 re f", std::string("/Group << /S /Transparency ") + c.inner + " >>")});
        m_Target.reset(new Target(20, 20, ColorSpace::SRGB, false));
        std::unique_ptr<Renderer> renderer(m_Target->Make());
        Run(*renderer, "0.5 0.5 0.5 rg 0 0 10 20 re f /K Do", page);
        const std::string what = std::string(c.group) + " " + c.content + " " + c.inner;
        ExpectNear(c.at2, At(2, 5), 1, what);
        if (!c.at7.empty()) {
            ExpectNear(c.at7, At(7, 5), 1, what);
            ExpectNear(c.at15, At(15, 5), 1, what);
        }
    }
}

TEST_F(RendererTransparency, PageBlendsOnlyWithWhatItPainted)
{
    // Red screened over gray (x < 10) and over paper: a page's blend modes
    // meet the gray, never the paper, which stays out of a page as on a
    // target with alpha. Any other run blends with what the target holds.
    Open("<< /ExtGState << /S << /BM /Screen >> >> >>", {});
    const std::string content = "0.5 0.5 0.5 rg 0 0 10 20 re f /S gs 1 0 0 rg 0 0 20 20 re f";
    Renderer::Options page;
    page.m_Strict = true;
    page.m_PageGroup = true;
    for (const bool pageGroup : {true, false}) {
        m_Target.reset(new Target(20, 20, ColorSpace::SRGB, false));
        std::unique_ptr<Renderer> renderer(m_Target->Make());
        page.m_PageGroup = pageGroup;
        Run(*renderer, content, page);
        ExpectNear({255, 128, 128}, At(5, 5), 1, pageGroup ? "page, gray" : "other run, gray");
        EXPECT_EQ((pageGroup ? std::vector<int>{255, 0, 0} : std::vector<int>{255, 255, 255}), At(15, 5));
    }
    Draw(content, ColorSpace::SRGB, true);
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), At(15, 5));
}

TEST_F(RendererTransparency, PageDrawnStraightWhenNothingBlends)
{
    // A page that blends nowhere is drawn straight onto the background; the
    // same page through the transparent layer (a Multiply set and undone
    // first) differs by rounding alone. Paths, strokes, text, an image,
    // constant alpha, a soft mask and groups of both kinds.
    const std::string resources =
        "<< /ExtGState << /Mx << /BM /Multiply >> /Nx << /BM /Normal >> /H << /ca 0.5 /CA 0.5 >> "
        "/SM << /SMask << /S /Luminosity /G 12 0 R >> >> /No << /SMask /None >> >> "
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
        "/XObject << /I 10 0 R /G 11 0 R /N 13 0 R >> >>";
    const std::string content =
        "0 0.5 1 rg 5 5 40 30 re f 1 0 0 RG 3 w 10 80 m 90 20 l S /H gs 0 0.8 0 rg 30 10 50 50 re f "
        "1 0 0 rg 60 60 30 30 re f /No gs q 1 0 0 1 0 0 cm BT /F1 14 Tf 8 70 Td (Page) Tj ET Q "
        "q 30 0 0 20 60 5 cm /I Do Q /SM gs 0 0 0 rg 5 40 40 15 re f /No gs /G Do /N Do";
    const std::vector<std::pair<int, std::string> > objects = {
        {10, PdfText::StreamBody("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                                 "/BitsPerComponent 8",
                                 std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00", 12))},
        Form(11, "/H gs 0.9 0.2 0.5 rg 20 20 60 20 re f", "/Group << /S /Transparency /I true >> "
             "/Resources << /ExtGState << /H << /ca 0.6 >> >> >>", "0 0 100 100"),
        Form(12, "1 1 1 rg 5 40 20 15 re f 0.5 0.5 0.5 rg 25 40 20 15 re f",
             "/Group << /S /Transparency /CS /DeviceRGB >>", "0 0 100 100"),
        Form(13, "0.2 0.2 0.8 rg 70 40 25 40 re f", "/Group << /S /Transparency >>", "0 0 100 100")};
    Renderer::Options page;
    page.m_Strict = true;
    page.m_PageGroup = true;
    std::vector<std::vector<std::uint8_t> > drawn;
    for (const std::string& prefix : {std::string(), std::string("/Mx gs /Nx gs ")}) {
        OpenPage(prefix + content, resources, objects);
        Target target(100, 100);
        std::unique_ptr<Renderer> renderer(target.Make());
        Run(*renderer, std::string(), page);
        drawn.push_back(target.bytes);
    }
    int worst = 0;
    for (std::size_t i = 0; i < drawn[0].size(); ++i)
        worst = std::max(worst, std::abs(int(drawn[0][i]) - int(drawn[1][i])));
    // Translucent pixels round apart, by 2 at most (an isolated group's are
    // made plain and premultiplied again).
    EXPECT_LE(worst, 2);
}

class SoftMasks : public RendererTransparency {
protected:
    // A luminosity or alpha mask whose group paints the left half white (or
    // opaque) and whose box ends at x = `boxRight`.
    void OpenMask(const std::string& maskEntries, const std::string& boxRight = "10")
    {
        Open(std::string("<< ") + kStates + " >>",
             {{20, "<< /Type /Mask " + maskEntries + " /G 21 0 R >>"},
              Form(21, "1 1 1 rg 0 0 20 20 re f", "/Group << /S /Transparency /CS /DeviceRGB >>",
                   "0 0 " + boxRight + " 20")});
    }
};

TEST_F(SoftMasks, MaskKinds)
{
    // Mask entries, the gray of the left and of the right half after a
    // black fill through the mask.
    struct Case {
        std::string entries;
        int left;
        int right;
    };
    const Case cases[] = {
        // Outside the group's box the backdrop holds: black, masking all.
        {"/S /Luminosity", 0, 255},
        // A white backdrop lets everything through.
        {"/S /Luminosity /BC [1 1 1]", 0, 0},
        {"/S /Alpha", 0, 255},
        // A transfer function of constant 0.5 gives 127 everywhere.
        {"/S /Luminosity /TR << /FunctionType 2 /Domain [0 1] /C0 [0.5] /C1 [0.5] /N 1 >>", 128, 128},
        {"/S /Luminosity /TR /Identity", 0, 255},
    };
    for (const Case& c : cases) {
        OpenMask(c.entries);
        Draw("/SM gs 0 0 0 rg 0 0 20 20 re f");
        ExpectNear({c.left, c.left, c.left}, At(5, 5), 1, c.entries + " left");
        ExpectNear({c.right, c.right, c.right}, At(15, 5), 1, c.entries + " right");
    }
    // CMYK target: an unpainted white backdrop gives 254.
    Open(std::string("<< ") + kStates + " >>",
         {{20, "<< /Type /Mask /S /Luminosity /BC [0 0 0 0] /G 21 0 R >>"},
          Form(21, "", "/Group << /S /Transparency /CS /DeviceCMYK >>")});
    Draw("/SM gs 0 0 0 1 k 0 0 20 20 re f", ColorSpace::CMYK);
    EXPECT_EQ(254, At(5, 5)[3]);
}

TEST_F(SoftMasks, LifetimeInTheGraphicsState)
{
    OpenMask("/S /Luminosity");
    // A later gs without /SMask keeps the mask; /SMask /None removes it.
    Draw("/SM gs /Wide gs 0 0 0 rg 0 0 20 20 re f");
    EXPECT_EQ((std::vector<int>{255, 255, 255}), At(15, 5));
    Draw("/SM gs /Off gs 0 0 0 rg 0 0 20 20 re f");
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(15, 5));
    // A mask set inside q ... Q ends at Q.
    Draw("q /SM gs Q 0 0 0 rg 0 0 20 20 re f");
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(15, 5));
    // The mask stays where it was made when the CTM moves.
    Draw("/SM gs 1 0 0 1 10 0 cm 0 0 0 rg -10 0 20 20 re f");
    EXPECT_EQ((std::vector<int>{0, 0, 0}), At(5, 5));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), At(15, 5));
}

TEST_F(SoftMasks, MaskGroupThatSetsItselfHidesWhatItCovers)
{
    // The mask's group sets the same mask again: inside its own group the
    // mask hides everything (as the peers draw it), so the group paints
    // nothing and the mask is the black backdrop. One warning, and the group
    // is not run again at every depth.
    Open(std::string("<< ") + kStates + " >>",
         {{20, "<< /Type /Mask /S /Luminosity /G 21 0 R >>"},
          Form(21, "/SM gs 1 1 1 rg 0 0 10 20 re f", "/Group << /S /Transparency /CS /DeviceRGB >>")});
    m_Target.reset(new Target(20, 20));
    std::unique_ptr<Renderer> renderer(m_Target->Make());
    Run(*renderer, "/SM gs 0 0 0 rg 0 0 20 20 re f 1 0 0 rg /Off gs 15 15 5 5 re f");
    EXPECT_EQ(std::vector<std::string>{Code(ERR_PDF_STRUCTURE)}, m_Log.LastCodes());
    EXPECT_EQ((std::vector<int>{255, 255, 255}), At(5, 5));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), At(15, 5));
    // The page goes on after the mask.
    EXPECT_EQ((std::vector<int>{255, 0, 0}), At(17, 17));
}

TEST_F(SoftMasks, BlendModeAndMaskOnShadings)
{
    // A constant green shading, by sh and as a pattern fill, multiplied onto
    // red (black) or drawn through the left-half mask.
    const std::string shading = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 20 0] /Function "
                                "<< /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 1 0] /N 1 >> >>";
    Open(std::string("<< ") + kStates + " /Shading << /Sh " + shading + " >> /Pattern << /P << /PatternType 2 "
             "/Shading " + shading + " >> >> >>",
         {{20, "<< /Type /Mask /S /Luminosity /G 21 0 R >>"},
          Form(21, "1 1 1 rg 0 0 10 20 re f", "/Group << /S /Transparency /CS /DeviceRGB >>")});
    for (const std::string paint : {"0 0 10 20 re W n /Sh sh", "/Pattern cs /P scn 0 0 10 20 re f"}) {
        Draw("1 0 0 rg 0 0 20 20 re f /M gs " + paint);
        EXPECT_EQ((std::vector<int>{0, 0, 0}), At(5, 5)) << paint;
        EXPECT_EQ((std::vector<int>{255, 0, 0}), At(15, 5)) << paint;
    }
    Draw("/SM gs /Sh sh");
    EXPECT_EQ((std::vector<int>{0, 255, 0}), At(5, 5));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), At(15, 5));
}

TEST_F(SoftMasks, MaskOnAGroup)
{
    Open(std::string("<< ") + kStates + " /XObject << /G 10 0 R >> >>",
         {{20, "<< /Type /Mask /S /Luminosity /G 21 0 R >>"},
          Form(21, "1 1 1 rg 0 0 10 20 re f", "/Group << /S /Transparency /CS /DeviceRGB >>"),
          Form(10, "0 0 1 rg 0 0 20 20 re f", "/Group << /S /Transparency /I true >>")});
    Draw("/SM gs /G Do");
    EXPECT_EQ((std::vector<int>{0, 0, 255}), At(5, 5));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), At(15, 5));
}

TEST_F(RendererTransparency, ImageLayersCoverTheImageAlone)
{
    // Images drawn under a blend mode or a soft mask go through a layer that
    // covers their box on the device, not the whole area that can be drawn:
    // upright on fractions of pixels, turned, skewed, flipped, smaller than
    // a pixel, half off the page and under a clip, an image with a soft mask
    // drawn smaller than its grid, a stencil mask and an inline image. With
    // and without the bound, the same pixels on every target.
    std::vector<int> samples, soft;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            samples.push_back((x * 5 + y * 11) & 255);
            soft.push_back((x * y * 3) & 255);
        }
    const std::string grid = "/Width 48 /Height 48 /BitsPerComponent 8 ";
    OpenPage("",
             "<< /ExtGState << /M << /BM /Multiply >> /D << /BM /Difference >> /L << /BM /Luminosity >> "
             "/SM << /SMask 20 0 R >> /Off << /SMask /None /BM /Normal >> >> "
             "/XObject << /R 10 0 R /G 11 0 R /S 13 0 R >> >>",
             {{10, RgbXObject()},
              {11, ImageXObject(grid + "/ColorSpace /DeviceGray /SMask 12 0 R", Hex(samples))},
              {12, ImageXObject(grid + "/ColorSpace /DeviceGray", Hex(soft))},
              {13, ImageXObject("/Width 8 /Height 8 /ImageMask true", kChecker)},
              {20, "<< /Type /Mask /S /Luminosity /G 21 0 R >>"},
              Form(21, "0.7 g 0 0 60 100 re f 0.2 g 60 0 40 100 re f", "/Group << /S /Transparency /CS /DeviceRGB >>",
                   "0 0 100 100")});
    const std::vector<std::string> placements = {
        "30.3 0 0 20.7 10.2 5.6 cm",        "17 10 -10 17 60 20 cm",          "20 0 8 25 5 60 cm",
        "-25.5 0 0 -18.25 90.4 95.1 cm",    "0.2 0 0 0.3 50.45 50.7 cm",      "40 0 0 40 80 -10 cm",
        "0 22 -31 0 70 40 cm"};
    std::string content = "0.9 0.3 0.1 rg 0 0 100 100 re f 0 0 1 rg ";
    const char* states[] = {"/M gs", "/D gs", "/L gs", "/SM gs", "/M gs /SM gs"};
    int n = 0;
    for (const std::string& placement : placements)
        for (const char* image :
             {"/R Do", "/G Do", "/S Do", "BI /W 2 /H 2 /CS /RGB /BPC 8 /F /AHx ID ff000000ff000000ffffff00> EI"}) {
            const std::string clip = n % 3 == 0 ? "15 15 60 55 re W n " : "";
            content += std::string("q ") + clip + states[n++ % 5] + " " + placement + " " + image + " Q ";
        }
    for (double scale : {150.0 / 72.0, 1.3}) {
        for (ColorSpace cs : {ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK}) {
            for (bool alpha : {false, true}) {
                const std::uint32_t side = std::uint32_t(std::ceil(100 * scale));
                Target bounded(side, side, cs, alpha), whole(side, side, cs, alpha);
                std::unique_ptr<Renderer> a(bounded.Make(scale)), b(whole.Make(scale));
                b->SetLayerBounds(false);
                Run(*a, content);
                Run(*b, content);
                EXPECT_EQ(bounded.bytes, whole.bytes) << scale << " " << int(cs) << " " << alpha;
            }
        }
    }
}

TEST_F(RendererTransparency, GraphicsStateEntries)
{
    // The dictionary, then the blend mode code it leaves, or the error.
    struct Case {
        std::string dictionary;
        std::int32_t blendMode;
        const char* error;
    };
    const Case cases[] = {
        {"<< /BM [/Foo /Screen /Multiply] >>", 15, nullptr},
        {"<< /BM /Hue >>", 25, nullptr},
        {"<< /BM /Exclusion >>", 24, nullptr},
        {"<< /BM /Compatible >>", 1, nullptr},
        {"<< /LC 3 >>", 1, "PDL::ERR_PDF_SYNTAX"},
        {"<< /LJ -1 >>", 1, "PDL::ERR_PDF_SYNTAX"},
        {"<< /RI /Vivid >>", 1, "PDL::ERR_PDF_SYNTAX"},
        {"<< /OPM 2 >>", 1, "PDL::ERR_PDF_SYNTAX"},
        {"<< /BG2 /Identity >>", 1, "PDL::ERR_PDF_SYNTAX"},
        {"<< /SMask /Foo >>", 1, "PDL::ERR_PDF_SYNTAX"},
    };
    for (const Case& c : cases) {
        Open("<< /ExtGState << /E " + c.dictionary + " >> >>", {});
        if (c.error) {
            try {
                Draw("/E gs");
                ADD_FAILURE() << c.dictionary;
            } catch (const CEL::Errors& errors) {
                ASSERT_FALSE(errors.empty());
                EXPECT_EQ(c.error, errors.front().GetCode()) << c.dictionary;
            }
            continue;
        }
        Draw("/E gs");
        EXPECT_EQ(c.blendMode, m_State.m_BlendMode) << c.dictionary;
    }
    // Entries before a failing one stay applied; the alphas and the
    // alpha-is-shape flag are stored as read.
    Open("<< /ExtGState << /E << /LW 3 /LC 7 >> /A << /CA 1.5 /ca -0.25 /AIS true >> >> >>", {});
    Renderer::Options lenient;
    m_Target.reset(new Target(20, 20));
    std::unique_ptr<Renderer> renderer(m_Target->Make());
    Run(*renderer, "/E gs /A gs", lenient);
    EXPECT_EQ(3.0, renderer->GetState().m_LineWidth);
    EXPECT_EQ(1.5, renderer->GetState().m_StrokeAlpha);
    EXPECT_EQ(-0.25, renderer->GetState().m_FillAlpha);
    EXPECT_TRUE(renderer->GetState().m_AlphaIsShape);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
