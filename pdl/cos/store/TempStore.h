#pragma once
// Store of serialized PDF objects in temporary files, one entry per indirect
// object id. The typed document parks swapped-out objects and the old
// versions kept for undo and redo here.
//
// Each entry names a file, an offset and a length. The entries are indexed
// by id and kept in order of place (file index, then offset) by StoreSpace,
// which also indexes the free space they leave by size; every operation costs
// a hash lookup and a logarithm of the number of entries. Files only grow
// while the store lives.
//
// Small texts placed at the end of a file's written bytes are collected in a
// write buffer, one run of bytes of one file, and written in one block once
// the run would outgrow kBufferLimit, before a text that touches it goes to
// the file, and on Flush. Entries in the run are read from memory. A put that
// cannot be taken (its own write, or the flush it needs, fails) throws and
// leaves the id's earlier version; a failed flush keeps the run for the next
// attempt, so every put that reported success stays readable.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/store/StoreSpace.h"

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
    typedef StoreSpace::Entry Entry;
    // How a save may write a stored text: read back into an object first
    // (Object); as it stands, the text of a dictionary or an array (Plain),
    // or of a stream whose data is final, its filters and length as they
    // are to be written (Stream).
    typedef StoreSpace::Form Form;

    // Text placed after another entry must end below this offset of its file;
    // only text at offset 0 of a file may be longer.
    static constexpr std::int64_t kPlacedEndLimit = StoreSpace::kPlacedEndLimit;
    // The file index of an entry is 8 bits wide.
    static constexpr size_t kMaxFiles = 256;
    // The write buffer holds a run of at most this many bytes; longer texts
    // go straight to the file.
    static constexpr size_t kBufferLimit = 0x10000;
    // Short entries are read from blocks of the files read whole, at most
    // kReadBlocks of kReadBlockSize bytes kept (the least recently used one
    // is read over); a save reads the entries near one another, seldom in
    // the order they lie.
    static constexpr size_t kReadBlocks = 8;
    static constexpr std::int64_t kReadBlockSize = std::int64_t(1) << 18;

    // An empty store with one file.
    TempStore();
    // Shares the other store's files and copies its entries and its buffered
    // run. Afterwards only one of the two may write: each places text by its
    // own entries alone.
    TempStore(const TempStore& other);
    TempStore& operator=(const TempStore&) = delete;
    virtual ~TempStore();

    // Appends a new temporary file; fails with "PDL::ERR_NOT_ENOUGH_RESOURCES"
    // when the store already has kMaxFiles files.
    void AddFile();

    // True when an entry has exactly this id; an invalid id is not found.
    bool CheckIfIndirectObjectExists(const ObjID& id) const;
    // The number of entries.
    std::size_t Count() const { return m_Space.Size(); }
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
    // A bare keyword is stored as the reader gave it; the empty object, which
    // has no text: "PDL::ERR_WRONG_PARAM".
    void WriteIndirectObject(const ObjID& id, const Object& object);
    // The same for an object given as its text, which the reader reads as
    // one object: a dictionary or an array (Plain), or a stream (Stream);
    // the text ends in white space. Form Object: "PDL::ERR_WRONG_PARAM".
    void WriteIndirectObjectText(const ObjID& id, const std::string& text, Form form = Form::Plain);
    // The stored text of the id and its form when it is written as it
    // stands (Plain or Stream); false, copying nothing, otherwise.
    bool ReadWrittenText(const ObjID& id, std::string& text, Form& form) const;
    void DeleteIndirectObject(const ObjID& id);
    // Copies the stored bytes of the id from `sourceStore` (which may be this
    // store), replacing this store's version; with `removeFromSource` the
    // source entry is dropped. Nothing is dropped unless the copy is written.
    void TransferObject(TempStore& sourceStore, const ObjID& id, bool removeFromSource);
    // Drops every entry; the files stay and all their bytes become free space.
    void Clear();
    // Writes the buffered run to its file. On failure ("PDL::ERR_FILE_IO")
    // the run stays buffered and every entry stays readable.
    void Flush();

private:
    typedef std::unordered_map<ObjID, StoreSpace::Iterator, ObjID::Hasher> Index;

    // The entry of the id, or null.
    const Entry* Find(const ObjID& id) const;
    ObjectPtr ReadEntry(const Entry& entry, bool skeleton) const;
    // True when the entry's bytes lie in the buffered run.
    bool IsBuffered(const Entry& entry) const;
    // Copies the entry's bytes, from the run or the file.
    void GetBytes(const Entry& entry, std::string& out) const;
    // Drops the entry of the id, which must exist.
    void Drop(const ObjID& id);
    // Writes the bytes at a new place, into the run or the file, and enters
    // them under the id; an earlier entry of the id is dropped after that.
    void StoreBytes(const ObjID& id, const std::string& bytes, Form form);
    // Puts the bytes at the place into the run when they extend or lie in it
    // within the limit; false when they do not.
    bool PutInBuffer(const StoreSpace::Place& place, const std::string& bytes);

    // The entry's bytes from a block of its file, read when no block kept
    // holds them; false when the entry crosses a block's end.
    bool GetBlockBytes(const Entry& entry, std::string& out) const;
    // The bytes [start, stop) read as the block that holds the entry: its
    // window of kReadBlockSize bytes, within the file, less what lies on the
    // far side of a long entry; false when the window cannot hold the entry.
    bool BlockAround(const Entry& entry, std::int64_t& start, std::int64_t& stop) const;
    // Every block kept goes (this store wrote to its files).
    void ForgetBlocks();

    // A block's bytes are read over those of the last block read there, with
    // no fill before: only the `size` bytes read are ever copied out. The
    // room (`capacity` bytes) grows to the longest block read into it.
    struct ReadBlock {
        size_t file;
        std::int64_t start;
        std::unique_ptr<char[]> data;
        size_t capacity;
        size_t size;
        std::uint64_t used;
    };

    StoreSpace m_Space;
    Index m_Index;
    mutable std::vector<ReadBlock> m_ReadBlocks;
    mutable std::uint64_t m_ReadClock = 0;
    std::vector<boost::shared_ptr<IO::TempFile>> m_Files;
    // The buffered run: the bytes of [m_BufferStart, m_BufferStart +
    // m_Buffer.size()) of file m_BufferFile, not yet written there. Empty
    // when there is none.
    std::string m_Buffer;
    size_t m_BufferFile = 0;
    std::int64_t m_BufferStart = 0;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
