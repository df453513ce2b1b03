#include "pdl/adp/Memory/ObjRepPtr.h"

#include <functional>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Memory {

ObjRepPtr::ObjRepPtr(Document* document, const COS::ObjID& id, const SwapablePtrBase& handle)
{
    if (!document || handle.IsEmpty() || !id.IsValid())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    AssignRef(handle.GetRef());
    m_Ref->m_Document = document;
    m_Ref->m_ObjID = id;
    m_Ref->m_Modified = true;
}

ObjRepPtr& ObjRepPtr::operator=(const ObjRepPtr& other)
{
    AssignRef(other.GetRef());
    return *this;
}

bool ObjRepPtr::Compare(const ObjRepPtr& a, const ObjRepPtr& b)
{
    if (&a == &b)
        PDL_THROW(PDL::ERR_INCONSISTENCY);
    const SwapableRef* ra = a.GetRef();
    const SwapableRef* rb = b.GetRef();
    if (!ra || !rb)
        PDL_THROW(PDL::ERR_MM_INCONSISTENCY);
    const std::less<const SwapableRef*> lower;
    if (!ra->m_Object)
        return !rb->m_Object && lower(ra, rb);
    if (!rb->m_Object)
        return true;
    const bool pinnedA = ra->m_LockCount > 0;
    const bool pinnedB = rb->m_LockCount > 0;
    if (pinnedA != pinnedB)
        return pinnedB;
    if (pinnedA)
        return lower(ra, rb);
    return ra->m_TimeStamp < rb->m_TimeStamp;
}

} // namespace Memory
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
