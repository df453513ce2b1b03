// Replays the seed corpus of the image render fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdl/dal/rendering/RendererTestSupport.h"
#include "tests/fuzz/ImageRenderFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

class ImageRenderFuzzSeeds : public RendererTest {};

TEST_F(ImageRenderFuzzSeeds, Seeds)
{
    const std::filesystem::path dir =
        std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "image_render";
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ("", FuzzTesting::RunImageRenderFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                           bytes.size()));
        ++seeds;
    }
    EXPECT_GE(seeds, 10u);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
