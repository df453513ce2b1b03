#include "qvt/Handles.h"

#include <atomic>

#include "CEL/TextConversion.h"

namespace Talvorennick {
namespace QVT {

namespace {

std::atomic<long> l_LiveObjects{0};

} // namespace

Object::Object() { ++l_LiveObjects; }

Object::Object(const Object&) { ++l_LiveObjects; }

Object::~Object() { --l_LiveObjects; }

long Object::LiveCount() { return l_LiveObjects.load(); }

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
