/*
 * Converts packed integer samples to other depths, to doubles and back, and looks up palette
 * indices. The public functions check their arguments first, through the shared checks of
 * SampleRaster and the helpers here, and then walk the rectangle row by row. The integer
 * conversions meet in Rescale, which picks the cheapest exact route (copying, integer scaling or
 * floating point) and gives Convert a function to apply to each level. Clip bounds values on the
 * floating-point routes and passes not-a-number through, so the steps that store integers test for
 * it themselves.
 */
#include "pdl/dal/samples/Samples.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "pdl/dal/samples/SampleRaster.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Samples {

using namespace Raster;

namespace {

// Keeps the count within 1 to 255, which the walks rely on when they step the channel number
// round.
void CheckChannels(std::uint32_t channels)
{
    if (channels == 0 || channels > 255)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
}

// An empty list stands for no pairs and passes; otherwise the list holds two values per channel,
// channel by channel.
void CheckPairs(const std::vector<double>& pairs, std::uint32_t channels)
{
    if (!pairs.empty() && pairs.size() != 2 * static_cast<std::size_t>(channels))
        PDL_THROW(PDL::ERR_WRONG_PARAM, SizeData(pairs.size()));
}

// The checked arguments of one conversion. The buffers belong to the caller. `source` is the start
// of the whole raster, so the walks add x and y themselves, while `target` is where the
// rectangle's first row goes.
struct Walk {
    std::uint32_t x, cols, y, rows, channels;
    std::int32_t stride;
    const std::uint8_t* source;
    std::int32_t outStride;
    std::uint8_t* target;
};

// Every sample of the rectangle through `map`(channel, level), one loop per
// pair of depths.
template <class Map>
void Convert(const Walk& w, std::uint32_t bits, std::uint32_t outBits, Map map)
{
    // The depths become compile-time constants here, once per call, so the inner loop has no depth
    // tests.
    WithDepth(bits, [&](auto in) {
        WithDepth(outBits, [&](auto out) {
            constexpr unsigned S = decltype(in)::value, T = decltype(out)::value;
            // Counted in samples: x 3 with 3 channels starts at sample 9, which at 1 bit lies in
            // the second byte.
            const std::uint64_t first = static_cast<std::uint64_t>(w.x) * w.channels;
            const std::uint64_t count = static_cast<std::uint64_t>(w.cols) * w.channels;
            for (std::uint32_t r = 0; r < w.rows; ++r) {
                const std::uint8_t* from = w.source + (static_cast<std::uint64_t>(w.y) + r) * Magnitude(w.stride);
                std::uint8_t* to = w.target + static_cast<std::uint64_t>(r) * Magnitude(w.outStride);
                std::uint32_t c = 0;
                for (std::uint64_t i = 0; i < count; ++i) {
                    WriteAt<T>(to, i, map(c, ReadAt<S>(from, first + i)));
                    // The channel number wraps by comparison instead of a division per sample. As
                    // a row holds a whole number of pixels, c is 0 again at its end.
                    if (++c == w.channels)
                        c = 0;
                }
            }
        });
    });
}

// Same depth, no decode, whole rows: bytes copied. Equal positive strides
// copy the rows with their padding as one block when the source holds it.
void CopyRows(const Walk& w, std::uint32_t width, std::uint32_t bits, std::size_t sourceSize)
{
    // Valid only when the rectangle spans the full width, so that x is 0 and rows start on byte
    // boundaries. Rescale makes sure of that before calling.
    const std::uint64_t row = MinRow(width, w.channels, bits);
    const std::uint64_t stride = Magnitude(w.stride);
    // CheckSource asks for the last row without its padding, so the block copy needs this stronger
    // test. Three rows of 6 bytes with stride 8 may come in 22 bytes, but the block is 24.
    // CheckTarget has already demanded the padding of the target.
    if (w.stride > 0 && w.stride == w.outStride && (static_cast<std::uint64_t>(w.y) + w.rows) * stride <= sourceSize) {
        std::memcpy(w.target, w.source + w.y * stride, w.rows * stride);
        return;
    }
    // Also the route for strides of 0, where one row is read or written repeatedly, and for
    // negative ones.
    for (std::uint32_t r = 0; r < w.rows; ++r)
        std::memcpy(w.target + static_cast<std::uint64_t>(r) * Magnitude(w.outStride),
                    w.source + (static_cast<std::uint64_t>(w.y) + r) * stride, row);
}

// A decoded level limited to [0, max]; NaN (from infinite decode values)
// becomes 0 instead of an undefined conversion.
std::uint32_t Truncated(double v, double max)
{
    v = Clip(v, 0, max);
    return v == v ? static_cast<std::uint32_t>(v) : 0;
}

// Like Truncated, but to the nearest level with halves going up: 127.5 gives 128.
std::uint32_t Rounded(double v, double max)
{
    v = Clip(v, 0, max);
    return v == v ? static_cast<std::uint32_t>(std::floor(v + 0.5)) : 0;
}

// The walk of SamplesIntToInt and SamplesIntExactlyToInt8: values are
// rescaled from 2^bits - 1 to `scale` and then limited to the target's bits.
void Rescale(const Walk& w, std::uint32_t width, const std::vector<double>& decode, std::uint32_t bits,
             std::size_t sourceSize, std::uint32_t outBits, std::uint32_t scale)
{
    // `scale` is the level that a decoded 1.0 stands for. SamplesIntToInt passes the target's
    // largest level, SamplesIntExactlyToInt8 the source's.
    const std::uint32_t smax = MaxLevel(bits), tmax = MaxLevel(outBits);
    if (decode.empty()) {
        // With equal depths both callers' scales equal smax, so the levels would not change and
        // the bytes can be copied.
        if (bits == outBits && w.cols == width)
            return CopyRows(w, width, bits, sourceSize);
        // Levels keep their number and are cut at the target's maximum: 200 from 8 to 4 bits
        // becomes 15.
        if (scale == smax)
            return Convert(w, bits, outBits, [tmax](std::uint32_t, std::uint32_t s) { return s < tmax ? s : tmax; });
        // Exact without rounding, because for these depths the smaller maximum divides the larger:
        // 4-bit 7 becomes 7 x 255 / 15 = 119. The product fits in 32 bits, being at most 255 x
        // 65535.
        if (bits < outBits)
            return Convert(w, bits, outBits, [scale, smax](std::uint32_t, std::uint32_t s) { return s * scale / smax; });
        // Only a reduction in depth is left here, and it is rounded: 8-bit 128 to 4 bits is 128 x
        // 15 / 255 = 7.53, written as 8.
        const double ratio = static_cast<double>(scale);
        return Convert(w, bits, outBits, [ratio, smax](std::uint32_t, std::uint32_t s) {
            return static_cast<std::uint32_t>(std::floor(s * ratio / smax + 0.5));
        });
    }
    // The decode pairs are put into target levels beforehand. Inverting 1 bit to 8 with the pair
    // (1, 0) gives lo 255 and slope -255, so level 1 becomes 0.
    std::vector<double> lo(w.channels), slope(w.channels);
    for (std::uint32_t c = 0; c < w.channels; ++c) {
        lo[c] = decode[2 * c] * scale;
        slope[c] = (decode[2 * c + 1] * scale - lo[c]) / smax;
    }
    // Both limits matter: 8 to 4 bits with scale 255 must stop at 15, and 4 to 8 bits with scale
    // 15 must stop at 15 as well.
    const double limit = scale < tmax ? scale : tmax;
    // A gain in depth drops the fraction, while equal or smaller depths round. The pair (0, 0.5)
    // turns the top level into 127 from 4 to 8 bits, but into 128 from 8 to 8.
    if (bits < outBits)
        return Convert(w, bits, outBits, [&](std::uint32_t c, std::uint32_t s) {
            return Truncated(lo[c] + s * slope[c], limit);
        });
    Convert(w, bits, outBits, [&](std::uint32_t c, std::uint32_t s) { return Rounded(lo[c] + s * slope[c], limit); });
}

// The region goes first, since CheckSource needs at least one row, and the channel count before
// the sizes derived from it.
void CheckIntToInt(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                   std::uint32_t rows, std::uint32_t channels, const std::vector<double>& decode, std::uint32_t bits,
                   std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize, std::uint32_t outBits,
                   std::int32_t outStride, std::uint8_t* destination, std::size_t size)
{
    CheckRegion(width, height, x, cols, y, rows);
    CheckChannels(channels);
    CheckPairs(decode, channels);
    CheckSource(width, y, rows, channels, bits, stride, source, sourceSize);
    CheckTarget(cols, rows, channels, outBits, outStride, destination, size);
}

} // namespace

