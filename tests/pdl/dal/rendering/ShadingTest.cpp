// Shadings drawn by sh and by shading patterns, checked on pixels: the
// operator's guards and errors, the fixed-point results of axial and radial
// shadings, the Domain, steep axes, hostile geometry, the BBox with its
// coverage product, Default colour spaces, function-based shadings, and
// every pixel format.
#include <gtest/gtest.h>

#include <array>

#include "pdl/adp/content/Operator.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/rendering/ShadingRamp.h"
#include "pdl/dal/rendering/ShadingTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

using DAL::Testing::Code;

class DeclineShadings : public Renderer::Monitor {
public:
    bool BeforeOperatorProcessing(const ADP::Content::Operator& op) override
    {
        return op.Type != ADP::Content::OperatorType::sh;
    }
};

class Shadings : public ShadingTest {};

TEST_F(Shadings, OperatorGuardsAndLookup)
{
    const std::string resources =
        "/Shading << /S " + Axial("0 0 20 0", "/Extend [true true]", Ramp("0.5", "0.5")) + " >>";
    const struct {
        std::string content;
        bool painted;
        std::vector<std::string> warnings;
    } cases[] = {
        {"/S sh", true, {}},
        {"BT /S sh ET", false, {}},
        {"BT /Nope sh ET", false, {}},
        {"0 0 m 10 10 l /S sh n", false, {}},
        {"0 0 10 10 re W /S sh n", false, {}},
        // Names match byte for byte.
        {"/s sh", false, {Code(ERR_PDF_SYNTAX)}},
        {"/Nope sh", false, {Code(ERR_PDF_SYNTAX)}},
    };
    for (const auto& c : cases) {
        Draw(c.content, resources);
        EXPECT_EQ(c.painted ? 128 : 255, At(15, 15)) << c.content;
        EXPECT_EQ(c.warnings, WarningCodes()) << c.content;
    }
    // The clip region limits what sh paints; the same clip twice paints alike.
    Draw("q 0 0 10 10 re W n /S sh /S sh Q", resources);
    EXPECT_EQ(128, At(5, 5));
    EXPECT_EQ(255, At(15, 15));

    // Without resources: a structure error, unless the monitor declines.
    Target target(20, 20, ColorSpace::Gray18);
    std::unique_ptr<Renderer> renderer(target.Make());
    ADP::Content::Operators list;
    LoadOperators("/S sh", list);
    DeclineShadings decline;
    for (Renderer::Monitor* monitor : {static_cast<Renderer::Monitor*>(&decline), (Renderer::Monitor*)nullptr}) {
        m_Log.m_Warnings.clear();
        renderer->Render(m_Doc->DocCore, RectAltUS(0, 0, 20, 20), CEL::RightAnglesDegs(),
                         Renderer::RectAdjustment::None, list, Renderer::ResourcesPtr(), Renderer::Options(), monitor,
                         nullptr);
        EXPECT_EQ(monitor ? std::vector<std::string>() : std::vector<std::string>{Code(ERR_PDF_STRUCTURE)},
                  WarningCodes());
    }
}

TEST_F(Shadings, AxialColumnsAndExtension)
{
    const std::string resources = "/Shading << /S " + Axial("0 0 100 0") + " /E " +
                                  Axial("0 0 100 0", "/Extend [true true]") + " >>";
    // Exactly the columns 0 to 99, from entry 5 to entry 1018.
    Draw("/S sh", resources, 120, 2);
    EXPECT_EQ(SawEntry(5), At(0, 0));
    EXPECT_EQ(SawEntry(1018), At(99, 0));
    for (std::uint32_t x = 0; x < 120; ++x)
        EXPECT_EQ(x < 100, At(x, 0) != 255) << x;
    // Extended: entry 0 before the start, entry 1023 past the end.
    Draw("1 0 0 1 10 0 cm /E sh", resources, 120, 2);
    EXPECT_EQ(SawEntry(0), At(3, 1));
    EXPECT_EQ(SawEntry(5), At(10, 1));
    EXPECT_EQ(SawEntry(1023), At(115, 1));
}

