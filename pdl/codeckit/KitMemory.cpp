/*
 * Hands out blocks whose size is stored in front of them, counts them against one bound, and
 * builds growable byte arrays on top. Free and Reallocate read the stored size back, so they
 * accept only pointers this allocator returned.
 */
#include "pdl/codeckit/KitMemory.h"

#include <cstring>

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

size_t KitAllocator::SizeOf(const void* block)
{
    size_t size;
    std::memcpy(&size, static_cast<const std::uint8_t*>(block) - kHeader, sizeof size);
    return size;
}

void* KitAllocator::Allocate(size_t size)
{
    // The first test keeps the sum in the second from wrapping around for a huge size.
    if (size > kMaxKitMemory || m_InUse + kHeader + size > kMaxKitMemory)
        return nullptr;
    std::uint8_t* raw = static_cast<std::uint8_t*>(RawAllocate(kHeader + size));
    if (!raw)
        return nullptr;
    std::memcpy(raw, &size, sizeof size);
    m_InUse += kHeader + size;
    return raw + kHeader;
}

void KitAllocator::Free(void* block)
{
    if (!block)
        return;
    m_InUse -= kHeader + SizeOf(block);
    RawFree(static_cast<std::uint8_t*>(block) - kHeader);
}

void* KitAllocator::Reallocate(void* block, size_t size)
{
    if (!block)
        return Allocate(size);
    if (size == 0) {
        Free(block);
        return nullptr;
    }
    const size_t old = SizeOf(block);
    // Both blocks count against the bound during the copy: growing 200 MiB to 400 MiB fails
    // although 400 alone would fit.
    void* fresh = Allocate(size);
    if (!fresh)
        return nullptr;
    std::memcpy(fresh, block, old < size ? old : size);
    Free(block);
    return fresh;
}

bool KitBuffer::Reserve(std::uint64_t capacity)
{
    if (capacity <= m_Capacity)
        return true;
    if (capacity > kMaxKitMemory)
        return false;
    // Doubling keeps repeated appends cheap: a full buffer of 256 bytes asked for 257 grows to
    // 512.
    std::uint64_t grown = m_Capacity < 256 ? 256 : std::uint64_t(m_Capacity) * 2;
    if (grown < capacity)
        grown = capacity;
    if (grown > kMaxKitMemory)
        grown = capacity;
    void* data = m_Allocator.Reallocate(m_Data, static_cast<size_t>(grown));
    if (!data && grown != capacity) {
        // Doubling may pass the bound where the exact size does not.
        grown = capacity;
        data = m_Allocator.Reallocate(m_Data, static_cast<size_t>(grown));
    }
    if (!data)
        return false;
    m_Data = static_cast<std::uint8_t*>(data);
    m_Capacity = static_cast<size_t>(grown);
    return true;
}

bool KitBuffer::Resize(std::uint64_t size)
{
    if (!Reserve(size))
        return false;
    // Shrinking keeps the capacity and the old bytes, so growing again has to clear them.
    if (size > m_Size)
        std::memset(m_Data + m_Size, 0, static_cast<size_t>(size) - m_Size);
    m_Size = static_cast<size_t>(size);
    return true;
}

bool KitBuffer::Append(const void* bytes, size_t count)
{
    if (count == 0)
        return true;
    // Reserve may move the block, so the source must not lie inside this buffer.
    if (!Reserve(std::uint64_t(m_Size) + count))
        return false;
    std::memcpy(m_Data + m_Size, bytes, count);
    m_Size += count;
    return true;
}

void KitBuffer::Release()
{
    // The cleared fields let the buffer be filled again and make the destructor's Free do nothing.
    m_Allocator.Free(m_Data);
    m_Data = nullptr;
    m_Size = 0;
    m_Capacity = 0;
}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
