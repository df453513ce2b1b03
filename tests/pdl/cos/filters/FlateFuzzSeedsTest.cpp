// Replays the seed corpus of the Flate and predictor fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FilterTestSupport.h"
#include "tests/fuzz/FlateFuzzSupport.h"

using namespace Talvorennick::PDL;

namespace {

class FlateFuzzSeeds : public Testing::FilterTest {};

TEST_F(FlateFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::filesystem::path dir = std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "flate";
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ("", COS::Testing::RunFlateFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                      bytes.size()));
        ++seeds;
    }
    EXPECT_GT(seeds, 0u);
}

} // namespace
