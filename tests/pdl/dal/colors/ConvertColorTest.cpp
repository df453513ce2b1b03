// Single colours of every colour-space family into the six target spaces.
#include "pdl/dal/colors/Colors.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>

#include "pdl/adp/Streams.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/dal/colors/ColorTestSupport.h"
#include "pdl/dal/functions/Functions.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::DAL::ColorTesting::Code;
using Talvorennick::PDL::DAL::ColorTesting::LastCode;

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::ColorTesting;
using DAL::ColorSpace;
using DAL::Colors;
using Kind = ADP::ColorSpace::Type;

namespace {

class ConvertColor : public ColorsTest {
protected:
    std::vector<double> Convert(const ADP::ColorSpacePtr& cs, const std::vector<double>& in, ColorSpace target)
    {
        std::vector<double> out{-7};
        m_Colors->ConvertColor(cs, in, target, out, ADP::FunctionPtr(), ADP::FunctionPtr());
        return out;
    }
    std::vector<double> Convert(const std::string& cs, const std::vector<double>& in, ColorSpace target)
    {
        return Convert(Space(cs), in, target);
    }
    ADP::ColorSpacePtr ICC(std::uint8_t n, const std::string& data, const ADP::ColorSpacePtr& alternate,
                           const std::vector<double>& range)
    {
        ADP::Stream_ICC_ProfilePtr stream(new ADP::Stream_ICC_Profile());
        stream->N = n;
        stream->m_Data.Set(data);
        stream->Alternate = alternate;
        stream->Range = range;
        ADP::ColorSpacePtr space = NewSpace(Kind::ICCBased);
        space->ICCStream = stream;
        return space;
    }
    static void ExpectIn01(const std::vector<double>& values)
    {
        for (double v : values) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
    }
};

} // namespace

TEST_F(ConvertColor, DeviceFamilies)
{
    // In its own default space a colour is copied as given; elsewhere clamped.
    EXPECT_EQ((std::vector<double>{1.5, -0.2, 0.3}), Convert("/DeviceRGB", {1.5, -0.2, 0.3}, ColorSpace::SRGB));
    ExpectIn01(Convert("/DeviceRGB", {1.5, -0.2, 0.3}, ColorSpace::AdobeRGB));
    EXPECT_EQ((std::vector<double>{0.1, 0.2, 0.3, 0.4}), Convert("/DeviceCMYK", {0.1, 0.2, 0.3, 0.4}, ColorSpace::CMYK));
    EXPECT_EQ((std::vector<double>{0.5}), Convert("/DeviceGray", {0.5}, ColorSpace::Gray18));
    const std::vector<double> gray22 = Convert("/DeviceGray", {0.5}, ColorSpace::Gray22);
    ASSERT_EQ(1u, gray22.size());
    EXPECT_NE(0.5, gray22[0]);

    // DeviceCMYK into sRGB agrees with transicc over the same profile.
    const std::vector<double> rgb = Convert("/DeviceCMYK", {0.1, 0.2, 0.3, 0.4}, ColorSpace::SRGB);
    const std::vector<double> expected = Transicc("-t1 -i" + ProfilePath() + " -o*sRGB", "10 20 30 40");
    ASSERT_EQ(3u, expected.size());
    ASSERT_EQ(3u, rgb.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i] / 255.0, rgb[i], 1e-4) << i;

    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Convert("/DeviceRGB", {0.1, 0.2}, ColorSpace::SRGB); }));
    EXPECT_EQ(L"2", LastData([&] { Convert("/DeviceRGB", {0.1, 0.2}, ColorSpace::SRGB); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Convert("/DeviceRGB", {}, ColorSpace::SRGB); }));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { Convert("/DeviceRGB", {0, 0, 0}, static_cast<ColorSpace>(9)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Convert(NewSpace(Kind::Pattern), {0}, ColorSpace::SRGB); }));
}

