// Replays the seed corpus of the copy fuzz target: every seed that opens is
// copied into a new document and into itself, and each copy saves, reads
// back with its pages and their text, and is read by qpdf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdl/dal/DalTestSupport.h"
#include "support/FuzzSeeds.h"
#include "support/QpdfCheck.h"
#include "tests/fuzz/CopyFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class CopyFuzzSeeds : public DalTest {};

TEST_F(CopyFuzzSeeds, EverySeedCopiesSavesAndReadsBack)
{
    const std::size_t seeds =
        QvtTest::ForEachFuzzSeedFile("copy", [&](const std::string& path, const std::uint8_t* data, std::size_t size) {
            std::vector<std::string> saves;
            EXPECT_EQ("", FuzzTesting::RunCopyFuzzInput(data, size, &saves));
            for (const std::string& saved : saves)
                EXPECT_TRUE(QvtTest::QpdfReadsSavedBytes(saved, path));
        });
    EXPECT_GT(seeds, 0u);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
