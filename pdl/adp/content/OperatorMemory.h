#pragma once
// The memory of typed operators, of their list's nodes and of TJ items. A
// page's operators are made by the thousand when its content is loaded and
// freed together when it is dropped; from the general heap, whose free
// chunks scatter as a long run goes on, they would lie wherever a hole
// fits, and every walk over the list would miss the cache at each step.
// They come instead from blocks that hold one size each (OperatorPool.h):
// made in order, they lie side by side, and freeing one is a push.
#include <cstddef>

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

// From the calling thread's operator pool, and back to the pool that gave
// the chunk (OperatorPool.h); sizes above its largest class, and 0, go to
// the general heap. Free takes the size given to Allocate.
void* AllocateOperatorMemory(std::size_t size);
void FreeOperatorMemory(void* memory, std::size_t size) noexcept;

// For the containers of operators: every instance takes from the calling
// thread's pool and gives back to any.
template <class T>
struct OperatorAllocator {
    typedef T value_type;
    OperatorAllocator() = default;
    template <class U>
    OperatorAllocator(const OperatorAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateOperatorMemory(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { FreeOperatorMemory(memory, n * sizeof(T)); }
    template <class U>
    bool operator==(const OperatorAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const OperatorAllocator<U>&) const noexcept
    {
        return false;
    }
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
