/*
 * Turns image samples into forms ready for drawing. One path rescales a rectangle through a decode
 * array, one compares raw channel values with a key to build a mask, and one decodes colour and
 * mask together to take a matte colour back out. All share the pattern of testing arguments in a
 * fixed order, then walking rows with the two depths as template arguments. Rescaling hands the
 * walk to SamplesIntToInt, while the other two walk the raster here through ReadAt and WriteAt.
 * The variants without a rectangle pass the whole raster on. No state is kept between calls.
 */
#include "pdl/dal/samples/ImagePreparation.h"

#include <cmath>

#include "pdl/dal/samples/SampleRaster.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Samples {

using namespace Raster;

namespace {

// The identity decode arrays of 1, 3 and 4 channels, compared exactly.
bool IsIdentity(const std::vector<double>& decode)
{
    // Even positions must be 0 and odd ones 1, so {0, 1, 0, 1, 0, 1} passes and {1, 0} fails at
    // once. An empty array passes too, which is harmless because the caller replaces an identity
    // by an empty array anyway.
    for (std::size_t i = 0; i < decode.size(); ++i)
        if (decode[i] != static_cast<double>(i % 2))
            return false;
    return true;
}

} // namespace

void ResampleAndDecodeImage(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t w,
                            std::uint32_t y, std::uint32_t h, std::uint8_t channels, const std::vector<double>& decode,
                            std::uint8_t bits, std::int32_t stride, const std::uint8_t* source,
                            std::size_t sourceSize, std::uint8_t destinationChannels, std::uint8_t destinationBits,
                            std::int32_t destinationStride, std::uint8_t* destination, std::size_t destinationSize)
{
    if (channels == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // An empty array means no decoding. Otherwise there is one (minimum, maximum) pair per
    // channel, so 3 channels need 6 values.
    if (!decode.empty() && decode.size() != 2u * channels)
        PDL_THROW(PDL::ERR_WRONG_PARAM, SizeData(decode.size()));
    if (!ValidDepth(bits))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (height == 0 || width == 0 || !source)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (Outside(x, w, width))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (Outside(y, h, height))
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (!destination)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (destinationBits != 8 && destinationBits != 16)
        PDL_THROW(PDL::ERR_WRONG_PARAM, destinationBits);
    // Computed in 64 bits from the caller's destinationChannels, without row padding.
    // SamplesIntToInt later tests the buffer again, with `channels` and the real stride.
    if (static_cast<std::uint64_t>(h) * (static_cast<std::uint64_t>(destinationChannels) * w * destinationBits / 8) >
        destinationSize)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, SizeData(destinationSize));
    if (channels != 1 && channels != 3 && channels != 4)
        PDL_THROW(PDL::ERR_INCONSISTENCY, channels);
    // Dropping an identity array lets SamplesIntToInt copy rows or scale in integers; with the
    // array kept, every sample would go through floating point.
    SamplesIntToInt(width, height, x, w, y, h, channels, IsIdentity(decode) ? std::vector<double>() : decode, bits,
                    stride, source, sourceSize, destinationBits, destinationStride, destination, destinationSize);
}

void ResampleAndDecodeImage(std::uint32_t width, std::uint32_t height, std::uint8_t channels,
                            const std::vector<double>& decode, std::uint8_t bits, std::int32_t stride,
                            const std::uint8_t* source, std::size_t sourceSize, std::uint8_t destinationChannels,
                            std::uint8_t destinationBits, std::int32_t destinationStride, std::uint8_t* destination,
                            std::size_t destinationSize)
{
    ResampleAndDecodeImage(width, height, 0, width, 0, height, channels, decode, bits, stride, source, sourceSize,
                           destinationChannels, destinationBits, destinationStride, destination, destinationSize);
}

