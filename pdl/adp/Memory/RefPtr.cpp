#include "pdl/adp/Memory/RefPtr.h"

#include <memory>

#include "pdl/adp/document/Document.h"
#include "pdl/adp/Memory/Swapable.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Memory {

RefPtr::RefPtr(Swapable* object) : m_Ref(nullptr)
{
    if (!object)
        return;
    std::unique_ptr<Swapable> owned(object);
    m_Ref = new SwapableRef(object, COS::ObjID(), nullptr);
    owned.release();
}

RefPtr::RefPtr(Document* document, const COS::ObjID& id) : m_Ref(nullptr)
{
    if (!document || !id.IsValid())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    m_Ref = new SwapableRef(nullptr, id, document);
    IncTimeStamp();
}

RefPtr::RefPtr(const RefPtr& other) : m_Ref(nullptr)
{
    AssignRef(other.m_Ref);
}

RefPtr& RefPtr::operator=(const RefPtr& other)
{
    AssignRef(other.m_Ref);
    return *this;
}

RefPtr::~RefPtr()
{
    try {
        ReleaseRef();
    } catch (...) {
        // A count already at 0 follows an error elsewhere; the record is
        // left as it is rather than freed twice.
    }
}

void RefPtr::AssignRef(SwapableRef* ref)
{
    if (ref == m_Ref)
        return;
    ReleaseRef();
    if (ref) {
        ++ref->m_RefCount;
        m_Ref = ref;
    }
}

void RefPtr::IncTimeStamp() const
{
    if (!m_Ref->IsIndirect())
        return;
    if (!m_Ref->m_Document)
        PDL_THROW(PDL::ERR_MM_INCONSISTENCY);
    m_Ref->m_TimeStamp = ++m_Ref->m_Document->m_TimeStamp;
}

void RefPtr::ReleaseRef() const
{
    if (!m_Ref)
        return;
    if (m_Ref->m_RefCount <= 0)
        PDL_THROW(PDL::ERR_INCONSISTENCY);
    SwapableRef* ref = m_Ref;
    m_Ref = nullptr;
    if (--ref->m_RefCount == 0) {
        delete ref->m_Object;
        delete ref;
    }
}

} // namespace Memory
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
