/*
 * Converts rectangles of packed samples between bit depths, to and from doubles, and through a
 * palette. Each converter first validates its arguments, then walks the rectangle row by row with
 * a running index. ReadValue and WriteValue hide how a value is packed, while Quantize turns a
 * fraction of full scale into a level. ReadValue and WriteValue check no bounds, so the checks at
 * the head of a converter must come before its first read or write.
 */
#include "pdl/dal/helpers/Samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "pdl/dal/helpers/ReadBits.h"
#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

namespace {

bool ValidDepth(std::uint32_t bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

// Adding 7 before the division rounds up to whole bytes: 10 pixels of 3 components at 1 bit are 30
// bits, and (30 + 7) / 8 gives 4.
std::uint64_t MinRow(std::uint64_t width, std::uint64_t components, std::uint64_t bits)
{
    return (width * components * bits + 7) / 8;
}

std::uint32_t MaxValue(std::uint32_t bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// Checks the rectangle and the source rows it reads.
void CheckSource(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                 std::uint32_t rows, std::uint32_t channels, std::uint32_t bits, std::int32_t stride,
                 const std::uint8_t* source, std::size_t sourceSize)
{
    // Both sums are widened to 64 bits first, so a large x or y cannot wrap round and slip under
    // width or height.
    if (!source || width == 0 || height == 0 || cols == 0 || rows == 0 || channels == 0 || !ValidDepth(bits) ||
        static_cast<std::uint64_t>(x) + cols > width || static_cast<std::uint64_t>(y) + rows > height)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const std::uint64_t row = MinRow(width, channels, bits);
    if (stride < 0 || static_cast<std::uint64_t>(stride) < row)
        PDL_THROW(PDL::ERR_WRONG_PARAM, stride);
    // The last row counts only its packed bytes, so the buffer may end without that row's padding:
    // y = 1, rows = 2, stride = 8 and a 5-byte row need 2 x 8 + 5 = 21 bytes.
    const std::uint64_t needed = (static_cast<std::uint64_t>(y) + rows - 1) * static_cast<std::uint64_t>(stride) + row;
    if (needed > sourceSize)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(sourceSize));
}

// Accepts every depth from 1 to 16, odd ones included, unlike CheckSource. It does not test rows
// for zero, and rows - 1 would then wrap, so callers must have refused an empty rectangle
// beforehand.
void CheckDestination(std::uint32_t cols, std::uint32_t rows, std::uint32_t channels, std::uint32_t bits,
                      std::int32_t stride, const std::uint8_t* destination, std::size_t size)
{
    if (!destination || bits == 0 || bits > 16)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const std::uint64_t row = MinRow(cols, channels, bits);
    if (stride < 0 || static_cast<std::uint64_t>(stride) < row)
        PDL_THROW(PDL::ERR_WRONG_PARAM, stride);
    if ((static_cast<std::uint64_t>(rows) - 1) * static_cast<std::uint64_t>(stride) + row > size)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(size));
}

std::uint32_t ReadValue(const std::uint8_t* row, std::uint64_t index, std::uint32_t bits)
{
    if (bits == 8)
        return row[index];
    // Building the value from single bytes keeps it independent of the machine's byte order and
    // needs no alignment of row.
    if (bits == 16)
        return (static_cast<std::uint32_t>(row[2 * index]) << 8) | row[2 * index + 1];
    return ReadBits(row, index * bits, (index + 1) * bits);
}

void WriteValue(std::uint8_t* row, std::uint64_t index, std::uint32_t bits, std::uint32_t value)
{
    if (bits == 8) {
        row[index] = static_cast<std::uint8_t>(value);
        return;
    }
    if (bits == 16) {
        row[2 * index] = static_cast<std::uint8_t>(value >> 8);
        row[2 * index + 1] = static_cast<std::uint8_t>(value);
        return;
    }
    // Bit by bit, most significant first: depths below 8 and odd ones.
    const std::uint64_t start = index * bits;
    // Each bit is set or cleared on its own, so neighbouring values in the same byte survive and
    // the destination need not be zeroed. Index 1 at 4 bits starts at bit 4 and runs through masks
    // 0x08 to 0x01, the low half of byte 0.
    for (std::uint32_t b = 0; b < bits; ++b) {
        const std::uint64_t bit = start + b;
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
        if ((value >> (bits - 1 - b)) & 1u)
            row[bit / 8] |= mask;
        else
            row[bit / 8] &= static_cast<std::uint8_t>(~mask);
    }
}

std::uint32_t Quantize(double v, std::uint32_t bits)
{
    // The negated test also catches NaN, which fails every ordered comparison; v <= 0 would let it
    // through to the integer conversion.
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return MaxValue(bits);
    // Adding 0.5 before floor rounds to nearest: 0.5 at 8 bits is 127.5 + 0.5, giving level 128.
    return static_cast<std::uint32_t>(std::floor(v * MaxValue(bits) + 0.5));
}

} // namespace

