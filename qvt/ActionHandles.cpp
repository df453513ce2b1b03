#include "qvt/ActionHandles.h"

#include <memory>

#include "CEL/TextConversion.h"
#include "pdl/dal/Destination.h"

namespace Talvorennick {
namespace QVT {

boost::shared_ptr<PDL::DAL::Destination> DestinationFor(QVTDestination destination,
                                                        const boost::shared_ptr<PDL::DAL::Core>& core)
{
    boost::shared_ptr<PDL::DAL::Destination> held = Cast<Destination>(destination).m_Destination;
    if (!held->IsRemote() && held->GetCore() != core)
        QVT_THROW(ErrorCode::wrongParam);
    return held;
}

PDL::DAL::DestinationWindow ToDestinationWindow(int window, const char* function, unsigned line)
{
    if (static_cast<unsigned>(window) > static_cast<unsigned>(PDL::DAL::DestinationWindow::NotSpecified))
        throw CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ErrorCode::wrongParam)), function, line, window);
    return static_cast<PDL::DAL::DestinationWindow>(window);
}

std::string ToNarrow(const wchar_t* text)
{
    return CEL::ToStr(std::wstring(text));
}

QVTString NewString(std::wstring text)
{
    return Release(std::make_unique<String>(std::move(text)));
}

QVTString NewStringOrNull(std::wstring text)
{
    return text.empty() ? nullptr : NewString(std::move(text));
}

QVTString NewStringFromNarrow(const std::string& text)
{
    return NewString(CEL::ToWStr(text));
}

QVTString NewStringOrNullFromNarrow(const std::string& text)
{
    return text.empty() ? nullptr : NewStringFromNarrow(text);
}

} // namespace QVT
} // namespace Talvorennick
