// Pixel formats of profiles and the transform cache.
#include "pdl/dal/colors/Lcms.h"

#include <lcms2.h>

#include <string>
#include <thread>
#include <vector>

#include "pdl/dal/colors/ColorTestSupport.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::DAL::ColorTesting::Code;
using Talvorennick::PDL::DAL::ColorTesting::LastCode;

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

// Integer formats: 16-bit values are read and written most significant byte
// first; an integer transform is handed out only where it matches the double
// one, and the verdict is kept.
TEST(Lcms, IntegerTransformsOnlyWhereTheyMatchTheDoubleOnes)
{
    const LcmsProfileRef srgb = DAL::ShareProfile(cmsCreate_sRGBProfile());
    const LcmsProfileRef lab = DAL::ShareProfile(cmsCreateLab4Profile(nullptr));
    const LcmsProfileRef cmyk = DAL::ShareProfile(cmsOpenProfileFromFile(ProfilePath().c_str(), "r"));
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(static_cast<std::uint32_t>(TYPE_RGB_8), DAL::GetLCMSIntegerFormat(srgb.get(), 8));
    EXPECT_EQ(static_cast<std::uint32_t>(TYPE_CMYK_16_SE), DAL::GetLCMSIntegerFormat(cmyk.get(), 16));
    EXPECT_EQ(0u, DAL::GetLCMSIntegerFormat(lab.get(), 8));
    EXPECT_EQ(0u, DAL::GetLCMSIntegerFormat(srgb.get(), 4));

    DAL::TransformCache cache;
    const DAL::LcmsTransformRef same = cache.GetInteger(srgb, TYPE_RGB_16_SE, srgb, TYPE_RGB_16_SE, 16, 16);
    ASSERT_TRUE(same);
    EXPECT_EQ(same, cache.GetInteger(srgb, TYPE_RGB_16_SE, srgb, TYPE_RGB_16_SE, 16, 16));
    const std::uint8_t in[6] = {0x12, 0x34, 0x80, 0x00, 0xFE, 0xDC};
    std::uint8_t out[6] = {};
    cmsDoTransform(same.get(), in, out, 1);
    for (int i = 0; i < 6; i += 2)
        EXPECT_NEAR(in[i] << 8 | in[i + 1], out[i] << 8 | out[i + 1], 2) << i;

    // A gamma-2.2 target at 16 bits is steep near black, where the
    // precomputed tables are more than a level off.
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    const cmsCIExyY* white = cmsD50_xyY();
    const LcmsProfileRef adobe = DAL::ShareProfile(cmsCreateRGBProfile(white, &primaries, curves));
    cmsFreeToneCurve(gamma);
    EXPECT_FALSE(cache.GetInteger(srgb, TYPE_RGB_16_SE, adobe, TYPE_RGB_16_SE, 16, 16));
}

// Transforms between profiles of known origins are kept for the process: a
// second document (its own cache, its own profile handles) takes the first
// one's, integer verdicts included; profiles of no origin, or of another,
// make their own. The process keeps a bounded number, serves threads at
// once, and lets them go at shut-down.
TEST(Lcms, TransformsOfKnownProfilesAreKeptForTheProcess)
{
    DAL::TransformCache::ReleaseShared();
    auto srgb = [](const std::string& origin) {
        return origin.empty() ? DAL::ShareProfile(cmsCreate_sRGBProfile())
                              : DAL::ShareProfile(cmsCreate_sRGBProfile(), origin);
    };
    auto lab = [] { return DAL::ShareProfile(cmsCreateLab4Profile(nullptr), "lab"); };
    const std::uint32_t rgbFormat = TYPE_RGB_DBL, labFormat = TYPE_Lab_DBL;
    DAL::TransformCache first, second;
    const LcmsProfileRef a = srgb("srgb"), b = srgb("srgb");
    EXPECT_EQ("srgb", *DAL::ProfileOrigin(a));
    EXPECT_EQ(nullptr, DAL::ProfileOrigin(srgb("")));
    const DAL::LcmsTransformRef made = first.Get(a, rgbFormat, lab(), labFormat);
    const std::size_t count = DAL::TransformCache::Made();
    EXPECT_EQ(made, second.Get(b, rgbFormat, lab(), labFormat));
    EXPECT_EQ(count, DAL::TransformCache::Made());
    EXPECT_NE(made, second.Get(srgb(""), rgbFormat, lab(), labFormat));
    EXPECT_NE(made, second.Get(srgb("other"), rgbFormat, lab(), labFormat));
    EXPECT_EQ(count + 2, DAL::TransformCache::Made());
    const DAL::LcmsTransformRef verdict = first.GetInteger(a, TYPE_RGB_16_SE, b, TYPE_RGB_16_SE, 16, 16);
    const std::size_t checked = DAL::TransformCache::Made();
    EXPECT_EQ(verdict, second.GetInteger(srgb("srgb"), TYPE_RGB_16_SE, srgb("srgb"), TYPE_RGB_16_SE, 16, 16));
    EXPECT_EQ(checked, DAL::TransformCache::Made());

    // Bounded: handles given out stay usable when the process lets go.
    const double white[3] = {1, 1, 1};
    for (std::size_t i = 0; i < DAL::TransformCache::kSharedLimit + 10; ++i) {
        DAL::TransformCache own;
        const LcmsProfileRef profile = srgb("srgb " + std::to_string(i));
        double out[3] = {0, 0, 0};
        DAL::GetColors(own, 1, profile, white, lab(), out);
        EXPECT_NEAR(100, out[0], 0.01);
        EXPECT_LE(DAL::TransformCache::SharedSize(), DAL::TransformCache::kSharedLimit);
    }
    double out[3] = {0, 0, 0};
    cmsDoTransform(made.get(), white, out, 1);
    EXPECT_NEAR(100, out[0], 0.01);

    // Documents on several threads at once get equal colours.
    DAL::TransformCache::ReleaseShared();
    EXPECT_EQ(0u, DAL::TransformCache::SharedSize());
    std::vector<std::thread> threads;
    std::vector<std::vector<double> > results(6);
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            DAL::TransformCache own;
            for (int i = 0; i < 50; ++i) {
                const double gray[3] = {i / 49.0, 0.5, 1 - i / 49.0};
                double lab3[3];
                DAL::GetColors(own, 1, srgb("threads"), gray, lab(), lab3);
                results[t].insert(results[t].end(), lab3, lab3 + 3);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::vector<double>& result : results)
        EXPECT_EQ(results[0], result);
    EXPECT_EQ(1u, DAL::TransformCache::SharedSize());
}

} // namespace QVT_UNITY_ID
