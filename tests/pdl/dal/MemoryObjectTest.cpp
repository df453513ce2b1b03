/*
 * Checks that a memory block keeps its contents across size changes, hands its buffer over when
 * moved, and has its pages present as soon as a large block is allocated. The first two tests
 * compare bytes, sizes and addresses. The third asks the Linux kernel about the pages and is built
 * only where MADV_POPULATE_WRITE is defined.
 */
#include "pdl/dal/MemoryObject.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

using Talvorennick::PDL::MemoryObject;

TEST(MemoryObject, ReallocKeepsFillsAndFrees)
{
    MemoryObject block;
    EXPECT_EQ(block.GetBytes(), nullptr);
    EXPECT_EQ(block.GetSize(), 0u);

    block.Realloc(3, 0xAB);
    ASSERT_NE(block.GetBytes(), nullptr);
    const unsigned char filled[] = {0xAB, 0xAB, 0xAB};
    EXPECT_EQ(std::memcmp(block.GetBytes(), filled, 3), 0);

    block.GetBytes()[0] = 1;
    // The fill value 0 in the next call would show up in the first byte if an equal size caused a
    // refill.
    unsigned char* const before = block.GetBytes();
    block.Realloc(3, 0); // same size: nothing changes
    EXPECT_EQ(block.GetBytes(), before);
    EXPECT_EQ(block.GetBytes()[0], 1);

    // Growing from 3 to 5 applies the fill to bytes 3 and 4 only; the first three keep their
    // values.
    block.Realloc(5, 0x11);
    const unsigned char grown[] = {1, 0xAB, 0xAB, 0x11, 0x11};
    ASSERT_EQ(block.GetSize(), 5u);
    EXPECT_EQ(std::memcmp(block.GetBytes(), grown, 5), 0);

    block.Realloc(2, 0);
    EXPECT_EQ(block.GetSize(), 2u);
    EXPECT_EQ(block.GetBytes()[0], 1);

    block.Realloc(0, 0);
    EXPECT_EQ(block.GetBytes(), nullptr);
    EXPECT_EQ(block.GetSize(), 0u);
}

TEST(MemoryObject, OwnershipMovesWithTheObject)
{
    MemoryObject a;
    a.Realloc(4, 7);
    // The address is kept because equal contents alone could not tell a move from a copy.
    unsigned char* const bytes = a.GetBytes();
    MemoryObject b(std::move(a));
    EXPECT_EQ(b.GetBytes(), bytes);
    EXPECT_EQ(a.GetBytes(), nullptr);
    EXPECT_EQ(a.GetSize(), 0u);

    MemoryObject c;
    // Gives the target a block of its own, so the assignment has to replace an existing buffer.
    c.Realloc(1, 0);
    c = std::move(b);
    EXPECT_EQ(c.GetBytes(), bytes);
    EXPECT_EQ(c.GetSize(), 4u);
}

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
namespace {

// How many of the whole pages inside the block are mapped.
std::size_t MappedPages(const MemoryObject& block, std::size_t& pages)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // mincore needs a page-aligned start. The start is rounded up and the end down, so partly
    // covered pages are left out: with 4096-byte pages, address 0x1010 gives 0x2000.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block.GetBytes()) + page - 1) & ~(page - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(block.GetBytes()) + block.GetSize()) & ~(page - 1);
    pages = (last - first) / page;
    std::vector<unsigned char> resident(pages);
    // A failed query returns 0, which cannot equal the page count the caller requires to be above
    // 1000.
    if (mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0)
        return 0;
    std::size_t mapped = 0;
    // Bit 0 of each entry tells whether that page is resident.
    for (unsigned char r : resident)
        mapped += r & 1;
    return mapped;
}

} // namespace

TEST(MemoryObject, LargeBlocksAreMappedAtOnce)
{
    // A block of a 150 dpi page bitmap, unfilled, zeroed or grown: every
    // whole page is there before the first write, and reads as it should.
    const std::size_t size = 1275 * 1650 * 3;
    for (int way = 0; way < 3; ++way) {
        MemoryObject block;
        if (way == 0)
            block.ReallocUnfilled(size);
        else if (way == 1)
            block.Realloc(size, 0);
        else {
            // Starts with a small block so that the large size is reached by growing.
            block.Realloc(4096, 0x5A);
            block.Realloc(size, 0x5A);
        }
        std::size_t pages = 0;
        const std::size_t mapped = MappedPages(block, pages);
        // The block has 6,311,250 bytes, about 1540 pages of 4096 bytes; the bound keeps the next
        // comparison from passing on an empty range.
        EXPECT_GT(pages, 1000u);
        EXPECT_EQ(pages, mapped) << way;
        // The unfilled block has no promised contents, so its bytes are not checked.
        if (way == 1) {
            EXPECT_EQ(0, block.GetBytes()[size / 2]);
        } else if (way == 2) {
            EXPECT_EQ(0x5A, block.GetBytes()[size - 1]);
        }
    }
}
#endif
