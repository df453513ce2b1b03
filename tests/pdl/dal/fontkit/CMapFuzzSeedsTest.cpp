// Replays the seed corpus of the CMap text fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/dal/fontkit/CMapTestSupport.h"
#include "tests/fuzz/CMapTextFuzzSupport.h"
#include "support/FuzzSeeds.h"

using namespace Talvorennick::PDL::DAL::FontKit;

namespace {

// Runs each seed of the "cmap" corpus through the fuzz target's own check function, where an empty
// text means that all checks held, and asks for at least five seeds so that a missing corpus
// fails.
class CMapFuzzSeeds : public CMapTesting::PrivateResourcesTest {};

TEST_F(CMapFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("cmap", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", FuzzTesting::RunCMapTextInput(data, size));
    });
    EXPECT_GE(seeds, 5u);
}

} // namespace
