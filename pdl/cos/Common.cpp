#include "pdl/cos/Common.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#include "CEL/DataDirs.h"
#include "CEL/Files.h"
#include "CEL/Init.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/FileSystem.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Guards the start count, the id table, the directories, the handles and the
// hook. Taken before l_BufferLock.
std::mutex l_CommonLock;
// Held by the taker of the scratch buffer from GetBuffer to ReleaseBuffer.
std::mutex l_BufferLock;

std::uint64_t l_InitCount = 0;
std::unique_ptr<std::uint32_t[]> l_DocIDs;
// Set while the table exists (it then has kMaxDocumentIDs slots).
std::uint8_t l_DocIDsLen = 0;
// Written at a first start, read without the common lock by ReportWarning.
std::atomic<WarningHandler*> l_WarningHandler(nullptr);
std::uint8_t* l_Buffer = nullptr;
size_t l_BufferSize = 0;
// The bytes from the buffer's start past which its holder wrote nothing, as
// the holder noted it; unknown until it does.
const size_t kWrittenUnknown = std::numeric_limits<size_t>::max();
size_t l_BufferWritten = kWrittenUnknown;
std::vector<std::wstring> l_DataDirPaths;
CEL::DataDirsHandle* l_DataDirsHandleDoNotDownload = nullptr;
// The same object as l_DataDirsHandleDoNotDownload when no handler was given.
CEL::DataDirsHandle* l_DataDirsHandleDownload = nullptr;

// Releases the state a first start makes, in the order of the last stop. It
// also undoes a first start that failed part-way, so that the next start
// finds the layer clean. Called under l_CommonLock; raises nothing.
void ReleaseStartState(bool stopFileSystem)
{
    if (l_DataDirsHandleDownload && l_DataDirsHandleDownload != l_DataDirsHandleDoNotDownload)
        l_DataDirsHandleDownload->CommitSuicide();
    if (l_DataDirsHandleDoNotDownload)
        l_DataDirsHandleDoNotDownload->CommitSuicide();
    l_DataDirsHandleDownload = nullptr;
    l_DataDirsHandleDoNotDownload = nullptr;
    l_DataDirPaths.clear();

    {
        // Waits for a thread still holding the buffer.
        std::lock_guard<std::mutex> bufferLock(l_BufferLock);
        std::free(l_Buffer);
        l_Buffer = nullptr;
        l_BufferSize = 0;
    }

    if (stopFileSystem) {
        try {
            UnInitFileSystem();
        } catch (...) {
            // Only a failing mutex can get here; the area is left as it is.
        }
    }

    l_DocIDs.reset();
    l_DocIDsLen = 0;
}

CEL::Errors FirstStart(const CEL::ResourceDirs& dataDirs, const std::wstring& tempDir,
                       CEL::MissingResourceHandler* missingResourceHandler, WarningHandler* warningHandler,
                       size_t bufferSize)
{
    CEL::Errors errors = CEL::Initialize();
    if (!errors.empty())
        return errors;

    bool fileSystemStarted = false;
    WarningHandler* const previousHook = l_WarningHandler.load();
    try {
        l_DocIDs.reset(new std::uint32_t[kMaxDocumentIDs]());
        l_DocIDsLen = 1;

        InitFileSystem(tempDir);
        fileSystemStarted = true;

        l_WarningHandler.store(warningHandler);

        {
            std::lock_guard<std::mutex> bufferLock(l_BufferLock);
            const size_t size = bufferSize != 0 ? bufferSize : kDefaultBufferSize;
            l_Buffer = static_cast<std::uint8_t*>(std::malloc(size));
            if (!l_Buffer)
                PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
            l_BufferSize = size;
        }

        for (const std::wstring& dir : dataDirs.dirs)
            if (!dir.empty())
                l_DataDirPaths.push_back(CEL::DirAddDelimiter(dir));
        if (l_DataDirPaths.empty())
            PDL_THROW(ERR_WRONG_PARAM);

        l_DataDirsHandleDoNotDownload = CEL::DataDirsHandle::Create(nullptr, dataDirs);
        l_DataDirsHandleDownload = missingResourceHandler
                                       ? CEL::DataDirsHandle::Create(missingResourceHandler, dataDirs)
                                       : l_DataDirsHandleDoNotDownload;
    } catch (...) {
        ReleaseStartState(fileSystemStarted);
        l_WarningHandler.store(previousHook);
        CEL::UnInitialize();
        throw;
    }

    l_InitCount = 1;
    return CEL::Errors();
}

