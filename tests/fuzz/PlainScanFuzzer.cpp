// libFuzzer target for the plain-text scan: what it takes as plain must read
// through the object reader as exactly the object it marked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/Init.h"
#include "tests/fuzz/PlainScanFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started = Talvorennick::CEL::Initialize().empty();
    if (!started)
        std::abort();
    const std::string failure = Talvorennick::PDL::COS::Testing::RunPlainScanFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "plain scan: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
