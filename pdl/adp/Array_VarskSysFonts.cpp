/*
 * Carries the array through reading and writing as a plain COS object, without interpreting its
 * elements.
 */
#include "pdl/adp/Array_VarskSysFonts.h"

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

// Starts with an empty array rather than a null pointer, because SaveSerialize dereferences
// m_Array.
Array_VarskSysFonts::Array_VarskSysFonts() : m_Array(EmptyArray()) {}

Array_VarskSysFonts::Array_VarskSysFonts(Document& document, const COS::ConstObjectPtr& object)
    : ArrayBase(document, object), m_Array(new COS::Object(*object))
{
}

Array_VarskSysFonts::Ptr Array_VarskSysFonts::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return CreateHandle<Array_VarskSysFonts>(document, object, resolve, COS::Object::Array);
}

// Hands out a new copy, so changes to the result leave m_Array as it was.
COS::ObjectPtr Array_VarskSysFonts::SaveSerialize() const { return COS::ObjectPtr(new COS::Object(*m_Array)); }

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