CEL::Errors OneEntry(ErrorCode code, const char* function, unsigned line)
{
    return CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(code)), function, line);
}

} // namespace

CEL::Errors Initialize(const CEL::ResourceDirs& dataDirs, const std::wstring& tempDir,
                       CEL::MissingResourceHandler* missingResourceHandler, WarningHandler* warningHandler,
                       size_t bufferSize)
{
    try {
        std::lock_guard<std::mutex> lock(l_CommonLock);
        if (l_InitCount != 0) {
            ++l_InitCount;
            return CEL::Errors();
        }
        return FirstStart(dataDirs, tempDir, missingResourceHandler, warningHandler, bufferSize);
    } catch (const CEL::Errors& errors) {
        return errors;
    } catch (const std::bad_alloc&) {
        return OneEntry(ERR_NOT_ENOUGH_MEMORY, __PRETTY_FUNCTION__, __LINE__);
    } catch (...) {
        return OneEntry(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__);
    }
}

bool IsInitialized()
{
    try {
        std::lock_guard<std::mutex> lock(l_CommonLock);
        return l_InitCount != 0;
    } catch (...) {
        return false;
    }
}

CEL::Errors UnInitialize()
{
    try {
        std::lock_guard<std::mutex> lock(l_CommonLock);
        if (l_InitCount == 0)
            return OneEntry(ERR_NOT_INITIALIZED, __PRETTY_FUNCTION__, __LINE__);
        if (l_InitCount > 1) {
            --l_InitCount;
            return CEL::Errors();
        }
        if (l_DocIDsLen) {
            for (size_t i = 0; i < kMaxDocumentIDs; ++i)
                if (l_DocIDs[i] != 0)
                    return OneEntry(ERR_OBJECT_BUSY, __PRETTY_FUNCTION__, __LINE__);
        }
        ReleaseStartState(true);
        CEL::Errors errors = CEL::UnInitialize();
        if (!errors.empty())
            return errors;
        l_InitCount = 0;
        return CEL::Errors();
    } catch (const CEL::Errors& errors) {
        return errors;
    } catch (const std::bad_alloc&) {
        return OneEntry(ERR_NOT_ENOUGH_MEMORY, __PRETTY_FUNCTION__, __LINE__);
    } catch (...) {
        return OneEntry(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__);
    }
}

void GetDataDirPaths(std::vector<std::wstring>& out)
{
    std::lock_guard<std::mutex> lock(l_CommonLock);
    out = l_DataDirPaths;
}

std::vector<CEL::ResourceFolder> GetResourceFolders(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(l_CommonLock);
    if (!l_DataDirsHandleDoNotDownload)
        PDL_THROW(ERR_NOT_INITIALIZED);
    return l_DataDirsHandleDoNotDownload->GetFolders(folder);
}

std::wstring GetResourceFullPath(const std::wstring& name, bool download)
{
    std::lock_guard<std::mutex> lock(l_CommonLock);
    const CEL::DataDirsHandle* handle = download ? l_DataDirsHandleDownload : l_DataDirsHandleDoNotDownload;
    if (!handle)
        PDL_THROW(ERR_NOT_INITIALIZED);
    return handle->GetResourceFullPath(name);
}

bool GetWriteStringAsLiteralString()
{
    return true;
}

