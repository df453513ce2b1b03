// The low-level shortcuts give the general code's answer (see
// tests/fuzz/CosShortcutsFuzzSupport.h) on every seed of their fuzz target
// and of the document target, and on every file of the shared corpus and of
// the files that show faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "support/FuzzSeeds.h"
#include "tests/fuzz/CosShortcutsFuzzSupport.h"

using namespace Talvorennick::PDL;

namespace {

class CorpusShortcuts : public COS::Testing::DocumentTest {};

std::string Check(const std::string& bytes, const std::string* password = nullptr)
{
    return COS::Testing::RunCosShortcutsInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                              password);
}

} // namespace

TEST_F(CorpusShortcuts, SeedsOfTheShortcutAndDocumentTargets)
{
    for (const char* target : {"cos_shortcuts", "document"})
        EXPECT_LT(0u, QvtTest::ForEachFuzzSeed(target, [](const std::uint8_t* data, std::size_t size) {
            EXPECT_EQ("", COS::Testing::RunCosShortcutsInput(data, size));
        })) << target;
}

TEST_F(CorpusShortcuts, EveryFileOfTheCorpusAndTheFaults)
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
