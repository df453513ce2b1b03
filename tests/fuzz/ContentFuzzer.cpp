// libFuzzer target for content streams: the tokenizer, the inline-image
// decoder and encoder, the typed reader and the writers. Any input must load
// or fail with CEL::Errors, and saved content must load and save again to
// the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pdl/cos/Common.h"
#include "tests/fuzz/ContentFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started = COS::Initialize({L"/nonexistent"}, L"", nullptr, nullptr, 4096).empty();
    if (!started)
        std::abort();
    const std::string failure = ADP::Testing::RunContentFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "content: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