// Ten pixels of 3 components at 1 bit are 30 bits, so 4 bytes. The row is computed in 64 bits and
// refused, with its length as data, when a signed 32-bit stride cannot hold it.
std::int32_t CalcMinStride(std::uint32_t width, std::uint32_t components, std::uint32_t bits)
{
    const std::uint64_t row = MinRow(width, components, bits);
    if (row > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<unsigned long long>(row));
    return static_cast<std::int32_t>(row);
}

// Bounds in the wrong order throw instead of being swapped, so callers with pairs that may run
// downwards must order them first.
double Clip(double value, double lower, double upper)
{
    if (lower > upper)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // The comparisons are arranged so that a not-a-number value fails both and comes back
    // unchanged.
    const double t = lower > value ? lower : value;
    return upper < t ? upper : t;
}

// Maps the source's full range onto the target's: 4-bit 9 becomes 153 at 8 bits.
void SamplesIntToInt(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                     std::uint32_t rows, std::uint32_t channels, const std::vector<double>& decode, std::uint32_t bits,
                     std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize, std::uint32_t outBits,
                     std::int32_t outStride, std::uint8_t* destination, std::size_t size)
{
    CheckIntToInt(width, height, x, cols, y, rows, channels, decode, bits, stride, source, sourceSize, outBits,
                  outStride, destination, size);
    const Walk walk{x, cols, y, rows, channels, stride, source, outStride, destination};
    Rescale(walk, width, decode, bits, sourceSize, outBits, MaxLevel(outBits));
}

