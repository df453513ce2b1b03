// The colour management of a document: start-up values, the nine profiles,
// component counts, initial colours and the colour spaces of new content.
#include "pdl/dal/colors/Colors.h"

#include "pdl/adp/Stream_ICC_Profile.h"
#include "pdl/dal/colors/ColorTestSupport.h"
#include "pdl/dal/functions/Functions.h"

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::ColorTesting;
using DAL::ColorSpace;
using DAL::Colors;
using Kind = ADP::ColorSpace::Type;

namespace {

class ColorsSetup : public DalTest {
protected:
    ADP::ColorSpacePtr ICC(std::uint8_t n, const std::vector<double>& range)
    {
        ADP::Stream_ICC_ProfilePtr stream(new ADP::Stream_ICC_Profile());
        stream->N = n;
        stream->Range = range;
        ADP::ColorSpacePtr space = NewSpace(Kind::ICCBased);
        space->ICCStream = stream;
        return space;
    }
    DAL::Functions m_Functions;
};

} // namespace

TEST_F(ColorsSetup, ConstructionChecksTheStartUpSpaces)
{
    EXPECT_NO_THROW(Colors(*m_Doc, m_Functions));
    Start(ColorSpace::Gray22, ColorSpace::AdobeRGB, ColorSpace::CMYK, false);
    EXPECT_NO_THROW(Colors(*m_Doc, m_Functions));
    struct Bad {
        ColorSpace gray, rgb, cmyk;
        const wchar_t* data;
    };
    const Bad bad[] = {{ColorSpace::SRGB, ColorSpace::SRGB, ColorSpace::CMYK, L"3"},
                       {ColorSpace::Gray18, ColorSpace::CMYK, ColorSpace::CMYK, L"6"},
                       {ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::SRGB, L"3"}};
    for (const Bad& b : bad) {
        Start(b.gray, b.rgb, b.cmyk, true);
        EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { Colors(*m_Doc, m_Functions); }));
        EXPECT_EQ(b.data, LastData([&] { Colors(*m_Doc, m_Functions); }));
    }
    // Without the profile file no colour management, and so no document, is made.
    Start(ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK, true, m_Temp.Path().wstring());
    const std::vector<std::string> codes = Codes([&] { Colors(*m_Doc, m_Functions); });
    ASSERT_EQ(2u, codes.size());
    EXPECT_EQ("CEL::externalResourceNotFound", codes[0]);
    EXPECT_EQ(Code(ERR_MISSING_RESOURCE), codes[1]);
}

TEST_F(ColorsSetup, ComponentCountsAndInitialColours)
{
    struct Case {
        std::string space;
        unsigned count;
        std::vector<double> initial;
    };
    const Case cases[] = {
        {"/DeviceGray", 1, {0}},
        {"/DeviceRGB", 3, {0, 0, 0}},
        {"/DeviceCMYK", 4, {0, 0, 0, 1}},
        {"[/CalGray << /WhitePoint [1 1 1] >>]", 1, {0}},
        {"[/CalRGB << /WhitePoint [1 1 1] >>]", 3, {0, 0, 0}},
        {"[/Lab << /WhitePoint [1 1 1] /Range [10 20 -50 -5] >>]", 3, {0, 10, -5}},
        {"[/Lab << /WhitePoint [1 1 1] >>]", 3, {0, 0, 0}},
        {"[/Indexed /DeviceRGB 1 <000000ffffff>]", 1, {0}},
        {"[/Separation /Spot /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]", 1, {1}},
        {"[/DeviceN [/A /B /C] /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]", 3, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const ADP::ColorSpacePtr space = Space(c.space);
        EXPECT_EQ(c.count, Colors::GetCompNum(space)) << c.space;
        std::vector<double> initial{9};
        Colors::GetDefaultColor(space, initial);
        EXPECT_EQ(c.initial, initial) << c.space;
    }
    EXPECT_EQ(3u, Colors::GetCompNum(ICC(3, {0, 1, 0, 1, 0, 1})));
    std::vector<double> initial;
    Colors::GetDefaultColor(ICC(2, {-1, 1, 0.5, 2}), initial);
    EXPECT_EQ((std::vector<double>{0, 0.5}), initial);
    // A Range too short for N does not read past it.
    Colors::GetDefaultColor(ICC(3, {}), initial);
    EXPECT_EQ((std::vector<double>{0, 0, 0}), initial);
    Colors::GetDefaultColor(ICC(0, {}), initial);
    EXPECT_TRUE(initial.empty());

    ADP::ColorSpacePtr many = NewSpace(Kind::DeviceN);
    many->DeviceNParams.Names.assign(256, "X");
    EXPECT_EQ(0u, Colors::GetCompNum(many));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Colors::GetCompNum(NewSpace(Kind::Pattern)); }));
    EXPECT_EQ(Code(ERR_NOT_IMPLEMENTED), LastCode([&] { Colors::GetDefaultColor(NewSpace(Kind::Pattern), initial); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Colors::GetDefaultColor(ADP::ColorSpacePtr(), initial); }));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { Colors::GetCompNum(static_cast<ColorSpace>(7)); }));
    EXPECT_EQ(4u, Colors::GetCompNum(ColorSpace::CMYK));
}

