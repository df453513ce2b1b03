/*
 * Two ways to gather a bit span into an integer: the first goes by whole bytes and relies on the
 * caller's bounds, the second goes piece by piece and checks each index against the length.
 */
#include "pdl/dal/ReadBits.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

std::uint32_t ReadBits(const unsigned char* data, std::uint64_t start, std::uint64_t end)
{
    if (start >= end)
        return 0;
    const std::uint64_t s = start / 8;
    const std::uint64_t e = end / 8;
    const unsigned startBit = static_cast<unsigned>(start % 8);
    const unsigned endBit = static_cast<unsigned>(end % 8);
    // Here endBit is at least 1, as start < end. For start 10 and end 13, data[1] is masked with
    // 0x3F and shifted right by 3, which leaves its three bits.
    if (s == e)
        return static_cast<std::uint32_t>((data[s] & (0xFFu >> startBit)) >> (8 - endBit));
    std::uint64_t first = s;
    std::uint32_t value = 0;
    if (startBit != 0) {
        value = data[s] & (0xFFu >> startBit);
        ++first;
    }
    // Only the last four whole bytes can reach the result.
    if (e > first + 4)
        first = e - 4;
    // After a skip ahead, four shifts by 8 push the bits of a partial first byte out of the 32-bit
    // value.
    for (std::uint64_t i = first; i < e; ++i)
        value = (value << 8) | data[i];
    if (endBit != 0)
        value = (value << endBit) | (data[e] >> (8 - endBit));
    return value;
}

std::uint32_t ReadBits(const unsigned char* data, std::size_t length, std::uint64_t start, std::uint64_t end)
{
    if (start >= end)
        return 0;
    // Only the last 32 bits can reach the result.
    if (end - start > 32)
        start = end - 32;
    std::uint64_t value = 0;
    for (std::uint64_t position = start; position < end;) {
        const std::uint64_t index = position / 8;
        const unsigned offset = static_cast<unsigned>(position % 8);
        const std::uint64_t left = end - position;
        // For start 6 and end 11 the loop takes 2 bits of byte 0, then the top 3 of byte 1.
        const unsigned take = left < 8u - offset ? static_cast<unsigned>(left) : 8u - offset;
        const unsigned byte = index < length ? data[index] : 0u;
        value = (value << take) | ((byte >> (8u - offset - take)) & ((1u << take) - 1u));
        position += take;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
