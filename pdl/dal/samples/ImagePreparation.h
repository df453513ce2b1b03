#pragma once
// Preparing the samples of image XObjects for drawing and for the mask
// builder: depth changes through a decode array, colour-key masks and the
// removal of matte pre-blending. Rasters as in Samples.h. Every function
// takes the size of each buffer it reads or writes and computes sizes in 64
// bits; a buffer shorter than the rows it must hold gives
// "PDL::ERR_SMALL_BUFFER" with its size. All arguments are tested before
// anything is written.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Samples {

// The rectangle (x, y, w, h) of a raster of 1, 3 or 4 channels to 8 or 16
// bits per value through its decode array, as SamplesIntToInt. A decode
// array that is the identity is dropped first. Errors, in order: no
// channels, a decode array of the wrong length (data: its length), a source
// depth not 1, 2, 4, 8 or 16, a zero size or null source, a rectangle
// outside, a null destination: "PDL::ERR_WRONG_PARAM"; a destination depth
// not 8 or 16: the same with the depth; destinationSize below h x
// destinationChannels x w x depth / 8: "PDL::ERR_SMALL_BUFFER" with the
// size; 2 or 5 and more channels: "PDL::ERR_INCONSISTENCY" with the count;
// then the errors of SamplesIntToInt.
void ResampleAndDecodeImage(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t w,
                            std::uint32_t y, std::uint32_t h, std::uint8_t channels, const std::vector<double>& decode,
                            std::uint8_t bits, std::int32_t stride, const std::uint8_t* source,
                            std::size_t sourceSize, std::uint8_t destinationChannels, std::uint8_t destinationBits,
                            std::int32_t destinationStride, std::uint8_t* destination, std::size_t destinationSize);
// The whole raster.
void ResampleAndDecodeImage(std::uint32_t width, std::uint32_t height, std::uint8_t channels,
                            const std::vector<double>& decode, std::uint8_t bits, std::int32_t stride,
                            const std::uint8_t* source, std::size_t sourceSize, std::uint8_t destinationChannels,
                            std::uint8_t destinationBits, std::int32_t destinationStride, std::uint8_t* destination,
                            std::size_t destinationSize);

// The opacity mask of a colour key over the rectangle (x, y, w, h): 0 where
// every channel's raw value lies within its inclusive (minimum, maximum)
// pair of `key`, 2^maskBits - 1 elsewhere. Errors, in order: a zero size or
// a rectangle outside, no channels, a depth not 1, 2, 4, 8 or 16 (data),
// a short stride (data), a null source: "PDL::ERR_WRONG_PARAM"; a short
// source: "PDL::ERR_SMALL_BUFFER"; a key not of two values per channel
// (data: its length, the channel count), a mask depth (data), a short mask
// stride (data), a null mask: "PDL::ERR_WRONG_PARAM"; maskSize below
// |maskStride| x h or one mask row: "PDL::ERR_SMALL_BUFFER" with the size;
// a key value above 2^bits - 1: "PDL::ERR_WRONG_PARAM" with it and the
// largest level. A pair whose minimum exceeds its maximum never matches.
void GenerateColorKeyMask(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t w,
                          std::uint32_t y, std::uint32_t h, std::uint8_t channels, std::uint8_t bits,
                          std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize,
                          const std::vector<std::uint16_t>& key, std::uint8_t maskBits, std::int32_t maskStride,
                          std::uint8_t* mask, std::size_t maskSize);
// The whole raster.
void GenerateColorKeyMask(std::uint32_t width, std::uint32_t height, std::uint8_t channels, std::uint8_t bits,
                          std::int32_t stride, const std::uint8_t* source, std::size_t sourceSize,
                          const std::vector<std::uint16_t>& key, std::uint8_t maskBits, std::int32_t maskStride,
                          std::uint8_t* mask, std::uint64_t maskSize);

// The samples of an image whose soft mask carries a matte colour, decoded
// and un-premultiplied: c = m + (c' - m) / alpha per channel with c' limited
// to what pre-blending can produce, written at the image's depth with the
// identity decode (alpha 0 gives 0). All three rasters have `height` packed
// rows of `width` pixels. Errors, in order: zero width or height, no
// channels, a decode array of the wrong length (data: its length, the
// channel count), a matte not of one value per channel (the same data) or
// with a value outside [0, 1], a depth (data), a null source:
// "PDL::ERR_WRONG_PARAM"; a short source: "PDL::ERR_SMALL_BUFFER"; a mask of
// another width or height (data: the mask's, the image's), a mask decode
// array not of 2 values (data), a mask depth (data), a null mask:
// "PDL::ERR_WRONG_PARAM"; a short mask: "PDL::ERR_SMALL_BUFFER"; a null
// destination: "PDL::ERR_WRONG_PARAM"; a short destination:
// "PDL::ERR_SMALL_BUFFER". A mask decode array reaching below 0 fails
// ("PDL::ERR_WRONG_PARAM") at the first negative alpha, the samples before
// it written.
void DecodeAndDeblend(std::uint32_t width, std::uint32_t height, std::uint8_t channels,
                      const std::vector<double>& decode, const std::vector<double>& matte, std::uint8_t bits,
                      const std::uint8_t* samples, std::size_t samplesSize, std::uint32_t maskWidth,
                      std::uint32_t maskHeight, const std::vector<double>& maskDecode, std::uint8_t maskBits,
                      const std::uint8_t* maskSamples, std::size_t maskSize, std::uint8_t* destination,
                      std::size_t destinationSize);

} // namespace Samples
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
