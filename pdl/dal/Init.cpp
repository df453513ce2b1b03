#include "pdl/dal/Init.h"

#include <cstddef>
#include <new>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include "pdl/adp/document/Init.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/colors/Lcms.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

boost::mutex l_Lock;
std::size_t l_InitCount = 0;
} // namespace

CEL::Errors Initialize(const CEL::ResourceDirs& dataDirs, const std::wstring& tempDir,
                       CEL::MissingResourceHandler* missingResourceHandler, COS::WarningHandler* warningHandler,
                       ColorSpace defaultGrayCS, ColorSpace defaultRGBCS, ColorSpace defaultCMYKCS,
                       bool matchNewCSToDeviceCS) noexcept
{
    try {
        boost::lock_guard<boost::mutex> lock(l_Lock);
        if (l_InitCount > 0) {
            ++l_InitCount;
            return CEL::Errors();
        }
        CEL::Errors errors = ADP::Initialize(dataDirs, tempDir, missingResourceHandler, warningHandler);
        if (!errors.empty())
            return errors;
        SetDefaultSpaces(defaultGrayCS, defaultRGBCS, defaultCMYKCS, matchNewCSToDeviceCS);
        // The image-file library is opened and started by its first use.
        l_InitCount = 1;
        return CEL::Errors();
    } catch (...) {
        return PDL::CurrentStartupFailure(__PRETTY_FUNCTION__, __LINE__);
    }
}

bool IsInitialized() noexcept
{
    try {
        boost::lock_guard<boost::mutex> lock(l_Lock);
        return l_InitCount > 0;
    } catch (...) {
        return false;
    }
}

CEL::Errors UnInitialize() noexcept
{
    try {
        boost::lock_guard<boost::mutex> lock(l_Lock);
        if (l_InitCount == 0)
            PDL_THROW(PDL::ERR_NOT_INITIALIZED);
        if (l_InitCount > 1) {
            --l_InitCount;
            return CEL::Errors();
        }
        // With documents still open the typed layer refuses; this layer then
        // stays started, the image-file library included. The library is
        // stopped only if an image function started it.
        CEL::Errors errors = ADP::UnInitialize();
        if (!errors.empty())
            return errors;
        _3rd::FreeImage::UnInit();
        TransformCache::ReleaseShared();
        l_InitCount = 0;
        return CEL::Errors();
    } catch (...) {
        return PDL::CurrentStartupFailure(__PRETTY_FUNCTION__, __LINE__);
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
