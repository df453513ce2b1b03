/*
 * Carries a low-level object through the typed layer by copying it on the way in and again on the
 * way out.
 */
#include "pdl/adp/Stub.h"

#include "pdl/adp/CreateHandle.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Stub::Stub() : CommonProperties(SwappingPriority::High) {}

Stub::Stub(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(SwappingPriority::High, document, object), m_Object(new COS::Object(*object))
{
}

Memory::SwapablePtr<Stub> Stub::Create(Document& document, const COS::ConstObjectPtr& object, bool)
{
    // Passing false keeps a reference from being read, and the test accepts every kind of object.
    return CreateHandle<Stub>(document, object, false,
                              [](Document&, const COS::ConstObjectPtr&) { return true; });
}

COS::ObjectPtr Stub::SaveSerialize() const
{
    if (!m_Object)
        PDL_THROW(ERR_INCONSISTENCY);
    // The caller gets its own copy, so changing it leaves the stub as it was.
    return COS::ObjectPtr(new COS::Object(*m_Object));
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
