// Replays the seed corpus of the plain-text scan's fuzz target.
#include <gtest/gtest.h>

#include "pdl/cos/DocumentTestSupport.h"
#include "tests/fuzz/PlainScanFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace {

class PlainScanFuzzSeeds : public Testing::DocumentTest {};

TEST_F(PlainScanFuzzSeeds, EverySeedReadsAsTheScanTookIt)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("plain_scan", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", Testing::RunPlainScanFuzzInput(data, size));
    });
    EXPECT_GT(seeds, 0u);
}

} // namespace
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
