// The generated CMYK profile checked with Little CMS's own command-line tool:
// white takes no ink, black takes K alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ProfilePath() { return (std::filesystem::path(QVT_BUILD_DIR) / "res" / "ICCs" / "ISOcoated_v2_bas.ICC").string(); }

// The values transicc prints for one input line.
std::vector<double> Transicc(const std::string& flags, const std::string& input)
{
    const std::string command = "echo '" + input + "' | transicc -n -c0 " + flags;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    pclose(pipe);
    std::istringstream in(text);
    std::vector<double> values;
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

} // namespace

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
