#pragma once
// Packed samples that need not be byte-aligned: sampled functions, image
// reduction, font data and mesh shadings read them through ReadBits.
#include <cstddef>
#include <cstdint>

namespace Talvorennick {
namespace PDL {
namespace DAL {

// The bits from offset `start` up to, not including, `end`, most significant
// bit first (offset 0 is the top bit of data[0]). A span of more than 32 bits
// gives its last 32; start >= end gives 0. Offsets are 64-bit so that large
// tables cannot wrap them.

// The caller guarantees the bytes: only data[start / 8] to data[(end - 1) / 8]
// are read.
std::uint32_t ReadBits(const unsigned char* data, std::uint64_t start, std::uint64_t end);

// Within the `length` bytes at `data`: bits past the end read as 0 and are
// never touched.
std::uint32_t ReadBits(const unsigned char* data, std::size_t length, std::uint64_t start, std::uint64_t end);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
