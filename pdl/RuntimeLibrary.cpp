#include "pdl/RuntimeLibrary.h"

#include <dlfcn.h>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {

void* RuntimeLibrary::Resolve(const char* name)
{
    std::call_once(m_Once, [this] {
        m_Handle = dlopen(m_FileName, RTLD_NOW | RTLD_LOCAL);
        if (!m_Handle) {
            const char* reason = dlerror();
            m_Missing = reason ? reason : m_FileName;
        }
    });
    if (!m_Handle)
        PDL_THROW(ERR_MISSING_RESOURCE, std::string(m_FileName), m_Missing);
    void* function = dlsym(m_Handle, name);
    if (!function)
        PDL_THROW(ERR_MISSING_RESOURCE, std::string(m_FileName), std::string(m_FileName) + ": " + name);
    return function;
}

} // namespace PDL
} // namespace Talvorennick
