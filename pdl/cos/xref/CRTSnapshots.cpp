/*
 * Undo and redo work on two lists of saved table entries, newest at the back. Take opens a
 * snapshot, Record adds to the newest one the states entries had before a change, and Undo and
 * Redo exchange those states with the table's. What an exchange replaces can become the snapshot
 * for the opposite direction.
 */
#include "pdl/cos/xref/CRTSnapshots.h"

#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Applies a snapshot to the table and returns the entries it replaced. Every
// entry is found before the first one changes, so that a missing entry
// leaves the table as it was.
std::vector<CRTEntry> Apply(CrossRefTable& table, const std::vector<CRTEntry>& saved)
{
    std::vector<CRTEntry*> targets;
    targets.reserve(saved.size());
    for (const CRTEntry& entry : saved) {
        CRTEntry* target = table.FindNumber(entry.m_ID.objNo);
        if (!target)
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        targets.push_back(target);
    }
    std::vector<CRTEntry> replaced;
    replaced.reserve(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        replaced.push_back(*targets[i]);
        *targets[i] = saved[i];
    }
    return replaced;
}

} // namespace

void CRTSnapshots::Saved()
{
    m_Modified = false;
    m_Undo.clear();
    m_Redo.clear();
}

void CRTSnapshots::Record(const CRTEntry& former)
{
    m_Modified = true;
    if (m_Undo.empty())
        return;
    m_Redo.clear();
    Snapshot& current = m_Undo.back();
    // The first state recorded for a number wins: an entry changed from A to B to C keeps A, which
    // is what undo must bring back.
    for (const CRTEntry& saved : current.m_Entries)
        if (saved.m_ID.objNo == former.m_ID.objNo)
            return;
    current.m_Entries.push_back(former);
}

std::size_t CRTSnapshots::Take()
{
    if (m_Limit == 0)
        return 0;
    m_Redo.clear();
    // Room is made before adding: with a limit of 3 and three snapshots held, the oldest goes and
    // the result is 3 again.
    while (!m_Undo.empty() && m_Undo.size() >= m_Limit)
        m_Undo.pop_front();
    Snapshot snapshot;
    snapshot.m_Modified = m_Modified;
    m_Undo.push_back(snapshot);
    return m_Undo.size();
}

std::size_t CRTSnapshots::Undo(CrossRefTable& table, bool keepForRedo)
{
    if (m_Undo.empty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const Snapshot& current = m_Undo.back();
    Snapshot redo;
    redo.m_Entries = Apply(table, current.m_Entries);
    if (keepForRedo) {
        redo.m_Modified = m_Modified;
        m_Redo.push_back(std::move(redo));
    }
    m_Modified = current.m_Modified;
    // Ends the life of `current`, so its flag is read before this.
    m_Undo.pop_back();
    return m_Undo.size();
}

std::size_t CRTSnapshots::Redo(CrossRefTable& table)
{
    if (m_Redo.empty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const Snapshot& next = m_Redo.back();
    Snapshot undo;
    undo.m_Entries = Apply(table, next.m_Entries);
    undo.m_Modified = m_Modified;
    m_Modified = next.m_Modified;
    // No limit check is needed: Undo and Redo only move a snapshot between the lists, and Take
    // empties the redo list before it counts.
    m_Undo.push_back(std::move(undo));
    m_Redo.pop_back();
    return m_Redo.size();
}

void CRTSnapshots::ForEachSavedEntry(const std::function<void(CRTEntry&)>& visit)
{
    // The visitor gets the stored entries themselves, so a later undo or redo writes its changes
    // into the table.
    for (std::list<Snapshot>* snapshots : {&m_Undo, &m_Redo})
        for (Snapshot& snapshot : *snapshots)
            for (CRTEntry& entry : snapshot.m_Entries)
                visit(entry);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