std::uint32_t GetDocumentID()
{
    std::lock_guard<std::mutex> lock(l_CommonLock);
    if (!l_DocIDsLen)
        PDL_THROW(ERR_NOT_INITIALIZED);

    auto isTaken = [](std::uint32_t id) {
        for (size_t i = 0; i < kMaxDocumentIDs; ++i)
            if (l_DocIDs[i] == id)
                return true;
        return false;
    };
    std::uint32_t candidate = 1;
    while (isTaken(candidate))
        ++candidate;

    for (size_t i = 0; i < kMaxDocumentIDs; ++i) {
        if (l_DocIDs[i] == 0) {
            l_DocIDs[i] = candidate;
            return candidate;
        }
    }
    PDL_THROW(ERR_NOT_ENOUGH_RESOURCES);
}

void ReleaseDocumentID(std::uint32_t id)
{
    std::lock_guard<std::mutex> lock(l_CommonLock);
    if (!l_DocIDsLen || id == 0)
        return;
    for (size_t i = 0; i < kMaxDocumentIDs; ++i) {
        if (l_DocIDs[i] == id) {
            l_DocIDs[i] = 0;
            return;
        }
    }
}

namespace {

thread_local std::uint64_t l_WarningsReported = 0;
thread_local unsigned l_WarningsDropped = 0;

} // namespace

thread_local WarningsHeld* l_WarningsHeld = nullptr;

// To the hook, unless dropped.
static void GiveWarnings(const CEL::Errors& warnings)
{
    WarningHandler* const hook = l_WarningHandler.load();
    if (hook && l_WarningsDropped == 0)
        hook->OnWarnings(warnings);
}

void ReportWarning(const CEL::Errors& warnings)
{
    if (warnings.empty())
        return;
    ++l_WarningsReported;
    if (l_WarningsDropped != 0)
        return;
    if (WarningsHeld* const held = l_WarningsHeld) {
        held->m_Lists.emplace_back(*held->m_Phase, warnings);
        return;
    }
    GiveWarnings(warnings);
}

WarningsHeld::Into::Into(WarningsHeld& held) : m_Before(l_WarningsHeld) { l_WarningsHeld = &held; }

WarningsHeld::Into::~Into() { l_WarningsHeld = m_Before; }

void WarningsHeld::Pass(unsigned phase)
{
    std::vector<std::pair<unsigned, CEL::Errors> > kept, passed;
    for (std::pair<unsigned, CEL::Errors>& list : m_Lists)
        (list.first == phase ? passed : kept).push_back(std::move(list));
    m_Lists.swap(kept);
    for (const std::pair<unsigned, CEL::Errors>& list : passed) {
        if (WarningsHeld* const held = l_WarningsHeld)
            held->m_Lists.emplace_back(*held->m_Phase, list.second);
        else
            GiveWarnings(list.second);
    }
}

void WarningsHeld::Move(unsigned from, unsigned to)
{
    std::vector<std::pair<unsigned, CEL::Errors> > kept, moved;
    for (std::pair<unsigned, CEL::Errors>& list : m_Lists)
        (list.first == from ? moved : kept).push_back(std::move(list));
    for (std::pair<unsigned, CEL::Errors>& list : moved) {
        list.first = to;
        kept.push_back(std::move(list));
    }
    m_Lists.swap(kept);
}

std::uint64_t WarningsReported() { return l_WarningsReported; }

WarningsDropped::WarningsDropped() { ++l_WarningsDropped; }

WarningsDropped::~WarningsDropped() { --l_WarningsDropped; }

std::uint8_t* GetBuffer(size_t leastSize)
{
    l_BufferLock.lock();
    // Stopped: there is no buffer to hand out, and one made here would leak.
    if (!l_Buffer) {
        l_BufferLock.unlock();
        PDL_THROW(ERR_NOT_INITIALIZED);
    }
    l_BufferWritten = kWrittenUnknown;
    if (l_BufferSize >= leastSize)
        return l_Buffer;
    try {
        l_Buffer = static_cast<std::uint8_t*>(ReAllocateBuffer(l_Buffer, leastSize));
        l_BufferSize = leastSize;
    } catch (...) {
        l_BufferLock.unlock();
        throw;
    }
    return l_Buffer;
}

