#pragma once
// Reading and writing single samples of a packed raster (see Samples.h), with
// the depth as a template argument so that the walks do not branch on it,
// and the argument checks that every converter shares. Internal to the
// sample converters.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Samples {
namespace Raster {

inline bool ValidDepth(std::uint32_t bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

inline std::uint32_t MaxLevel(std::uint32_t bits) { return (1u << bits) - 1; }

// A buffer size as error data.
inline unsigned long long SizeData(std::size_t size) { return static_cast<unsigned long long>(size); }

// An empty run, or one past `total` (summed without wrap-around).
inline bool Outside(std::uint32_t start, std::uint32_t length, std::uint32_t total)
{
    return length == 0 || static_cast<std::uint64_t>(start) + length > total;
}

// Bytes of a packed row, in 64 bits so that no width overflows it.
inline std::uint64_t MinRow(std::uint64_t width, std::uint64_t channels, std::uint64_t bits)
{
    return (width * channels * bits + 7) / 8;
}

inline std::uint64_t Magnitude(std::int32_t stride)
{
    return stride < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(stride))
                      : static_cast<std::uint64_t>(stride);
}

// A stride shorter than a packed row (0 excepted: one row repeated).
inline bool ShortStride(std::int32_t stride, std::uint64_t row) { return stride != 0 && Magnitude(stride) < row; }

// Bytes a source must hold for rows `y` to `y` + `rows` - 1.
inline std::uint64_t SourceNeed(std::uint32_t y, std::uint32_t rows, std::int32_t stride, std::uint64_t row)
{
    return (static_cast<std::uint64_t>(y) + rows - 1) * Magnitude(stride) + row;
}

// Bytes a target must hold: |stride| x rows, and one packed row in any case
// (a stride of 0 still writes one).
inline std::uint64_t TargetNeed(std::uint32_t rows, std::int32_t stride, std::uint64_t row)
{
    const std::uint64_t all = Magnitude(stride) * rows;
    return all > row ? all : row;
}

// The rectangle, in the order the converters test it: zero width, zero
// height, the columns, the rows: "PDL::ERR_WRONG_PARAM".
void CheckRegion(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                 std::uint32_t rows);
// Depth, stride, buffer and the source rows y to y + rows - 1: a depth (data),
// a short stride (data) or a null source: "PDL::ERR_WRONG_PARAM"; a short
// source: "PDL::ERR_SMALL_BUFFER" with its size.
void CheckSource(std::uint32_t width, std::uint32_t y, std::uint32_t rows, std::uint32_t channels,
                 std::uint32_t bits, std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize);
// The same for a target of `rows` rows of `cols` pixels.
void CheckTarget(std::uint32_t cols, std::uint32_t rows, std::uint32_t channels, std::uint32_t bits,
                 std::int32_t stride, const std::uint8_t* target, std::size_t size);

template <unsigned B>
inline std::uint32_t ReadAt(const std::uint8_t* row, std::uint64_t index)
{
    if constexpr (B == 8) {
        return row[index];
    } else if constexpr (B == 16) {
        return (static_cast<std::uint32_t>(row[2 * index]) << 8) | row[2 * index + 1];
    } else {
        const std::uint64_t bit = index * B;
        return (row[bit >> 3] >> (8 - B - (bit & 7))) & ((1u << B) - 1);
    }
}

// Packed samples clear their byte when they start it and are OR-ed in
// otherwise, so a row's last byte ends in zero bits. `value` fits in B bits.
template <unsigned B>
inline void WriteAt(std::uint8_t* row, std::uint64_t index, std::uint32_t value)
{
    if constexpr (B == 8) {
        row[index] = static_cast<std::uint8_t>(value);
    } else if constexpr (B == 16) {
        row[2 * index] = static_cast<std::uint8_t>(value >> 8);
        row[2 * index + 1] = static_cast<std::uint8_t>(value);
    } else {
        const std::uint64_t bit = index * B;
        std::uint8_t& byte = row[bit >> 3];
        if ((bit & 7) == 0)
            byte = 0;
        byte |= static_cast<std::uint8_t>(value << (8 - B - (bit & 7)));
    }
}

// Calls `f` with std::integral_constant<unsigned, bits>; `bits` is valid.
template <class F>
inline void WithDepth(std::uint32_t bits, F&& f)
{
    switch (bits) {
    case 1: f(std::integral_constant<unsigned, 1>()); break;
    case 2: f(std::integral_constant<unsigned, 2>()); break;
    case 4: f(std::integral_constant<unsigned, 4>()); break;
    case 8: f(std::integral_constant<unsigned, 8>()); break;
    default: f(std::integral_constant<unsigned, 16>()); break;
    }
}

// Reads sample `index` of a row at a depth known only at run time.
inline std::uint32_t Read(const std::uint8_t* row, std::uint64_t index, std::uint32_t bits)
{
    std::uint32_t value = 0;
    WithDepth(bits, [&](auto depth) { value = ReadAt<decltype(depth)::value>(row, index); });
    return value;
}

inline void Write(std::uint8_t* row, std::uint64_t index, std::uint32_t bits, std::uint32_t value)
{
    WithDepth(bits, [&](auto depth) { WriteAt<decltype(depth)::value>(row, index, value); });
}

} // namespace Raster
} // namespace Samples
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
