#pragma once
// Packed samples that need not be byte-aligned: sampled functions, image
// reduction and mesh shadings read them through ReadBits.
#include <cstddef>
#include <cstdint>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

// The bits from offset `start` up to, not including, `end` of the `length`
// bytes at `data`, most significant bit first (offset 0 is the top bit of
// data[0]). A span of more than 32 bits gives its last 32; bits past the end
// of the buffer read as 0 and are never touched; start >= end gives 0.
std::uint32_t ReadBits(const unsigned char* data, std::size_t length, std::uint64_t start, std::uint64_t end);

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