std::int32_t CalcMinStride(std::uint32_t width, std::uint32_t components, std::uint32_t bits)
{
    const std::uint64_t row = MinRow(width, components, bits);
    if (row > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<unsigned long long>(row));
    return static_cast<std::int32_t>(row);
}

void SamplesIntToInt(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                     std::uint32_t rows, std::uint32_t channels, const std::vector<double>& decode, std::uint32_t bits,
                     std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize, std::uint32_t outBits,
                     std::int32_t outStride, std::uint8_t* destination, std::size_t size)
{
    CheckSource(width, height, x, cols, y, rows, channels, bits, stride, source, sourceSize);
    CheckDestination(cols, rows, channels, outBits, outStride, destination, size);
    if (!decode.empty() && decode.size() < 2 * static_cast<std::size_t>(channels))
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<unsigned long long>(decode.size()));
    const std::uint64_t maxIn = MaxValue(bits), maxOut = MaxValue(outBits);
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint8_t* in = source + (static_cast<std::uint64_t>(y) + r) * static_cast<std::uint64_t>(stride);
        std::uint8_t* out = destination + static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(outStride);
        for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(cols) * channels; ++i) {
            const std::uint32_t c = static_cast<std::uint32_t>(i % channels);
            // The pointer stays at the start of the whole source row and x enters through the
            // value index, since below 8 bits the rectangle's first value may lie in the middle of
            // a byte.
            const std::uint32_t v = ReadValue(in, static_cast<std::uint64_t>(x) * channels + i, bits);
            std::uint32_t w;
            // Half the divisor is added so that integer division rounds to nearest: 8-bit 200 to 4
            // bits is (200 x 15 + 127) / 255 = 12. A decode pair of 1 and 0 inverts the scale:
            // 8-bit 255 maps to 1 - 255 / 255 = 0.
            if (decode.empty())
                w = static_cast<std::uint32_t>((v * maxOut + maxIn / 2) / maxIn);
            else
                w = Quantize(decode[2 * c] + v * (decode[2 * c + 1] - decode[2 * c]) / maxIn, outBits);
            WriteValue(out, i, outBits, w);
        }
    }
}

// Copies levels without rescaling, so a 2-bit 3 stays 3 at 8 bits. A level too high for the output
// depth becomes its maximum: 300 at 8 bits is written as 255, where plain truncation would leave
// 44.
void SamplesIntExactlyToInt8(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols,
                             std::uint32_t y, std::uint32_t rows, std::uint32_t channels, std::uint32_t bits,
                             std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize,
                             std::uint32_t outBits, std::int32_t outStride, std::uint8_t* destination, std::size_t size)
{
    CheckSource(width, height, x, cols, y, rows, channels, bits, stride, source, sourceSize);
    CheckDestination(cols, rows, channels, outBits, outStride, destination, size);
    const std::uint32_t maxOut = MaxValue(outBits);
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint8_t* in = source + (static_cast<std::uint64_t>(y) + r) * static_cast<std::uint64_t>(stride);
        std::uint8_t* out = destination + static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(outStride);
        for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(cols) * channels; ++i)
            WriteValue(out, i, outBits, std::min(maxOut, ReadValue(in, static_cast<std::uint64_t>(x) * channels + i, bits)));
    }
}