TEST_F(ColorsSetup, NewColourSpacesAreRecognised)
{
    // With the C interface's start-up values.
    Colors colors(*m_Doc, m_Functions);
    const Kind expected[] = {Kind::DeviceGray, Kind::CalGray, Kind::DeviceRGB,
                               Kind::CalRGB,     Kind::CalRGB,  Kind::DeviceCMYK};
    for (int v = 1; v <= 6; ++v) {
        const ADP::ColorSpacePtr made = colors.CreateColorSpace(static_cast<ColorSpace>(v));
        EXPECT_EQ(expected[v - 1], made->Family) << v;
        for (int w = 1; w <= 6; ++w)
            EXPECT_EQ(v == w, Colors::IsEqualCS(static_cast<ColorSpace>(w), made)) << v << " " << w;
    }
    EXPECT_EQ(2.2, colors.CreateColorSpace(ColorSpace::Gray22)->CalGrayParams.Gamma);
    EXPECT_EQ(2.2, colors.CreateColorSpace(ColorSpace::AppleRGB)->CalRGBParams.Gamma[0]);
    EXPECT_FALSE(Colors::IsEqualCS(ColorSpace::Gray22, NewSpace(Kind::DeviceGray)));
    EXPECT_FALSE(Colors::IsEqualCS(ColorSpace::Gray18, Space("[/CalGray << /WhitePoint [1 1 1] /Gamma 1.8 >>]")));
    EXPECT_TRUE(Colors::IsEqualCS(ColorSpace::Gray18, Space("[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 1.8 >>]")));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { colors.CreateColorSpace(static_cast<ColorSpace>(0)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Colors::IsEqualCS(ColorSpace::SRGB, ADP::ColorSpacePtr()); }));

    // Without the flag every value gets its calibrated or ICC space; each
    // CMYK one adds its own profile stream to the document.
    Start(ColorSpace::Gray22, ColorSpace::AppleRGB, ColorSpace::CMYK, false);
    Colors other(*m_Doc, m_Functions);
    for (int v = 1; v <= 6; ++v) {
        const ADP::ColorSpacePtr made = other.CreateColorSpace(static_cast<ColorSpace>(v));
        EXPECT_NE(Kind::DeviceGray, made->Family);
        EXPECT_TRUE(Colors::IsEqualCS(static_cast<ColorSpace>(v), made)) << v;
    }
    ADP::ColorSpacePtr a = other.CreateColorSpace(ColorSpace::CMYK);
    const ADP::ColorSpacePtr b = other.CreateColorSpace(ColorSpace::CMYK);
    ASSERT_EQ(Kind::ICCBased, a->Family);
    EXPECT_TRUE(a->ICCStream.IsIndirect());
    EXPECT_NE(a->ICCStream.GetObjID(), b->ICCStream.GetObjID());
    // A Range makes it another space, even over the same bytes.
    a->ICCStream->Range = {0, 1, 0, 1, 0, 1, 0, 1};
    EXPECT_FALSE(Colors::IsEqualCS(ColorSpace::CMYK, a));
}
