#include "pdl/adp/content/OperatorPool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "pdl/adp/content/OperatorMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QVT_POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define QVT_UNPOISON(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#else
#define QVT_POISON(memory, size) ((void)(memory), (void)(size))
#define QVT_UNPOISON(memory, size) ((void)(memory), (void)(size))
#endif

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

namespace {

const std::size_t kGrain = OperatorPool::kAlignment;

struct FreeChunk {
    FreeChunk* Next;
};

std::size_t ClassOf(std::size_t size)
{
    return (size + kGrain - 1) / kGrain;
}

} // namespace

class OperatorPool::Hold {
public:
    explicit Hold(std::atomic<bool>& locked) : m_Locked(locked)
    {
        while (m_Locked.exchange(true, std::memory_order_acquire)) {
            // Another thread holds it for a few stores, or was preempted
            // while holding it: let it run.
            while (m_Locked.load(std::memory_order_relaxed))
                std::this_thread::yield();
        }
    }
    ~Hold() { m_Locked.store(false, std::memory_order_release); }

private:
    std::atomic<bool>& m_Locked;
};

// Starts its block, which is aligned to its size, so that a chunk finds its
// block by masking its address.
struct alignas(64) OperatorPool::Block {
    OperatorPool* Owner = nullptr;
    Block* Prev = nullptr;
    Block* Next = nullptr;
    FreeChunk* Free = nullptr;
    char* Carve = nullptr;
    std::uint32_t Live = 0;
    std::uint32_t Class = 0;
    bool Listed = false;

    char* End() { return reinterpret_cast<char*>(this) + kBlockSize; }
};

OperatorPool::~OperatorPool()
{
    // The blocks are found through the lists: the current ones, those with
    // free chunks, and the spares. A full block that is not current is on
    // none, so it is counted but cannot be reached here: the pool is meant
    // to live as long as the process.
    auto release = [](Block* block) {
        QVT_UNPOISON(block, kBlockSize);
        block->~Block();
        ::operator delete(block, std::align_val_t(kBlockSize));
    };
    for (std::size_t cls = 0; cls < kClasses; ++cls) {
        for (Block* block = m_Partial[cls]; block;) {
            Block* next = block->Next;
            release(block);
            block = next;
        }
        if (m_Current[cls])
            release(m_Current[cls]);
    }
    for (Block* block = m_Spare; block;) {
        Block* next = block->Next;
        release(block);
        block = next;
    }
}

OperatorPool::Block* OperatorPool::NewBlock(std::size_t cls)
{
    Block* block = m_Spare;
    if (block) {
        m_Spare = block->Next;
        --m_SpareCount;
        QVT_UNPOISON(block, sizeof(Block));
        block->~Block();
    } else {
        block = static_cast<Block*>(::operator new(kBlockSize, std::align_val_t(kBlockSize)));
        ++m_Blocks;
    }
    block = new (block) Block();
    block->Owner = this;
    block->Class = static_cast<std::uint32_t>(cls);
    block->Carve = reinterpret_cast<char*>(block) + sizeof(Block);
    QVT_POISON(block->Carve, block->End() - block->Carve);
    return block;
}

void OperatorPool::Unlist(Block* block)
{
    if (!block->Listed)
        return;
    if (block->Prev)
        block->Prev->Next = block->Next;
    else
        m_Partial[block->Class] = block->Next;
    if (block->Next)
        block->Next->Prev = block->Prev;
    block->Prev = block->Next = nullptr;
    block->Listed = false;
}

void OperatorPool::Retire(Block* block)
{
    Unlist(block);
    if (m_SpareCount < kSpareBlocks) {
        QVT_POISON(reinterpret_cast<char*>(block) + sizeof(Block), kBlockSize - sizeof(Block));
        block->Next = m_Spare;
        m_Spare = block;
        ++m_SpareCount;
        return;
    }
    QVT_UNPOISON(block, kBlockSize);
    block->~Block();
    ::operator delete(block, std::align_val_t(kBlockSize));
    --m_Blocks;
}

void* OperatorPool::Allocate(std::size_t size)
{
    if (size == 0 || size > kLargest)
        return ::operator new(size);
    const std::size_t cls = ClassOf(size);
    const std::size_t bytes = cls * kGrain;
    Hold hold(m_Locked);
    Block* block = m_Current[cls];
    if (!block || (!block->Free && std::size_t(block->End() - block->Carve) < bytes)) {
        // The exhausted block is full and on no list until a chunk of it
        // is freed.
        block = m_Partial[cls];
        if (block)
            Unlist(block);
        else
            block = NewBlock(cls);
        m_Current[cls] = block;
    }
    void* chunk;
    if (FreeChunk* free = block->Free) {
        QVT_UNPOISON(free, sizeof(FreeChunk));
        block->Free = free->Next;
        chunk = free;
    } else {
        chunk = block->Carve;
        block->Carve += bytes;
    }
    ++block->Live;
    ++m_Live;
    QVT_UNPOISON(chunk, size);
    return chunk;
}

