#include "pdl/adp/document/Init.h"

#include <cstdint>
#include <new>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include "pdl/cos/Common.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// Guards both counts; held across the low-level start and stop.
boost::mutex s_Lock;
std::uint64_t s_InitCount = 0;
std::uint64_t s_DocCount = 0;


} // namespace

CEL::Errors Initialize(const CEL::ResourceDirs& dataDirs, const std::wstring& tempDir,
                       CEL::MissingResourceHandler* missingResourceHandler,
                       COS::WarningHandler* warningHandler) noexcept
{
    try {
        boost::lock_guard<boost::mutex> lock(s_Lock);
        if (s_InitCount > 0) {
            ++s_InitCount;
            return CEL::Errors();
        }
        CEL::Errors errors =
            COS::Initialize(dataDirs, tempDir, missingResourceHandler, warningHandler, kScratchBufferSize);
        if (errors.empty())
            s_InitCount = 1;
        return errors;
    } catch (...) {
        return PDL::CurrentStartupFailure(__PRETTY_FUNCTION__, __LINE__);
    }
}

CEL::Errors UnInitialize() noexcept
{
    try {
        boost::lock_guard<boost::mutex> lock(s_Lock);
        if (s_InitCount == 0)
            PDL_THROW(PDL::ERR_NOT_INITIALIZED);
        if (s_InitCount > 1) {
            --s_InitCount;
            return CEL::Errors();
        }
        if (s_DocCount > 0)
            PDL_THROW(PDL::ERR_OBJECT_BUSY);
        CEL::Errors errors = COS::UnInitialize();
        if (errors.empty())
            s_InitCount = 0;
        return errors;
    } catch (...) {
        return PDL::CurrentStartupFailure(__PRETTY_FUNCTION__, __LINE__);
    }
}

bool IsInitialized() noexcept
{
    try {
        boost::lock_guard<boost::mutex> lock(s_Lock);
        return s_InitCount > 0;
    } catch (...) {
        return false;
    }
}

void RegisterDocument()
{
    boost::lock_guard<boost::mutex> lock(s_Lock);
    if (s_InitCount == 0)
        PDL_THROW(PDL::ERR_NOT_INITIALIZED);
    ++s_DocCount;
}

void UnregisterDocument()
{
    boost::lock_guard<boost::mutex> lock(s_Lock);
    if (s_InitCount == 0)
        PDL_THROW(PDL::ERR_NOT_INITIALIZED);
    if (s_DocCount == 0)
        PDL_THROW(PDL::ERR_OBJECT_NOT_FOUND);
    --s_DocCount;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
