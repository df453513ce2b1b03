#pragma once
// The cross-reference table of a document: one entry per object number, the
// numbers of the objects ordinary callers never see (the encryption
// dictionary, cross-reference streams, object streams), and the state of its
// sections in the file (the offset of the newest one, whether the next one
// must list every entry).
//
// Outside loading the entries are sorted by object number and each number is
// there once, so lookups are binary searches. While a loader fills the table
// it is in file order; entries then go in through AddEntry, which finds a
// number already added through a slot table indexed by object number (a map
// only for numbers far beyond the table's size), and lookups scan.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdl/cos/xref/CRTEntry.h"
#include "pdl/cos/xref/HeaderScan.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class CRTSnapshots;

class CrossRefTable {
public:
    // Largest object number a live object may carry.
    static constexpr ObjNo MaxObjNo = 9999999999ULL;
    // Largest object number that other readers take (8,388,607): the repair
    // scan leaves out objects of larger numbers, which a save would write
    // into a file they cannot read.
    static constexpr ObjNo MaxReadableObjNo = 8388607ULL;

    // Runs of selected entries with consecutive numbers: (first index, count).
    typedef std::vector<std::pair<std::size_t, std::size_t>> Runs;

    const std::vector<CRTEntry>& Entries() const { return m_Entries; }
    std::size_t Size() const { return m_Entries.size(); }
    // Room for `count` more entries.
    void Reserve(std::size_t count);

    // --- lookups ---

    // The in-use entry with the id's number and generation; null when none.
    const CRTEntry* FindInUse(const ObjID& id) const;
    // The first entry with the number, in use or free; null when none.
    CRTEntry* FindNumber(ObjNo objNo);
    // The first entry with the id, in use or free; null when none.
    CRTEntry* FindID(const ObjID& id);
    // FindInUse, else "PDL::ERR_OBJECT_NOT_FOUND".
    const CRTEntry& GetObjEntry(const ObjID& id) const;
    // FindNumber, else "PDL::ERR_OBJECT_NOT_FOUND".
    CRTEntry& GetEntry(ObjNo objNo);

    // A valid id with an in-use entry whose number is not hidden.
    bool Exists(const ObjID& id) const;
    // The first in-use entry of the number, hidden or not; null when none.
    const CRTEntry* FindInUseNumber(ObjNo objNo) const;
    bool HasInUse(ObjNo objNo) const { return FindInUseNumber(objNo) != nullptr; }
    // Whether some number below the last one has no entry.
    bool HasGaps() const;
    // Whether a number handed out since the load is in use.
    bool HasCreatedInUse() const;
    // Whether a number was ever handed out since the load.
    bool HasHandedOut() const { return m_HandedOut; }
    bool IsHidden(ObjNo objNo) const;
    void Hide(ObjNo objNo);
    // Hides the number of the cross-reference stream that a loader reads
    // from `offset` on (its header starting at `header`), unless a section
    // read before it (a newer one, or the lines of the same hybrid section)
    // gave the number to another object: that later definition is the
    // object of the number.
    void HideCrossReferenceStream(ObjNo objNo, std::int64_t offset, std::int64_t header);
    // Shows again a number that a section chain hid, once a repair found
    // that the number's last definition is an ordinary object.
    void Unhide(ObjNo objNo);
    const std::vector<ObjNo>& Hidden() const { return m_Hidden; }

    // Ids of existing objects from table position `first` on, at most
    // `count` of them (all when 0).
    void GetExisting(std::vector<ObjID>& ids, std::size_t first, std::size_t count) const;
    // Orders ids so that the objects of one object stream follow each other
    // in their order there, after the objects stored directly (by offset):
    // whole-document passes then decode each object stream once.
    void GroupByContainer(std::vector<ObjID>& ids) const;

    // --- numbers and positions; each change of an entry is recorded in
    // `history` first ---

    // Hands out a number for a new object and marks it in use and created; a
    // free entry is reused only with `reuse` and once every number has an
    // entry. "PDL::ERR_PDF_CRT_TABLE_FULL" when none is left. A number
    // missing from the table for which `taken` says true (an object the file
    // holds without an entry, a number a reference names) is passed over.
    ObjID GetFreeEntry(bool reuse, CRTSnapshots& history, bool (*taken)(const void*, ObjNo) = nullptr,
                       const void* context = nullptr);
    // One past the largest number that has an entry or is hidden.
    ObjNo NumbersEnd() const;
    // GetFreeEntry hands out numbers below `first` only once none is left
    // from `first` up to MaxReadableObjNo: a document written anew from
    // another keeps the numbers of the other's objects, deleted ones among
    // them, which references may still name.
    void HandOutFrom(ObjNo first) { m_HandOutFrom = first; }
    // Claims exactly `id`: "PDL::ERR_WRONG_PARAM" for an invalid or hidden
    // id, a number in use, or a free entry of a higher generation.
    void GetFreeEntry(const ObjID& id, CRTSnapshots& history);
    // Frees the in-use entry with this id (generation + 1). No entry:
    // "PDL::ERR_OBJECT_NOT_FOUND"; a free one: "PDL::ERR_INCONSISTENCY".
    void FreeEntry(const ObjID& id, CRTSnapshots& history);
    // Where an in-use object was written; not recorded. No entry with the
    // id, or a free one: "PDL::ERR_OBJECT_NOT_FOUND".
    void SetObjPos(const ObjID& id, std::int64_t offset);
    void SetObjContainer(const ObjID& id, ObjNo container, std::uint32_t index);

