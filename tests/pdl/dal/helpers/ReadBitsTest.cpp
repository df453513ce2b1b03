// Packed values read out of bytes at any bit offset.
#include "pdl/dal/helpers/ReadBits.h"

#include <gtest/gtest.h>

#include <vector>

using Talvorennick::PDL::DAL::Helpers::ReadBits;

TEST(ReadBits, ValuesBetweenBitOffsets)
{
    struct Case {
        std::vector<unsigned char> bytes;
        std::uint64_t start, end;
        std::uint32_t value;
    };
    const Case cases[] = {
        {{0xB4, 0x00}, 0, 1, 1},
        {{0xB4, 0x00}, 1, 4, 3},
        {{0x12, 0x34}, 4, 12, 0x23},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0, 32, 0xFFFFFFFFu},
        {{0x01, 0x02, 0x03, 0x04, 0x05}, 0, 40, 0x02030405u},
        {{0x01, 0x02, 0x03, 0x04, 0x05}, 4, 40, 0x02030405u},
        {{0xAB, 0xCD, 0xEF}, 12, 24, 0xDEF},
        {{0xAB, 0xCD, 0xEF}, 5, 5, 0},
        // A 24-bit sample across four bytes, and the last bit of a byte.
        {{0x0F, 0xED, 0xCB, 0xA0}, 4, 28, 0xFEDCBA},
        {{0x01}, 7, 8, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, ReadBits(c.bytes.data(), c.start, c.end)) << c.start << "-" << c.end;
}
