// The type of any action and the getters of go-to, remote go-to, launch, URI
// and named actions at the C interface.
#include "qvt/include/qvt.h"

#include <memory>
#include <string>

#include "CEL/Error.h"
#include "CEL/TextConversion.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/actions/LaunchAction.h"
#include "pdl/dal/actions/URIAction.h"
#include "qvt/ActionHandles.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QVT = Talvorennick::QVT;
namespace DAL = Talvorennick::PDL::DAL;

namespace {

QVTDestination NewDestination(const boost::shared_ptr<DAL::Destination>& destination)
{
    return QVT::Release(std::make_unique<QVT::Destination>(destination));
}

// URI bytes as text: UTF-8 when they are well-formed UTF-8, else each byte
// one Latin-1 character.
std::wstring URIText(const std::string& bytes)
{
    std::wstring text;
    try {
        Talvorennick::CEL::U8SysToWStr(bytes, text);
    } catch (const Talvorennick::CEL::Errors&) {
        text.assign(reinterpret_cast<const unsigned char*>(bytes.data()),
                    reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size());
    }
    return text;
}

} // namespace

QVTError QVTActionGetType(QVTAction action, int* type)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(type);
        *type = static_cast<int>(QVT::Cast<QVT::Action>(action).m_Action->GetType());
    });
}

QVTError QVTGoToActionGetDestination(QVTGoToAction action, QVTDestination* destination)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(destination);
        *destination = NewDestination(QVT::ActionOf<DAL::GoToAction>(action)->GetDestination());
    });
}

QVTError QVTRemoteGoToActionGetFilePath(QVTRemoteGoToAction action, QVTString* filePath)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(filePath);
        *filePath = QVT::NewString(QVT::ActionOf<DAL::RemoteGoToAction>(action)->GetFilePath());
    });
}

QVTError QVTRemoteGoToActionGetDest(QVTRemoteGoToAction action, QVTDestination* destination)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(destination);
        *destination = NewDestination(QVT::ActionOf<DAL::RemoteGoToAction>(action)->GetDestination());
    });
}

QVTError QVTRemoteGoToActionGetDestWindow(QVTRemoteGoToAction action, int* window)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(window);
        *window = static_cast<int>(QVT::ActionOf<DAL::RemoteGoToAction>(action)->GetDestinationWindow());
    });
}

QVTError QVTLaunchActionGetFilePath(QVTLaunchAction action, QVTString* filePath)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(filePath);
        *filePath = QVT::NewString(QVT::ActionOf<DAL::LaunchAction>(action)->GetFilePath());
    });
}

QVTError QVTLaunchActionGetDestWindow(QVTLaunchAction action, int* window)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(window);
        *window = static_cast<int>(QVT::ActionOf<DAL::LaunchAction>(action)->GetDestinationWindow());
    });
}

QVTError QVTLaunchActionGetWinDefDir(QVTLaunchAction action, QVTString* winDefDir)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(winDefDir);
        *winDefDir = QVT::NewStringOrNull(QVT::ActionOf<DAL::LaunchAction>(action)->GetWinDefDir());
    });
}

QVTError QVTLaunchActionGetWinOperation(QVTLaunchAction action, int* winOperation)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(winOperation);
        *winOperation = static_cast<int>(QVT::ActionOf<DAL::LaunchAction>(action)->GetWinOperation());
    });
}

QVTError QVTLaunchActionGetWinAppParams(QVTLaunchAction action, QVTString* winAppParams)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(winAppParams);
        *winAppParams = QVT::NewStringOrNull(QVT::ActionOf<DAL::LaunchAction>(action)->GetWinAppParams());
    });
}

QVTError QVTURIActionGetURI(QVTURIAction action, QVTString* uri)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(uri);
        *uri = QVT::NewString(URIText(QVT::ActionOf<DAL::URIAction>(action)->GetURIBytes()));
    });
}

QVTError QVTURIActionIsMap(QVTURIAction action, QVTBool* isMap)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(isMap);
        *isMap = QVT::ActionOf<DAL::URIAction>(action)->IsMap() ? 1 : 0;
    });
}

QVTError QVTNamedActionGetName(QVTNamedAction action, QVTString* name)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(name);
        *name = QVT::NewStringFromNarrow(QVT::ActionOf<DAL::NamedAction>(action)->GetName());
    });
}
