// libFuzzer target for opening a PDF file and reading its objects: any input
// must open or fail with CEL::Errors, and an opened document must read every
// object it lists without crashing or hanging.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pdl/cos/Common.h"
#include "tests/fuzz/DocumentFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started = COS::Initialize({L"/nonexistent"}, L"", nullptr, nullptr, 4096).empty();
    if (!started)
        std::abort();
    for (bool strict : {false, true}) {
        const std::string failure = COS::Testing::RunDocumentFuzzInput(data, size, strict);
        if (!failure.empty()) {
            std::fprintf(stderr, "document: %s\n", failure.c_str());
            std::abort();
        }
    }
    return 0;
}
