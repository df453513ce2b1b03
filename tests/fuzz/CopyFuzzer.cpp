// libFuzzer target for copying pages: into a new document, within it, and
// within the input's own document; every copy must end and save, and what it
// saved must read back with the pages and the text it copied.
#include <cstdint>

#include "tests/fuzz/DalFuzzTarget.h"
#include "tests/fuzz/CopyFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace Talvorennick::PDL::DAL::FuzzTesting;
    return RunFuzzTarget(
        "copy", [](const std::uint8_t* input, std::size_t length) { return RunCopyFuzzInput(input, length); }, data,
        size);
}