void OperatorPool::Free(void* memory, std::size_t size) noexcept
{
    if (!memory)
        return;
    if (size == 0 || size > kLargest) {
        ::operator delete(memory);
        return;
    }
    Block* block = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(memory) & ~(kBlockSize - 1));
    block->Owner->FreeOwn(block, memory, ClassOf(size) * kGrain);
}

void OperatorPool::FreeOwn(Block* block, void* memory, std::size_t bytes) noexcept
{
    Hold hold(m_Locked);
    FreeChunk* chunk = static_cast<FreeChunk*>(memory);
    QVT_UNPOISON(chunk, sizeof(FreeChunk));
    chunk->Next = block->Free;
    block->Free = chunk;
    QVT_POISON(chunk, bytes);
    --block->Live;
    --m_Live;
    if (block == m_Current[block->Class])
        return;
    if (block->Live == 0) {
        Retire(block);
    } else if (!block->Listed) {
        block->Next = m_Partial[block->Class];
        if (block->Next)
            block->Next->Prev = block;
        block->Prev = nullptr;
        m_Partial[block->Class] = block;
        block->Listed = true;
    }
}

namespace {

// The pools of threads that have ended, for the threads that start later.
struct IdlePools {
    std::mutex Lock;
    std::vector<OperatorPool*> Pools;
};

IdlePools& Idle()
{
    // Never destroyed: a thread may end after this file's statics are gone.
    static IdlePools* idle = new IdlePools();
    return *idle;
}

// The thread's pool once its lease took one: a plain pointer, read without
// the guard and the wrapper call of a thread-local object with a destructor,
// on every operator made.
thread_local OperatorPool* t_Pool = nullptr;

// What a thread holds of the pools: taken at its first operator, given
// back when it ends.
class PoolLease {
public:
    PoolLease() = default;
    PoolLease(const PoolLease&) = delete;
    PoolLease& operator=(const PoolLease&) = delete;
    ~PoolLease()
    {
        if (!m_Pool)
            return;
        t_Pool = nullptr;
        IdlePools& idle = Idle();
        try {
            const std::lock_guard<std::mutex> lock(idle.Lock);
            idle.Pools.push_back(m_Pool);
        } catch (...) {
            // Only a failing mutex gets here (the list has room for every
            // pool): this pool stays out of use, its chunks valid.
        }
    }

    OperatorPool& Pool()
    {
        if (!m_Pool)
            m_Pool = Take();
        return *m_Pool;
    }

private:
    static OperatorPool* Take()
    {
        IdlePools& idle = Idle();
        {
            const std::lock_guard<std::mutex> lock(idle.Lock);
            if (!idle.Pools.empty()) {
                OperatorPool* pool = idle.Pools.back();
                idle.Pools.pop_back();
                return pool;
            }
            // Room for this pool's return, so that giving it back cannot fail.
            idle.Pools.reserve(idle.Pools.size() + 1);
        }
        return new OperatorPool();
    }

    OperatorPool* m_Pool = nullptr;
};

} // namespace

OperatorPool& OperatorPool::ForThisThread()
{
    if (OperatorPool* pool = t_Pool)
        return *pool;
    static thread_local PoolLease lease;
    t_Pool = &lease.Pool();
    return *t_Pool;
}

std::size_t OperatorPool::GetBlockCount() const
{
    Hold hold(m_Locked);
    return m_Blocks;
}

std::size_t OperatorPool::GetLiveCount() const
{
    Hold hold(m_Locked);
    return m_Live;
}

#if defined(__SANITIZE_ADDRESS__)

// Under the address sanitizer each operator is an allocation of its own, so
// that the leak checker sees a lost one and a free of another size than
// was allocated is reported; the pool itself is tested on its own.
void* AllocateOperatorMemory(std::size_t size)
{
    return ::operator new(size);
}

void FreeOperatorMemory(void* memory, std::size_t size) noexcept
{
    ::operator delete(memory, size);
}

#else

void* AllocateOperatorMemory(std::size_t size)
{
    return OperatorPool::ForThisThread().Allocate(size);
}

void FreeOperatorMemory(void* memory, std::size_t size) noexcept
{
    OperatorPool::Free(memory, size);
}

#endif

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
