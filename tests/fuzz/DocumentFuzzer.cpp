// libFuzzer target for opening a PDF file and reading its objects: any input
// must open or fail with CEL::Errors, and an opened document must read every
// object it lists without crashing or hanging; the document layer then lists
// the root annotations of its pages, its outline items and
// its links' actions, and the media objects of its multimedia annotations;
// a document that opens saves, and what it saves opens again.
#include <cstdint>

#include "tests/fuzz/DalFuzzTarget.h"
#include "tests/fuzz/DocumentActionsFuzzSupport.h"
#include "tests/fuzz/DocumentAnnotsFuzzSupport.h"
#include "tests/fuzz/DocumentFuzzSupport.h"
#include "tests/fuzz/DocumentMediaFuzzSupport.h"
#include "tests/fuzz/DocumentSaveFuzzSupport.h"

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FuzzTesting;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    StartForFuzzing();
    for (bool strict : {false, true})
        AbortOnFailure("document", COS::Testing::RunDocumentFuzzInput(data, size, strict));
    AbortOnFailure("annotations", RunDocumentAnnotsFuzzInput(data, size));
    AbortOnFailure("actions", RunDocumentActionsFuzzInput(data, size));
    AbortOnFailure("media", RunDocumentMediaFuzzInput(data, size));
    AbortOnFailure("save", RunDocumentSaveFuzzInput(data, size));
    return 0;
}
