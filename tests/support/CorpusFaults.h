#pragma once
// The files that show faults, kept beside the shared corpus
// (../shared/corpus-faults from the project's root). QVT_CORPUS_FAULTS_DIR
// names another folder; else the folder beside QVT_SHARED_CORPUS_DIR when
// that is set; else the first "shared/corpus-faults" found beside the
// checkout or beside a folder above it, so that a working copy in a
// sub-folder of the project finds it too. Tests over it skip when it is
// missing.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "support/TestPaths.h"

namespace QvtTest {

inline bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

inline std::string CorpusFaultsDir()
{
    const char* named = std::getenv("QVT_CORPUS_FAULTS_DIR");
    if (named && *named)
        return named;
    const char* corpus = std::getenv("QVT_SHARED_CORPUS_DIR");
    if (corpus && *corpus)
        return std::string(corpus) + "/../corpus-faults";
    // The test data folder is <checkout>/tests/data.
    std::string folder = QVT_TEST_DATA_DIR;
    for (int up = 0; up < 2; ++up)
        folder = folder.substr(0, folder.find_last_of('/'));
    while (!folder.empty()) {
        folder = folder.substr(0, folder.find_last_of('/'));
        const std::string candidate = (folder.empty() ? "" : folder) + "/shared/corpus-faults";
        if (IsFolder(candidate))
            return candidate;
    }
    return std::string(QVT_TEST_DATA_DIR) + "/../../../shared/corpus-faults";
}

// The path of a file of that folder; empty when it is not there.
inline std::string CorpusFaultFile(const std::string& name)
{
    const std::string path = CorpusFaultsDir() + "/" + name;
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? path : std::string();
}

} // namespace QvtTest

// Skips the test when the file is missing; else `path` names it.
#define QVT_CORPUS_FAULT_OR_SKIP(path, name)                                                           \
    const std::string path = ::QvtTest::CorpusFaultFile(name);                                          \
    if (path.empty())                                                                                   \
    GTEST_SKIP() << "no " << name << " in " << ::QvtTest::CorpusFaultsDir()
