// libFuzzer target for image files read into image XObjects: reading fails,
// if at all, with the bridge's own codes, and what is read has its packed
// rows exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "pdl/dal/Init.h"
#include "pdl/dal/functions/Functions.h"
#include "tests/fuzz/ImageFileFuzzSupport.h"

using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // Started once, over the resources of the build the target lies in.
    static const bool started = [] {
        const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        const bool ok = DAL::Initialize({(build / "res").wstring()}, std::filesystem::temp_directory_path().wstring(),
                                        nullptr, nullptr, DAL::ColorSpace::Gray18, DAL::ColorSpace::SRGB,
                                        DAL::ColorSpace::CMYK, true)
                            .empty();
        return ok;
    }();
    if (!started)
        std::abort();
    // A new document takes a temporary file: a failure of that is the
    // machine's, not the input's.
    std::unique_ptr<ADP::Document> document;
    try {
        document.reset(new ADP::Document(0));
    } catch (const Talvorennick::CEL::Errors&) {
        std::fprintf(stderr, "no document for this input\n");
        return 0;
    }
    DAL::Functions functions;
    DAL::Colors colors(*document, functions);
    const std::string failure = DAL::FuzzTesting::RunImageFileInput(data, size, *document, colors);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
