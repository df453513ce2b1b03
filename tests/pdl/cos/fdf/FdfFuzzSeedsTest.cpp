// Replays the seed corpus of the FDF fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/cos/DocumentTestSupport.h"
#include "tests/fuzz/FdfFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace {

class FdfFuzzSeeds : public Testing::DocumentTest {};

TEST_F(FdfFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("fdf", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", Testing::RunFdfFuzzInput(data, size));
    });
    EXPECT_GT(seeds, 0u);
}

} // namespace
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
