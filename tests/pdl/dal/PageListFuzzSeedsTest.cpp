// Replays the seed corpus of the page-list fuzz target: on every seed the
// page list after the open is the walk of every kid's, and stays so while
// each page is fetched and used.
#include <gtest/gtest.h>

#include "pdl/dal/DalTestSupport.h"
#include "tests/fuzz/PageListFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class PageListFuzzSeeds : public DalTest {};

TEST_F(PageListFuzzSeeds, EverySeedKeepsTheListOfTheWalk)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("page_list", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", FuzzTesting::RunPageListFuzzInput(data, size));
    });
    EXPECT_GT(seeds, 0u);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
