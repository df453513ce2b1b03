// Loading typed objects and unloading them again.
//
// A typed object is built only when a handle first needs it. After each stream
// object fetched for loading, the swap pass unloads the least recently used
// unpinned objects of priority High while more than 500 of them are loaded;
// objects of lower priority stay. UnloadIdle, called where no raw pointer
// into a typed object can be live, also unloads clean objects of the lower
// priorities beyond their own bound, and clean streams beyond a bound of
// decoded bytes, and drops entries nothing uses. A modified object is written into the
// temporary store before it is destroyed and read back from there at its next
// load; its stored form is dropped only once the typed object has been built
// from it, so a load that fails (in the swap pass or in the parsing
// constructor) leaves the only copy where it was.
#include "pdl/adp/document/Document.h"

#include <algorithm>

#include "pdl/adp/Bases.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Memory/Swapable.h"
#include "pdl/adp/document/PeekCache.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/document/Document.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// The decoded stream data a loaded object holds; data not decoded yet is not
// counted.
std::size_t DecodedSize(const Memory::Swapable& object)
{
    const StreamData* data = nullptr;
    if (const auto* stream = dynamic_cast<const StreamBase*>(&object))
        data = &stream->m_Data;
    else if (const auto* either = dynamic_cast<const DictionaryOrStreamBase*>(&object))
        data = either->m_IsStream ? &either->m_Data : nullptr;
    // Get does not decode data that is decoded already.
    return data && data->IsDecoded() ? data->Get().size() : 0;
}

bool IsHighPriority(const Memory::SwapableRef& record)
{
    return record.m_Object &&
           record.m_Object->GetSwappingPriority() == Memory::Swapable::SwappingPriority::High;
}

// Page-tree nodes stay loaded: each page drawn reaches its ancestors for
// inherited attributes, and a node's kids are what every walk of the tree
// reads. There are far fewer of them than pages.
bool IsPageTreeNode(const Memory::Swapable& object)
{
    return dynamic_cast<const Dictionary_PageTreeNode*>(&object) != nullptr;
}

} // namespace

Document::LoadGuard::LoadGuard(Document& document, const COS::ObjID& id) : m_Document(document)
{
    std::vector<COS::ObjID>& loading = document.m_Loading;
    // An object whose parsing reaches itself, directly or through others,
    // would be built without end.
    if (loading.size() >= kMaxLoadNesting || std::find(loading.begin(), loading.end(), id) != loading.end())
        PDL_THROW(ERR_PDF_STRUCTURE);
    loading.push_back(id);
}

Document::LoadGuard::~LoadGuard()
{
    m_Document.m_Loading.pop_back();
}

COS::ObjectPtr Document::LoadCOSObject(const COS::ObjID& id, bool fromStore)
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!m_COSDocument->CheckIfIndirectObjectExists(id))
        PDL_THROW(ERR_PDF_STRUCTURE);
    // Stream data stays encoded: the typed stream decodes it when read. An
    // object peeked at while the document cannot change (a drawing's
    // resource lookups) is the same read: it is taken rather than read again.
    COS::ObjectPtr object;
    if (!fromStore)
        if (PeekCache* const peeks = PeekCache::Of(*this))
            object = boost::const_pointer_cast<COS::Object>(peeks->Take(id));
    if (!object)
        object = fromStore ? m_TempStore.ReadIndirectObject(id, false) : m_COSDocument->ReadIndirectObject(id);
    if (object->type == COS::Object::Stream)
        SwapOne();
    return object;
}

void Document::DropStoredForm(const COS::ObjID& id)
{
    try {
        m_TempStore.DeleteIndirectObject(id);
    } catch (...) {
        // A copy left behind is harmless: the loaded object is the current
        // form, and the next unload replaces the stored text.
    }
}

void Document::NoteLoaded(Memory::SwapableRef& record, const Memory::Swapable& object)
{
    if (object.GetSwappingPriority() == Memory::Swapable::SwappingPriority::High)
        m_Loaded.Add(record);
    else if (!IsPageTreeNode(object))
        m_LoadedIdle.Add(record);
}

void Document::Unqueue(Memory::SwapableRef& record)
{
    m_Loaded.Remove(record);
    m_LoadedIdle.Remove(record);
}

void Document::Unload(Memory::SwapableRef& record)
{
    Memory::Swapable* object = record.m_Object;
    if (!object)
        return;
    Unqueue(record);
    record.m_Object = nullptr;
    delete object;
}

COS::ObjectPtr Document::SerializePinned(Memory::SwapableRef& record)
{
    Memory::SwapablePtrBase handle;
    handle.AssignRef(&record);
    const Memory::AutoLockPtr pin(handle);
    COS::ObjectPtr form = record.m_Object->SaveSerialize();
    if (!form)
        PDL_THROW(ERR_MM_INCONSISTENCY);
    return form;
}

void Document::SwapOne()
{
    // The queue holds exactly the loaded objects of priority High, pinned
    // ones included, and yields the least recently used unpinned one.
    while (m_Loaded.Count() > kMaxLoadedHigh) {
        Memory::SwapableRef* oldest = m_Loaded.Oldest();
        if (!oldest)
            return;
        SwapRecord(*oldest);
    }
}

