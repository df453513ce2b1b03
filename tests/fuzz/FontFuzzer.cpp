// libFuzzer target for the font models: a font dictionary with the objects
// and the one stream it refers to becomes a model (or is refused), and a
// model answers every code it is asked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pdl/adp/document/Init.h"
#include "tests/fuzz/FontFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // Resources of the build tree when run from it (the predefined CMaps),
    // else none.
    static const bool started =
        ADP::Initialize({std::filesystem::current_path().wstring() + L"/res"}, L"", nullptr, nullptr).empty();
    if (!started)
        std::abort();
    const std::string failure = DAL::FontKit::FuzzTesting::RunFontInput(
        data, size, L"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
