// Packed bit fields: alignment, long spans and the end of the buffer.
#include "pdl/dal/ReadBits.h"

#include <gtest/gtest.h>

#include <vector>

using Talvorennick::PDL::DAL::ReadBits;

namespace {

struct Case {
    std::vector<unsigned char> bytes;
    std::uint64_t start;
    std::uint64_t end;
    std::uint32_t expected;
};

// Both forms give the same value wherever the bytes are all there.
TEST(ReadBits, ReadsTheSpanMostSignificantBitFirst)
{
    const Case cases[] = {
        {{0xB4, 0x00}, 0, 1, 1},
        {{0xB4, 0x00}, 1, 4, 3},
        {{0x12, 0x34}, 4, 12, 0x23},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0, 32, 0xFFFFFFFFu},
        {{0x01, 0x02, 0x03, 0x04, 0x05}, 0, 40, 0x02030405u},
        {{0x01, 0x02, 0x03, 0x04, 0x05}, 4, 40, 0x02030405u},
        {{0xAB, 0xCD, 0xEF}, 12, 24, 0xDEF},
        {{0xAB, 0xCD, 0xEF}, 5, 5, 0},
        {{0xAB, 0xCD, 0xEF}, 9, 3, 0},
        {{0xAB, 0xCD, 0xEF}, 3, 19, 0x5E6F},
        // A 24-bit sample across four bytes, and the last bit of a byte.
        {{0x0F, 0xED, 0xCB, 0xA0}, 4, 28, 0xFEDCBA},
        {{0x01}, 7, 8, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ReadBits(c.bytes.data(), c.start, c.end)) << c.start << " " << c.end;
        EXPECT_EQ(c.expected, ReadBits(c.bytes.data(), c.bytes.size(), c.start, c.end)) << c.start << " " << c.end;
    }
}

TEST(ReadBits, NeverReadsPastTheBuffer)
{
    // The buffer is exactly as long as the vector: AddressSanitizer catches
    // any read beyond it. Missing bits read as 0.
    const std::vector<unsigned char> bytes = {0xAB, 0xCD};
    EXPECT_EQ(0xDu, ReadBits(bytes.data(), bytes.size(), 12, 16));
    EXPECT_EQ(0xD0u, ReadBits(bytes.data(), bytes.size(), 12, 20));
    EXPECT_EQ(0u, ReadBits(bytes.data(), bytes.size(), 16, 24));
    EXPECT_EQ(0u, ReadBits(bytes.data(), bytes.size(), std::uint64_t(1) << 40, (std::uint64_t(1) << 40) + 8));
    EXPECT_EQ(0u, ReadBits(nullptr, 0, 0, 32));
}

} // namespace
