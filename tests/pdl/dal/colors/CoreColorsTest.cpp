// The colour management a document core holds: component counts and the
// colour spaces made for new content.
#include <gtest/gtest.h>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Checks how many components a colour has, then which spaces a document core makes under two
// library setups. The counting test hands the static GetCompNum bare space objects first and plain
// enumeration values after that. The second test shuts the library down and starts it again on
// each pass, since the defaults and the match flag go in through Initialize, and only then opens a
// document and asks its core for spaces.
typedef ADP::ColorSpace::Type Family;

// Sets the family alone; for ICCBased and DeviceN the caller has to fill in the parameters the
// count is taken from.
ADP::ColorSpacePtr Space(Family family)
{
    return ADP::ColorSpacePtr(new ADP::ColorSpace(family));
}

class CoreColorsTest : public DalTest {};

TEST_F(CoreColorsTest, ComponentCounts)
{
    // An Indexed or Separation colour is a single index or tint, so it counts 1 whatever space
    // lies underneath.
    const struct {
        Family Kind;
        int Count;
    } typed[] = {{Family::DeviceGray, 1}, {Family::CalGray, 1}, {Family::Indexed, 1}, {Family::Separation, 1},
                 {Family::DeviceRGB, 3},  {Family::CalRGB, 3},  {Family::Lab, 3},     {Family::DeviceCMYK, 4}};
    for (const auto& c : typed)
        EXPECT_EQ(c.Count, Colors::GetCompNum(Space(c.Kind))) << static_cast<int>(c.Kind);

    ADP::ColorSpacePtr icc = Space(Family::ICCBased);
    icc->ICCStream = ADP::Memory::SwapablePtr<ADP::Stream_ICC_Profile>(new ADP::Stream_ICC_Profile());
    icc->ICCStream->N = 4;
    EXPECT_EQ(4, Colors::GetCompNum(icc));
    ADP::ColorSpacePtr deviceN = Space(Family::DeviceN);
    deviceN->DeviceNParams.Names = {"Cyan", "Spot", "Black"};
    EXPECT_EQ(3, Colors::GetCompNum(deviceN));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { Colors::GetCompNum(Space(Family::Pattern)); }));

    // The values run from 1, hence the index value - 1: value 6 reads models[5], which is 4. The
    // next value, 7, must fail instead of giving a count.
    const int models[] = {1, 1, 3, 3, 3, 4};
    for (int value = 1; value <= 6; ++value)
        EXPECT_EQ(models[value - 1], Colors::GetCompNum(static_cast<ColorSpace>(value))) << value;
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([] { Colors::GetCompNum(static_cast<ColorSpace>(7)); }));
}

// Started with gray 1.8, sRGB and CMYK as defaults: new spaces for these are
// the Device spaces while they are to match them, calibrated spaces otherwise.
TEST_F(CoreColorsTest, NewSpacesMatchTheDeviceSpacesOfTheDefaults)
{
    for (bool match : {true, false}) {
        ASSERT_TRUE(UnInitialize().empty());
        ASSERT_TRUE(Initialize({Resources()}, m_Temp.Path().wstring(), nullptr, nullptr,
                               ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK, match)
                        .empty());
        Document::Ptr doc = NewDocument();
        const Colors& colors = doc->GetCore()->Colors;
        // Gray18 and SRGB follow match because they are the defaults passed in above; Gray22 is a
        // gray as well but not the default, so it is calibrated on both passes.
        const struct {
            ColorSpace Value;
            Family Expected;
        } cases[] = {{ColorSpace::Gray18, match ? Family::DeviceGray : Family::CalGray},
                     {ColorSpace::Gray22, Family::CalGray},
                     {ColorSpace::SRGB, match ? Family::DeviceRGB : Family::CalRGB},
                     {ColorSpace::AdobeRGB, Family::CalRGB},
                     {ColorSpace::AppleRGB, Family::CalRGB}};
        for (const auto& c : cases) {
            ADP::ColorSpacePtr made = colors.CreateColorSpace(c.Value);
            EXPECT_TRUE(made.IsDirect());
            EXPECT_EQ(c.Expected, made->Family) << static_cast<int>(c.Value) << " " << match;
        }
        ADP::ColorSpacePtr gray22 = colors.CreateColorSpace(ColorSpace::Gray22);
        // Compared without tolerance: the constants must reach the space unchanged.
        EXPECT_EQ(2.2, gray22->CalGrayParams.Gamma);
        EXPECT_EQ(1.089, gray22->WhitePoint[2]);
        ADP::ColorSpacePtr apple = colors.CreateColorSpace(ColorSpace::AppleRGB);
        EXPECT_EQ(2.2, apple->CalRGBParams.Gamma[0]);
        EXPECT_EQ(0.4497288, apple->CalRGBParams.Matrix[0]);
        if (match) {
            EXPECT_EQ(Family::DeviceCMYK, colors.CreateColorSpace(ColorSpace::CMYK)->Family);
        }
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { colors.CreateColorSpace(static_cast<ColorSpace>(0)); }));
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
