// Replays the seed corpus of the font-model fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/dal/fontkit/CMapTestSupport.h"
#include "pdl/dal/fontkit/FontTestSupport.h"
#include "tests/fuzz/FontFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL::DAL::FontKit;
namespace FuzzTesting = Talvorennick::PDL::DAL::FontKit::FuzzTesting;

namespace {

class FontFuzzSeeds : public CMapTesting::CMapTest {};

TEST_F(FontFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("font", [&](const std::uint8_t* data, std::size_t size) {
        // EXPECT_EQ records a mismatch without stopping, so one failing seed does not hide those
        // after it, and the text RunFontInput returned shows in the failure.
        EXPECT_EQ("", FuzzTesting::RunFontInput(data, size,
                                                FontTesting::kSansTTF));
    });
    // With no seeds found the callback would not run and nothing above could fail; this minimum
    // keeps a lost corpus from passing.
    EXPECT_GE(seeds, 5u);
}

} // namespace

} // namespace QVT_UNITY_ID
