// Replays the seed corpus of the document fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/cos/DocumentTestSupport.h"
#include "tests/fuzz/DocumentFuzzSupport.h"

using namespace Talvorennick::PDL;

namespace {

// Feeds each file of the document corpus to RunDocumentFuzzInput twice, lenient and then strict,
// on the layer that DocumentTest starts for the test, and expects an empty result string from both
// runs.
class DocumentFuzzSeeds : public COS::Testing::DocumentTest {};

TEST_F(DocumentFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::filesystem::path dir =
        std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "document";
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // EXPECT_EQ does not stop the loop, so this trace ties a failure to its seed.
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (bool strict : {false, true})
            EXPECT_EQ("", COS::Testing::RunDocumentFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                             bytes.size(), strict));
        ++seeds;
    }
    // An empty corpus directory would otherwise pass without having checked anything.
    EXPECT_GT(seeds, 0u);
}

} // namespace
