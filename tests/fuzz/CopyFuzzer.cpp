// libFuzzer target for copying pages: into a new document, within it, and
// within the input's own document; every copy must end and save, and what it
// saved must read back with the pages and the text it copied.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"
#include "tests/fuzz/CopyFuzzSupport.h"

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
    const std::string failure = DAL::FuzzTesting::RunCopyFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "copy: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
