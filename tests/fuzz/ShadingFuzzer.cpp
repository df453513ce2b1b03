// libFuzzer target for shadings: fuzzed shading dictionaries drawn by sh and
// as shading patterns (tests/fuzz/ShadingFuzzSupport.h).
#include <cstdint>

#include "tests/fuzz/DalFuzzTarget.h"
#include "tests/fuzz/ShadingFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace Talvorennick::PDL::DAL::FuzzTesting;
    return RunFuzzTarget("shading", RunShadingFuzzInput, data, size);
}
