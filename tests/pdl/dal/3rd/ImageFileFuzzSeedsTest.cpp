// Replays the seed corpus of the image-file fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/dal/colors/ColorTestSupport.h"
#include "tests/fuzz/ImageFileFuzzSupport.h"

using namespace Talvorennick::PDL;

using ImageFileFuzzSeeds = DAL::ColorTesting::ColorsTest;

TEST_F(ImageFileFuzzSeeds, Replay)
{
    const std::filesystem::path dir = std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "image_file";
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ("", DAL::FuzzTesting::RunImageFileInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                          bytes.size(), *m_Doc, *m_Colors));
        ++seeds;
    }
    EXPECT_GE(seeds, 5u);
    _3rd::FreeImage::UnInit();
}