TEST_F(Shadings, RadialFixedPoint)
{
    // Start circle r 1 at (0, 0), end circle r 4 at (10, 0), worked in
    // hundredths; the pixel whose centre is the end circle's centre.
    const std::string circles = "0 0 1 10 0 4";
    const std::string resources = "/Shading << /A " + Radial(circles) + " /B " +
                                  Radial(circles, "/Extend [false true]") + " /C " +
                                  Radial(circles, "/Extend [true false]") + " >>";
    const struct {
        std::string name;
        int byte;
    } cases[] = {
        {"A", SawEntry(708)},            // v = 4923
        {"B", SawEntry(1023)},           // the larger root: v = 9143
        {"C", SawByte(531.0 / 768.0)},   // entry 787 after a leading run of 256
    };
    for (const auto& c : cases) {
        Draw("1 0 0 1 0.5 0.5 cm /" + c.name + " sh", resources, 20, 2);
        EXPECT_EQ(c.byte, At(10, 0)) << c.name;
    }
    // Nested and growing without Extend: only the ring between the circles.
    Draw("1 0 0 1 10 10 cm /N sh", "/Shading << /N " + Radial("0 0 3 0 0 8") + " >>");
    EXPECT_EQ(255, At(10, 10));
    EXPECT_NE(255, At(15, 10));
    EXPECT_EQ(255, At(19, 10));
}

TEST_F(Shadings, RadialPaintsOnlyWhereCirclesReach)
{
    // Black circles, so that painted pixels show; (x, y) painted or not.
    const std::string black = Ramp("0", "0");
    const struct {
        std::string coords, extend;
        std::vector<std::array<int, 3> > pixels;
    } cases[] = {
        // A cone from its apex (15, 10): nothing beyond the apex, where only
        // circles of negative radius pass.
        {"15 10 0 5 10 4", "/Extend [true true]", {{18, 10, 0}, {17, 14, 0}, {5, 10, 1}, {11, 10, 1}}},
        // The apex on the end circle (circles touching from inside): the
        // circles grow to the left of the touching point only.
        {"15 10 0 10 10 5", "/Extend [true true]", {{17, 10, 0}, {18, 3, 0}, {5, 10, 1}, {13, 16, 1}}},
        // Equal radii 3 from x 4 to 16: a cylinder, as wide at its start as
        // at its end.
        {"4 10 3 16 10 3", "/Extend [false false]", {{5, 12, 1}, {15, 12, 1}, {5, 14, 0}, {15, 14, 0}}},
    };
    for (const auto& c : cases) {
        Draw("/S sh", "/Shading << /S " + Radial(c.coords, c.extend, black) + " >>");
        for (const auto& p : c.pixels)
            EXPECT_EQ(p[2] != 0, At(std::uint32_t(p[0]), std::uint32_t(p[1])) != 255)
                << c.coords << " at " << p[0] << "," << p[1];
        EXPECT_TRUE(m_Log.m_Warnings.empty()) << c.coords;
    }
}

TEST_F(Shadings, DomainAndSteepAxes)
{
    // /Domain [0.5 1]: the axis starts at the colour of t = 0.5.
    Draw("/D sh", "/Shading << /D " + Axial("0 0 100 0", "/Domain [0.5 1]", Ramp("0", "1")) + " /P " +
                      Axial("0 0 100 0", "", Ramp("0", "1")) + " >>",
         120, 2);
    EXPECT_EQ(128, At(0, 0));
    Draw("/P sh", "/Shading << /P " + Axial("0 0 100 0", "", Ramp("0", "1")) + " >>", 120, 2);
    EXPECT_EQ(1, At(0, 0));

    // An axis 0.001 wide and 80 high is graded by its length: a smooth ramp.
    Draw("/S sh",
         "/Shading << /S " + Axial("100 10 100.001 90", "/Extend [true true]", Ramp("1 0 0", "0 0 1"), "/DeviceRGB") +
             " >>",
         200, 100, ColorSpace::SRGB);
    const struct {
        std::uint32_t row;
        std::vector<int> rgb;
    } rows[] = {{5, {0, 0, 255}}, {20, {31, 0, 223}}, {50, {127, 0, 127}}, {80, {224, 0, 31}}, {95, {255, 0, 0}}};
    for (const auto& r : rows) {
        const std::vector<int> pixel = m_Target->PixelValues(100, r.row);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(r.rgb[i], pixel[i], 4) << "row " << r.row;
    }
    for (std::uint32_t row = 15; row < 85; ++row) {
        const int step = m_Target->PixelValues(100, row)[2] - m_Target->PixelValues(100, row + 1)[2];
        EXPECT_GE(step, 0) << row;
        EXPECT_LE(step, 4) << row;
    }
}

