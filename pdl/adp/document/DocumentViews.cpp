// Views: one indirect object read as several unrelated typed classes.
//
// The entry of an id holds the object as the class that loaded it. A handle
// of another class is moved to a view, a record of the same id whose object
// of that class is built from the current form: the file's while the entry is
// unchanged, the entry's serialized state once it is changed. Views are not
// unloaded by the swap pass and never written; a change through one first
// makes it the entry, and every change of the id drops the views, which are
// rebuilt from the new form when next used.
#include "pdl/adp/document/Document.h"

#include <algorithm>
#include <memory>

#include "pdl/adp/Memory/Swapable.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Memory::SwapableRef* Document::Resolve(Memory::SwapableRef& record, Memory::SwapablePtrBase::CreatorFunc creator,
                                       Memory::SwapablePtrBase::ClassTest isA)
{
    const COS::ObjID id = record.m_ObjID;
    const ObjectCollection::iterator it = FindEntry(id, ERR_MM_INCONSISTENCY);
    if (it == m_Objects.end())
        PDL_THROW(ERR_MM_INCONSISTENCY);
    if (record.m_View && record.m_Stale && record.m_LockCount == 0) {
        Unload(record);
        record.m_Stale = false;
    }
    Memory::SwapableRef& entry = *it->GetRef();
    if (!entry.m_Object) {
        const Memory::SwapablePtrBase handle(*it);
        handle.LoadObject(creator);
        return &entry;
    }
    if (isA(entry.m_Object))
        return &entry;
    const auto views = m_Views.find(id);
    if (views != m_Views.end())
        for (const Memory::RefPtr& view : views->second) {
            Memory::SwapableRef* held = view.GetRef();
            if (held->m_Object && !held->m_Stale && isA(held->m_Object))
                return held;
        }

    const Memory::RefPtr view(this, id);
    Memory::SwapableRef& made = *view.GetRef();
    made.m_View = true;
    {
        const LoadGuard guard(*this, id);
        const COS::ConstObjectPtr form = entry.m_Modified ? SerializePinned(entry) : LoadCOSObject(id, false);
        std::unique_ptr<Memory::Swapable> built(creator(*this, form));
        if (!built)
            PDL_THROW(ERR_MM_INCONSISTENCY);
        made.m_Object = built.release();
    }
    m_Views[id].push_back(view);
    return &made;
}

void Document::PromoteView(Memory::SwapableRef& view)
{
    const COS::ObjID id = view.m_ObjID;
    const ObjectCollection::iterator it = FindEntry(id, ERR_MM_INCONSISTENCY);
    if (it == m_Objects.end() || !view.m_View || !view.m_Object)
        PDL_THROW(ERR_MM_INCONSISTENCY);
    // Its changes would be made to a form that the entry has left behind.
    if (view.m_Stale)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    Memory::SwapableRef& entry = *it->GetRef();
    const Memory::RefPtr former(*it);
    // The view was built from the current form: a stored copy is no longer it.
    const bool stored = entry.m_Modified && !entry.m_Object;

    std::vector<Memory::RefPtr>& views = m_Views[id];
    views.erase(std::remove_if(views.begin(), views.end(),
                               [&view](const Memory::RefPtr& held) { return held.GetRef() == &view; }),
                views.end());
    if (entry.m_Object) {
        // Out of the swap queue: views are not unloaded by the swap pass.
        Unqueue(entry);
        views.push_back(former);
    }
    it->AssignRef(&view);
    view.m_View = false;
    view.m_Modified = entry.m_Modified;
    view.m_Order = entry.m_Order;
    NoteLoaded(view, *view.m_Object);
    entry.m_View = true;
    entry.m_Modified = false;
    ++m_CleanedCount;
    if (views.empty())
        m_Views.erase(id);
    if (stored)
        DropStoredForm(id);
}

void Document::DropViews(const COS::ObjID& id)
{
    // Every change of an object passes here: a copy changed may now refer
    // to anything.
    if (!m_CopyRuns.empty() && IsUnchangedCopy(id))
        m_CopiesChanged.insert(id);
    m_RawCopies.erase(id);
    if (m_Views.empty())
        return;
    const auto found = m_Views.find(id);
    if (found == m_Views.end())
        return;
    for (const Memory::RefPtr& view : found->second) {
        Memory::SwapableRef& record = *view.GetRef();
        if (record.m_LockCount == 0)
            Unload(record);
        else
            record.m_Stale = true;
    }
    m_Views.erase(found);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
