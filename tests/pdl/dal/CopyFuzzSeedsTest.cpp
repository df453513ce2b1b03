// Replays the seed corpus of the copy fuzz target: every seed that opens is
// copied into a new document and into itself, and each copy saves and reads
// back with its pages and their text.
#include <gtest/gtest.h>

#include "pdl/dal/DalTestSupport.h"
#include "support/FuzzSeeds.h"
#include "tests/fuzz/CopyFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class CopyFuzzSeeds : public DalTest {};

TEST_F(CopyFuzzSeeds, EverySeedCopiesSavesAndReadsBack)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("copy", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", FuzzTesting::RunCopyFuzzInput(data, size));
    });
    EXPECT_GT(seeds, 0u);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
