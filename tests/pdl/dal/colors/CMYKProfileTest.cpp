// The CMYK profile built from the FOGRA39L characterization data: its
// colours are those of the press (the measured Lab values of the data), and
// the library's DeviceCMYK colours and images are those Little CMS's own
// command-line tool gives over it. (A CMYK JPEG of the corpus is checked
// the same way in CorpusImageExportTest.)
#include <gtest/gtest.h>
#include <lcms2.h>

#include <boost/shared_array.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pdl/dal/colors/ColorTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::ColorTesting;
using DAL::ColorSpace;

namespace {

const char kFogra39[] = "/usr/share/color/icc/FOGRA39L.ti3";

// The measured Lab values of the data's patches, by their CMYK (in percent).
std::map<std::vector<int>, cmsCIELab> MeasuredLab()
{
    std::ifstream in(kFogra39);
    std::map<std::vector<int>, cmsCIELab> patches;
    bool data = false;
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, 10, "BEGIN_DATA") == 0 && line.compare(0, 17, "BEGIN_DATA_FORMAT") != 0) {
            data = true;
            continue;
        }
        if (line.compare(0, 8, "END_DATA") == 0)
            data = false;
        if (!data)
            continue;
        // SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B
        std::istringstream fields(line);
        double id, c, m, y, k, x, yy, z;
        cmsCIELab lab;
        if (fields >> id >> c >> m >> y >> k >> x >> yy >> z >> lab.L >> lab.a >> lab.b)
            patches[{static_cast<int>(c), static_cast<int>(m), static_cast<int>(y), static_cast<int>(k)}] = lab;
    }
    return patches;
}

// transicc's sRGB values (0 to 255) of CMYK inks (0 to 100) over the profile.
std::vector<std::vector<double>> TransiccToSRGB(const std::vector<std::vector<double>>& inks, const std::string& dir)
{
    const std::string input = dir + "/inks.txt";
    {
        std::ofstream out(input);
        for (const std::vector<double>& ink : inks)
            out << ink[0] << ' ' << ink[1] << ' ' << ink[2] << ' ' << ink[3] << '\n';
    }
    FILE* pipe = popen(("transicc -n -c0 -t1 -i" + ProfilePath() + " -o*sRGB < " + input + " 2>/dev/null").c_str(), "r");
    std::string text;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    if (pipe)
        pclose(pipe);
    std::vector<std::vector<double>> rgb;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream values(line);
        std::vector<double> pixel(3);
        if (values >> pixel[0] >> pixel[1] >> pixel[2])
            rgb.push_back(pixel);
    }
    return rgb;
}

} // namespace

// Solid magenta, cyan, yellow, black and a 40 % black tint print as FOGRA39
// measured them: within a CIEDE2000 difference of 3 (absolute colorimetric,
// paper white included).
TEST(CMYKProfile, PrintsAsTheCharacterizationData)
{
    const std::map<std::vector<int>, cmsCIELab> measured = MeasuredLab();
    ASSERT_FALSE(measured.empty()) << kFogra39;
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(ProfilePath().c_str(), "r");
    ASSERT_TRUE(cmyk);
    cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
    cmsHTRANSFORM toLab = cmsCreateTransform(cmyk, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
    ASSERT_TRUE(toLab);
    const std::vector<std::vector<int>> patches = {
        {0, 100, 0, 0}, {100, 0, 0, 0}, {0, 0, 100, 0}, {0, 0, 0, 100}, {0, 0, 0, 40}, {0, 0, 0, 0}};
    for (const std::vector<int>& patch : patches) {
        SCOPED_TRACE(::testing::PrintToString(patch));
        const auto found = measured.find(patch);
        ASSERT_NE(measured.end(), found);
        const double ink[4] = {double(patch[0]), double(patch[1]), double(patch[2]), double(patch[3])};
        cmsCIELab ours;
        cmsDoTransform(toLab, ink, &ours, 1);
        EXPECT_LT(cmsCIE2000DeltaE(&found->second, &ours, 1, 1, 1), 3.0)
            << ours.L << " " << ours.a << " " << ours.b;
    }
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(cmyk);
}

class CMYKProfileColors : public ColorsTest {};

// DeviceCMYK colours and image samples into sRGB are transicc's over the
// same profile: single colours within 1e-4, 8-bit samples within one level.
TEST_F(CMYKProfileColors, DeviceCMYKIsTransiccs)
{
    const std::vector<std::vector<double>> inks = {{0, 100, 0, 0},  {100, 0, 0, 0}, {0, 0, 100, 0}, {0, 0, 0, 100},
                                                   {0, 0, 0, 40},   {0, 0, 0, 0},   {100, 100, 0, 0},
                                                   {20, 60, 80, 10}, {100, 100, 100, 100}};
    const std::vector<std::vector<double>> expected = TransiccToSRGB(inks, m_Temp.Path().string());
    ASSERT_EQ(inks.size(), expected.size());
    std::vector<std::uint8_t> samples;
    for (std::size_t i = 0; i < inks.size(); ++i) {
        std::vector<double> cmyk, rgb;
        for (double v : inks[i]) {
            cmyk.push_back(v / 100);
            samples.push_back(static_cast<std::uint8_t>(std::lround(v * 2.55)));
        }
        m_Colors->ConvertColor(NewSpace(ADP::ColorSpace::Type::DeviceCMYK), cmyk, ColorSpace::SRGB, rgb,
                               ADP::FunctionPtr(), ADP::FunctionPtr());
        ASSERT_EQ(3u, rgb.size());
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(std::min(255.0, std::max(0.0, expected[i][c])) / 255, rgb[c], 1e-4) << i << " " << c;
    }
    const std::uint32_t width = static_cast<std::uint32_t>(inks.size());
    std::vector<std::uint8_t> out(3 * width);
    boost::shared_array<std::uint8_t> cache;
    m_Colors->ConvertImage(width, 1, NewSpace(ADP::ColorSpace::Type::DeviceCMYK), false, {}, 8, 4 * width,
                           samples.data(), samples.size(), ColorSpace::SRGB, false, 8, 3 * width, out.data(),
                           out.size(), ADP::FunctionPtr(), ADP::FunctionPtr(), cache);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(std::min(255.0, std::max(0.0, expected[i / 3][i % 3])), out[i], 1.0) << i;
}

} // namespace QVT_UNITY_ID
