// libFuzzer target for DCT decoding: any input must decode to whole rows of
// the image or fail with a stream error, and small results must survive a
// round trip through the encoder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pdl/cos/Common.h"
#include "tests/fuzz/DctFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // A small scratch buffer, so that its growth is exercised as well.
    static const bool started = COS::Initialize({L"/nonexistent"}, L"", nullptr, nullptr, 4096).empty();
    if (!started)
        std::abort();
    const std::string failure = COS::Testing::RunDctFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "dct: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
