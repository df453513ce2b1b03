// The document layer's shortcuts give the general code's answer (see
// tests/fuzz/DalShortcutsFuzzSupport.h and GlyphCacheFuzzSupport.h) on every
// seed of their fuzz targets and of the document target, and on every file
// of the shared corpus and of the files that show faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/DalTestSupport.h"
#include "support/FuzzSeeds.h"
#include "tests/fuzz/DalShortcutsFuzzSupport.h"
#include "tests/fuzz/GlyphCacheFuzzSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL;
using DAL::Testing::DalTest;

class CorpusDalShortcuts : public DalTest {};

std::string Check(const std::string& bytes, const std::string* password = nullptr)
{
    return FuzzTesting::RunDalShortcutsInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                             password);
}

TEST_F(CorpusDalShortcuts, SeedsOfTheFuzzTargets)
{
    for (const char* target : {"cos_shortcuts", "document"})
        EXPECT_LT(0u, QvtTest::ForEachFuzzSeed(target, [](const std::uint8_t* data, std::size_t size) {
            EXPECT_EQ("", FuzzTesting::RunDalShortcutsInput(data, size));
        })) << target;
    EXPECT_LT(0u, QvtTest::ForEachFuzzSeed("glyph_cache", [](const std::uint8_t* data, std::size_t size) {
        EXPECT_EQ("", Rendering::FuzzTesting::RunGlyphCacheInput(data, size));
    }));
}

TEST_F(CorpusDalShortcuts, EveryFileOfTheCorpusAndTheFaults)
{
    const auto& files = COS::Testing::ListCorpus();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    for (const COS::Testing::CorpusFile& file : files) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ("", Check(COS::Testing::ReadFile(file.path), &file.password.bytes));
    }
    for (const std::string& path : COS::Testing::HostileFaultFiles()) {
        SCOPED_TRACE(path);
        EXPECT_EQ("", Check(COS::Testing::ReadFile(path)));
    }
}

// The files mended in the faults folder's next/, which the corpus check
// reads once they move to hostile/: objects the table places inside
// another's text.
TEST_F(CorpusDalShortcuts, TheFilesOfObjectsInsideOthers)
{
    for (const char* name :
         {"delete-prefilter-overlap-annot-lost.pdf", "delete-prefilter-object-in-string-popup-lost.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = COS::Testing::MendedFaultFile(name);
        if (path.empty()) {
            std::printf("skipped %s: not in the faults folder\n", name);
            continue;
        }
        EXPECT_EQ("", Check(COS::Testing::ReadFile(path)));
    }
}

} // namespace QVT_UNITY_ID
