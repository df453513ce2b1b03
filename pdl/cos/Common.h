#pragma once
// Process-wide state of the low-level PDF layer: its reference-counted start
// and stop, the ids of the open documents, the resource directories, the
// warning hook and the scratch buffer shared by the stream filters.
//
// Lock order: the layer's common lock before the buffer lock. A thread holding
// the scratch buffer must not call the functions that take the common lock
// (start, stop, IsInitialized, directories, resources, document ids).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CEL/DataDirs.h"
#include "CEL/Error.h"
#include "pdl/cos/WarningHandler.h"

namespace Talvorennick {

namespace PDL {
namespace COS {

// Size of the scratch buffer when the start-up is given 0.
const size_t kDefaultBufferSize = 52428800;
// At most this many low-level documents are open at once.
const size_t kMaxDocumentIDs = 100;

// The first start makes the state from the arguments; later starts only count.
// `dataDirs` needs at least one non-empty entry; an empty `tempDir` selects the
// user's directory below the system's temporary directory. The handlers are
// not owned and must outlive the layer. Returns the failure; never throws.
CEL::Errors Initialize(const CEL::ResourceDirs& dataDirs, const std::wstring& tempDir,
                       CEL::MissingResourceHandler* missingResourceHandler, WarningHandler* warningHandler,
                       size_t bufferSize);
bool IsInitialized();
// The last stop releases everything; it is refused with "PDL::ERR_OBJECT_BUSY"
// while documents hold ids. Returns the failure; never throws.
CEL::Errors UnInitialize();

// The resource directories of the current start, each ending in "/".
void GetDataDirPaths(std::vector<std::wstring>& out);
// The places of a resource folder ("Fonts") in search order, those the
// distribution keeps last; "PDL::ERR_NOT_INITIALIZED" before the start.
std::vector<CEL::ResourceFolder> GetResourceFolders(const std::wstring& folder);
// Full path of the first copy of a resource; with `download` the caller's
// missing-resource handler may be asked to provide it.
std::wstring GetResourceFullPath(const std::wstring& name, bool download);
bool GetWriteStringAsLiteralString();

// The smallest free id (from 1); "PDL::ERR_NOT_ENOUGH_RESOURCES" when 100 are taken.
std::uint32_t GetDocumentID();
// Gives an id back; an id not handed out is ignored.
void ReleaseDocumentID(std::uint32_t id);

// Passes a non-empty list to the warning hook, if one was given and no
// WarningsDropped lives on this thread.
void ReportWarning(const CEL::Errors& warnings);
// How many non-empty lists this thread has reported, dropped ones included.
std::uint64_t WarningsReported();

// While it lives, the warnings reported on this thread are dropped: for a
// second read of values whose warnings the first read reported. Scopes nest.
class WarningsDropped {
public:
    WarningsDropped();
    ~WarningsDropped();
    WarningsDropped(const WarningsDropped&) = delete;
    WarningsDropped& operator=(const WarningsDropped&) = delete;
};

// Warnings kept back to be given later, in the order they were reported:
// for work done in one order whose warnings are to come in another. A
// hold keeps what is reported on this thread while one of its Into scopes
// is the newest; warnings dropped then are dropped, not kept. Each list is
// kept with the phase the work was in when it came, read from the hold's
// phase variable (a plain store for its owner to change, where a scope for
// each change would cost more than the work). Pass gives what it kept of a
// phase, in order, as ReportWarning would now; the end of a hold drops what
// it still keeps.
class WarningsHeld {
public:
    explicit WarningsHeld(const unsigned* phase) : m_Phase(phase) {}
    WarningsHeld(const WarningsHeld&) = delete;
    WarningsHeld& operator=(const WarningsHeld&) = delete;

    class Into {
    public:
        explicit Into(WarningsHeld& held);
        ~Into();
        Into(const Into&) = delete;
        Into& operator=(const Into&) = delete;

    private:
        WarningsHeld* m_Before;
    };

    void Pass(unsigned phase);
    // The lists kept in phase `from` come after all others, in phase `to`.
    void Move(unsigned from, unsigned to);

private:
    friend void ReportWarning(const CEL::Errors& warnings);
    const unsigned* m_Phase;
    std::vector<std::pair<unsigned, CEL::Errors> > m_Lists;
};

// Tells whether this thread reported warnings, dropped ones included, since
// it was made: the check of the quiet read's two orders below.
class WarningWatch {
public:
    WarningWatch() : m_Reported(WarningsReported()) {}
    bool Warned() const { return WarningsReported() != m_Reported; }

private:
    const std::uint64_t m_Reported;
};

// The quiet read, first: runs `read` with this thread's warnings dropped.
// True when it warned of nothing, so that what it read may be kept; false
// when it warned, and the read that follows is to give the warnings.
template <class Read>
bool ReadWithoutWarnings(Read&& read)
{
    const WarningWatch watch;
    {
        const WarningsDropped dropped;
        read();
    }
    return !watch.Warned();
}

// The quiet read, after: runs `read` of values that the read `watch` saw
// has read already, with this thread's warnings dropped where that read
// warned, so that they are not given twice; as it is otherwise.
template <class Read>
auto ReadAgainAfter(const WarningWatch& watch, Read&& read) -> decltype(read())
{
    if (watch.Warned()) {
        const WarningsDropped dropped;
        return read();
    }
    return read();
}

// Takes the scratch buffer (waiting for another holder), grown to at least
// `leastSize` bytes. The caller holds it until ReleaseBuffer.
std::uint8_t* GetBuffer(size_t leastSize);
// realloc with checked failure: a size of 0 frees and returns null; on failure
// throws "PDL::ERR_NOT_ENOUGH_MEMORY" and the block stays valid.
void* ReAllocateBuffer(void* block, size_t newSize);
// For the holder: doubles the buffer; use the returned pointer from then on.
std::uint8_t* ExtendBuffer(std::uint8_t* buffer);
size_t GetBufferSize(std::uint8_t* buffer);
// Maps the whole pages of [from, from + size) for writing at once, where
// the block's first writes would fault them in one at a time: one request to
// the system, which gives the same zeroed pages (the bytes of a block it
// already mapped stay as they are), made only when most of the block's first
// pages are not mapped yet. Blocks under kMapAtOnceBytes, and systems
// without such a request, are left to fault as before.
const size_t kMapAtOnceBytes = size_t(1) << 18;
void MapForWriting(void* from, size_t size);
// For the holder: it wrote none of the buffer's bytes past the first
// `bytes` since it took it, so that the release need not ask the system
// which pages it touched.
void NoteBufferWritten(std::uint8_t* buffer, size_t bytes);
// Of the scratch buffer, the bytes from its start whose pages stay with the
// process between holders (what most streams need); the pages a larger
// output touched beyond them are given back when the buffer is released.
const size_t kBufferKeptBytes = size_t(1) << 20;
// For the holder: gives the system the whole pages of the buffer's bytes
// [from, to), whose contents it no longer needs (they read as zeros from
// then on); a page that the range holds only part of stays. Returns where
// the next piece's call starts: the end of the last page given back, or
// `from` when none was, so that calls over pieces one after another give
// every whole page back once. A range outside the buffer, or another
// address: "PDL::ERR_WRONG_PARAM".
size_t GiveBackBufferPages(std::uint8_t* buffer, size_t from, size_t to);
void ReleaseBuffer(std::uint8_t* buffer);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
