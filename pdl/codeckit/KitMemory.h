#pragma once
// Memory of the codec kit. Every block comes from the caller's allocation
// callbacks with a small header that records its size, so that the kit can
// offer reallocation and keep the bytes one handle holds under a bound: sizes
// taken from a crafted file must not exhaust memory. Nothing here throws.
#include <cstddef>
#include <cstdint>
#include <new>

#include <boost/noncopyable.hpp>

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

// Most bytes one kit handle holds at a time, headers included.
const std::uint64_t kMaxKitMemory = std::uint64_t(1) << 29;

class KitAllocator : private boost::noncopyable {
public:
    // Bytes each block takes beyond its size: the header that keeps its size
    // and keeps the caller's data aligned as malloc's would be.
    static constexpr size_t kHeader = alignof(std::max_align_t) > 16 ? alignof(std::max_align_t) : 16;

    virtual ~KitAllocator() {}

    // Null when the callback fails or the bound would be passed; a size of 0
    // gives a valid block.
    void* Allocate(size_t size);
    // Null is ignored.
    void Free(void* block);
    // realloc's contract: a null block allocates, size 0 frees and gives null;
    // on failure the block stays valid and null is returned.
    void* Reallocate(void* block, size_t size);

protected:
    virtual void* RawAllocate(size_t size) = 0;
    virtual void RawFree(void* block) = 0;

private:
    static size_t SizeOf(const void* block);

    std::uint64_t m_InUse = 0;
};

// An allocator over a pair of callbacks and their user data.
template <class MallocCallback, class FreeCallback, class UserData>
class CallbackAllocator : public KitAllocator {
public:
    CallbackAllocator(MallocCallback mallocCallback, UserData mallocData, FreeCallback freeCallback,
                      UserData freeData)
        : m_Malloc(mallocCallback), m_MallocData(mallocData), m_Free(freeCallback), m_FreeData(freeData)
    {
    }

protected:
    void* RawAllocate(size_t size) override { return m_Malloc(size, m_MallocData); }
    void RawFree(void* block) override { m_Free(block, m_FreeData); }

private:
    MallocCallback m_Malloc;
    UserData m_MallocData;
    FreeCallback m_Free;
    UserData m_FreeData;
};

// A growable byte array in kit memory.
class KitBuffer : private boost::noncopyable {
public:
    explicit KitBuffer(KitAllocator& allocator) : m_Allocator(allocator) {}
    ~KitBuffer() { m_Allocator.Free(m_Data); }

    std::uint8_t* Data() { return m_Data; }
    const std::uint8_t* Data() const { return m_Data; }
    size_t Size() const { return m_Size; }

    // Room for at least `capacity` bytes; false when it cannot be had.
    bool Reserve(std::uint64_t capacity);
    // New bytes are 0.
    bool Resize(std::uint64_t size);
    bool Append(const void* bytes, size_t count);
    bool Append(std::uint8_t byte) { return Append(&byte, 1); }
    void Release();

private:
    KitAllocator& m_Allocator;
    std::uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

// Creates a T in a block of its own from `rawAllocate` (the caller's
// callback, outside the bound); null when that fails or T's constructor
// throws (the block then goes back through `rawFree`).
template <class T, class RawAllocate, class RawFree, class... Args>
T* NewInBlock(RawAllocate rawAllocate, RawFree rawFree, Args&&... args)
{
    void* block = rawAllocate(sizeof(T));
    if (!block)
        return nullptr;
    try {
        return new (block) T(static_cast<Args&&>(args)...);
    } catch (...) {
        rawFree(block);
        return nullptr;
    }
}

// Destroys a T made by NewInBlock and gives its block back.
template <class T, class RawFree>
void DeleteInBlock(T* object, RawFree rawFree)
{
    object->~T();
    rawFree(static_cast<void*>(object));
}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