    // --- loading ---

    void BeginLoad();
    bool IsLoading() const { return m_Loading; }
    // The entries added from here on come from the next (older) section of
    // the chain, with those of its "XRefStm" stream.
    void BeginSection();
    // Drops every entry (a repair starts over); hidden numbers stay.
    void Clear();
    // Room for entries a section announces, kept within what a file of
    // `fileLength` bytes can describe at `bytesPerEntry` bytes each.
    void ReserveAnnounced(std::uint64_t announced, std::uint64_t bytesPerEntry, std::int64_t fileLength);
    // Adds an entry read from the file. A number already added keeps its
    // entry; with `replace` its generation and position become the new
    // entry's.
    void AddEntry(const CRTEntry& entry, bool replace);
    // AddEntry without `replace` for each entry in turn: a section's run.
    void AddEntries(const std::vector<CRTEntry>& entries);
    // The entry added for the number; null when none.
    CRTEntry* FindAdded(ObjNo objNo);
    // Adds the object-0 entry when missing, sorts by number where needed and
    // hides the object streams the entries name. A number that a section
    // newer than the entry's gave to an object stored directly stays shown
    // unless `isObjectStream` (when given) says that object is the object
    // stream still; one it gave to a compressed object stays shown.
    void FinishLoad(bool (*isObjectStream)(const void*, const CRTEntry&) = nullptr, const void* context = nullptr);
    void EndLoad();

    // --- sections ---

    std::int64_t GetLastOffset() const { return m_LastOffset; }
    void SetLastOffset(std::int64_t offset) { m_LastOffset = offset; }
    bool GetWriteFull() const { return m_WriteFull; }
    void SetWriteFull(bool full) { m_WriteFull = full; }

    // Objects stored in object streams can only be listed by a stream.
    bool HasCompressedEntries() const;
    // A number handed out but never written becomes free.
    void FreeUnwritten();
    // Missing numbers become free entries, unless there are so many of them
    // that they would dwarf the table; the table ends sorted.
    void FillNumbering();
    // Links the free entries into one list headed by entry 0.
    void LinkFreeEntries();
    // Runs of the entries a section lists: all, or only the modified ones.
    Runs SelectRuns(bool all) const;
    void ClearModified();

    // --- correction of positions ---

    // A read that misses its object may correct the table once.
    bool GetRelocateOnRead() const { return m_RelocateOnRead; }
    void SetRelocateOnRead(bool relocate) { m_RelocateOnRead = relocate; }
    // Moves entries read from the file whose object is not at its position
    // to the last header `headers` has for the same id, here and in the
    // snapshots; the next section lists them. Runs once. True when an entry
    // moved.
    bool Relocate(const std::vector<ScannedHeader>& headers, const IO::InputStream::ConstPtr& stream,
                  PDFVersion version, CRTSnapshots& history);

private:
    // The first number from `candidate` on, below `end`, that no entry from
    // table position `k` on has, that is not hidden and that `taken` does
    // not claim; `k` becomes the position it goes to. False when none.
    bool FirstMissing(std::size_t& k, ObjNo& candidate, ObjNo end, bool (*taken)(const void*, ObjNo),
                      const void* context) const;
    // Position of the first in-use entry with the id, or npos.
    std::size_t FindInUseIndex(const ObjID& id) const;
    std::size_t FindNumberIndex(ObjNo objNo) const;
    std::size_t FindIDIndex(const ObjID& id) const;
    // Slot of an added number: its entry's position + 1, 0 when none.
    std::size_t AddedSlot(ObjNo objNo) const;
    void SetAddedSlot(ObjNo objNo, std::size_t slot);
    void RebuildSlots();
    // Marks the hidden numbers in m_HiddenMarks when they are few enough
    // beside the entries; clears the marks otherwise.
    void RebuildHiddenMarks();
    // Hides the object streams that the entries name, in load order.
    void HideContainers(bool (*isObjectStream)(const void*, const CRTEntry&), const void* context);

    std::vector<CRTEntry> m_Entries;
    // Sorted outside loading.
    std::vector<ObjNo> m_Hidden;
    // Outside loading, unless empty: entry n tells whether number n is
    // hidden, for every number below its size (the others are not), so that
    // the test of each read is one lookup.
    std::vector<bool> m_HiddenMarks;
    bool m_Loading = false;
    // Slots of the numbers added while loading; valid while m_SlotsValid.
    std::vector<std::uint32_t> m_Slots;
    std::unordered_map<ObjNo, std::size_t> m_FarSlots;
    bool m_SlotsValid = true;
    // While a section chain loads: the position in m_Entries of the first
    // entry of each section, newest section first.
    std::vector<std::size_t> m_SectionStarts;
    std::int64_t m_LastOffset = -1;
    bool m_WriteFull = false;
    bool m_RelocateOnRead = false;
    bool m_HandedOut = false;
    ObjNo m_HandOutFrom = 0;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
