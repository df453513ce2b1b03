// libFuzzer target for the content editor: cutting, insertion points,
// redaction and Bates numbers over fuzzed content streams
// (tests/fuzz/ContentEditorFuzzSupport.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"
#include "tests/fuzz/ContentEditorFuzzSupport.h"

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
    const std::string failure = DAL::FuzzTesting::RunContentEditorFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "content editor: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