TEST_F(Shadings, HostileGeometry)
{
    const struct {
        std::string shading;
        bool painted;
        std::vector<std::string> warnings;
    } cases[] = {
        // Negative radii are refused (the first would take the ramp's lead
        // to 2560 entries).
        {Radial("0 0 -5 10 0 -2", "/Extend [true false]"), false, {Code(ERR_PDF_SYNTAX)}},
        {Radial("0 0 5 10 0 -2"), false, {Code(ERR_PDF_SYNTAX)}},
        // Circles touching from inside on the integer grid.
        {Radial("0 0 2 3 0 5", "/Extend [true true]"), true, {}},
        // A function that is the catalog, already read as such.
        {Axial("0 0 20 0", "", "1 0 R"), false, {Code(ERR_PDF_SYNTAX)}},
        // A degenerate axis paints nothing.
        {Axial("5 5 5 5", "/Extend [true true]"), false, {}},
        // Coordinates far beyond any integer grid.
        {Axial("-100000000000000000000 0 100000000000000000000 1", "/Extend [true true]"), true, {}},
        {Radial("0 0 0 0 0 100000000000000000000", "/Extend [true true]"), true, {}},
        // A cone far thinner than a pixel from its apex on: no pixel centre
        // lies on a circle of radius 0 or more.
        {Radial("0 0 0 100000000000000000000 0 1", "/Extend [true true]"), false, {}},
        // Both radii 0: moved apart to -2 and 2 working units, where only
        // circles of radius 0 or more paint.
        {Radial("0 0 0 5 0 0", "/Extend [true true]"), false, {}},
    };
    for (const auto& c : cases) {
        Draw("1 0 0 1 10 10 cm /S sh", "/Shading << /S " + c.shading + " >>");
        bool painted = false;
        for (std::uint32_t y = 0; y < 20; ++y)
            for (std::uint32_t x = 0; x < 20; ++x)
                painted = painted || At(x, y) != 255;
        EXPECT_EQ(c.painted, painted) << c.shading;
        EXPECT_EQ(c.warnings, WarningCodes()) << c.shading;
    }
}

TEST_F(Shadings, FailingShadingsLeaveTheRestOfThePage)
{
    // A missing shading, and a shading pattern that fails: each is skipped
    // with a warning and the fills after it land where they belong.
    const std::string resources =
        "/Pattern << /Q << /PatternType 2 /Shading " + Radial("0 0 -1 5 5 5") + " /Matrix [1 0 0 1 3 0] >> >>";
    Draw("0 0 5 5 re f /Missing sh 10 10 5 5 re f q 2 0 0 2 0 0 cm /Pattern cs /Q scn 0 0 5 5 re f "
         "0 g 7 0 1 1 re f Q",
         resources);
    EXPECT_EQ(0, At(2, 2));
    EXPECT_EQ(0, At(12, 12));
    EXPECT_EQ(255, At(7, 2));
    // The current matrix is back after the failed pattern.
    EXPECT_EQ(0, At(15, 1));
    EXPECT_EQ(255, At(10, 0));
    EXPECT_EQ((std::vector<std::string>{Code(ERR_PDF_SYNTAX), Code(ERR_PDF_SYNTAX)}), WarningCodes());
}

TEST_F(Shadings, PatternsPaintOnTheBaseMatrix)
{
    const std::string resources = "/Pattern << /P << /PatternType 2 /Shading " +
                                  Axial("0 0 100 0", "/Extend [true true]") + " /Matrix [1 0 0 1 10 0] >> >>";
    // The CTM at the fill does not move the shading; the pattern matrix does.
    Draw("q 2 0 0 2 0 0 cm /Pattern cs /P scn 0 0 10 1 re f Q /Pattern CS /P SCN 4 w 0 15 m 20 15 l S", resources);
    EXPECT_EQ(SawEntry(0), At(5, 0));
    EXPECT_EQ(SawEntry(5), At(10, 1));
    EXPECT_EQ(SawEntry(56), At(15, 1));
    EXPECT_EQ(255, At(5, 5));
    EXPECT_EQ(SawEntry(56), At(15, 15));
    EXPECT_TRUE(WarningCodes().empty());
}

