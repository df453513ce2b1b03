// Replays the seed corpus of the render fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdl/dal/rendering/RendererTestSupport.h"
#include "tests/fuzz/RenderFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

class RenderFuzzSeeds : public RendererTest {};

TEST_F(RenderFuzzSeeds, Seeds)
{
    m_Doc = OpenBytes(FuzzTesting::RenderFuzzDocument());
    const Renderer::ResourcesPtr resources = PageResources();
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("render", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", FuzzTesting::RunRenderFuzzInput(m_Doc->DocCore, resources,
                                                      data, size));
    });
    EXPECT_GE(seeds, 10u);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
