// Replays the seed corpus of the content-editor fuzz target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdl/dal/DalTestSupport.h"
#include "tests/fuzz/ContentEditorFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Feeds the bytes of each seed file to the fuzz target's own entry function, which returns an
// empty string on success and otherwise text that the failed check shows.
class ContentEditorFuzzSeeds : public DalTest {};

TEST_F(ContentEditorFuzzSeeds, Seeds)
{
    const std::filesystem::path dir =
        std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "content_editor";
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        // Binary mode keeps the bytes as they are on platforms that translate line ends.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ("", FuzzTesting::RunContentEditorFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                          bytes.size()));
        ++seeds;
    }
    // Guards against an empty or nearly empty corpus directory, for which the loop would pass
    // without testing much.
    EXPECT_GE(seeds, 6u);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
