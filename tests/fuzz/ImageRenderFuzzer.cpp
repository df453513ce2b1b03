// libFuzzer target for image drawing: a fuzzed image dictionary and its data
// drawn into a small target (tests/fuzz/ImageRenderFuzzSupport.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"
#include "tests/fuzz/ImageRenderFuzzSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool initialized =
        DAL::Initialize({CEL::ToWStr(std::string(QVT_FUZZ_RES_DIR))}, L"", nullptr, nullptr, DAL::ColorSpace::Gray18,
                        DAL::ColorSpace::SRGB, DAL::ColorSpace::CMYK, true)
            .empty();
    if (!initialized)
        std::abort();
    const std::string failure = DAL::FuzzTesting::RunImageRenderFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "image render: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
