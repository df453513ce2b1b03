#pragma once
// Store of serialized PDF objects in temporary files, one entry per indirect
// object id. The typed document parks swapped-out objects and the old
// versions kept for undo and redo here.
//
// Each entry names a file, an offset and a length; the entries are kept in
// order of place (file index, then offset) and whatever they leave uncovered
// is free space, reused first fit. Files only grow while the store lives.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace IO {
class TempFile;
}

namespace COS {

class Object;

class TempStore {
public:
    // One stored object.
    struct Entry {
        ObjID m_ID;
        std::uint8_t m_FileIndex;
        std::int64_t m_Offset;
        std::int64_t m_Length;
    };
    typedef std::list<Entry> EntryList;

    // Where placement puts new text: the file (equal to the number of files
    // when a new one must be added), the offset in it, and the entry before
    // which the new entry goes (the list's end to append).
    struct Place {
        size_t fileIndex;
        std::int64_t offset;
        EntryList::const_iterator before;
    };

    // Text placed after another entry must end below this offset of its file;
    // only text at offset 0 of a file may be longer.
    static constexpr std::int64_t kPlacedEndLimit = 2147483648LL;
    // The file index of an entry is 8 bits wide.
    static constexpr size_t kMaxFiles = 256;

    // An empty store with one file.
    TempStore();
    // Shares the other store's files and copies its entries. Afterwards only
    // one of the two may write: each places text by its own entries alone.
    TempStore(const TempStore& other);
    TempStore& operator=(const TempStore&) = delete;
    virtual ~TempStore();

    // Appends a new temporary file; fails with "PDL::ERR_NOT_ENOUGH_RESOURCES"
    // when the store already has kMaxFiles files.
    void AddFile();

    // True when an entry has exactly this id; an invalid id is not found.
    bool CheckIfIndirectObjectExists(const ObjID& id) const;
    // The ids in place order, skipping `firstIndex` entries, at most
    // `maxCount` of them (0: all the rest).
    void GetExistingIndirectObjects(std::vector<ObjID>& out, size_t firstIndex, size_t maxCount) const;

    // The stored object with its stream data. With `removeEntry` the entry is
    // dropped, but only once the read has succeeded.
    ObjectPtr ReadIndirectObject(const ObjID& id, bool removeEntry);
    // The stored object without stream data; the entry stays.
    ObjectPtr ReadIndirectObjectSkeleton(const ObjID& id) const;
    // Stores the object's text under the id, replacing any earlier version.
    // The earlier version is dropped only after the new text is written, so a
    // failure leaves the store as it was (new bytes may be left as free space).
    void WriteIndirectObject(const ObjID& id, const Object& object);
    void DeleteIndirectObject(const ObjID& id);
    // Copies the stored bytes of the id from `sourceStore` (which may be this
    // store), replacing this store's version; with `removeFromSource` the
    // source entry is dropped. Nothing is dropped unless the copy is written.
    void TransferObject(TempStore& sourceStore, const ObjID& id, bool removeFromSource);
    // Drops every entry; the files stay and all their bytes become free space.
    void Clear();

    // The placement rule for text of `length` bytes among `entries` spread
    // over `fileCount` files (see the .cpp). Pure, so that its limits can be
    // checked without writing gigabytes.
    static Place FindPlace(const EntryList& entries, size_t fileCount, std::uint64_t length);

private:
    EntryList::iterator Find(const ObjID& id);
    EntryList::const_iterator Find(const ObjID& id) const;
    ObjectPtr ReadEntry(const Entry& entry, bool skeleton) const;
    // Writes the bytes at a new place and enters them under the id; the
    // entry `replaced` (the list's end for none) is dropped after that.
    void StoreBytes(const ObjID& id, const std::string& bytes, EntryList::iterator replaced);

    EntryList m_Entries;
    std::vector<boost::shared_ptr<IO::TempFile>> m_Files;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
