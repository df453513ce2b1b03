// Replays the seed corpus of the font-model fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/dal/helpers/CMapTestSupport.h"
#include "pdl/dal/helpers/FontTestSupport.h"
#include "tests/fuzz/FontFuzzSupport.h"

using namespace Talvorennick::PDL::DAL::Helpers;

namespace {

// Runs each file of the corpus directory through the fuzz target's own RunFontInput and expects an
// empty string back, so saved inputs are checked in every ordinary test run.
class FontFuzzSeeds : public CMapTesting::CMapTest {};

TEST_F(FontFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::filesystem::path dir = std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "font";
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        // The inner parentheses keep this from being parsed as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ("", FuzzTesting::RunFontInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                                FontTesting::kSansTTF));
        ++seeds;
    }
    // Without this floor an empty directory would pass, since the loop would check nothing.
    EXPECT_GE(seeds, 5u);
}

} // namespace
