#pragma once

// The folders the tests read. Their paths are compiled into one source of
// each test program (TestPaths.cpp), so that every other test source is the
// same wherever the tree is checked out and the compile cache serves it from
// another checkout's build.
namespace QvtTest {
const char* DataDir();
const char* SharedCorpusDir();
const char* BuildDir();
}  // namespace QvtTest

#define QVT_TEST_DATA_DIR (::QvtTest::DataDir())
#define QVT_SHARED_CORPUS_DIR (::QvtTest::SharedCorpusDir())
#define QVT_BUILD_DIR (::QvtTest::BuildDir())
