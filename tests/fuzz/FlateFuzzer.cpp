// libFuzzer target for Flate decoding followed by the predictors: any input
// must decode or fail with CEL::Errors, within the bound on decoded sizes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pdl/cos/Common.h"
#include "tests/fuzz/FlateFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // A small scratch buffer, so that its growth is exercised as well.
    static const bool started = COS::Initialize({L"/nonexistent"}, L"", nullptr, nullptr, 4096).empty();
    if (!started)
        std::abort();
    const std::string failure = COS::Testing::RunFlateFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "flate: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
