#include "pdl/cos/filters/TiffLibrary.h"

#include <dlfcn.h>

#include <string>

#include "pdl/ErrorCodes.h"

#ifndef QVT_TIFF_SONAME
#define QVT_TIFF_SONAME "libtiff.so.6"
#endif

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Tiff {

const char* const kLibraryFileName = QVT_TIFF_SONAME;

namespace {

struct Opened {
    Api api;
    // Set when opening failed: what the failure names.
    std::string missing;
};

void Silence(const Api& api)
{
    api.SetWarningHandler(nullptr);
    api.SetWarningHandlerExt(nullptr);
    api.SetErrorHandler(nullptr);
    api.SetErrorHandlerExt(nullptr);
}

// Resolves the functions from an open handle; false, with `missing` set, when
// one is absent.
bool Resolve(void* handle, Opened& opened)
{
#define QVT_TIFF_RESOLVE(name)                                                                                         \
    opened.api.name = reinterpret_cast<decltype(opened.api.name)>(dlsym(handle, "TIFF" #name));                        \
    if (!opened.api.name) {                                                                                            \
        opened.missing = std::string(kLibraryFileName) + ": TIFF" #name;                                               \
        return false;                                                                                                  \
    }
    QVT_TIFF_FUNCTIONS(QVT_TIFF_RESOLVE)
#undef QVT_TIFF_RESOLVE
    return true;
}

Opened Open()
{
    Opened opened;
    // Never closed: codec state and handlers live as long as the process.
    void* handle = dlopen(kLibraryFileName, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        handle = dlopen(kLibraryFileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        opened.missing = reason ? reason : kLibraryFileName;
        return opened;
    }
    if (Resolve(handle, opened))
        Silence(opened.api);
    return opened;
}

} // namespace

const Api& Library()
{
    static const Opened opened = Open();
    if (!opened.missing.empty())
        PDL_THROW(PDL::ERR_MISSING_RESOURCE, std::string(kLibraryFileName), opened.missing);
    return opened.api;
}

} // namespace Tiff
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
