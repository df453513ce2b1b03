// libFuzzer target for shadings: fuzzed shading dictionaries drawn by sh and
// as shading patterns (tests/fuzz/ShadingFuzzSupport.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"
#include "tests/fuzz/ShadingFuzzSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started =
        DAL::Initialize({CEL::ToWStr(std::string(QVT_FUZZ_RES_DIR))}, L"", nullptr, nullptr, DAL::ColorSpace::Gray18,
                        DAL::ColorSpace::SRGB, DAL::ColorSpace::CMYK, true)
            .empty();
    if (!started)
        std::abort();
    const std::string failure = DAL::FuzzTesting::RunShadingFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "shading: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