void SamplesIntToDouble(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                        std::uint32_t rows, std::uint32_t channels, const std::vector<double>& decode,
                        const std::vector<double>& clip, std::uint32_t bits, std::int32_t stride,
                        const std::uint8_t* source, std::size_t sourceSize, double* values, std::size_t count)
{
    CheckSource(width, height, x, cols, y, rows, channels, bits, stride, source, sourceSize);
    if (!values)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // The loop below writes one double per channel for each pixel counted here: with 3 channels,
    // 10 x 10 pixels pass with count = 100 and fill 300 doubles.
    if (count < static_cast<std::uint64_t>(cols) * rows)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(count));
    if ((!decode.empty() && decode.size() < 2 * static_cast<std::size_t>(channels)) ||
        (!clip.empty() && clip.size() < 2 * static_cast<std::size_t>(channels)))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const double maxIn = MaxValue(bits);
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint8_t* in = source + (static_cast<std::uint64_t>(y) + r) * static_cast<std::uint64_t>(stride);
        for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(cols) * channels; ++i) {
            const std::uint32_t c = static_cast<std::uint32_t>(i % channels);
            const double v = ReadValue(in, static_cast<std::uint64_t>(x) * channels + i, bits);
            double d = decode.empty() ? v / maxIn : decode[2 * c] + v * (decode[2 * c + 1] - decode[2 * c]) / maxIn;
            // The upper bound is applied last, so it wins if a pair is given in reverse order.
            if (!clip.empty())
                d = std::min(clip[2 * c + 1], std::max(clip[2 * c], d));
            *values++ = d;
        }
    }
}

// No length comes with values, so the caller has to supply cols x rows x channels doubles, packed
// without gaps between rows.
void SamplesDoubleToInt(std::uint32_t cols, std::uint32_t rows, std::uint32_t channels,
                        const std::vector<double>& ranges, const double* values, std::uint32_t bits,
                        std::int32_t stride, std::uint8_t* destination, std::size_t size)
{
    if (!values || cols == 0 || rows == 0 || channels == 0 || !ValidDepth(bits))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    CheckDestination(cols, rows, channels, bits, stride, destination, size);
    if (!ranges.empty() && ranges.size() < 2 * static_cast<std::size_t>(channels))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::uint8_t* out = destination + static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(stride);
        for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(cols) * channels; ++i) {
            const std::uint32_t c = static_cast<std::uint32_t>(i % channels);
            double v = *values++;
            // Range -1 to 1 turns 0 into 0.5, which becomes 128 at 8 bits. A pair with equal ends
            // divides by zero; Quantize then sends NaN to 0 and positive infinity to the highest
            // level.
            if (!ranges.empty())
                v = (v - ranges[2 * c]) / (ranges[2 * c + 1] - ranges[2 * c]);
            WriteValue(out, i, bits, Quantize(v, bits));
        }
    }
}

void SamplesIndexToInt(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                       std::uint32_t rows, std::uint32_t bits, std::int32_t stride, const std::uint8_t* source,
                       std::size_t sourceSize, const std::uint8_t* palette, std::uint32_t entries,
                       std::uint32_t entryBits, std::uint32_t entryChannels, std::int32_t outStride,
                       std::uint8_t* destination, std::size_t size)
{
    if (bits == 16)
        PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
    CheckSource(width, height, x, cols, y, rows, 1, bits, stride, source, sourceSize);
    if (!palette || entries == 0 || entryChannels == 0 || !ValidDepth(entryBits))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    CheckDestination(cols, rows, entryChannels, entryBits, outStride, destination, size);
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint8_t* in = source + (static_cast<std::uint64_t>(y) + r) * static_cast<std::uint64_t>(stride);
        std::uint8_t* out = destination + static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(outStride);
        for (std::uint64_t i = 0; i < cols; ++i) {
            // The entry count is non-zero by now, so entries - 1 cannot wrap: with 4 entries,
            // index 9 becomes 3.
            const std::uint32_t index = std::min(entries - 1, ReadValue(in, x + i, bits));
            // Palette entries are packed back to back: index 2 with 3 channels reads values 6, 7
            // and 8. The palette's size is not passed in, so the caller must make sure it holds
            // entries x entryChannels values.
            for (std::uint32_t k = 0; k < entryChannels; ++k)
                WriteValue(out, i * entryChannels + k, entryBits,
                           ReadValue(palette, static_cast<std::uint64_t>(index) * entryChannels + k, entryBits));
        }
    }
}

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
