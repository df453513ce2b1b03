#include <gtest/gtest.h>

#include <cstdio>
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

// The files of the build's res/ that this program's tests read (a list
// separated by ':', relative to the build folder); a program built alone
// (`ninja test_dal`) builds them first, so one missing means a broken tree.
// Reports each missing one; true when all are there.
bool ResourcesPresent()
{
    const std::string list = QVT_TEST_RESOURCES;
    bool present = true;
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string path = std::string(QVT_BUILD_DIR) + "/" + list.substr(start, end - start);
        if (!Exists(path)) {
            std::fprintf(stderr, "%s is missing: build the resource targets first (cmake --build <build folder>)\n",
                         path.c_str());
            present = false;
        }
        start = end + 1;
    }
    return present;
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
    if (!ResourcesPresent())
        return 1;
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    const bool allSkipped = run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count();
    if (result == 0 && (allSkipped || CorpusSuiteWithoutCorpus()))
        return kSkipped;
    return result;
}