TEST_F(Shadings, EqualRampsAreConvertedOnce)
{
    // A chart: four bars shaded alike in one calibrated space, each its own
    // shading and function, and one bar of other colours. The bars' colours
    // are converted once, and each bar is as it is drawn alone.
    const std::vector<std::pair<int, std::string> > objects = {
        {11, "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] >>]"}};
    const std::string space = "11 0 R";
    std::string resources = "/Shading <<";
    std::vector<std::string> bars;
    for (int i = 0; i < 5; ++i) {
        const std::string function = i < 4 ? Ramp("1 0.2 0", "0 0.3 1") : Ramp("0 1 0", "1 0 1");
        resources += " /B" + std::to_string(i) + " " +
                     Axial("0 " + std::to_string(i) + " 0 20", "/Extend [true true]", function, space);
        bars.push_back("q " + std::to_string(4 * i) + " 0 4 20 re W n /B" + std::to_string(i) + " sh Q ");
    }
    resources += " >>";
    const std::uint64_t before = ConvertedRamps();
    const Target chart = Draw(bars[0] + bars[1] + bars[2] + bars[3] + bars[4], resources, 20, 20, ColorSpace::SRGB,
                               false, objects);
    EXPECT_EQ(2u, ConvertedRamps() - before);
    for (int i = 0; i < 5; ++i) {
        const Target& alone = Draw(bars[std::size_t(i)], resources, 20, 20, ColorSpace::SRGB, false, objects);
        for (std::uint32_t y = 0; y < 20; ++y)
            for (std::uint32_t x = std::uint32_t(4 * i); x < std::uint32_t(4 * i + 4); ++x)
                EXPECT_EQ(alone.PixelValues(x, y), chart.PixelValues(x, y)) << i << " " << x << " " << y;
    }
}

TEST_F(Shadings, DefaultColourSpacesApplyToShOnly)
{
    const std::string shading = Axial("0 0 20 0", "/Extend [true true]", Ramp("0.5", "0.5"));
    const std::string resources =
        "/ColorSpace << /DefaultGray [/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>] >> /Shading << /S " +
        shading + " >> /Pattern << /P << /PatternType 2 /Shading " + shading + " >> >>";
    Draw("q 0 0 10 20 re W n /S sh Q /Pattern cs /P scn 10 0 10 20 re f", resources);
    EXPECT_GT(std::abs(At(5, 5) - 128), 8);
    EXPECT_EQ(128, At(15, 5));
}

TEST_F(Shadings, BBoxLimitsWithCoverageProduct)
{
    const std::string black = Ramp("0", "0");
    const std::string resources = "/Shading << /S " + Axial("0 0 20 0", "/Extend [true true] /BBox [10.5 0 20 20]", black) +
                                  " /R " + Axial("0 0 20 0", "/Extend [true true] /BBox [20 20 10.5 0]", black) +
                                  " /T " + Axial("0 0 20 0", "/Extend [true true] /BBox [0 0 5 5]", black) + " >>";
    for (const std::string name : {"S", "R"}) {
        // The clip covers the lower half of row 10, the BBox the right half of
        // column 10: that pixel is covered a quarter.
        Draw("q 0 0 20 10.5 re W n /" + name + " sh Q", resources);
        EXPECT_NEAR(191, At(10, 10), 3) << name;
        EXPECT_EQ(0, At(15, 5)) << name;
        EXPECT_EQ(255, At(5, 5)) << name;
        EXPECT_EQ(255, At(15, 15)) << name;
    }
    // Under a rotation the BBox is the rotated square, not its bounds.
    Draw("0.7071 0.7071 -0.7071 0.7071 10 0 cm /T sh", resources);
    EXPECT_EQ(0, At(10, 3));
    EXPECT_EQ(255, At(7, 0));
}