void* ReAllocateBuffer(void* block, size_t newSize)
{
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    void* const resized = std::realloc(block, newSize);
    if (!resized)
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    return resized;
}

std::uint8_t* ExtendBuffer(std::uint8_t* buffer)
{
    if (!buffer || buffer != l_Buffer)
        PDL_THROW(ERR_WRONG_PARAM);
    if (l_BufferSize > std::numeric_limits<size_t>::max() / 2)
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    const size_t newSize = l_BufferSize * 2;
    l_Buffer = static_cast<std::uint8_t*>(ReAllocateBuffer(l_Buffer, newSize));
    l_BufferSize = newSize;
    return l_Buffer;
}

size_t GetBufferSize(std::uint8_t* buffer)
{
    if (!buffer || buffer != l_Buffer)
        PDL_THROW(ERR_WRONG_PARAM);
    return l_BufferSize;
}

namespace {

// The pages a larger output than kBufferKeptBytes touched beyond them go
// back to the system when the buffer is released, so that one large stream
// does not keep them resident for the rest of the run; the next large output
// gets them anew (zeroed). Called under l_BufferLock.
const size_t kBufferKept = kBufferKeptBytes;

void ReturnBufferPages()
{
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0 || l_BufferSize <= kBufferKept)
        return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(pageSize);
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(l_Buffer);
    const std::uintptr_t begin = (start + kBufferKept + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + l_BufferSize) & ~(page - 1);
    if (end <= begin)
        return;
    // Outputs fill the buffer from its start: the first page past the kept
    // bytes is resident only after a larger one.
    unsigned char resident = 0;
    if (mincore(reinterpret_cast<void*>(begin), page, &resident) != 0 || (resident & 1) == 0)
        return;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

} // namespace

namespace {

// Pages looked at to tell a block fresh from the system from one the heap
// hands out again.
const std::size_t kLookedAtPages = 256;

} // namespace

void MapForWriting(void* from, size_t size)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (size < kMapAtOnceBytes)
        return;
    static const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(pageSize);
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(from) + size) & ~(page - 1);
    if (last <= first)
        return;
    // A block the heap hands out again is mapped already, and the request
    // would walk each of its pages for nothing (a document drawn page after
    // page reuses one bitmap's pages): it is made only when most of the
    // block's first pages are not mapped.
    const std::size_t looked = std::min<std::size_t>(kLookedAtPages, (last - first) / page);
    unsigned char resident[kLookedAtPages];
    if (mincore(reinterpret_cast<void*>(first), looked * page, resident) == 0) {
        std::size_t mapped = 0;
        for (std::size_t i = 0; i < looked; ++i)
            mapped += resident[i] & 1;
        if (2 * mapped > looked)
            return;
    }
    madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)size;
#endif
}

size_t GiveBackBufferPages(std::uint8_t* buffer, size_t from, size_t to)
{
    if (!buffer || buffer != l_Buffer || from > to || to > l_BufferSize)
        PDL_THROW(ERR_WRONG_PARAM);
    static const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return from;
    const std::uintptr_t page = static_cast<std::uintptr_t>(pageSize);
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t begin = (start + from + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + to) & ~(page - 1);
    if (end <= begin)
        return from;
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    return end - start;
}

void NoteBufferWritten(std::uint8_t* buffer, size_t bytes)
{
    if (!buffer || buffer != l_Buffer)
        PDL_THROW(ERR_WRONG_PARAM);
    l_BufferWritten = bytes;
}

void ReleaseBuffer(std::uint8_t* buffer)
{
    if (!buffer || buffer != l_Buffer)
        PDL_THROW(ERR_WRONG_PARAM);
    // A holder that wrote within the kept bytes touched no page beyond
    // them, and every release before gave back any that a larger output
    // had touched: there is nothing to give back.
    if (l_BufferWritten > kBufferKept)
        ReturnBufferPages();
    l_BufferLock.unlock();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
