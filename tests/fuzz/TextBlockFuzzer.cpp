// libFuzzer target for text blocks: the walk, the tidying and the edits over
// fuzzed content streams (tests/fuzz/TextBlockFuzzSupport.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"
#include "tests/fuzz/TextBlockFuzzSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started = DAL::Initialize({CEL::ToWStr(std::string(QVT_FUZZ_RES_DIR))}, L"", nullptr, nullptr,
                                                DAL::ColorSpace::Gray18, DAL::ColorSpace::SRGB, DAL::ColorSpace::CMYK,
                                                true)
                                    .empty();
    if (!started)
        std::abort();
    const std::string failure = DAL::FuzzTesting::RunTextBlockFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "text block: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