TEST_F(Shadings, FunctionBased)
{
    const std::vector<std::pair<int, std::string> > objects = {
        {14, PdfText::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ pop }")},
        {15, PdfText::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ exch pop }")},
        {16, PdfText::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ pop pop 0.5 }")}};
    const std::string resources =
        "/Shading << /F << /ShadingType 1 /ColorSpace /DeviceGray /Matrix [50 0 0 10 20 0] /Function 14 0 R >> "
        "/G << /ShadingType 1 /ColorSpace /DeviceGray /Matrix [50 0 0 10 20 0] /Function " +
        Ramp("0", "1") +
        " >> /H << /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [100 0 0 10 0 0] "
        "/Function [14 0 R 16 0 R 15 0 R] >> >>";
    // The function sees the pixel centre through the inverse of /Matrix; only
    // the /Domain is painted.
    Draw("/F sh", resources, 100, 10, ColorSpace::Gray18, false, objects);
    EXPECT_EQ(130, At(45, 5));
    EXPECT_EQ(252, At(69, 5));
    EXPECT_EQ(255, At(10, 5));
    EXPECT_EQ(255, At(75, 5));
    // A function of one input fails at the first pixel, before anything is drawn.
    Draw("/G sh", resources, 100, 10, ColorSpace::Gray18, false, objects);
    EXPECT_EQ(255, At(45, 5));
    EXPECT_EQ(std::vector<std::string>{Code(ERR_SMALL_BUFFER)}, WarningCodes());
    // An array: one function per component.
    Draw("/H sh", resources, 100, 10, ColorSpace::SRGB, false, objects);
    EXPECT_EQ((std::vector<int>{129, 128, 115}), Bytes(50, 4));
}

// A calculator function that takes "mod" of the reals "floor" gives, as
// other readers take them: a checkerboard, drawn without a warning, on a
// small page and on the file that showed it.
TEST_F(Shadings, FunctionBasedCheckerboardOfFlooredReals)
{
    const std::vector<std::pair<int, std::string> > objects = {
        {14, PdfText::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]",
                                 "{ 2 mul floor exch 2 mul floor add 2 mod }")}};
    Draw("/C sh", "/Shading << /C << /ShadingType 1 /ColorSpace /DeviceGray /Matrix [20 0 0 20 0 0] "
                  "/Function 14 0 R >> >>",
         20, 20, ColorSpace::Gray18, false, objects);
    EXPECT_EQ(std::vector<std::string>(), WarningCodes());
    EXPECT_EQ((std::vector<int>{0, 255, 255, 0}), (std::vector<int>{At(5, 5), At(15, 5), At(5, 15), At(15, 15)}));

    const std::string path = COS::Testing::ExternalFile("pdfjs-function_based_shading.pdf");
    if (path.empty())
        GTEST_SKIP() << "no pdfjs-function_based_shading.pdf in ../shared/external";
    m_Doc = Document::Ptr(
        new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    m_Log.m_Warnings.clear();
    Target target(612, 792);
    std::unique_ptr<Renderer> renderer(target.Make());
    Run(*renderer);
    for (const CEL::Errors& warning : m_Log.m_Warnings)
        for (const CEL::Error& entry : warning)
            EXPECT_NE(entry.GetCode(), Code(ERR_PS_TYPE_CHECK));
}

TEST_F(Shadings, EveryPixelFormat)
{
    const std::vector<std::pair<int, std::string> > objects = {
        {11, PdfText::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ pop pop 0.2 }")},
        {12, PdfText::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ pop pop 0.2 0.4 0.6 }")},
        {13, PdfText::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                                 "{ pop pop 0.2 0.4 0.6 0.8 }")}};
    const struct {
        ColorSpace cs;
        bool alpha;
        std::string space, components, function;
        std::vector<int> painted, untouched;
    } formats[] = {
        {ColorSpace::Gray18, false, "/DeviceGray", "0.2", "11 0 R", {51}, {255}},
        {ColorSpace::Gray18, true, "/DeviceGray", "0.2", "11 0 R", {51, 255}, {255, 0}},
        {ColorSpace::SRGB, false, "/DeviceRGB", "0.2 0.4 0.6", "12 0 R", {51, 102, 153}, {255, 255, 255}},
        {ColorSpace::SRGB, true, "/DeviceRGB", "0.2 0.4 0.6", "12 0 R", {51, 102, 153, 255}, {255, 255, 255, 0}},
        {ColorSpace::CMYK, false, "/DeviceCMYK", "0.2 0.4 0.6 0.8", "13 0 R", {51, 102, 153, 204}, {0, 0, 0, 0}},
        {ColorSpace::CMYK, true, "/DeviceCMYK", "0.2 0.4 0.6 0.8", "13 0 R", {51, 102, 153, 204, 255},
         {0, 0, 0, 0, 0}},
    };
    for (const auto& f : formats) {
        const std::string constant = Ramp(f.components, f.components);
        const std::string resources =
            "/Shading << /A " + Axial("0 0 20 0", "/Extend [true true] /BBox [0 0 10 20]", constant, f.space) + " /R " +
            Radial("5 5 0 5 5 100", "/Extend [true true] /BBox [0 0 10 20]", constant, f.space) +
            " /F << /ShadingType 1 /ColorSpace " + f.space + " /Domain [0 20 0 20] /BBox [0 0 10 20] /Function " +
            f.function + " >> >>";
        for (const std::string name : {"A", "R", "F"}) {
            Draw("/" + name + " sh", resources, 20, 20, f.cs, f.alpha, objects);
            EXPECT_EQ(f.painted, Bytes(5, 5)) << f.space << f.alpha << name;
            EXPECT_EQ(f.untouched, Bytes(15, 5)) << f.space << f.alpha << name;
            EXPECT_TRUE(WarningCodes().empty()) << f.space << f.alpha << name;
        }
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
