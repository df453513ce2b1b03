// libFuzzer target for image drawing: a fuzzed image dictionary and its data
// drawn into a small target (tests/fuzz/ImageRenderFuzzSupport.h).
#include <cstdint>

#include "tests/fuzz/DalFuzzTarget.h"
#include "tests/fuzz/ImageRenderFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace Talvorennick::PDL::DAL::FuzzTesting;
    return RunFuzzTarget("image render", RunImageRenderFuzzInput, data, size);
}
