// Replays the seed corpus of the shading fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdl/dal/rendering/RendererTestSupport.h"
#include "tests/fuzz/ShadingFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

class ShadingFuzzSeeds : public RendererTest {};

TEST_F(ShadingFuzzSeeds, Seeds)
{
    const std::filesystem::path dir = std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "shading";
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ("", FuzzTesting::RunShadingFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                       bytes.size()));
        ++seeds;
    }
    EXPECT_GE(seeds, 8u);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
