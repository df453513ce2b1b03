#pragma once
// Told of every change that the typed document records while an undo snapshot
// exists. The implementation empties every redo list it keeps, the typed
// document's included (ADP::Document::ClearRedoStack).
namespace Talvorennick {
namespace PDL {

class SnapshotSynchronizer {
public:
    virtual void OnStateChange() = 0;

protected:
    SnapshotSynchronizer() = default;
    SnapshotSynchronizer(const SnapshotSynchronizer&) = default;
    SnapshotSynchronizer& operator=(const SnapshotSynchronizer&) = default;
    ~SnapshotSynchronizer() = default;
};

} // namespace PDL
} // namespace Talvorennick
