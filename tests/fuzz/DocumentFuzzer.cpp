// libFuzzer target for opening a PDF file and reading its objects: any input
// must open or fail with CEL::Errors, and an opened document must read every
// object it lists without crashing or hanging; the document layer then lists
// the root annotations of its pages, its outline items and
// its links' actions, and the media objects of its multimedia annotations;
// a document that opens saves, and what it saves opens again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"
#include "tests/fuzz/DocumentActionsFuzzSupport.h"
#include "tests/fuzz/DocumentAnnotsFuzzSupport.h"
#include "tests/fuzz/DocumentFuzzSupport.h"
#include "tests/fuzz/DocumentMediaFuzzSupport.h"
#include "tests/fuzz/DocumentSaveFuzzSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool started =
        DAL::Initialize({CEL::ToWStr(std::string(QVT_FUZZ_RES_DIR))}, L"", nullptr, nullptr, DAL::ColorSpace::Gray18,
                        DAL::ColorSpace::SRGB, DAL::ColorSpace::CMYK, true)
            .empty();
    if (!started)
        std::abort();
    for (bool strict : {false, true}) {
        const std::string failure = COS::Testing::RunDocumentFuzzInput(data, size, strict);
        if (!failure.empty()) {
            std::fprintf(stderr, "document: %s\n", failure.c_str());
            std::abort();
        }
    }
    const std::string failure = DAL::FuzzTesting::RunDocumentAnnotsFuzzInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "annotations: %s\n", failure.c_str());
        std::abort();
    }
    const std::string actions = DAL::FuzzTesting::RunDocumentActionsFuzzInput(data, size);
    if (!actions.empty()) {
        std::fprintf(stderr, "actions: %s\n", actions.c_str());
        std::abort();
    }
    const std::string media = DAL::FuzzTesting::RunDocumentMediaFuzzInput(data, size);
    if (!media.empty()) {
        std::fprintf(stderr, "media: %s\n", media.c_str());
        std::abort();
    }
    const std::string save = DAL::FuzzTesting::RunDocumentSaveFuzzInput(data, size);
    if (!save.empty()) {
        std::fprintf(stderr, "save: %s\n", save.c_str());
        std::abort();
    }
    return 0;
}
