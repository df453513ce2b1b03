// Replays the seed corpus of the document fuzz target through its
// document-layer parts: the root annotations of every page are listed, and
// the open action, the outline items, the links and the media objects of
// the multimedia annotations are read; a document that opens saves and
// opens again, and qpdf finds the saved file clean where it found the seed
// clean, and reads it where it did not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pdl/dal/DalTestSupport.h"
#include "tests/fuzz/DocumentActionsFuzzSupport.h"
#include "tests/fuzz/DocumentAnnotsFuzzSupport.h"
#include "tests/fuzz/DocumentMediaFuzzSupport.h"
#include "tests/fuzz/DocumentSaveFuzzSupport.h"
#include "support/FuzzSeeds.h"
#include "support/QpdfCheck.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class DocumentAnnotsFuzzSeeds : public DalTest {};

TEST_F(DocumentAnnotsFuzzSeeds, EverySeedListsItsRootAnnotations)
{
    const std::size_t seeds = QvtTest::ForEachFuzzSeed("document", [&](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", FuzzTesting::RunDocumentAnnotsFuzzInput(data, size));
        EXPECT_EQ("", FuzzTesting::RunDocumentActionsFuzzInput(data, size));
        EXPECT_EQ("", FuzzTesting::RunDocumentMediaFuzzInput(data, size));
    });
    EXPECT_GT(seeds, 0u);
}

TEST_F(DocumentAnnotsFuzzSeeds, EverySeedThatOpensSavesAndOpensAgain)
{
    QvtTest::ForEachFuzzSeedFile("document", [&](const std::string& path, const std::uint8_t* data, std::size_t size) {
        std::string saved;
        EXPECT_EQ("", FuzzTesting::RunDocumentSaveFuzzInput(data, size, &saved));
        if (saved.empty())
            return;
        WriteFile(FilePath("seed.pdf"), std::string(reinterpret_cast<const char*>(data), size));
        WriteFile(FilePath("saved.pdf"), saved);
        if (QpdfChecks(FilePath("seed.pdf"))) {
            EXPECT_TRUE(QpdfChecks(FilePath("saved.pdf")));
        } else {
            EXPECT_TRUE(QvtTest::QpdfReadsSave(FilePath("saved.pdf"), path));
        }
    });
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
