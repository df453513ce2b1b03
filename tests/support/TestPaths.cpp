/*
 * Supplies the three folder paths as C strings fixed at compile time.
 */
#include "support/TestPaths.h"

namespace QvtTest {

const char* DataDir() { return QVT_TEST_DATA_PATH; }
const char* SharedCorpusDir() { return QVT_SHARED_CORPUS_PATH; }
const char* BuildDir() { return QVT_BUILD_PATH; }

}  // namespace QvtTest
