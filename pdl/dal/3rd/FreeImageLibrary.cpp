#include "pdl/dal/3rd/FreeImageLibrary.h"

#include <dlfcn.h>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace _3rd {
namespace FreeImage {

const char* const kLibraryFileName = "libfreeimage.so.3";

void Loader::Open()
{
    // Never closed: bitmaps and the library's own state live as long as the
    // process.
    void* handle = dlopen(m_FileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        m_Missing = reason ? reason : m_FileName;
        return;
    }
    Api api;
#define QVT_FREEIMAGE_RESOLVE(name)                                                                                \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(handle, "FreeImage_" #name));                           \
    if (!api.name) {                                                                                               \
        m_Missing = m_FileName + ": FreeImage_" #name;                                                             \
        return;                                                                                                    \
    }
    QVT_FREEIMAGE_FUNCTIONS(QVT_FREEIMAGE_RESOLVE)
#undef QVT_FREEIMAGE_RESOLVE
    m_Api = api;
}

const Api& Loader::Get()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Opened) {
        Open();
        m_Opened = true;
    }
    if (!m_Missing.empty())
        PDL_THROW(PDL::ERR_MISSING_RESOURCE, m_FileName, m_Missing);
    if (!m_Started) {
        m_Api.Initialise(TRUE);
        m_Started = true;
    }
    return m_Api;
}

void Loader::Stop()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Started)
        return;
    m_Api.DeInitialise();
    m_Started = false;
}

namespace {

// Never destroyed, so that no exit-time destructor races a thread still
// reading or writing an image.
Loader& ProcessLoader()
{
    static Loader* const loader = new Loader(kLibraryFileName);
    return *loader;
}

} // namespace

const Api& Library() { return ProcessLoader().Get(); }

void StopLibrary() { ProcessLoader().Stop(); }

} // namespace FreeImage
} // namespace _3rd
} // namespace PDL
} // namespace Talvorennick
