#include "pdl/dal/MemoryObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "pdl/cos/Common.h"

namespace Talvorennick {
namespace PDL {

namespace {

// Blocks from this size on are mapped at once.
const std::size_t kMapAtOnceBytes = std::size_t(1) << 20;

// Pages looked at to tell a block fresh from the system from one the heap
// hands out again.
const std::size_t kLookedAtPages = 256;

// Maps the whole pages of [from, from + size) that the block's first writes
// would otherwise fault in one at a time (a 150 dpi page bitmap of 6 MB is
// 1,500 faults): one request to the kernel, which gives the same zeroed
// pages. A block the heap hands out again is mapped already, and the request
// would walk each of its pages for nothing (a document drawn page after page
// reuses one bitmap's pages): it is made only when most of the block's first
// pages are not mapped. Where the kernel lacks the request, the pages fault
// in as before.
void MapAtOnce(unsigned char* from, std::size_t size)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (size < kMapAtOnceBytes)
        return;
    static const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return;
    const std::uintptr_t page = std::uintptr_t(pageSize);
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(from) + size) & ~(page - 1);
    if (last <= first)
        return;
    const std::size_t looked = std::min<std::size_t>(kLookedAtPages, (last - first) / page);
    unsigned char resident[kLookedAtPages];
    if (mincore(reinterpret_cast<void*>(first), looked * page, resident) == 0) {
        std::size_t mapped = 0;
        for (std::size_t i = 0; i < looked; ++i)
            mapped += resident[i] & 1;
        if (2 * mapped > looked)
            return;
    }
    COS::MapForWriting(from, size);
#else
    (void)from;
    (void)size;
#endif
}

} // namespace

MemoryObject::MemoryObject(MemoryObject&& other) noexcept
    : m_Bytes(std::exchange(other.m_Bytes, nullptr)), m_Size(std::exchange(other.m_Size, 0))
{
}

MemoryObject& MemoryObject::operator=(MemoryObject&& other) noexcept
{
    if (this != &other) {
        std::free(m_Bytes);
        m_Bytes = std::exchange(other.m_Bytes, nullptr);
        m_Size = std::exchange(other.m_Size, 0);
    }
    return *this;
}

MemoryObject::~MemoryObject()
{
    std::free(m_Bytes);
}

void MemoryObject::Realloc(std::size_t size, unsigned char fill)
{
    if (size == m_Size)
        return;
    if (size == 0) {
        std::free(m_Bytes);
        m_Bytes = nullptr;
        m_Size = 0;
        return;
    }
    // A new zeroed block comes from calloc: large blocks are then fresh
    // zero pages, not written twice (a page bitmap is filled again by the
    // renderer).
    const bool zeroed = !m_Bytes && fill == 0;
    void* block = m_Bytes ? std::realloc(m_Bytes, size) : zeroed ? std::calloc(size, 1) : std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    m_Bytes = static_cast<unsigned char*>(block);
    if (size > m_Size) {
        MapAtOnce(m_Bytes + m_Size, size - m_Size);
        if (!zeroed)
            std::memset(m_Bytes + m_Size, fill, size - m_Size);
    }
    m_Size = size;
}

void MemoryObject::ReallocUnfilled(std::size_t size)
{
    if (size == m_Size)
        return;
    if (size == 0) {
        Realloc(0, 0);
        return;
    }
    void* block = m_Bytes ? std::realloc(m_Bytes, size) : std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    m_Bytes = static_cast<unsigned char*>(block);
    if (size > m_Size)
        MapAtOnce(m_Bytes + m_Size, size - m_Size);
    m_Size = size;
}

} // namespace PDL
} // namespace Talvorennick
