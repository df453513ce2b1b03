// libFuzzer target for the round trip of a save: a document that opens saves,
// and what it saved opens again with as many pages, each with the text it had.
#include <cstdint>

#include "tests/fuzz/DalFuzzTarget.h"
#include "tests/fuzz/RoundTripFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace Talvorennick::PDL::DAL::FuzzTesting;
    return RunFuzzTarget(
        "round trip", [](const std::uint8_t* input, std::size_t length) { return RunRoundTripFuzzInput(input, length); },
        data, size);
}
