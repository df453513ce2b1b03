// libFuzzer target for the PDF syntax parser: any input must give objects or
// CEL::Errors, and every object must read back unchanged from the writer's
// output.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/Init.h"
#include "tests/fuzz/ReaderFuzzSupport.h"

using namespace Talvorennick::PDL::COS::SyntaxTesting;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started = Talvorennick::CEL::Initialize().empty();
    if (!started)
        std::abort();
    const std::string failure = RunFuzzInput(DecodeFuzzInput(data, size), 64);
    if (!failure.empty()) {
        std::fprintf(stderr, "round trip: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
