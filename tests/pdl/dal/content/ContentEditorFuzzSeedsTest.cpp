// Replays the seed corpus of the content-editor fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdl/dal/DalTestSupport.h"
#include "tests/fuzz/ContentEditorFuzzSupport.h"
#include "support/FuzzSeeds.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class ContentEditorFuzzSeeds : public DalTest {};

TEST_F(ContentEditorFuzzSeeds, Seeds)
{
    const std::size_t seeds =
        QvtTest::ForEachFuzzSeed("content_editor", [&](const std::uint8_t* data, std::size_t size) {
            EXPECT_EQ("", FuzzTesting::RunContentEditorFuzzInput(data, size));
        });
    EXPECT_GE(seeds, 6u);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
