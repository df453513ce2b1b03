// libFuzzer target for the renderer: fuzzed content streams drawn with the
// resources of a small document (tests/fuzz/RenderFuzzSupport.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"
#include "tests/fuzz/RenderFuzzSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

namespace {

// Built once and shared by every input, so only the content stream and the options byte differ
// between runs.
struct Fixture {
    Fixture()
    {
        if (!DAL::Initialize({CEL::ToWStr(std::string(QVT_FUZZ_RES_DIR))}, L"", nullptr, nullptr, DAL::ColorSpace::Gray18,
                             DAL::ColorSpace::SRGB, DAL::ColorSpace::CMYK, true)
                 .empty())
            std::abort();
        // Static, and complete before the constructor ends, so at exit the text is destroyed after
        // the fixture whose document was opened over it.
        static const std::string text = DAL::FuzzTesting::RenderFuzzDocument();
        document.reset(new DAL::Document(IO::Stream::Ptr(new IO::ConstStringBuffer(text)),
                                         COS::SecurityHandler::Ptr(), DAL::DocumentOptions(), nullptr));
        // The document has one page; its resources are object 5, which the forms and glyphs also
        // name, hence the recursive drawing.
        resources = document->GetCore()->PageList().at(0)->Resources;
    }
    DAL::Document::Ptr document;
    DAL::Rendering::Renderer::ResourcesPtr resources;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // Constructed on the first call, so initialization and parsing are not repeated per input.
    static Fixture fixture;
    const std::string failure =
        DAL::FuzzTesting::RunRenderFuzzInput(fixture.document->GetCore(), fixture.resources, data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "render: %s\n", failure.c_str());
        // libFuzzer reports an abort as a crash and keeps the input that led to it.
        std::abort();
    }
    return 0;
}
