#pragma once
// What the readers of image files share: the size check that runs on the
// declared size of an image before anything is decoded, the image XObjects
// and soft masks they make, and the reading of TIFF files through libtiff
// (TiffRead.cpp), whose errors are reported instead of ending the process.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pdl/adp/graphics/Stream_XObject_Image.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Document;
} // namespace ADP
namespace DAL {
class Colors;
} // namespace DAL
namespace _3rd {
namespace FreeImage {

// No image file gives more pixels than this.
constexpr std::uint64_t kMaxImagePixels = std::uint64_t(1) << 28;
// Decoded bytes that any file may give, and beyond those how many per byte
// of the file: more than the best of the file formats' compressions (Flate,
// LZW, JPEG, fax) gives for a plausible picture.
constexpr std::uint64_t kFreeDecodedBytes = std::uint64_t(16) << 20;
constexpr std::uint64_t kMaxExpansion = 4096;

// The most decoded bytes a file of `fileBytes` bytes is taken to hold.
std::uint64_t PlausibleDecodedBytes(std::uint64_t fileBytes);

// The declared size of an image, its decoded bits per pixel and the size of
// its file: more than kMaxImagePixels pixels, or more decoded bytes than the
// file could plausibly hold, fail with "PDL::ERR_WRONG_PARAM" with width,
// height, bits per pixel and file bytes.
void CheckImageSize(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel,
                    std::uint64_t fileBytes);

// A new direct image XObject of the size and depth; no data yet.
ADP::Stream_XObject_ImagePtr NewImage(std::uint32_t width, std::uint32_t height, std::uint8_t bits);
// A DeviceGray soft mask of `bits` bits holding `data`, added to the document.
ADP::Stream_XObject_ImagePtr AddSoftMask(ADP::Document& document, std::uint32_t width, std::uint32_t height,
                                         std::uint8_t bits, std::string data);
// [/Indexed /DeviceRGB hival lookup] with `lookup` (red, green, blue per
// entry) as a new indirect stream of the document.
ADP::Memory::SwapablePtr<ADP::ColorSpace> AddIndexedRGB(ADP::Document& document, std::string lookup,
                                                        std::uint8_t hival);

// Whether the bytes begin with the signature of a TIFF or BigTIFF file.
bool IsTiff(const std::uint8_t* bytes, std::size_t length);
// The first image of a TIFF file as a new image XObject of `document`, read
// through libtiff: gray (min-is-white with Decode [1 0]) and palette images
// of 1, 2, 4 or 8 bits, gray of 16, RGB of 8 or 16 bits and CMYK of 8 bits
// keep their samples, an alpha sample becoming an 8-bit soft mask; anything
// else libtiff can draw (YCbCr, tiles, separate planes) comes as 8-bit RGB
// with a soft mask where it is not opaque. Size: CheckImageSize; a file
// libtiff cannot read, or damaged data: "PDL::ERR_WRONG_FORMAT" with
// libtiff's first error; images libtiff cannot draw:
// "PDL::ERR_NOT_IMPLEMENTED"; a width or height of 0:
// "PDL::ERR_INCONSISTENCY".
ADP::Stream_XObject_ImagePtr TiffToImage(const std::uint8_t* bytes, std::size_t length, ADP::Document& document,
                                         const DAL::Colors& colors);

} // namespace FreeImage
} // namespace _3rd
} // namespace PDL
} // namespace Talvorennick
