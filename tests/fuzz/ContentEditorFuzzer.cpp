// libFuzzer target for the content editor: cutting, insertion points,
// redaction and Bates numbers over fuzzed content streams
// (tests/fuzz/ContentEditorFuzzSupport.h).
#include <cstdint>

#include "tests/fuzz/DalFuzzTarget.h"
#include "tests/fuzz/ContentEditorFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace Talvorennick::PDL::DAL::FuzzTesting;
    return RunFuzzTarget("content editor", RunContentEditorFuzzInput, data, size);
}
