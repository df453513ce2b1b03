// The generated CMYK profile checked with Little CMS's own command-line tool:
// white takes no ink, black takes K alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pdl/dal/colors/ColorTestSupport.h"

using namespace Talvorennick::PDL::DAL::ColorTesting;

TEST(CMYKProfile, NeutralAxisIsBlackInkOnly)
{
    ASSERT_TRUE(std::filesystem::exists(ProfilePath()));
    const std::string toCMYK = "-t1 -i*sRGB -o" + ProfilePath();
    const std::vector<double> white = Transicc(toCMYK, "255 255 255");
    ASSERT_EQ(4u, white.size());
    for (double ink : white)
        EXPECT_LT(ink, 0.5);
    const std::vector<double> black = Transicc(toCMYK, "0 0 0");
    ASSERT_EQ(4u, black.size());
    EXPECT_LT(black[0], 1.0);
    EXPECT_LT(black[1], 1.0);
    EXPECT_LT(black[2], 1.0);
    EXPECT_GE(black[3], 95.0);
    // A mid grey is black ink too.
    const std::vector<double> grey = Transicc(toCMYK, "128 128 128");
    ASSERT_EQ(4u, grey.size());
    EXPECT_LT(grey[0] + grey[1] + grey[2], 1.0);
    EXPECT_GT(grey[3], 30.0);
}