// Keeps the numeric level where SamplesIntToInt stretches it: 4-bit 9 stays 9 at 8 bits. A decode
// array works within the source's levels, so the pair (1, 0) turns 4-bit 3 into 12. The output
// depth is `outBits`, which may be any valid one.
void SamplesIntExactlyToInt8(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols,
                             std::uint32_t y, std::uint32_t rows, std::uint32_t channels,
                             const std::vector<double>& decode, std::uint32_t bits, std::int32_t stride,
                             const std::uint8_t* source, std::size_t sourceSize, std::uint32_t outBits,
                             std::int32_t outStride, std::uint8_t* destination, std::size_t size)
{
    CheckIntToInt(width, height, x, cols, y, rows, channels, decode, bits, stride, source, sourceSize, outBits,
                  outStride, destination, size);
    const Walk walk{x, cols, y, rows, channels, stride, source, outStride, destination};
    Rescale(walk, width, decode, bits, sourceSize, outBits, MaxLevel(bits));
}

void SamplesIntExactlyToInt8(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols,
                             std::uint32_t y, std::uint32_t rows, std::uint32_t channels, std::uint32_t bits,
                             std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize,
                             std::uint32_t outBits, std::int32_t outStride, std::uint8_t* destination, std::size_t size)
{
    SamplesIntExactlyToInt8(width, height, x, cols, y, rows, channels, {}, bits, stride, source, sourceSize, outBits,
                            outStride, destination, size);
}