TEST_F(ConvertColor, CalibratedAndLab)
{
    ExpectIn01(Convert("[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] >>]", {0.2, 0.4, 0.6},
                       ColorSpace::CMYK));
    const std::vector<double> white = Convert("[/CalGray << /WhitePoint [0.9505 1 1.089] >>]", {1}, ColorSpace::SRGB);
    for (double v : white)
        EXPECT_NEAR(1.0, v, 1e-3);
    // CalRGB takes its Matrix as it stands: without one (the identity) the
    // gray 0.5 is X = Y = Z = 0.5^1.8, which is no neutral under D65.
    const std::vector<double> identity =
        Convert("[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [1.8 1.8 1.8] >>]", {0.5, 0.5, 0.5}, ColorSpace::SRGB);
    ASSERT_EQ(3u, identity.size());
    EXPECT_NEAR(0.623, identity[0], 0.003);
    EXPECT_NEAR(0.559, identity[1], 0.003);
    EXPECT_NEAR(0.548, identity[2], 0.003);
    // The sRGB matrix with gamma 2.2 is about sRGB: its white is white, its gray about gray.
    const std::string srgb = "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] /Matrix [0.4124564 "
                             "0.2126729 0.0193339 0.3575761 0.7151522 0.119192 0.1804375 0.072175 0.9503041] >>]";
    for (double v : Convert(srgb, {1, 1, 1}, ColorSpace::SRGB))
        EXPECT_NEAR(1.0, v, 2e-3);
    for (double v : Convert(srgb, {0.5, 0.5, 0.5}, ColorSpace::SRGB))
        EXPECT_NEAR(0.5, v, 0.01);
    // a* and b* are clamped into the Range, L* never.
    const std::string lab = "[/Lab << /WhitePoint [0.9505 1 1.089] >>]";
    EXPECT_EQ(Convert(lab, {50, 100, -100}, ColorSpace::SRGB), Convert(lab, {50, 150, -150}, ColorSpace::SRGB));
}

