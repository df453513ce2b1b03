// Pixel formats of profiles and the transform cache.
#include "pdl/dal/colors/Lcms.h"

#include <lcms2.h>

#include "pdl/dal/colors/ColorTestSupport.h"

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::ColorTesting;
using DAL::LcmsProfileRef;

TEST(Lcms, FormatsOfProfiles)
{
    const LcmsProfileRef srgb = DAL::ShareProfile(cmsCreate_sRGBProfile());
    const LcmsProfileRef lab = DAL::ShareProfile(cmsCreateLab4Profile(nullptr));
    const LcmsProfileRef cmyk = DAL::ShareProfile(cmsOpenProfileFromFile(ProfilePath().c_str(), "r"));
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(0x440018u, DAL::GetLCMSFormat(srgb.get(), false));
    EXPECT_EQ(0x4A0098u, DAL::GetLCMSFormat(lab.get(), true));
    EXPECT_EQ(0x4600A0u, DAL::GetLCMSFormat(cmyk.get(), true));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { DAL::GetLCMSFormat(nullptr, false); }));
    // A profile of another colour space: refused with its signature.
    const LcmsProfileRef hsv = DAL::ShareProfile(cmsCreateProfilePlaceholder(nullptr));
    cmsSetColorSpace(hsv.get(), cmsSigHsvData);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { DAL::GetLCMSFormat(hsv.get(), false); }));
    EXPECT_EQ(std::to_wstring(static_cast<int>(cmsSigHsvData)), LastData([&] { DAL::GetLCMSFormat(hsv.get(), false); }));
}

TEST(Lcms, TransformsAreMadeOnce)
{
    const LcmsProfileRef srgb = DAL::ShareProfile(cmsCreate_sRGBProfile());
    const LcmsProfileRef lab = DAL::ShareProfile(cmsCreateLab4Profile(nullptr));
    DAL::TransformCache cache;
    const std::uint32_t rgbFormat = DAL::GetLCMSFormat(srgb.get(), false);
    const std::uint32_t labFormat = DAL::GetLCMSFormat(lab.get(), false);
    const DAL::LcmsTransformRef first = cache.Get(srgb, rgbFormat, lab, labFormat);
    EXPECT_EQ(first, cache.Get(srgb, rgbFormat, lab, labFormat));
    EXPECT_NE(first, cache.Get(lab, labFormat, srgb, rgbFormat));

    // No pixels: nothing is written.
    const double white[3] = {1, 1, 1};
    double out[3] = {-1, -1, -1};
    DAL::GetColors(cache, 0, srgb, white, lab, out);
    EXPECT_EQ(-1, out[0]);
    DAL::GetColors(cache, 1, srgb, white, lab, out);
    EXPECT_NEAR(100, out[0], 0.01);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { DAL::GetColors(cache, 1, srgb, nullptr, lab, out); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { DAL::GetColors(cache, 1, LcmsProfileRef(), white, lab, out); }));
}