// The raw levels are compared, before any decode array, so the key must be given in the source's
// own depth.
void GenerateColorKeyMask(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t w,
                          std::uint32_t y, std::uint32_t h, std::uint8_t channels, std::uint8_t bits,
                          std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize,
                          const std::vector<std::uint16_t>& key, std::uint8_t maskBits, std::int32_t maskStride,
                          std::uint8_t* mask, std::size_t maskSize)
{
    // The region is tested first because CheckSource computes the last row as y + h - 1 and relies
    // on h being at least 1.
    CheckRegion(width, height, x, w, y, h);
    if (channels == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    CheckSource(width, y, h, channels, bits, stride, source, sourceSize);
    if (key.size() != 2u * channels)
        PDL_THROW(PDL::ERR_WRONG_PARAM, SizeData(key.size()), channels);
    CheckTarget(w, h, 1, maskBits, maskStride, mask, maskSize);
    // At 4 bits the largest level is 15, so a key value of 16 is refused here. At 16 bits no key
    // value can exceed the limit.
    const std::uint32_t largest = MaxLevel(bits);
    for (std::uint16_t value : key)
        if (value > largest)
            PDL_THROW(PDL::ERR_WRONG_PARAM, value, largest);

    // All bits set at the mask's depth: 1 for a 1-bit mask, 255 for an 8-bit one.
    const std::uint32_t opaque = MaxLevel(maskBits);
    WithDepth(bits, [&](auto in) {
        WithDepth(maskBits, [&](auto out) {
            constexpr unsigned S = decltype(in)::value, T = decltype(out)::value;
            for (std::uint32_t j = 0; j < h; ++j) {
                // Only the size of the stride counts, not its sign, and a stride of 0 reads the
                // same row again for each j.
                const std::uint8_t* from = source + (static_cast<std::uint64_t>(y) + j) * Magnitude(stride);
                std::uint8_t* to = mask + static_cast<std::uint64_t>(j) * Magnitude(maskStride);
                for (std::uint32_t i = 0; i < w; ++i) {
                    // A sample index, not a byte offset. ReadAt turns it into a position, so the
                    // rectangle may begin inside a byte.
                    const std::uint64_t first = (static_cast<std::uint64_t>(x) + i) * channels;
                    bool match = true;
                    // Stops at the first channel outside its pair. With the key {250, 255, 0, 5,
                    // 0, 5} the pixel (252, 3, 9) matches twice, fails on 9 and becomes opaque.
                    for (std::uint32_t k = 0; k < channels && match; ++k) {
                        const std::uint32_t v = ReadAt<S>(from, first + k);
                        match = v >= key[2 * k] && v <= key[2 * k + 1];
                    }
                    // Pixels must be written with i rising from 0, since WriteAt clears a packed
                    // byte when it reaches that byte's first sample and only ORs in the rest.
                    WriteAt<T>(to, i, match ? 0 : opaque);
                }
            }
        });
    });
}

void GenerateColorKeyMask(std::uint32_t width, std::uint32_t height, std::uint8_t channels, std::uint8_t bits,
                          std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize,
                          const std::vector<std::uint16_t>& key, std::uint8_t maskBits, std::int32_t maskStride,
                          std::uint8_t* mask, std::uint64_t maskSize)
{
    GenerateColorKeyMask(width, height, 0, width, 0, height, channels, bits, stride, source, sourceSize, key,
                         maskBits, maskStride, mask, static_cast<std::size_t>(maskSize));
}

// Works in one pass per pixel: the mask sample gives alpha, then each colour sample is decoded,
// limited, freed of the matte and stored again at its own depth. The mask must match the image
// pixel for pixel, as nothing is resampled here.
void DecodeAndDeblend(std::uint32_t width, std::uint32_t height, std::uint8_t channels,
                      const std::vector<double>& decode, const std::vector<double>& matte, std::uint8_t bits,
                      const std::uint8_t* samples, std::size_t samplesSize, std::uint32_t maskWidth,
                      std::uint32_t maskHeight, const std::vector<double>& maskDecode, std::uint8_t maskBits,
                      const std::uint8_t* maskSamples, std::size_t maskSize, std::uint8_t* destination,
                      std::size_t destinationSize)
{
    if (width == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (height == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (channels == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (!decode.empty() && decode.size() != 2u * channels)
        PDL_THROW(PDL::ERR_WRONG_PARAM, SizeData(decode.size()), channels);
    if (matte.size() != channels)
        PDL_THROW(PDL::ERR_WRONG_PARAM, SizeData(matte.size()), channels);
    // Written as a negated test so that not-a-number is refused as well.
    for (double m : matte)
        if (!(m >= 0 && m <= 1))
            PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (!ValidDepth(bits))
        PDL_THROW(PDL::ERR_WRONG_PARAM, bits);
    if (!samples)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // One packed row of the image. It serves as the step for both the source and the destination,
    // which share width, channels and depth.
    const std::uint64_t row = MinRow(width, channels, bits);
    if (row * height > samplesSize)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, SizeData(samplesSize));
    if (maskWidth != width)
        PDL_THROW(PDL::ERR_WRONG_PARAM, maskWidth, width);
    if (maskHeight != height)
        PDL_THROW(PDL::ERR_WRONG_PARAM, maskHeight, height);
    if (!maskDecode.empty() && maskDecode.size() != 2)
        PDL_THROW(PDL::ERR_WRONG_PARAM, SizeData(maskDecode.size()));
    if (!ValidDepth(maskBits))
        PDL_THROW(PDL::ERR_WRONG_PARAM, maskBits);
    if (!maskSamples)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const std::uint64_t maskRow = MinRow(width, 1, maskBits);
    if (maskRow * height > maskSize)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, SizeData(maskSize));
    if (!destination)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (row * height > destinationSize)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, SizeData(destinationSize));

    // The decode pair becomes an offset and a step per level, so that decoding is one
    // multiplication and one addition. At 8 bits the pair (1, 0) gives lo 1 and scale -1/255, and
    // level 255 decodes to 0.
    const double levels = MaxLevel(bits);
    std::vector<double> lo(channels), scale(channels), low(channels), high(channels);
    for (std::uint32_t k = 0; k < channels; ++k) {
        const double dmin = decode.empty() ? 0 : decode[2 * k], dmax = decode.empty() ? 1 : decode[2 * k + 1];
        lo[k] = dmin;
        scale[k] = (dmax - dmin) / levels;
        // A decode pair may run downwards. Its ends are put in order here because Clip throws when
        // the lower bound exceeds the upper.
        low[k] = std::fmin(dmin, dmax);
        high[k] = std::fmax(dmin, dmax);
    }
    const double m0 = maskDecode.empty() ? 0 : maskDecode[0], m1 = maskDecode.empty() ? 1 : maskDecode[1];
    const double maskScale = (m1 - m0) / MaxLevel(maskBits);
    const double maskLow = std::fmin(m0, m1), maskHigh = std::fmax(m0, m1);

    WithDepth(bits, [&](auto depth) {
        WithDepth(maskBits, [&](auto maskDepth) {
            constexpr unsigned B = decltype(depth)::value, G = decltype(maskDepth)::value;
            for (std::uint32_t j = 0; j < height; ++j) {
                const std::uint8_t* from = samples + j * row;
                const std::uint8_t* alphas = maskSamples + j * maskRow;
                std::uint8_t* to = destination + j * row;
                for (std::uint32_t i = 0; i < width; ++i) {
                    // With an 8-bit mask and no mask decode, level 51 gives alpha 0.2.
                    const double alpha = Clip(m0 + ReadAt<G>(alphas, i) * maskScale, maskLow, maskHigh);
                    const double rest = 1 - alpha;
                    const std::uint64_t first = static_cast<std::uint64_t>(i) * channels;
                    for (std::uint32_t k = 0; k < channels; ++k) {
                        const double c = Clip(lo[k] + ReadAt<B>(from, first + k) * scale[k], low[k], high[k]);
                        // The matte's share of the pre-blended value, which is c' = alpha x c + (1
                        // - alpha) x matte.
                        const double m = matte[k] * rest;
                        // A colour c between 0 and 1 can only have produced values from m to alpha
                        // + m, so anything beyond is limited first. A negative alpha turns these
                        // bounds round, and Clip throws.
                        const double blended = Clip(c, m, alpha + m);
                        // For matte 1, alpha 0.5 and a decoded 0.75, m is 0.5 and z is 0.25 / 0.5
                        // = 0.5, stored at 8 bits as 128. Alpha 0 would divide by zero, so it
                        // yields 0.
                        const double z = alpha == 0 ? 0 : (blended - m) / alpha;
                        const double v = Clip(z * levels, 0, levels);
                        // The test v == v fails for not-a-number, which Clip lets through, and
                        // writes 0 in place of an undefined conversion.
                        WriteAt<B>(to, first + k, v == v ? static_cast<std::uint32_t>(std::floor(v + 0.5)) : 0);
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
