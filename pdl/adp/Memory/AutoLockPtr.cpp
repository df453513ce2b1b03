#include "pdl/adp/Memory/AutoLockPtr.h"

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Memory {

AutoLockPtr::AutoLockPtr(const SwapablePtrBase& handle) : RefPtr(handle)
{
    if (!m_Ref)
        return;
    if (!m_Ref->IsIndirect()) {
        // A direct object is never unloaded: the pin holds nothing.
        ReleaseRef();
        return;
    }
    if (m_Ref->m_LockCount == SwapableRef::kMaxLocks) {
        ReleaseRef();
        PDL_THROW(PDL::ERR_NOT_ENOUGH_RESOURCES);
    }
    ++m_Ref->m_LockCount;
}

AutoLockPtr::~AutoLockPtr()
{
    // A count already at 0 can only follow an error elsewhere; it is left
    // alone rather than wrapped round to 65,535.
    if (m_Ref && m_Ref->m_LockCount > 0)
        --m_Ref->m_LockCount;
}

} // namespace Memory
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
