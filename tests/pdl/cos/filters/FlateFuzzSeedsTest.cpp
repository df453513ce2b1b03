// Replays the seed corpus of the Flate and predictor fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FilterTestSupport.h"
#include "tests/fuzz/FlateFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick::PDL;

namespace {

class FlateFuzzSeeds : public Testing::FilterTest {};

TEST_F(FlateFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("flate", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", COS::Testing::RunFlateFuzzInput(data, size));
    });
    EXPECT_GT(seeds, 0u);
}

} // namespace

} // namespace QVT_UNITY_ID
