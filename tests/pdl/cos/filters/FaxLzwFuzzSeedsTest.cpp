// Replays the seed corpus of the LZW and CCITT fax fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FilterTestSupport.h"
#include "tests/fuzz/FaxLzwFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick::PDL;

namespace {

class FaxLzwFuzzSeeds : public Testing::FilterTest {};

TEST_F(FaxLzwFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("fax_lzw", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", COS::Testing::RunFaxLzwFuzzInput(data, size));
    });
    EXPECT_GT(seeds, 0u);
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

} // namespace

} // namespace QVT_UNITY_ID