// Writes the values tightly, pixel by pixel with channels interleaved and no row padding. Decoding
// comes first and `clip` then limits the decoded value, so its pairs are in decoded units.
void SamplesIntToDouble(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                        std::uint32_t rows, std::uint32_t channels, const std::vector<double>& decode,
                        const std::vector<double>& clip, std::uint32_t bits, std::int32_t stride,
                        const std::uint8_t* source, std::size_t sourceSize, double* values, std::size_t count)
{
    // CheckRegion would refuse zero sizes too, but without the size as error data.
    if (width == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM, width);
    if (height == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM, height);
    CheckRegion(width, height, x, cols, y, rows);
    CheckChannels(channels);
    CheckPairs(decode, channels);
    CheckPairs(clip, channels);
    CheckSource(width, y, rows, channels, bits, stride, source, sourceSize);
    if (!values)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (static_cast<std::uint64_t>(cols) * rows * channels > count)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, SizeData(count));

    const double smax = MaxLevel(bits);
    std::vector<double> lo(channels, 0.0), slope(channels, 1.0 / smax);
    // Without a decode array the loop does not run. With one, the pair (-1, 1) at 2 bits gives
    // slope 2/3, so levels 0 and 3 become -1 and 1.
    for (std::uint32_t c = 0; c < channels && !decode.empty(); ++c) {
        lo[c] = decode[2 * c];
        slope[c] = (decode[2 * c + 1] - decode[2 * c]) / MaxLevel(bits);
    }
    WithDepth(bits, [&](auto in) {
        constexpr unsigned S = decltype(in)::value;
        const std::uint64_t first = static_cast<std::uint64_t>(x) * channels;
        const std::uint64_t perRow = static_cast<std::uint64_t>(cols) * channels;
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::uint8_t* from = source + (static_cast<std::uint64_t>(y) + r) * Magnitude(stride);
            std::uint32_t c = 0;
            for (std::uint64_t i = 0; i < perRow; ++i) {
                const std::uint32_t s = ReadAt<S>(from, first + i);
                // Without decoding, the level is divided directly instead of multiplied by a
                // rounded 1 / smax, so the result is the double nearest to the true quotient.
                const double v = decode.empty() ? s / smax : s * slope[c] + lo[c];
                *values++ = clip.empty() ? v : Clip(v, clip[2 * c], clip[2 * c + 1]);
                if (++c == channels)
                    c = 0;
            }
        }
    });
}

// The reverse of SamplesIntToDouble: `values` is read tightly packed, and `ranges` names the
// values that become level 0 and the largest level.
void SamplesDoubleToInt(std::uint32_t cols, std::uint32_t rows, std::uint32_t channels,
                        const std::vector<double>& ranges, const double* values, std::size_t count,
                        std::uint32_t bits, std::int32_t stride, std::uint8_t* destination, std::size_t size)
{
    if (cols == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM, cols);
    if (rows == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM, rows);
    CheckChannels(channels);
    CheckPairs(ranges, channels);
    if (!values)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (static_cast<std::uint64_t>(cols) * rows * channels > count)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, SizeData(count));
    CheckTarget(cols, rows, channels, bits, stride, destination, size);

    const double tmax = MaxLevel(bits);
    // (v - Rmin) x tmax / (Rmax - Rmin): dividing per value keeps exact
    // halves (50 of 0 to 100 is 127.5, written 128), which a precomputed
    // factor of 2.55 loses.
    std::vector<double> lo(channels, 0.0), span(channels, 1.0);
    // A pair may run downwards, as the span is then negative: 0.25 in (1, 0) is -0.75 x 255 / -1 =
    // 191.25, written as 191. In a pair with equal ends the division gives an infinity or
    // not-a-number, which Rounded turns into the largest level or 0.
    for (std::uint32_t c = 0; c < channels && !ranges.empty(); ++c) {
        lo[c] = ranges[2 * c];
        span[c] = ranges[2 * c + 1] - ranges[2 * c];
    }
    WithDepth(bits, [&](auto out) {
        constexpr unsigned T = decltype(out)::value;
        const std::uint64_t perRow = static_cast<std::uint64_t>(cols) * channels;
        for (std::uint32_t r = 0; r < rows; ++r) {
            std::uint8_t* to = destination + static_cast<std::uint64_t>(r) * Magnitude(stride);
            std::uint32_t c = 0;
            for (std::uint64_t i = 0; i < perRow; ++i) {
                double v = *values++;
                // Not-a-number fails both comparisons here and is turned into 0 by Rounded.
                if (ranges.empty())
                    v = v < 0 ? 0 : (v > 1 ? 1 : v);
                // Out-of-range results stay within the sample's own bits.
                WriteAt<T>(to, i, Rounded((v - lo[c]) * tmax / span[c], tmax));
                if (++c == channels)
                    c = 0;
            }
        }
    });
}