// A CalRGB matrix made for one white beside a /WhitePoint of the other (the
// sRGB matrix adapted to D50 with the D65 white point, as a scanner's files
// give it, and the plain sRGB matrix with D50): the colours are those of the
// matrix's own white, so that white stays white and gray gray. A matrix
// whose columns add up to no such white keeps /WhitePoint (the identity
// above).
TEST_F(ConvertColor, CalRGBMatrixMadeForAnotherWhite)
{
    struct Case {
        const char* label;
        const char* whitePoint;
        const char* matrix;
    };
    const Case cases[] = {
        {"D50 matrix, D65 white point", "0.9505 1 1.0891",
         "0.4361 0.2225 0.0139 0.3851 0.7169 0.0971 0.1431 0.0606 0.7141"},
        {"D65 matrix, D50 white point", "0.9642 1 0.8249",
         "0.4124564 0.2126729 0.0193339 0.3575761 0.7151522 0.119192 0.1804375 0.072175 0.9503041"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string space = std::string("[/CalRGB << /WhitePoint [") + c.whitePoint +
                                  "] /Gamma [2.2 2.2 2.2] /Matrix [" + c.matrix + "] >>]";
        for (double v : Convert(space, {1, 1, 1}, ColorSpace::SRGB))
            EXPECT_NEAR(1.0, v, 3e-3);
        const std::vector<double> gray = Convert(space, {0.5, 0.5, 0.5}, ColorSpace::SRGB);
        ASSERT_EQ(3u, gray.size());
        EXPECT_NEAR(gray[0], gray[2], 0.01);
        EXPECT_NEAR(gray[1], gray[2], 0.01);
        // Red keeps its hue: no green or blue creeps in.
        const std::vector<double> red = Convert(space, {1, 0, 0}, ColorSpace::SRGB);
        ASSERT_EQ(3u, red.size());
        EXPECT_GT(red[0], 0.9);
        EXPECT_LT(red[1], 0.1);
        EXPECT_LT(red[2], 0.1);
    }
}

TEST_F(ConvertColor, SeparationAndDeviceN)
{
    const std::string all = "[/Separation /All /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]";
    EXPECT_EQ((std::vector<double>{0.75}), Convert(all, {0.25}, ColorSpace::Gray18));
    EXPECT_EQ((std::vector<double>{0.75, 0.75, 0.75}), Convert(all, {0.25}, ColorSpace::AdobeRGB));
    EXPECT_EQ((std::vector<double>{0.25, 0.25, 0.25, 0.25}), Convert(all, {0.25}, ColorSpace::CMYK));
    EXPECT_EQ((std::vector<double>{-0.5}), Convert(all, {1.5}, ColorSpace::Gray22));
    // "None" evaluates nothing: its tint transform here would fail.
    const std::string none = "[/Separation /None /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [0 0] /N 1 >>]";
    EXPECT_EQ((std::vector<double>{1, 1, 1}), Convert(none, {0.3}, ColorSpace::SRGB));
    EXPECT_EQ((std::vector<double>{0, 0, 0, 0}), Convert(none, {0.3}, ColorSpace::CMYK));

    // Process colourants over DeviceCMYK skip the tint transform.
    const std::string process = "[/DeviceN [/Magenta /Black] /DeviceCMYK << /FunctionType 2 /Domain [0 1] /N 1 >>]";
    EXPECT_EQ((std::vector<double>{0, 0.5, 0, 0.2}), Convert(process, {0.5, 0.2}, ColorSpace::CMYK));
    const std::string allNone = "[/DeviceN [/None /None] /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]";
    EXPECT_EQ((std::vector<double>{1}), Convert(allNone, {0.5, 0.2}, ColorSpace::Gray18));

    // A spot colour through a calculator tint transform into DeviceCMYK.
    ADP::ColorSpacePtr spot = NewSpace(Kind::Separation);
    spot->ColorantName = "Spot";
    spot->AlternateSpace = NewSpace(Kind::DeviceCMYK);
    spot->TintTransform = Calculator("[0 1]", "[0 1 0 1 0 1 0 1]", "{ dup 0.5 mul exch 0 exch 0 exch }");
    EXPECT_EQ((std::vector<double>{0.4, 0, 0, 0.8}), Convert(spot, {0.8}, ColorSpace::CMYK));
    spot->TintTransform = Calculator("[0 1 0 1]", "[0 1 0 1 0 1 0 1]", "{ pop 0 0 0 }");
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Convert(spot, {0.8}, ColorSpace::CMYK); }));

    ADP::ColorSpacePtr wide = NewSpace(Kind::DeviceN);
    wide->DeviceNParams.Names.assign(33, "Spot");
    wide->DeviceNParams.AlternateSpace = NewSpace(Kind::DeviceGray);
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Convert(wide, std::vector<double>(33, 0), ColorSpace::CMYK); }));
}

