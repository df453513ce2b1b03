#pragma once
// Converters of packed image samples: rows of pixels with interleaved
// channels, 1 to 16 bits per value, packed most significant bit first, 16-bit
// values high byte first. Every converter works on the rectangle of `cols` x
// `rows` pixels at (`x`, `y`) of a `width` x `height` image whose rows lie
// `stride` bytes apart, and takes the size of the source and of the
// destination so that it never reads or writes past either: offsets and
// sizes are computed in 64 bits.
//
// Common errors: a rectangle outside the image, a null buffer or a depth
// that is not 1, 2, 4, 8 or 16: "PDL::ERR_WRONG_PARAM"; a stride shorter than
// a packed row: "PDL::ERR_WRONG_PARAM" with the stride; source data shorter
// than the rectangle's rows: "PDL::ERR_SMALL_BUFFER" with the source size; a
// destination too small: "PDL::ERR_SMALL_BUFFER" with its size.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

// ceil(width x components x bits / 8); beyond 2^31 - 1: "PDL::ERR_WRONG_PARAM".
std::int32_t CalcMinStride(std::uint32_t width, std::uint32_t components, std::uint32_t bits);

// Every value of the rectangle from `bits` to `outBits`: without a decode
// array v x (2^outBits - 1) / (2^bits - 1), rounded to nearest; with one
// (a pair per channel) mapped through its pair, clipped to 0 to 1 and scaled.
void SamplesIntToInt(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                     std::uint32_t rows, std::uint32_t channels, const std::vector<double>& decode, std::uint32_t bits,
                     std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize, std::uint32_t outBits,
                     std::int32_t outStride, std::uint8_t* destination, std::size_t size);

// The raw levels of the rectangle, unchanged in value, at `outBits` bits.
void SamplesIntExactlyToInt8(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols,
                             std::uint32_t y, std::uint32_t rows, std::uint32_t channels, std::uint32_t bits,
                             std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize,
                             std::uint32_t outBits, std::int32_t outStride, std::uint8_t* destination, std::size_t size);

// The rectangle's values as doubles, row after row: Dmin + v x (Dmax - Dmin)
// / (2^bits - 1) with the channel's decode pair, or v / (2^bits - 1); then
// clipped into the clip pair when clip pairs are given. `count` is the room
// in pixels; below cols x rows: "PDL::ERR_SMALL_BUFFER" with the count.
void SamplesIntToDouble(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                        std::uint32_t rows, std::uint32_t channels, const std::vector<double>& decode,
                        const std::vector<double>& clip, std::uint32_t bits, std::int32_t stride,
                        const std::uint8_t* source, std::size_t sourceSize, double* values, std::size_t count);

// `cols` x `rows` pixels of doubles packed at `bits`: each value relative to
// its channel's range pair (none: the value itself), clamped to 0 to 1 (NaN
// to 0), written as floor(v x (2^bits - 1) + 0.5).
void SamplesDoubleToInt(std::uint32_t cols, std::uint32_t rows, std::uint32_t channels,
                        const std::vector<double>& ranges, const double* values, std::uint32_t bits,
                        std::int32_t stride, std::uint8_t* destination, std::size_t size);

// Each index of `bits` bits (1, 2, 4 or 8; else "PDL::ERR_WRONG_PARAM" with
// the depth) copies its palette entry (`entryChannels` values at
// `entryBits`) to the destination. Indexes beyond the last of `entries`
// entries take the last one. No entries: "PDL::ERR_WRONG_PARAM".
void SamplesIndexToInt(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                       std::uint32_t rows, std::uint32_t bits, std::int32_t stride, const std::uint8_t* source,
                       std::size_t sourceSize, const std::uint8_t* palette, std::uint32_t entries,
                       std::uint32_t entryBits, std::uint32_t entryChannels, std::int32_t outStride,
                       std::uint8_t* destination, std::size_t size);

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
