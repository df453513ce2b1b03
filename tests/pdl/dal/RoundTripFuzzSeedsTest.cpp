// Replays the seed corpus of the round-trip fuzz target: every seed that
// opens saves, and what it saved opens again with its pages and their text
// and is read by qpdf.
#include <gtest/gtest.h>

#include <string>

#include "pdl/dal/DalTestSupport.h"
#include "support/FuzzSeeds.h"
#include "support/QpdfCheck.h"
#include "tests/fuzz/RoundTripFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class RoundTripFuzzSeeds : public DalTest {};

TEST_F(RoundTripFuzzSeeds, EverySeedSavesAndReadsBackWithItsPages)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeedFile(
        "roundtrip", [&](const std::string& path, const std::uint8_t* data, std::size_t size) {
            std::string saved;
            EXPECT_EQ("", FuzzTesting::RunRoundTripFuzzInput(data, size, &saved));
            if (!saved.empty()) {
                EXPECT_TRUE(QvtTest::QpdfReadsSavedBytes(saved, path));
            }
        });
    EXPECT_GT(seeds, 0u);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