// For callers without a length at hand: the count is derived from the dimensions, so `values` must
// really hold cols x rows x channels doubles.
void SamplesDoubleToInt(std::uint32_t cols, std::uint32_t rows, std::uint32_t channels,
                        const std::vector<double>& ranges, const double* values, std::uint32_t bits,
                        std::int32_t stride, std::uint8_t* destination, std::size_t size)
{
    const std::uint64_t count = static_cast<std::uint64_t>(cols) * rows * channels;
    SamplesDoubleToInt(cols, rows, channels, ranges, values, static_cast<std::size_t>(count), bits, stride,
                       destination, size);
}

// Replaces each index by its palette entry, copied at the palette's own depth. The palette is one
// packed run of entries with no padding between them, and the caller must provide all `entries` of
// them, as no byte size is passed.
void SamplesIndexToInt(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                       std::uint32_t rows, std::uint32_t bits, std::int32_t stride, const std::uint8_t* source,
                       std::size_t sourceSize, const std::uint8_t* palette, std::uint32_t entries,
                       std::uint32_t entryBits, std::uint32_t entryChannels, std::int32_t outStride,
                       std::uint8_t* destination, std::size_t size)
{
    CheckRegion(width, height, x, cols, y, rows);
    // CheckSource would accept 16 bits, so that depth has to be ruled out before it.
    if (bits == 16)
        PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
    CheckSource(width, y, rows, 1, bits, stride, source, sourceSize);
    if (!palette || entries == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (!ValidDepth(entryBits))
        PDL_THROW(PDL::ERR_WRONG_PARAM, entryBits);
    CheckChannels(entryChannels);
    CheckTarget(cols, rows, entryChannels, entryBits, outStride, destination, size);

    WithDepth(bits, [&](auto in) {
        WithDepth(entryBits, [&](auto out) {
            constexpr unsigned S = decltype(in)::value, T = decltype(out)::value;
            // Used only for depths of 8 and 16, where an entry is a whole number of bytes: 3
            // channels at 16 bits take 6.
            const std::uint64_t entryBytes = static_cast<std::uint64_t>(entryChannels) * T / 8;
            for (std::uint32_t r = 0; r < rows; ++r) {
                const std::uint8_t* from = source + (static_cast<std::uint64_t>(y) + r) * Magnitude(stride);
                std::uint8_t* to = destination + static_cast<std::uint64_t>(r) * Magnitude(outStride);
                for (std::uint32_t p = 0; p < cols; ++p) {
                    std::uint32_t index = ReadAt<S>(from, static_cast<std::uint64_t>(x) + p);
                    // An index past the palette takes the last entry. This keeps the lookup inside
                    // the palette, and `entries` of 0, for which the subtraction would wrap, was
                    // refused above.
                    if (index >= entries)
                        index = entries - 1;
                    const std::uint64_t entry = static_cast<std::uint64_t>(index) * entryChannels;
                    // Entries start on byte boundaries and have the target's byte order, so they
                    // are copied whole.
                    if constexpr (T >= 8) {
                        std::memcpy(to + p * entryBytes, palette + entry * (T / 8), entryBytes);
                    } else {
                        // Below 8 bits an entry may start inside a byte: entry 3 of 3 channels at
                        // 4 bits begins at sample 9, the low half of byte 4. The samples go out in
                        // rising order, as WriteAt needs.
                        const std::uint64_t at = static_cast<std::uint64_t>(p) * entryChannels;
                        for (std::uint32_t k = 0; k < entryChannels; ++k)
                            WriteAt<T>(to, at + k, ReadAt<T>(palette, entry + k));
                    }
                }
            }
        });
    });
}

} // namespace Samples
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
