// libFuzzer target for the JBIG2 and JPEG 2000 decoders through the codec
// kit: any input must decode to the size its image gives or fail with
// CEL::Errors.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pdl/cos/Common.h"
#include "tests/fuzz/CodecKitFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // A scratch buffer large enough for the pages of small inputs.
    static const bool started =
        COS::Initialize({std::filesystem::temp_directory_path().wstring()}, L"", nullptr, nullptr, 1 << 20).empty();
    if (!started)
        std::abort();
    const std::string failure = COS::Testing::RunCodecKitFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "codeckit: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
