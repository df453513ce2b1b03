#include "pdl/dal/MemoryObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "pdl/cos/Common.h"

namespace Talvorennick {
namespace PDL {

namespace {

// Blocks from this size on are mapped at once.
const std::size_t kBlockMappedAtOnceBytes = std::size_t(1) << 20;

// Maps the whole pages of [from, from + size) that the block's first writes
// would otherwise fault in one at a time (a 150 dpi page bitmap of 6 MB is
// 1,500 faults); see COS::MapForWriting.
void MapAtOnce(unsigned char* from, std::size_t size)
{
    if (size >= kBlockMappedAtOnceBytes)
        COS::MapForWriting(from, size);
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
