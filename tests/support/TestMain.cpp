#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "support/TestPaths.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Whether ctest runs a suite over the shared corpus (it sets
// QVT_CORPUS_SUITE) while the corpus is missing: some of its tests may pass
// without it, but the suite as a whole did not run.
bool CorpusSuiteWithoutCorpus()
{
    const char* suite = std::getenv("QVT_CORPUS_SUITE");
    if (!suite || !*suite)
        return false;
    const char* folder = std::getenv("QVT_SHARED_CORPUS_DIR");
    return !Exists(std::string(folder && *folder ? folder : QVT_SHARED_CORPUS_DIR) + "/MANIFEST.tsv");
}

// The exit code of a run that checked nothing (ctest's SKIP_RETURN_CODE):
// ctest then lists the suite among the tests that did not run, instead of
// counting it as passed.
const int kSkipped = 77;

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    const bool allSkipped = run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count();
    if (result == 0 && (allSkipped || CorpusSuiteWithoutCorpus()))
        return kSkipped;
    return result;
}
