// The operator pool: chunks that never overlap, the heap's memory given back
// as chunks go, and many threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "pdl/adp/content/OperatorPool.h"

using Talvorennick::PDL::ADP::Content::OperatorPool;

namespace {

struct Chunk {
    unsigned char* Memory;
    std::size_t Size;
    unsigned char Mark;
};

// Fills each chunk with its own mark so that an overlap shows as a wrong
// byte in one of them.
Chunk Take(OperatorPool& pool, std::size_t size, unsigned char mark)
{
    Chunk chunk{static_cast<unsigned char*>(pool.Allocate(size)), size, mark};
    std::memset(chunk.Memory, mark, size);
    return chunk;
}

bool Intact(const Chunk& chunk)
{
    return std::all_of(chunk.Memory, chunk.Memory + chunk.Size, [&](unsigned char b) { return b == chunk.Mark; });
}

TEST(OperatorPoolTest, ChunksOfEverySizeAreAlignedApartAndReusedAfterFree)
{
    OperatorPool pool;
    std::mt19937 random(7);
    std::vector<Chunk> live;
    std::size_t taken = 0;
    for (int round = 0; round < 20000; ++round) {
        // Sizes around the class steps, above the largest class and 0.
        const std::size_t size = round % 97 == 0 ? OperatorPool::kLargest + 1 + round % 300
                                 : round % 89 == 0 ? 0
                                                   : 1 + random() % OperatorPool::kLargest;
        if (live.empty() || random() % 3 != 0) {
            live.push_back(Take(pool, size, static_cast<unsigned char>(round)));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(live.back().Memory) % OperatorPool::kAlignment, 0u) << size;
            ++taken;
        } else {
            const std::size_t at = random() % live.size();
            ASSERT_TRUE(Intact(live[at])) << "size " << live[at].Size;
            pool.Free(live[at].Memory, live[at].Size);
            live[at] = live.back();
            live.pop_back();
        }
    }
    for (const Chunk& chunk : live)
        ASSERT_TRUE(Intact(chunk)) << "size " << chunk.Size;
    std::size_t pooled = 0;
    for (const Chunk& chunk : live)
        pooled += chunk.Size > 0 && chunk.Size <= OperatorPool::kLargest;
    EXPECT_EQ(pool.GetLiveCount(), pooled);
    for (const Chunk& chunk : live)
        pool.Free(chunk.Memory, chunk.Size);
    EXPECT_EQ(pool.GetLiveCount(), 0u);
    pool.Free(nullptr, 16);
    EXPECT_GT(taken, 10000u);
}

TEST(OperatorPoolTest, BlocksGoBackToTheHeapOnceTheirChunksAreFreed)
{
    OperatorPool pool;
    // About what ten loaded pages of short TJs hold, in three sizes.
    std::vector<Chunk> live;
    for (int i = 0; i < 60000; ++i)
        live.push_back(Take(pool, i % 3 == 0 ? 24 : i % 3 == 1 ? 232 : 80, static_cast<unsigned char>(i)));
    const std::size_t peak = pool.GetBlockCount();
    EXPECT_GT(peak, 100u);
    // Freed from the middle outwards, so that blocks empty in no set order.
    std::shuffle(live.begin(), live.end(), std::mt19937(3));
    for (const Chunk& chunk : live)
        pool.Free(chunk.Memory, chunk.Size);
    EXPECT_LE(pool.GetBlockCount(), 3 + OperatorPool::kSpareBlocks);
    // The same again reuses the spares and the blocks kept in use.
    live.clear();
    for (int i = 0; i < 600; ++i)
        live.push_back(Take(pool, 232, 1));
    EXPECT_LE(pool.GetBlockCount(), 3 + OperatorPool::kSpareBlocks);
    for (const Chunk& chunk : live)
        pool.Free(chunk.Memory, chunk.Size);
}

TEST(OperatorPoolTest, ThreadsTakeAndFreeEachOthersChunks)
{
    OperatorPool pool;
    const int kThreads = 4;
    const int kRounds = 4000;
    // Each thread frees what the thread before it took in the previous
    // round of chunks it was handed.
    std::vector<std::vector<Chunk>> handed(kThreads);
    std::vector<std::thread> threads;
    std::vector<int> damaged(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 random(t);
            std::vector<Chunk> mine;
            for (int i = 0; i < kRounds; ++i) {
                mine.push_back(Take(pool, 1 + random() % OperatorPool::kLargest, static_cast<unsigned char>(t * 50 + i)));
                if (mine.size() > 64) {
                    damaged[t] += !Intact(mine.front());
                    pool.Free(mine.front().Memory, mine.front().Size);
                    mine.erase(mine.begin());
                }
            }
            handed[t] = std::move(mine);
        });
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (const Chunk& chunk : handed[(t + 1) % kThreads]) {
                damaged[t] += !Intact(chunk);
                pool.Free(chunk.Memory, chunk.Size);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(damaged[t], 0) << "thread " << t;
    EXPECT_EQ(pool.GetLiveCount(), 0u);
}

} // namespace
