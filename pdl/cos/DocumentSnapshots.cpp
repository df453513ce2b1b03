#include "pdl/cos/Document.h"

// The object table as the writer changes it (where objects went, direct
// lookups) and its undo and redo snapshots. A snapshot keeps the state each
// entry had before its first change since the snapshot was taken (recorded
// by BackupEntry), so undoing it restores the table as it was then; object
// contents are the typed layer's business.

#include <algorithm>

#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

bool LessNumber(const CRTEntry& entry, ObjNo number) { return entry.m_ID.objNo < number; }

} // namespace

std::size_t Document::FindEntryIndex(ObjNo objNo) const
{
    if (m_CRTLoading) {
        for (std::size_t i = 0; i < m_CRTEntries.size(); ++i)
            if (m_CRTEntries[i].m_ID.objNo == objNo)
                return i;
        return std::string::npos;
    }
    const std::vector<CRTEntry>::const_iterator it =
        std::lower_bound(m_CRTEntries.begin(), m_CRTEntries.end(), objNo, LessNumber);
    if (it == m_CRTEntries.end() || it->m_ID.objNo != objNo)
        return std::string::npos;
    return static_cast<std::size_t>(it - m_CRTEntries.begin());
}

CRTEntry& Document::CRTGetEntry(ObjNo objNo)
{
    const std::size_t index = FindEntryIndex(objNo);
    if (index == std::string::npos)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return m_CRTEntries[index];
}

CRTEntry& Document::CRTGetEntryByID(const ObjID& id)
{
    // Outside loading each number has one entry; while loading, the first
    // entry with the same number and generation counts.
    if (m_CRTLoading) {
        for (CRTEntry& entry : m_CRTEntries)
            if (entry.m_ID == id)
                return entry;
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    }
    const std::size_t index = FindEntryIndex(id.objNo);
    if (index == std::string::npos || m_CRTEntries[index].m_ID.genNo != id.genNo)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return m_CRTEntries[index];
}

void Document::CRTSetObjPos(const ObjID& id, std::int64_t offset)
{
    CRTEntry& entry = CRTGetEntryByID(id);
    if (entry.NotInUse())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    entry.m_Container = 0;
    entry.m_Position = offset;
    entry.SetModified();
}

void Document::CRTSetObjContainer(const ObjID& id, ObjNo container, std::uint32_t index)
{
    CRTEntry& entry = CRTGetEntryByID(id);
    if (entry.NotInUse())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    entry.m_Container = container;
    entry.m_Position = static_cast<std::int64_t>(static_cast<std::uint64_t>(index));
    entry.SetModified();
}

std::size_t Document::TakeSnapshot()
{
    if (m_UndoLimit == 0)
        return 0;
    m_RedoSnapshots.clear();
    while (!m_UndoSnapshots.empty() && m_UndoSnapshots.size() >= m_UndoLimit)
        m_UndoSnapshots.pop_front();
    CRTSnapshot snapshot;
    snapshot.m_Modified = m_Modified;
    m_UndoSnapshots.push_back(snapshot);
    return m_UndoSnapshots.size();
}

std::size_t Document::Undo(bool keepForRedo)
{
    if (m_UndoSnapshots.empty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const CRTSnapshot& current = m_UndoSnapshots.back();

    // Every entry is found before the first one changes, so that a missing
    // entry leaves the table as it was.
    std::vector<std::size_t> targets;
    targets.reserve(current.m_Entries.size());
    for (const CRTEntry& saved : current.m_Entries) {
        const std::size_t index = FindEntryIndex(saved.m_ID.objNo);
        if (index == std::string::npos)
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        targets.push_back(index);
    }

    CRTSnapshot redo;
    if (keepForRedo)
        redo.m_Entries.reserve(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        CRTEntry& entry = m_CRTEntries[targets[i]];
        if (keepForRedo)
            redo.m_Entries.push_back(entry);
        entry = current.m_Entries[i];
    }
    if (keepForRedo) {
        redo.m_Modified = m_Modified;
        m_RedoSnapshots.push_back(std::move(redo));
    }
    m_Modified = current.m_Modified;
    m_UndoSnapshots.pop_back();
    return m_UndoSnapshots.size();
}

std::size_t Document::Redo()
{
    if (m_RedoSnapshots.empty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const CRTSnapshot& next = m_RedoSnapshots.back();

    std::vector<std::size_t> targets;
    targets.reserve(next.m_Entries.size());
    for (const CRTEntry& saved : next.m_Entries) {
        const std::size_t index = FindEntryIndex(saved.m_ID.objNo);
        if (index == std::string::npos)
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        targets.push_back(index);
    }

    CRTSnapshot undo;
    undo.m_Entries.reserve(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        CRTEntry& entry = m_CRTEntries[targets[i]];
        undo.m_Entries.push_back(entry);
        entry = next.m_Entries[i];
    }
    undo.m_Modified = m_Modified;
    m_Modified = next.m_Modified;
    m_UndoSnapshots.push_back(std::move(undo));
    m_RedoSnapshots.pop_back();
    return m_RedoSnapshots.size();
}

std::size_t Document::GetUndoSteps() const
{
    return m_UndoSnapshots.size();
}

std::size_t Document::GetRedoSteps() const
{
    return m_RedoSnapshots.size();
}

void Document::ClearRedoStack()
{
    m_RedoSnapshots.clear();
}

bool Document::IsModified() const
{
    return m_Modified;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
