// QVTInitialize and QVTUninitialize. The C layer keeps no start count of its
// own: the layers below count their starts, and a flag tells whether this
// layer's start is in effect.
#include "qvt/Init.h"

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "CEL/Files.h"
#include "CEL/Init.h"
#include "pdl/dal/Init.h"
#include "qvt/Frame.h"
#include "qvt/include/qvt.h"

namespace Talvorennick {
namespace QVT {

namespace {

// Constructed when the library is loaded, before any C function can run.
boost::recursive_mutex l_InitLock;
bool l_Initialized = false;

} // namespace

std::vector<std::wstring> GetResourceDirPaths()
{
    return {CEL::GetParentDirPath(CEL::GetModuleDirPath()) + L"res/"};
}

} // namespace QVT
} // namespace Talvorennick

QVTError QVTInitialize(void)
{
    namespace QVT = Talvorennick::QVT;
    namespace CEL = Talvorennick::CEL;
    namespace DAL = Talvorennick::PDL::DAL;

    // Set once the second-start test has passed: a failure after it undoes
    // what was started.
    bool starting = false;
    QVTError error = QVT_CALL({
        boost::lock_guard<boost::recursive_mutex> lock(QVT::l_InitLock);
        // A second start has a code of its own (public 4).
        if (QVT::l_Initialized)
            QVT_FAIL(QVT::ErrorCode::alreadyInitialized);
        starting = true;

        CEL::Errors errors = CEL::Initialize();
        if (!errors.empty())
            throw errors;
        QVT::l_Initialized = true;

        // DeviceGray colours are gray of gamma 2.2, as viewers paint them.
        errors = DAL::Initialize(QVT::GetResourceDirPaths(), std::wstring(), nullptr, nullptr,
                                 DAL::ColorSpace::Gray22, DAL::ColorSpace::SRGB, DAL::ColorSpace::CMYK, true);
        if (!errors.empty())
            throw errors;
    });
    if (error && starting)
        QVTUninitialize();
    return error;
}

void QVTUninitialize(void)
{
    namespace QVT = Talvorennick::QVT;
    namespace CEL = Talvorennick::CEL;
    namespace DAL = Talvorennick::PDL::DAL;

    QVT_CALL_SILENT({
        boost::lock_guard<boost::recursive_mutex> lock(QVT::l_InitLock);
        if (!QVT::l_Initialized)
            return;
        // A refusal (documents still open) leaves the document layer started;
        // it is dropped, as every result here.
        if (DAL::IsInitialized())
            DAL::UnInitialize();
        QVT::l_Initialized = false;
        if (CEL::IsInitialized())
            CEL::UnInitialize();
    });
}
