// libFuzzer target for the document layer's shortcuts: the content streams
// of any input's pages, read from the file, must be the typed streams'.
#include <cstdint>

#include "tests/fuzz/DalFuzzTarget.h"
#include "tests/fuzz/DalShortcutsFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace Talvorennick::PDL::DAL::FuzzTesting;
    return RunFuzzTarget(
        "dal shortcuts", [](const std::uint8_t* input, size_t length) { return RunDalShortcutsInput(input, length); },
        data, size);
}
