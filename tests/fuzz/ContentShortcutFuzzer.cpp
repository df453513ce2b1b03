// libFuzzer target for the content operand shortcut (operators of plain
// numbers or of one plain string): content must read alike with and without
// it, by the tokenizer and by a typed load.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pdl/cos/Common.h"
#include "tests/fuzz/ContentShortcutFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started = COS::Initialize({L"/nonexistent"}, L"", nullptr, nullptr, 4096).empty();
    if (!started)
        std::abort();
    const std::string failure = ADP::Testing::RunContentShortcutFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "content shortcut: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
