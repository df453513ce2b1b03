#include "pdl/adp/Destination.h"

#include "pdl/adp/CreateHandle.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

COS::ConstObjectPtr EmptyArray()
{
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    return array;
}

} // namespace

Destination::Destination() : m_Array(EmptyArray()) {}

Destination::Destination(Document& document, const COS::ConstObjectPtr& object)
    : ArrayBase(document, object), m_Array(new COS::Object(*object))
{
}

Destination::Ptr Destination::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return CreateHandle<Destination>(document, object, resolve, COS::Object::Array);
}

COS::ObjectPtr Destination::SaveSerialize() const { return COS::ObjectPtr(new COS::Object(*m_Array)); }

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
