// libFuzzer target for CMap text: the three CMap loaders must load any input
// or fail as damaged, and what they load must answer its lookups.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pdl/adp/document/Init.h"
#include "tests/fuzz/CMapTextFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // A resource directory without CMaps: names after "usecmap" are looked
    // up and not found.
    static const bool started =
        ADP::Initialize({std::filesystem::temp_directory_path().wstring()}, L"", nullptr, nullptr).empty();
    if (!started)
        std::abort();
    const std::string failure = DAL::FontKit::FuzzTesting::RunCMapTextInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
