#pragma once
// Reads one unsigned value out of packed bits, most significant bit first.
#include <cstdint>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

// The bits from offset `start` up to, not including, `end` (bit 0 is the top
// bit of data[0]). Callers pass start <= end and a span of 1 to 32 bits; a
// longer span gives its last 32 bits. Only data[start / 8] to
// data[(end - 1) / 8] are read. Offsets are 64-bit so that large tables
// cannot wrap them.
std::uint32_t ReadBits(const unsigned char* data, std::uint64_t start, std::uint64_t end);

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
