#pragma once
// Converters of packed image samples. A raster holds rows of pixels with
// their channels interleaved, at 1, 2, 4, 8 or 16 bits per value: below 8
// bits packed most significant bit first, 16-bit values high byte first.
// Row r starts r x |stride| bytes after the buffer's address (the sign of a
// stride carries no meaning); a stride of 0 puts every row at the address,
// so that a source repeats its first row. The converters work on the
// rectangle of `cols` x `rows` pixels at (`x`, `y`) of a `width` x `height`
// raster and write a raster of the rectangle's size.
//
// Every converter takes the size of its source and of its destination and
// computes offsets and sizes in 64 bits: the source must hold rows y to
// y + rows - 1 (the last one at least a packed row long), the destination
// |stride| x rows bytes and at least one packed row. All arguments are
// tested before anything is written. Errors, in the order tested: a zero or
// outside rectangle, no channels (or more than 255), a decode array of the
// wrong length (data: its length), a depth that is not 1, 2, 4, 8 or 16
// (data: the depth), a stride shorter than a packed row (data: the stride)
// or a null buffer give "PDL::ERR_WRONG_PARAM"; a source or destination
// shorter than it must be gives "PDL::ERR_SMALL_BUFFER" with its size.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Samples {

// ceil(width x components x bits / 8); beyond 2^31 - 1: "PDL::ERR_WRONG_PARAM".
std::int32_t CalcMinStride(std::uint32_t width, std::uint32_t components, std::uint32_t bits);

// `value` limited to [lower, upper]; a bound equal to the value returns it,
// NaN stays NaN and a NaN bound limits nothing. lower > upper:
// "PDL::ERR_WRONG_PARAM".
double Clip(double value, double lower, double upper);

// Every value of the rectangle from `bits` to `outBits` (each 1, 2, 4, 8 or
// 16). Without a decode array: widening multiplies exactly (4 to 8 bits:
// v x 17), narrowing rounds half up (16 to 8 bits: 128 -> 0, 129 -> 1). With
// one (a (Dmin, Dmax) pair per channel): Dmin x max + v x (Dmax - Dmin) x
// max / (2^bits - 1) with max = 2^outBits - 1, limited to [0, max],
// truncated when widening and rounded half up otherwise. Same depth without
// decode copies bytes; full-width rows with equal positive strides are
// copied as one block with their padding.
void SamplesIntToInt(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                     std::uint32_t rows, std::uint32_t channels, const std::vector<double>& decode, std::uint32_t bits,
                     std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize, std::uint32_t outBits,
                     std::int32_t outStride, std::uint8_t* destination, std::size_t size);

// As SamplesIntToInt with the values kept as levels instead of rescaled
// (max = 2^bits - 1 throughout): without decode every value stays; with
// decode (1, 0) a 4-bit v becomes 15 - v. For table indexes. A level above
// the destination's largest is limited to it.
void SamplesIntExactlyToInt8(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols,
                             std::uint32_t y, std::uint32_t rows, std::uint32_t channels,
                             const std::vector<double>& decode, std::uint32_t bits, std::int32_t stride,
                             const std::uint8_t* source, std::size_t sourceSize, std::uint32_t outBits,
                             std::int32_t outStride, std::uint8_t* destination, std::size_t size);
// The same without a decode array.
void SamplesIntExactlyToInt8(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols,
                             std::uint32_t y, std::uint32_t rows, std::uint32_t channels, std::uint32_t bits,
                             std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize,
                             std::uint32_t outBits, std::int32_t outStride, std::uint8_t* destination, std::size_t size);

// The rectangle's values as doubles, row after row, channels interleaved:
// Dmin + v x (Dmax - Dmin) / (2^bits - 1) with the channel's decode pair,
// or v / (2^bits - 1); then Clip(value, Rmin, Rmax) when range pairs are
// given. A decode or range array of the wrong length: "PDL::ERR_WRONG_PARAM"
// with its length. `count` is the room in doubles; below cols x rows x
// channels: "PDL::ERR_SMALL_BUFFER" with the count. A range pair with Rmin >
// Rmax fails at that channel's first value ("PDL::ERR_WRONG_PARAM"), the
// values before it written.
void SamplesIntToDouble(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                        std::uint32_t rows, std::uint32_t channels, const std::vector<double>& decode,
                        const std::vector<double>& clip, std::uint32_t bits, std::int32_t stride,
                        const std::uint8_t* source, std::size_t sourceSize, double* values, std::size_t count);

// `cols` x `rows` pixels of doubles written at `bits`: with range pairs
// floor((v - Rmin) x (2^bits - 1) / (Rmax - Rmin) + 0.5), without them
// floor(v' x (2^bits - 1) + 0.5) with v' = v limited to [0, 1]; the result
// limited to the sample's own bits (NaN to 0). `count` is the number of
// doubles at `values`; below cols x rows x channels: "PDL::ERR_SMALL_BUFFER"
// with the count.
void SamplesDoubleToInt(std::uint32_t cols, std::uint32_t rows, std::uint32_t channels,
                        const std::vector<double>& ranges, const double* values, std::size_t count,
                        std::uint32_t bits, std::int32_t stride, std::uint8_t* destination, std::size_t size);
// The same for a caller that holds cols x rows x channels doubles.
void SamplesDoubleToInt(std::uint32_t cols, std::uint32_t rows, std::uint32_t channels,
                        const std::vector<double>& ranges, const double* values, std::uint32_t bits,
                        std::int32_t stride, std::uint8_t* destination, std::size_t size);

// Each index of `bits` bits (1, 2, 4 or 8; else "PDL::ERR_WRONG_PARAM" with
// the depth) copies its palette entry (`entryChannels` values at
// `entryBits`, packed like a row) to the destination. Indexes beyond the
// last of `entries` entries take the last one. No entries:
// "PDL::ERR_WRONG_PARAM".
void SamplesIndexToInt(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                       std::uint32_t rows, std::uint32_t bits, std::int32_t stride, const std::uint8_t* source,
                       std::size_t sourceSize, const std::uint8_t* palette, std::uint32_t entries,
                       std::uint32_t entryBits, std::uint32_t entryChannels, std::int32_t outStride,
                       std::uint8_t* destination, std::size_t size);

} // namespace Samples
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
