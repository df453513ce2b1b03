/*
 * Gathers a bit span into an integer, each pass taking as many bits as the current byte still
 * offers or the span still needs.
 */
#include "pdl/dal/helpers/ReadBits.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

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
        const unsigned take = left < 8u - offset ? static_cast<unsigned>(left) : 8u - offset;
        const unsigned byte = index < length ? data[index] : 0u;
        // Bits 6 to 10: the first pass takes the low 2 bits of byte 0, the second moves them up by
        // 2 and adds the top 2 bits of byte 1.
        value = (value << take) | ((byte >> (8u - offset - take)) & ((1u << take) - 1u));
        position += take;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
