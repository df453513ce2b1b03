// Replays the seed corpus of the FDF fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/cos/DocumentTestSupport.h"
#include "tests/fuzz/FdfFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace {

// Runs each file of the FDF corpus once through RunFdfFuzzInput, on the layer that DocumentTest
// starts, and expects an empty result string.
class FdfFuzzSeeds : public Testing::DocumentTest {};

TEST_F(FdfFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::filesystem::path dir = std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "fdf";
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        // Binary mode keeps the bytes exactly as stored, so a seed replays the same input
        // everywhere.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ("", Testing::RunFdfFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ++seeds;
    }
    // Guards against a corpus directory that exists but is empty, where the loop would check
    // nothing.
    EXPECT_GT(seeds, 0u);
}

} // namespace
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
