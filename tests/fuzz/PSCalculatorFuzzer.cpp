// libFuzzer target for calculator programs: compiling and running fail only
// with the calculator's own codes, and never past the stack limit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pdl/adp/document/Init.h"
#include "tests/fuzz/FunctionFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // The number parsers need the common elements started.
    static const bool started =
        ADP::Initialize({std::filesystem::temp_directory_path().wstring()}, L"", nullptr, nullptr).empty();
    if (!started)
        std::abort();
    const std::string failure = DAL::FuzzTesting::RunCalculatorInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
