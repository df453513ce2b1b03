#pragma once
// The change history of a cross-reference table: whether the document changed
// since it was opened or last saved, and the undo and redo snapshots of the
// table. A snapshot keeps the state each entry had before its first change
// since the snapshot was taken, so undoing it restores the table as it was
// then; object contents are the typed layer's business.
#include <cstddef>
#include <functional>
#include <list>
#include <vector>

#include "pdl/cos/xref/CRTEntry.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class CrossRefTable;

class CRTSnapshots {
public:
    // Former states of the entries changed since the snapshot was taken, at
    // most one per object number, and the modified flag at that time.
    struct Snapshot {
        std::vector<CRTEntry> m_Entries;
        bool m_Modified = false;
    };

    // At most `limit` undo and redo snapshots together; 0 takes none.
    CRTSnapshots(std::size_t limit, bool modified) : m_Limit(limit), m_Modified(modified) {}

    bool IsModified() const { return m_Modified; }
    void SetModified() { m_Modified = true; }
    // After a save: unmodified, and no snapshot left.
    void Saved();

    // Records an entry's state before a change in the current undo snapshot
    // and marks the document modified.
    void Record(const CRTEntry& former);

    // Each returns the number of snapshots left on its list (undo for Take
    // and Undo, redo for Redo). A missing list entry, or a table entry a
    // snapshot names that the table lacks: "PDL::ERR_OBJECT_NOT_FOUND", with
    // nothing changed.
    std::size_t Take();
    std::size_t Undo(CrossRefTable& table, bool keepForRedo);
    std::size_t Redo(CrossRefTable& table);
    std::size_t GetUndoSteps() const { return m_Undo.size(); }
    std::size_t GetRedoSteps() const { return m_Redo.size(); }
    void ClearRedo() { m_Redo.clear(); }

    // Every saved entry of every snapshot, for corrections that must reach
    // former states too.
    void ForEachSavedEntry(const std::function<void(CRTEntry&)>& visit);

private:
    std::size_t m_Limit;
    bool m_Modified;
    std::list<Snapshot> m_Undo;
    std::list<Snapshot> m_Redo;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
