#include "pdl/dal/MemoryObject.h"

#include <cstring>
#include <utility>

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
    unsigned char* const before = block.GetBytes();
    block.Realloc(3, 0); // same size: nothing changes
    EXPECT_EQ(block.GetBytes(), before);
    EXPECT_EQ(block.GetBytes()[0], 1);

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
    unsigned char* const bytes = a.GetBytes();
    MemoryObject b(std::move(a));
    EXPECT_EQ(b.GetBytes(), bytes);
    EXPECT_EQ(a.GetBytes(), nullptr);
    EXPECT_EQ(a.GetSize(), 0u);

    MemoryObject c;
    c.Realloc(1, 0);
    c = std::move(b);
    EXPECT_EQ(c.GetBytes(), bytes);
    EXPECT_EQ(c.GetSize(), 4u);
}