TEST_F(ConvertColor, Indexed)
{
    // Four RGB entries (12 bytes).
    const std::string indexed = "[/Indexed /DeviceRGB 3 <000000 336699 ccff00 ffffff>]";
    EXPECT_EQ((std::vector<double>{1, 1, 1}), Convert(indexed, {3}, ColorSpace::SRGB));
    EXPECT_EQ((std::vector<double>{0.2, 0.4, 0.6}), Convert(indexed, {1.5}, ColorSpace::SRGB));
    // Out of [0, hival], negative and NaN indexes read only the table.
    EXPECT_EQ((std::vector<double>{1, 1, 1}), Convert(indexed, {4}, ColorSpace::SRGB));
    EXPECT_EQ((std::vector<double>{0, 0, 0}), Convert(indexed, {-3}, ColorSpace::SRGB));
    EXPECT_EQ((std::vector<double>{0, 0, 0}),
              Convert(indexed, {std::numeric_limits<double>::quiet_NaN()}, ColorSpace::SRGB));
    // A table shorter than hival promises.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE),
              LastCode([&] { Convert("[/Indexed /DeviceRGB 7 <000000 336699>]", {5}, ColorSpace::SRGB); }));
    // Entry bytes span each component's range of the base: L* 0 to 100 and
    // the Range of a Lab base, the Range of an ICC-based one.
    const std::string lab = "/Lab << /WhitePoint [0.9505 1 1.089] /Range [-100 100 -50 50] >>";
    const double byte = 0x99 / 255.0;
    EXPECT_EQ(Convert("[" + lab + "]", {byte * 100, -100 + byte * 200, -50}, ColorSpace::SRGB),
              Convert("[/Indexed [" + lab + "] 1 <000000 999900>]", {1}, ColorSpace::SRGB));
    ADP::ColorSpacePtr overIcc = Space("[/Indexed /DeviceRGB 0 <ff8000>]");
    overIcc->Base = ICC(3, "no profile", NewSpace(Kind::DeviceRGB), {0, 0.5, 0, 0.5, 0, 0.5});
    EXPECT_EQ((std::vector<double>{0.5, 128 / 255.0 * 0.5, 0}), Convert(overIcc, {0}, ColorSpace::SRGB));
}

TEST_F(ConvertColor, ICCBased)
{
    const std::vector<double> unit3 = {0, 1, 0, 1, 0, 1};
    // Not a profile: the Alternate gets the caller's values, not the clamped ones.
    EXPECT_EQ((std::vector<double>{1.5, 0.5, 0.5}),
              Convert(ICC(3, "no profile", NewSpace(Kind::DeviceRGB), unit3), {1.5, 0.5, 0.5}, ColorSpace::SRGB));
    EXPECT_EQ((std::vector<double>{0.5}), Convert(ICC(1, "", ADP::ColorSpacePtr(), {0, 1}), {0.5}, ColorSpace::Gray18));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { Convert(ICC(2, "", ADP::ColorSpacePtr(), {0, 1, 0, 1}), {0.5, 0.5}, ColorSpace::SRGB); }));
    EXPECT_EQ(L"2", LastData([&] { Convert(ICC(2, "", ADP::ColorSpacePtr(), {0, 1, 0, 1}), {0.5, 0.5}, ColorSpace::SRGB); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { Convert(ICC(5, "", ADP::ColorSpacePtr(), {}), {0, 0, 0, 0, 0}, ColorSpace::SRGB); }));

    // The CMYK profile itself as an ICC stream gives DeviceCMYK's colours.
    std::string bytes;
    {
        FILE* file = std::fopen(ProfilePath().c_str(), "rb");
        ASSERT_TRUE(file);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    const ADP::ColorSpacePtr cmyk = ICC(4, bytes, ADP::ColorSpacePtr(), {0, 1, 0, 1, 0, 1, 0, 1});
    EXPECT_EQ(Convert("/DeviceCMYK", {0.1, 0.2, 0.3, 0.4}, ColorSpace::SRGB),
              Convert(cmyk, {0.1, 0.2, 0.3, 0.4}, ColorSpace::SRGB));
    // A profile whose channels are not N is not used: N 3 falls back to DeviceRGB.
    EXPECT_EQ((std::vector<double>{0.1, 0.2, 0.3}),
              Convert(ICC(3, bytes, ADP::ColorSpacePtr(), unit3), {0.1, 0.2, 0.3}, ColorSpace::SRGB));

    // An Alternate that leads back to the space ends with an error.
    ADP::ColorSpacePtr loop = ICC(3, "x", ADP::ColorSpacePtr(), unit3);
    loop->ICCStream->Alternate = loop;
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Convert(loop, {0, 0, 0}, ColorSpace::SRGB); }));
    loop->ICCStream->Alternate = ADP::ColorSpacePtr();
}

} // namespace QVT_UNITY_ID
