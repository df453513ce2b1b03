// libFuzzer target for the ASCIIHex, ASCII85 and RunLength decoders: any
// input must decode or fail with a stream error, and decoded bytes must
// survive a round trip through the matching encoder. Taken as zlib data, the
// input must also give through FlateDecode fused with ASCIIHex or ASCII85
// what the two filters give in turn (BasicFiltersFuzz.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pdl/cos/Common.h"
#include "tests/fuzz/BasicFiltersFuzz.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // A small scratch buffer, so that its growth is exercised too.
    static const bool started =
        COS::Initialize({std::filesystem::temp_directory_path().wstring()}, L"", nullptr, nullptr, 64).empty();
    if (!started)
        std::abort();
    const std::string failure = COS::Testing::RunBasicFiltersInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
