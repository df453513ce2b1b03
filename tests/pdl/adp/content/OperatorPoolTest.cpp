// The operator pool: chunks that never overlap, the heap's memory given back
// as chunks go, many threads at once, and the pools of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

TEST(OperatorPoolTest, AChunkGoesBackToThePoolThatGaveItWhoeverFreesIt)
{
    OperatorPool first, second;
    std::vector<Chunk> fromFirst;
    for (int i = 0; i < 3000; ++i)
        fromFirst.push_back(Take(first, 8 + i % 200, static_cast<unsigned char>(i)));
    const Chunk fromSecond = Take(second, 40, 0xAB);
    // Freed through the other pool (and through the static call).
    for (std::size_t i = 0; i < fromFirst.size(); ++i) {
        ASSERT_TRUE(Intact(fromFirst[i]));
        if (i % 2 == 0)
            second.Free(fromFirst[i].Memory, fromFirst[i].Size);
        else
            OperatorPool::Free(fromFirst[i].Memory, fromFirst[i].Size);
    }
    EXPECT_EQ(first.GetLiveCount(), 0u);
    EXPECT_EQ(second.GetLiveCount(), 1u);
    EXPECT_TRUE(Intact(fromSecond));
    EXPECT_LE(first.GetBlockCount(), 26 + OperatorPool::kSpareBlocks);
    // The first pool hands its freed chunks out again.
    const Chunk again = Take(first, 40, 0xCD);
    EXPECT_EQ(first.GetLiveCount(), 1u);
    first.Free(again.Memory, again.Size);
    first.Free(fromSecond.Memory, fromSecond.Size);
    EXPECT_EQ(second.GetLiveCount(), 0u);
}

TEST(OperatorPoolTest, RunningThreadsHoldPoolsOfTheirOwnThatLaterThreadsReuse)
{
    OperatorPool* const mine = &OperatorPool::ForThisThread();
    EXPECT_EQ(&OperatorPool::ForThisThread(), mine);
    const int kThreads = 4;
    std::vector<OperatorPool*> pools(kThreads, nullptr);
    std::vector<Chunk> left(kThreads);
    // A pool that an ended thread of another test held may have chunks out.
    std::vector<std::size_t> before(kThreads, 0);
    std::vector<std::thread> threads;
    // All alive at once: each has a pool no other running thread has.
    std::atomic<int> started{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            pools[t] = &OperatorPool::ForThisThread();
            before[t] = pools[t]->GetLiveCount();
            left[t] = Take(*pools[t], 64, static_cast<unsigned char>(t + 1));
            ++started;
            while (started.load() < kThreads)
                std::this_thread::yield();
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<OperatorPool*> distinct(pools);
    distinct.push_back(mine);
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // A later thread takes the pool of one that ended; the chunks those
    // left out stay intact and go back from here.
    OperatorPool* later = nullptr;
    std::thread([&] { later = &OperatorPool::ForThisThread(); }).join();
    EXPECT_NE(std::find(pools.begin(), pools.end(), later), pools.end());
    EXPECT_NE(later, mine);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_TRUE(Intact(left[t])) << "thread " << t;
        EXPECT_EQ(pools[t]->GetLiveCount(), before[t] + 1) << "thread " << t;
        OperatorPool::Free(left[t].Memory, left[t].Size);
        EXPECT_EQ(pools[t]->GetLiveCount(), before[t]) << "thread " << t;
    }
}

} // namespace
