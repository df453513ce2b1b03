// libFuzzer target for the page list: the list an opened document gives out
// is the one a walk that reads every kid in full finds, and it stays that one
// while each page is fetched and used as the C interface uses it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"
#include "tests/fuzz/PageListFuzzSupport.h"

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
    const std::string failure = DAL::FuzzTesting::RunPageListFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "page list: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
