#pragma once
// A growable byte block from the C heap, for results made of bytes. It owns
// its block and frees it with free(); ownership moves with the object. The
// pages of a large block fresh from the system are mapped when it is made or
// grown, all at once, not at each first write; those the heap hands out
// again are mapped already.
#include <cstddef>

namespace Talvorennick {
namespace PDL {

class MemoryObject {
public:
    MemoryObject() = default;
    MemoryObject(MemoryObject&& other) noexcept;
    MemoryObject& operator=(MemoryObject&& other) noexcept;
    MemoryObject(const MemoryObject&) = delete;
    MemoryObject& operator=(const MemoryObject&) = delete;
    ~MemoryObject();

    // Resizes the block; bytes beyond the old size are set to `fill`. Size 0
    // frees the block; the same size does nothing. On allocation failure
    // throws std::bad_alloc and the block stays as it was.
    void Realloc(std::size_t size, unsigned char fill);
    // The same, leaving bytes beyond the old size as the heap gives them: for
    // a caller that writes every one of them before the block is read.
    void ReallocUnfilled(std::size_t size);

    // Null when empty.
    unsigned char* GetBytes() const { return m_Bytes; }
    std::size_t GetSize() const { return m_Size; }

private:
    unsigned char* m_Bytes = nullptr;
    std::size_t m_Size = 0;
};

} // namespace PDL
} // namespace Talvorennick
