// libFuzzer target for the document layer's shortcuts: the content streams
// of any input's pages, read from the file, must be the typed streams'.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"
#include "tests/fuzz/DalShortcutsFuzzSupport.h"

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
    const std::string failure = DAL::FuzzTesting::RunDalShortcutsInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
