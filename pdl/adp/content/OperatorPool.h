#pragma once
// Blocks of 64 KiB, each holding chunks of one size class (8-byte steps up
// to kLargest), carved in order and then reused through the block's own
// free list. A block whose last chunk is freed goes back to the heap, but
// for a few kept to be handed out again, so that memory follows what lives
// rather than the peak. A spin lock guards each pool: each hold is a few
// stores, and a mutex would cost a call and a second atomic each way.
//
// Each thread takes operators from a pool of its own (ForThisThread), so
// that threads drawing documents of their own never wait for one another
// nor pass the pool's cache lines between them. A chunk goes back to the
// pool of its block, whichever thread frees it: a document may move to
// another thread. A thread's pool outlives the thread, with the chunks it
// still has out, and is handed to the next thread that starts.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include <boost/noncopyable.hpp>

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

class OperatorPool : private boost::noncopyable {
public:
    static const std::size_t kLargest = 512;
    // Of every chunk: enough for the classes kept here (checked where the
    // operator classes are listed); steps of 8 bytes waste less of their
    // sizes (40 bytes for most path operators, 24 for a list node) than
    // steps of 16 would.
    static const std::size_t kAlignment = 8;
    static const std::size_t kBlockSize = 64 * 1024;
    // Empty blocks kept for reuse beyond the one in use for each size.
    static const std::size_t kSpareBlocks = 16;

    OperatorPool() = default;
    // Gives every block back; chunks still handed out become invalid.
    ~OperatorPool();

    // The pool of the calling thread: one that no running thread holds,
    // made when there is none. Never destroyed.
    static OperatorPool& ForThisThread();

    // A chunk of at least `size` bytes aligned to kAlignment; a size of 0
    // or above kLargest comes from the general heap.
    void* Allocate(std::size_t size);
    // `size` as given to Allocate of any pool: the chunk goes back to the
    // pool that gave it. A null memory does nothing.
    static void Free(void* memory, std::size_t size) noexcept;

    // Blocks taken from the heap and not given back, the spares included.
    std::size_t GetBlockCount() const;
    // Chunks handed out and not freed.
    std::size_t GetLiveCount() const;

    struct Block;

private:
    static const std::size_t kClasses = kLargest / kAlignment + 1;

    void FreeOwn(Block* block, void* memory, std::size_t bytes) noexcept;
    Block* NewBlock(std::size_t cls);
    void Unlist(Block* block);
    void Retire(Block* block);

    class Hold;
    mutable std::atomic<bool> m_Locked{false};
    // The block each size carves from, and the others of that size that
    // have free chunks.
    Block* m_Current[kClasses] = {};
    Block* m_Partial[kClasses] = {};
    Block* m_Spare = nullptr;
    std::size_t m_SpareCount = 0;
    std::size_t m_Blocks = 0;
    std::size_t m_Live = 0;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
