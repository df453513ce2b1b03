// Replays the seed corpus of the shading fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdl/dal/rendering/RendererTestSupport.h"
#include "tests/fuzz/ShadingFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

class ShadingFuzzSeeds : public RendererTest {};

TEST_F(ShadingFuzzSeeds, Seeds)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("shading", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", FuzzTesting::RunShadingFuzzInput(data, size));
    });
    EXPECT_GE(seeds, 8u);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
