// libFuzzer target for FDF files: opened strictly and tolerantly, every
// object read and every stream decoded; any input must give objects or
// CEL::Errors, in time and memory in proportion to the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pdl/cos/Common.h"
#include "tests/fuzz/FdfFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started = COS::Initialize({L"/nonexistent"}, L"", nullptr, nullptr, 4096).empty();
    if (!started)
        std::abort();
    const std::string failure = COS::Testing::RunFdfFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "fdf: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
