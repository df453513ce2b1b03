// Undo and redo of the typed document.
//
// A snapshot records, for every object notified while it is the newest one,
// whether the object was added, modified or deleted and, where that state is
// nowhere else, the object's state when the snapshot was opened (serialized
// text in the snapshot's own temporary store). Without stored text that state
// is the one the low-level document holds, which its own snapshots restore:
// every operation here runs its low-level counterpart first, so both levels
// always hold the same numbers of undo and redo steps. Undoing puts the
// recorded states back as the objects' current forms; with the keep flag it
// first records the states it replaces, so that Redo can put them back.
#include "pdl/adp/document/Document.h"

#include <algorithm>

#include "pdl/adp/document/SnapshotSynchronizer.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/document/Document.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

void Document::BackupObject(const Memory::SwapableRef* entry, ObjectOperation operation)
{
    if (!entry || !entry->m_ObjID.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    if (operation != ObjectOperation::Added)
        NoteSourceEdit(entry->m_ObjID);
    if (m_ChangeListener)
        m_ChangeListener->OnObjectChange(entry->m_ObjID);
    // With no snapshot open nothing is recorded and the synchronizer is not
    // told.
    if (m_UndoSnapshots.empty())
        return;
    // Every change made while a snapshot exists ends the redo steps, also
    // when the notification below then fails.
    if (m_SnapshotSynchronizer) {
        m_SnapshotSynchronizer->OnStateChange();
    } else {
        m_COSDocument->ClearRedoStack();
        m_RedoSnapshots.clear();
    }

    Snapshot& snapshot = m_UndoSnapshots.back();
    std::vector<Snapshot::Record>& records = snapshot.m_Records;
    const COS::ObjID id = entry->m_ObjID;
    const std::vector<Snapshot::Record>::iterator found =
        std::find_if(records.begin(), records.end(), [&id](const Snapshot::Record& r) { return r.m_ID == id; });

    if (found == records.end()) {
        records.push_back(Snapshot::Record{id, operation});
        // A clean object's earlier state is the low-level document's.
        if (operation != ObjectOperation::Added && entry->m_Modified) {
            try {
                BackUpState(*const_cast<Memory::SwapableRef*>(entry), snapshot.m_Store);
            } catch (...) {
                records.pop_back();
                throw;
            }
        }
        return;
    }
    if (operation == ObjectOperation::Added || found->m_Operation == ObjectOperation::Deleted)
        PDL_THROW(ERR_MM_INCONSISTENCY);
    if (operation != ObjectOperation::Deleted)
        return;
    if (found->m_Operation == ObjectOperation::Added) {
        // Added and deleted within one snapshot: no trace is left.
        records.erase(found);
    } else {
        // The stored state, from before the first change, stays.
        found->m_Operation = ObjectOperation::Deleted;
    }
}

void Document::BackUpState(Memory::SwapableRef& record, COS::TempStore& store)
{
    if (record.m_Object)
        store.WriteIndirectObject(record.m_ObjID, *SerializePinned(record));
    else
        store.TransferObject(m_TempStore, record.m_ObjID, false);
}

void Document::UnloadEntry(Memory::SwapableRef& record)
{
    DropViews(record.m_ObjID);
    if (record.m_Object)
        Unload(record);
    else if (record.m_Modified && m_TempStore.CheckIfIndirectObjectExists(record.m_ObjID))
        m_TempStore.DeleteIndirectObject(record.m_ObjID);
    record.m_Modified = false;
    ++m_CleanedCount;
}

void Document::RestoreState(Memory::SwapableRef& record, COS::TempStore& store)
{
    if (!store.CheckIfIndirectObjectExists(record.m_ObjID))
        return;
    m_TempStore.TransferObject(store, record.m_ObjID, false);
    record.m_Modified = true;
    if (!m_CopyRuns.empty() && IsUnchangedCopy(record.m_ObjID))
        m_CopiesChanged.insert(record.m_ObjID);
    m_RawCopies.erase(record.m_ObjID);
}

std::size_t Document::TakeSnapshot()
{
    if (m_UndoLimit == 0)
        return 0;
    if (m_COSDocument->TakeSnapshot() == 0)
        PDL_THROW(ERR_INCONSISTENCY);
    m_RedoSnapshots.clear();
    while (!m_UndoSnapshots.empty() && m_UndoSnapshots.size() >= m_UndoLimit)
        m_UndoSnapshots.pop_front();
    // Built in place: the snapshot's store alone owns its file.
    m_UndoSnapshots.emplace_back();
    m_UndoSnapshots.back().m_SecurityHandler = m_SecurityHandler;
    m_UndoSnapshots.back().m_RewritePending = m_RewritePending;
    return m_UndoSnapshots.size();
}

std::size_t Document::Undo(bool keepForRedo)
{
    if (m_UndoSnapshots.empty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    Snapshot& undone = m_UndoSnapshots.back();
    // Every entry is looked up before anything changes, so that a missing
    // one fails with both levels untouched.
    std::vector<Memory::ObjRepPtr> entries;
    entries.reserve(undone.m_Records.size());
    for (const Snapshot::Record& record : undone.m_Records)
        entries.push_back(GetObjectPtr(record.m_ID));

    m_COSDocument->Undo(keepForRedo);
    if (keepForRedo) {
        m_RedoSnapshots.emplace_back();
        m_RedoSnapshots.back().m_Records.reserve(undone.m_Records.size());
    }
    Snapshot* redo = keepForRedo ? &m_RedoSnapshots.back() : nullptr;
    try {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Snapshot::Record& record = undone.m_Records[i];
            Memory::SwapableRef& ref = *entries[i].GetRef();
            if (redo)
                redo->m_Records.push_back(record);
            // A state exists to keep only for a loaded or changed object;
            // otherwise it is the low-level document's, as for Redo.
            if (redo && record.m_Operation != ObjectOperation::Deleted && (ref.m_Object || ref.m_Modified))
                BackUpState(ref, redo->m_Store);
            UnloadEntry(ref);
            if (record.m_Operation != ObjectOperation::Added)
                RestoreState(ref, undone.m_Store);
        }
    } catch (...) {
        // The low-level step is gone: so is this one, to keep the counts equal.
        if (redo) {
            redo->m_SecurityHandler = m_SecurityHandler;
            redo->m_RewritePending = m_RewritePending;
        }
        m_UndoSnapshots.pop_back();
        throw;
    }
    if (redo) {
        redo->m_SecurityHandler = m_SecurityHandler;
        redo->m_RewritePending = m_RewritePending;
    }
    m_SecurityHandler = undone.m_SecurityHandler;
    m_RewritePending = undone.m_RewritePending;
    m_UndoSnapshots.pop_back();
    return m_UndoSnapshots.size();
}

std::size_t Document::Redo()
{
    if (m_RedoSnapshots.empty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    Snapshot& replayed = m_RedoSnapshots.back();
    std::vector<Memory::ObjRepPtr> entries;
    entries.reserve(replayed.m_Records.size());
    for (const Snapshot::Record& record : replayed.m_Records)
        entries.push_back(GetObjectPtr(record.m_ID));

    m_COSDocument->Redo();
    // No limit check: every redo step came from an undone step.
    m_UndoSnapshots.emplace_back();
    Snapshot& next = m_UndoSnapshots.back();
    next.m_Records.reserve(replayed.m_Records.size());
    try {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Snapshot::Record& record = replayed.m_Records[i];
            Memory::SwapableRef& ref = *entries[i].GetRef();
            next.m_Records.push_back(record);
            if (record.m_Operation != ObjectOperation::Added && ref.m_Modified)
                BackUpState(ref, next.m_Store);
            UnloadEntry(ref);
            if (record.m_Operation != ObjectOperation::Deleted)
                RestoreState(ref, replayed.m_Store);
        }
    } catch (...) {
        next.m_SecurityHandler = m_SecurityHandler;
        next.m_RewritePending = m_RewritePending;
        m_RedoSnapshots.pop_back();
        throw;
    }
    next.m_SecurityHandler = m_SecurityHandler;
    next.m_RewritePending = m_RewritePending;
    m_SecurityHandler = replayed.m_SecurityHandler;
    m_RewritePending = replayed.m_RewritePending;
    m_RedoSnapshots.pop_back();
    return m_RedoSnapshots.size();
}

std::size_t Document::GetUndoSteps() const
{
    if (m_COSDocument->GetUndoSteps() != m_UndoSnapshots.size())
        PDL_THROW(ERR_INCONSISTENCY);
    return m_UndoSnapshots.size();
}

std::size_t Document::GetRedoSteps() const
{
    if (m_COSDocument->GetRedoSteps() != m_RedoSnapshots.size())
        PDL_THROW(ERR_INCONSISTENCY);
    return m_RedoSnapshots.size();
}

void Document::ClearRedoStack()
{
    m_COSDocument->ClearRedoStack();
    m_RedoSnapshots.clear();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
