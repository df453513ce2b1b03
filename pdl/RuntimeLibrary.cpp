/*
 * Loads a shared library once, on first use, and looks up its functions; Require and Resolve
 * report failure by throwing, Find by returning null.
 */
#include "pdl/RuntimeLibrary.h"

#include <dlfcn.h>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {

void RuntimeLibrary::Open()
{
    // The lambda returns normally even on failure, so the flag counts as done and later calls
    // reuse the stored outcome without another attempt.
    std::call_once(m_Once, [this] {
        void* handle = dlopen(m_FileName, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // dlerror clears its message when read, so it is called once and the result kept.
            const char* reason = dlerror();
            m_Missing = reason ? reason : m_FileName;
            return;
        }
        for (const char* const* function = m_Functions; function && *function; ++function)
            if (!dlsym(handle, *function)) {
                // Kept open: a library once loaded is never unloaded here.
                m_Missing = std::string(m_FileName) + ": " + *function;
                return;
            }
        m_Handle = handle;
    });
}

void RuntimeLibrary::Require()
{
    Open();
    if (!m_Handle)
        PDL_THROW(ERR_MISSING_RESOURCE, std::string(m_FileName), m_Missing);
}

void* RuntimeLibrary::Resolve(const char* name)
{
    Require();
    void* function = dlsym(m_Handle, name);
    if (!function)
        PDL_THROW(ERR_MISSING_RESOURCE, std::string(m_FileName), std::string(m_FileName) + ": " + name);
    return function;
}

void* RuntimeLibrary::Find(const char* name)
{
    Open();
    return m_Handle ? dlsym(m_Handle, name) : nullptr;
}

} // namespace PDL
} // namespace Talvorennick
