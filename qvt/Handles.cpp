#include "qvt/Handles.h"

#include "CEL/TextConversion.h"

namespace Talvorennick {
namespace QVT {

String::String(const char* text) : m_Text(text ? CEL::ToWStr(std::string(text), 0) : std::wstring())
{
}

} // namespace QVT
} // namespace Talvorennick

void QVTCloseHandle(QVTHandle handle)
{
    // Destroys through the virtual destructor, whatever the family.
    delete Talvorennick::QVT::FromHandle(handle);
}
