// Replays the seed corpus of the document fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/cos/DocumentTestSupport.h"
#include "tests/fuzz/DocumentFuzzSupport.h"
#include "support/FuzzSeeds.h"

using namespace Talvorennick::PDL;

namespace {

class DocumentFuzzSeeds : public COS::Testing::DocumentTest {};

// Runs each seed with strict off and on. An empty result means the checks held, and a failure
// doesn't stop the seeds after it.
TEST_F(DocumentFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("document", [&](const std::uint8_t* data, std::size_t size) {
        for (bool strict : {false, true})
            EXPECT_EQ("", COS::Testing::RunDocumentFuzzInput(data, size, strict));
    });
    // Without this, a corpus that was not found would pass with nothing tested.
    EXPECT_GT(seeds, 0u);
}

} // namespace
