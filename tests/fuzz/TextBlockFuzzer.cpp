// libFuzzer target for text blocks: the walk, the tidying and the edits over
// fuzzed content streams (tests/fuzz/TextBlockFuzzSupport.h).
#include <cstdint>

#include "tests/fuzz/DalFuzzTarget.h"
#include "tests/fuzz/TextBlockFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace Talvorennick::PDL::DAL::FuzzTesting;
    return RunFuzzTarget("text block", RunTextBlockFuzzInput, data, size);
}
