// Replays the seed corpus of the document fuzz target through its
// document-layer parts: the root annotations of every page are listed, and
// the open action, the outline items, the links and the media objects of
// the multimedia annotations are read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/dal/DalTestSupport.h"
#include "tests/fuzz/DocumentActionsFuzzSupport.h"
#include "tests/fuzz/DocumentAnnotsFuzzSupport.h"
#include "tests/fuzz/DocumentMediaFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class DocumentAnnotsFuzzSeeds : public DalTest {};

TEST_F(DocumentAnnotsFuzzSeeds, EverySeedListsItsRootAnnotations)
{
    const std::filesystem::path dir =
        std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "document";
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ("", FuzzTesting::RunDocumentAnnotsFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                              bytes.size()));
        EXPECT_EQ("", FuzzTesting::RunDocumentActionsFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                               bytes.size()));
        EXPECT_EQ("", FuzzTesting::RunDocumentMediaFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                             bytes.size()));
        ++seeds;
    }
    EXPECT_GT(seeds, 0u);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