std::size_t Document::GetLoadedStreamBytes() const
{
    std::size_t total = 0;
    m_Loaded.ForEach([&total](const Memory::SwapableRef& record) {
        if (record.m_Object)
            total += DecodedSize(*record.m_Object);
    });
    return total;
}

void Document::UnloadIdle()
{
    if (!m_Loading.empty())
        return;
    // Changed objects are parked while nothing became clean; once something
    // did, they are walked again.
    if (m_LoadedIdle.ParkedCount() != 0 && m_IdleParkedCleaned != m_CleanedCount)
        m_LoadedIdle.Unpark();
    if (m_LoadedIdle.Count() > kMaxLoadedIdle) {
        // A quarter below the bound, so that the walk runs once in many calls.
        const std::size_t excess = m_LoadedIdle.Count() - kMaxLoadedIdle + kMaxLoadedIdle / 4;
        for (Memory::SwapableRef* record : m_LoadedIdle.OldestClean(excess, true))
            Unload(*record);
        m_IdleParkedCleaned = m_CleanedCount;
    }
    // The sum of the stream data walks every loaded stream's record and
    // object, most of them out of the processor's caches: it is taken at one
    // call in eight on the thread, so the bound may be passed for a few pages.
    thread_local unsigned calls = 0;
    std::size_t bytes = 0;
    if (++calls % 8 == 0 && (bytes = GetLoadedStreamBytes()) > kMaxLoadedStreamBytes) {
        for (Memory::SwapableRef* record : m_Loaded.OldestClean(m_Loaded.Count())) {
            if (bytes <= kMaxLoadedStreamBytes)
                break;
            const std::size_t size = record->m_Object ? DecodedSize(*record->m_Object) : 0;
            if (size == 0)
                continue;
            bytes -= size;
            Unload(*record);
        }
    }
    DropUnusedEntries();
}

void Document::DropUnusedEntries()
{
    if (m_Objects.size() < std::max(kMinEntriesSwept, 2 * m_EntriesKept))
        return;
    // Undo and redo steps find their objects' entries by id.
    if (!m_UndoSnapshots.empty() || !m_RedoSnapshots.empty())
        return;
    for (ObjectCollection::iterator it = m_Objects.begin(); it != m_Objects.end();) {
        const Memory::SwapableRef* record = it->GetRef();
        // The list's own reference is the only one: no handle holds it. Only
        // objects the low-level document holds go, so that asking for the id
        // again makes the same entry.
        const bool unused = record && record->m_RefCount == 1 && record->IsOnlyInTheFile() &&
                            m_Views.count(record->m_ObjID) == 0 &&
                            m_COSDocument->CheckIfIndirectObjectExists(record->m_ObjID);
        if (!unused) {
            ++it;
            continue;
        }
        m_Index.erase(record->m_ObjID);
        it = m_Objects.erase(it);
    }
    m_EntriesKept = m_Objects.size();
}

void Document::Swap(ObjectCollection::iterator entry)
{
    Memory::SwapableRef* record = entry->GetRef();
    if (!record)
        PDL_THROW(ERR_INCONSISTENCY);
    SwapRecord(*record);
}

void Document::SwapRecord(Memory::SwapableRef& record)
{
    if (!record.m_Object)
        PDL_THROW(ERR_INCONSISTENCY);
    if (record.m_Modified)
        m_TempStore.WriteIndirectObject(record.m_ObjID, *SerializePinned(record));
    Unload(record);
}

void Document::RenumberEntries()
{
    m_Loaded.Clear();
    m_LoadedIdle.Clear();
    m_EntryOrder = 0;
    for (Memory::ObjRepPtr& entry : m_Objects) {
        Memory::SwapableRef& record = *entry.GetRef();
        record.m_Order = ++m_EntryOrder;
        if (record.m_Object)
            NoteLoaded(record, *record.m_Object);
    }
}

void Document::SwapOptimal()
{
    std::size_t loaded = 0;
    std::size_t pinned = 0;
    for (const Memory::ObjRepPtr& entry : m_Objects) {
        const Memory::SwapableRef* record = entry.GetRef();
        if (!record)
            PDL_THROW(ERR_MM_INCONSISTENCY);
        if (record->m_Object) {
            ++loaded;
            if (record->m_LockCount > 0)
                ++pinned;
        }
    }
    const std::size_t limit = std::max(kMinSwapOptimalLimit, pinned);
    std::size_t toUnload = loaded > limit ? (loaded - limit) / 2 : 0;
    if (toUnload == 0)
        return;

    m_Objects.sort(Memory::ObjRepPtr::Compare);
    RenumberEntries();
    const std::size_t candidates = toUnload;
    // Each pass starts at the front and ends at the first entry that is not
    // loaded or is pinned, so an entry unloaded by an earlier pass also ends
    // the later ones there.
    for (int pass = 0; pass < 3 && toUnload > 0; ++pass) {
        ObjectCollection::iterator it = m_Objects.begin();
        for (std::size_t i = 0; i < candidates && toUnload > 0; ++i, ++it) {
            const Memory::SwapableRef* record = it->GetRef();
            if (!record->m_Object || record->m_LockCount > 0)
                break;
            const bool take = pass == 0 ? IsHighPriority(*record) : pass == 1 ? !record->m_Modified : true;
            if (take) {
                Swap(it);
                --toUnload;
            }
        }
    }
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
