// libFuzzer target for function dictionaries and streams: reading and
// evaluating any input fails, if at all, with an error list.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pdl/adp/document/Init.h"
#include "tests/fuzz/FunctionFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started =
        ADP::Initialize({std::filesystem::temp_directory_path().wstring()}, L"", nullptr, nullptr).empty();
    if (!started)
        std::abort();
    DAL::FuzzTesting::RunFunctionInput(data, size);
    return 0;
}
