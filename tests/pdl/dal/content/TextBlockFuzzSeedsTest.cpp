// Replays the seed corpus of the text-block fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdl/dal/DalTestSupport.h"
#include "tests/fuzz/TextBlockFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class TextBlockFuzzSeeds : public DalTest {};

TEST_F(TextBlockFuzzSeeds, Seeds)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("text_block", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", FuzzTesting::RunTextBlockFuzzInput(data, size));
    });
    EXPECT_GE(seeds, 6u);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
