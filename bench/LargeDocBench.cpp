// The document layer on large files, one operation per run:
//   bench_large content FILE   every page's content as a typed operator list
//                              (prints the pages and the operators)
//   bench_large images FILE    every image XObject of the pages' resources
//                              and of the forms they name, decoded and
//                              converted into its output colour space, as an
//                              image extraction does (prints the images and
//                              their bytes)
//   bench_large images FILE RES N  the same for N documents opened from FILE
//                              one after another in one process, as a
//                              program that extracts the images of many
//                              documents does
//   bench_large pages FILE     opens FILE and prints the page count, the id
//                              of every page object in order and every
//                              warning the open reported: the page walk's
//                              result, to compare between builds
// The resource dir defaults to the build's res/ (it needs ICCs/).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/Content.h"
#include "pdl/cos/encryption/SecurityHandler.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Init.h"
#include "pdl/dal/MemoryObject.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/images/Image.h"
#include "pdl/io/File.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

namespace {

int Content(const DAL::Core::Ptr& core)
{
    std::size_t operators = 0;
    const DAL::Core::PagesADP pages = core->PageList();
    for (const DAL::Core::PageHandle& page : pages) {
        {
            const DAL::Content::Ptr content = core->GetContent(page);
            operators += content->OperatorList.size();
        }
        core->ReleaseUnrefContent();
    }
    std::printf("%zu pages, %zu operators\n", pages.size(), operators);
    return 0;
}

// The images of a resource dictionary and of the forms it names, each once.
void CollectImages(const ADP::Memory::SwapablePtr<ADP::Dictionary_Resource>& resources,
                   std::set<const void*>& seen, std::vector<ADP::Stream_XObject_ImagePtr>& images)
{
    if (resources.IsEmpty() || !seen.insert(resources.GetRef()).second)
        return;
    const ADP::Memory::AutoLockPtr pin(resources);
    const auto imageEntries = resources->XObject().EntriesA;
    for (const auto& entry : imageEntries)
        if (!entry.second.IsEmpty() && seen.insert(entry.second.GetRef()).second)
            images.push_back(entry.second);
    const auto forms = resources->XObject().EntriesC;
    for (const auto& form : forms)
        if (!form.second.IsEmpty() && seen.insert(form.second.GetRef()).second)
            CollectImages(form.second->Resources, seen, images);
}

int Images(const DAL::Core::Ptr& core)
{
    std::set<const void*> seen;
    std::vector<ADP::Stream_XObject_ImagePtr> images;
    const DAL::Core::PagesADP pages = core->PageList();
    for (const DAL::Core::PageHandle& page : pages) {
        const ADP::Memory::AutoLockPtr pin(page);
        CollectImages(page->Resources, seen, images);
    }
    std::size_t bytes = 0;
    for (const ADP::Stream_XObject_ImagePtr& handle : images) {
        const DAL::Image image(core, handle);
        bytes += image.GetSamples().GetSize();
    }
    std::printf("%zu images, %zu bytes\n", images.size(), bytes);
    return 0;
}

} // namespace

// Prints every warning as it comes.
class PrintedWarnings : public COS::WarningHandler {
public:
    void OnWarnings(const CEL::Errors& warnings) override
    {
        std::printf("warning: %ls\n", warnings.Print(true).c_str());
    }
};

int Pages(const DAL::Core::Ptr& core)
{
    std::printf("%zu pages\n", core->PageList().size());
    for (const DAL::Core::PageHandle& page : core->PageList()) {
        const COS::ObjID id = page.GetObjID();
        std::printf("%u %u\n", static_cast<unsigned>(id.objNo), static_cast<unsigned>(id.genNo));
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "content") != 0 && std::strcmp(argv[1], "images") != 0 &&
                     std::strcmp(argv[1], "pages") != 0)) {
        std::fprintf(stderr, "usage: bench_large content|images|pages FILE [resource dir [documents]]\n");
        return 2;
    }
    const bool pages = std::strcmp(argv[1], "pages") == 0;
    PrintedWarnings printed;
    const std::string res = argc > 3 ? argv[3] : std::string(QVT_BENCH_RES_DIR);
    const CEL::Errors started = DAL::Initialize({std::wstring(res.begin(), res.end())}, L"", nullptr,
                                                pages ? &printed : nullptr,
                                                DAL::ColorSpace::Gray18, DAL::ColorSpace::SRGB,
                                                DAL::ColorSpace::CMYK, true);
    if (!started.empty()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    int status = 0;
    try {
        const std::string path = argv[2];
        const long documents = argc > 4 ? std::max(1L, std::atol(argv[4])) : 1;
        for (long i = 0; i < documents && status == 0; ++i) {
            const IO::Stream::Ptr file(new IO::File(std::wstring(path.begin(), path.end()), false, true));
            DAL::Document document(file, COS::SecurityHandler::Ptr(), DAL::DocumentOptions(), nullptr);
            status = pages                                  ? Pages(document.GetCore())
                     : std::strcmp(argv[1], "content") == 0 ? Content(document.GetCore())
                                                            : Images(document.GetCore());
        }
    } catch (const CEL::Errors& errors) {
        std::fprintf(stderr, "%ls\n", errors.Print(true).c_str());
        status = 1;
    }
    DAL::UnInitialize();
    return status;
}
