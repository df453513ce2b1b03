#include "pdl/adp/Memory/SwapablePtr.h"

#include <memory>

#include "pdl/adp/document/Document.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Memory {

COS::ObjID SwapablePtrBase::GetObjID() const
{
    if (!m_Ref)
        PDL_THROW(PDL::ERR_MM_GENERAL_FAILURE);
    return m_Ref->m_ObjID;
}

bool SwapablePtrBase::IsIndirect() const
{
    if (!m_Ref)
        PDL_THROW(PDL::ERR_MM_GENERAL_FAILURE);
    return m_Ref->IsIndirect();
}

bool SwapablePtrBase::IsDirect() const
{
    if (!m_Ref)
        PDL_THROW(PDL::ERR_MM_GENERAL_FAILURE);
    return !m_Ref->IsIndirect();
}

Swapable* SwapablePtrBase::LoadObject(CreatorFunc creator) const
{
    if (!m_Ref || !m_Ref->IsIndirect() || m_Ref->m_Object || !m_Ref->m_Document)
        PDL_THROW(PDL::ERR_MM_INCONSISTENCY);
    // The record is held for the whole load: the parsing constructor may
    // reach other objects, and with them code that releases this handle.
    const RefPtr keep(*this);
    SwapableRef& ref = *m_Ref;
    Document& document = *ref.m_Document;
    const Document::LoadGuard guard(document, ref.m_ObjID);

    const bool fromStore = ref.m_Modified;
    const COS::ConstObjectPtr object = document.LoadCOSObject(ref.m_ObjID, fromStore);
    std::unique_ptr<Swapable> built(creator(document, object));
    if (!built)
        PDL_THROW(PDL::ERR_MM_INCONSISTENCY);
    // A nested access through another handle may have built the object
    // meanwhile; the guard refuses that, so the record is still empty here.
    document.NoteLoaded(ref, *built);
    ref.m_Object = built.release();
    if (fromStore)
        document.DropStoredForm(ref.m_ObjID);
    return ref.m_Object;
}

void SwapablePtrBase::OnSetNew() const
{
    if (!m_Ref || !m_Ref->IsIndirect() || !m_Ref->m_Document)
        PDL_THROW(PDL::ERR_MM_INCONSISTENCY);
    m_Ref->m_Document->BackupObject(m_Ref, Document::ObjectOperation::Modified);
}

void SwapablePtrBase::Reset(Swapable* object)
{
    std::unique_ptr<Swapable> owned(object);
    ReleaseRef();
    if (owned) {
        const RefPtr fresh(owned.release());
        AssignRef(fresh.GetRef());
    }
}

Swapable* SwapablePtrBase::Resolve(CreatorFunc creator, ClassTest isA) const
{
    if (!m_Ref || !m_Ref->IsIndirect() || !m_Ref->m_Document)
        PDL_THROW(PDL::ERR_MM_INCONSISTENCY);
    // Held for the whole call, as in LoadObject.
    const RefPtr keep(*this);
    SwapableRef* record = m_Ref->m_Document->Resolve(*m_Ref, creator, isA);
    const_cast<SwapablePtrBase*>(this)->AssignRef(record);
    return record->m_Object;
}

void SwapablePtrBase::MarkModified(CreatorFunc creator, ClassTest isA) const
{
    if (!m_Ref || !m_Ref->IsIndirect())
        return;
    if (!m_Ref->m_Document)
        PDL_THROW(PDL::ERR_MM_INCONSISTENCY);
    // The change goes to an up-to-date object of the handle's class, which
    // becomes the document's entry if it is a view; the other views then go
    // out of date. An unloaded entry is loaded below.
    const Swapable* object = m_Ref->m_Object;
    const bool current = object && !(m_Ref->m_Stale && m_Ref->m_LockCount == 0) && isA(object);
    if (!current && (object || m_Ref->m_View))
        Resolve(creator, isA);
    if (m_Ref->m_View)
        m_Ref->m_Document->PromoteView(*m_Ref);
    m_Ref->m_Document->DropViews(m_Ref->m_ObjID);
    OnSetNew();
    if (m_Ref->m_Modified)
        return;
    IncTimeStamp();
    // Loaded while still clean, so that it comes from the low-level document:
    // a clean object has no copy in the temporary store.
    if (!m_Ref->m_Object)
        LoadObject(creator);
    m_Ref->m_Modified = true;
}

const Swapable* SwapablePtr<Swapable>::operator->() const
{
    if (!m_Ref)
        PDL_THROW(PDL::ERR_MM_GENERAL_FAILURE);
    IncTimeStamp();
    return m_Ref->m_Object;
}

} // namespace Memory
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
