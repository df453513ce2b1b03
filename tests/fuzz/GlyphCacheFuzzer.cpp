// libFuzzer target for the glyph cache: Type 3 glyphs kept and looked up on
// a cache with its direct-mapped table of recent glyphs and on one without
// must be found alike.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "pdl/adp/document/Init.h"
#include "tests/fuzz/GlyphCacheFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started =
        ADP::Initialize({std::filesystem::temp_directory_path().wstring()}, L"", nullptr, nullptr).empty();
    if (!started)
        std::abort();
    const std::string failure = DAL::Rendering::FuzzTesting::RunGlyphCacheInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
