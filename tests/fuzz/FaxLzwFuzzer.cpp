// libFuzzer target for LZW and CCITT fax decoding: any input must decode or
// fail with CEL::Errors, with the sizes the parameters imply.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pdl/cos/Common.h"
#include "tests/fuzz/FaxLzwFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // A small scratch buffer, so that its growth is exercised as well.
    static const bool started = COS::Initialize({L"/nonexistent"}, L"", nullptr, nullptr, 4096).empty();
    if (!started)
        std::abort();
    const std::string failure = COS::Testing::RunFaxLzwFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "fax_lzw: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
