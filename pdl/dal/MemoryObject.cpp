#include "pdl/dal/MemoryObject.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace Talvorennick {
namespace PDL {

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
    if (size > m_Size && !zeroed)
        std::memset(m_Bytes + m_Size, fill, size - m_Size);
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
    m_Size = size;
}

} // namespace PDL
} // namespace Talvorennick
