// Replays the seeds of the content number shortcut's fuzz target, and those
// of the content target, which read alike with and without the shortcut too.
#include <gtest/gtest.h>

#include "pdl/adp/AdpTestSupport.h"
#include "tests/fuzz/ContentShortcutFuzzSupport.h"
#include "support/FuzzSeeds.h"

using namespace Talvorennick::PDL;

namespace {

class ContentShortcutFuzzSeeds : public ADP::Testing::AdpTest {};

TEST_F(ContentShortcutFuzzSeeds, EverySeedReadsAlikeWithAndWithoutTheShortcut)
{
    for (const char* target : {"content_shortcut", "content"}) {
        SCOPED_TRACE(target);
        const std::size_t seeds = QvtTest::ForEachFuzzSeed(target, [&](const std::uint8_t* data, std::size_t size) {
            EXPECT_EQ("", ADP::Testing::RunContentShortcutFuzzInput(data, size));
        });
        EXPECT_GT(seeds, 0u);
    }
}

} // namespace
