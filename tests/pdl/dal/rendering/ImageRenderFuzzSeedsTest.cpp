// Replays the seed corpus of the image render fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdl/dal/rendering/RendererTestSupport.h"
#include "tests/fuzz/ImageRenderFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

class ImageRenderFuzzSeeds : public RendererTest {};

TEST_F(ImageRenderFuzzSeeds, Seeds)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("image_render", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", FuzzTesting::RunImageRenderFuzzInput(data, size));
    });
    EXPECT_GE(seeds, 10u);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
