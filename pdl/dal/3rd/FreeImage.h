#pragma once
// The bridge to the image-file library FreeImage: image files read into
// image XObjects of a typed document, and sample rasters written as image
// files or rescaled. Paths reach the library as UTF-8 (its wide-character
// calls are Windows-only); every load and save uses each format's default
// options.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/dal/BitmapFormat.h"
#include "pdl/dal/MemoryObject.h"
#include "pdl/dal/colors/ColorSpace.h"

struct FIBITMAP;

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Document;
} // namespace ADP
namespace DAL {
class Colors;
class Core;
} // namespace DAL
namespace _3rd {
namespace FreeImage {

class Bitmap;

// The library is opened and started by the first function here that needs
// it (FreeImageLibrary.h); when it cannot be opened, each such function
// fails with "PDL::ERR_MISSING_RESOURCE" naming it, after its own argument
// checks. UnInit stops it if it was started since the last UnInit.
void UnInit();

// The image file at `path` as a new indirect image XObject of `document`,
// its colour space made by `colors` (which must serve the same document).
// Read are BMP, GIF, JPEG (and JNG), PNG, the PNM formats and WebP through
// the library, and TIFF through libtiff (ImageReading.h); the declared size
// is checked before decoding (CheckImageSize: "PDL::ERR_WRONG_PARAM").
// An empty path: "CEL::wrongParam"; nothing at the path: "PDL::ERR_FILE_OPEN";
// a file of another format or that cannot be read (a directory too):
// "PDL::ERR_WRONG_FORMAT"; then the errors of FIToImage.
ADP::Stream_XObject_ImagePtr CreateImageADP(const std::wstring& path, ADP::Document& document,
                                            const DAL::Colors& colors);
// The same for an image file in memory, recognised by its signature. The
// bytes are read during the call only. Null, empty, 2^32 bytes or more, or
// not readable: "PDL::ERR_WRONG_FORMAT".
ADP::Stream_XObject_ImagePtr CreateImageADP(const std::uint8_t* bytes, std::size_t length, ADP::Document& document,
                                            const DAL::Colors& colors);

// The same for the typed document and colour management of a document's
// core (null: "PDL::ERR_WRONG_PARAM").
ADP::Stream_XObject_ImagePtr CreateImageADP(const std::wstring& path, boost::shared_ptr<DAL::Core> core);
ADP::Stream_XObject_ImagePtr CreateImageADP(const std::uint8_t* bytes, std::size_t length,
                                            boost::shared_ptr<DAL::Core> core);

// A loaded bitmap as an image XObject: gray (min-is-white with Decode
// [1 0]), palette as [/Indexed /DeviceRGB hival lookup], RGB or CMYK at the
// bitmap's depth, unencoded, top row first. Alpha (32-bit RGBA, 16-bit RGBA,
// or a palette or gray bitmap with a transparency table) becomes an 8-bit
// DeviceGray soft mask. 16-bit gray, RGB and RGBA
// give 16 bits per component. The soft mask or the lookup stream is added
// to the document before the image. Other image types or depths:
// "PDL::ERR_NOT_IMPLEMENTED" with the type or depth; inconsistent bitmaps:
// "PDL::ERR_INCONSISTENCY".
ADP::Stream_XObject_ImagePtr FIToImage(FIBITMAP* image, ADP::Document& document, const DAL::Colors& colors);

// Copies `rows` rows of `width` pixels, the last source row to the first
// destination row, reordering channels by the pair of bit counts: equal
// counts below 24 copy the smaller stride's bytes; 24 to 24 and 32 to 24
// reverse bytes 0 to 2 (blue, green, red to red, green, blue and back),
// dropping byte 3; 24 to 32 fills bytes 0 to 2 and leaves byte 3; 32 to 32
// reverses all four. Another pair: "PDL::ERR_WRONG_PARAM" with both counts;
// a stride shorter than the row's pixels: "PDL::ERR_WRONG_PARAM" with it.
void CopyFlipChannelsRows(std::uint32_t width, std::uint32_t sourceStride, std::uint32_t rows,
                          std::uint8_t sourceBits, const std::uint8_t* source, std::uint32_t destinationStride,
                          std::uint8_t destinationBits, std::uint8_t* destination);

// Writing. A raster: `height` rows `stride` bytes apart, top row first,
// samples interleaved in PDF order, 16-bit samples high byte first. Colour
// space 1 or 2 is gray (1, 4, 8 or 16 bits), 3 to 5 RGB (8 or 16 bits);
// others are refused. With `alpha`, every pixel ends in an alpha sample
// (RGB only) and the stride must be exactly the packed row. A path where
// anything exists fails with "PDL::ERR_FILE_SAVE" before anything is built,
// and the file is created exclusively, so nothing is ever overwritten; the
// format comes from the path's extension. A format that has no 16-bit form
// receives the image reduced to 8 bits. A library failure:
// "PDL::ERR_UNKNOWN".
void SaveImage(std::uint32_t width, std::uint32_t stride, std::uint32_t height, DAL::ColorSpace colorSpace,
               bool alpha, std::uint8_t bits, const std::uint8_t* samples, const std::wstring& path);
PDL::MemoryObject SaveImage(std::uint32_t width, std::uint32_t stride, std::uint32_t height,
                            DAL::ColorSpace colorSpace, bool alpha, std::uint8_t bits, const std::uint8_t* samples,
                            DAL::BitmapFormat format);
// Whether the format, by value or by the path's extension, holds an 8-bit
// gray image. An extension the library does not know answers true, so that
// the save itself reports it.
bool HoldsGray8(DAL::BitmapFormat format);
bool HoldsGray8(const std::wstring& path);
// With a separate alpha plane of its own size (rescaled to the image's
// with the bicubic filter when `smooth`, else the box filter) and depth (1,
// 2, 4 or 8, or 16 for a 16-bit image); no plane: null samples and zero
// sizes.
void SaveImage(std::uint32_t width, std::uint32_t stride, std::uint32_t height, DAL::ColorSpace colorSpace,
               std::uint8_t bits, const std::uint8_t* samples, std::uint32_t alphaWidth, std::uint32_t alphaStride,
               std::uint32_t alphaHeight, bool smooth, std::uint8_t alphaBits, const std::uint8_t* alphaSamples,
               const std::wstring& path);
PDL::MemoryObject SaveImage(std::uint32_t width, std::uint32_t stride, std::uint32_t height,
                            DAL::ColorSpace colorSpace, std::uint8_t bits, const std::uint8_t* samples,
                            std::uint32_t alphaWidth, std::uint32_t alphaStride, std::uint32_t alphaHeight,
                            bool smooth, std::uint8_t alphaBits, const std::uint8_t* alphaSamples,
                            DAL::BitmapFormat format);
// The library bitmap of a raster and its alpha plane, rows bottom-up.
Bitmap ImageToFI(std::uint32_t width, std::uint32_t stride, std::uint32_t height,
                 DAL::ColorSpace colorSpace, std::uint8_t bits, const std::uint8_t* samples, std::uint32_t alphaWidth,
                 std::uint32_t alphaStride, std::uint32_t alphaHeight, bool smooth, std::uint8_t alphaBits,
                 const std::uint8_t* alphaSamples);
// An 8-bit raster of 1, 3 or 4 components rescaled to the new size (new
// stride x new height bytes, row ends zero).
PDL::MemoryObject Rescale(std::uint32_t width, std::uint32_t stride, std::uint32_t height, std::uint8_t bits,
                          std::uint8_t components, const std::uint8_t* samples, std::uint32_t newWidth,
                          std::uint32_t newStride, std::uint32_t newHeight, bool smooth);

} // namespace FreeImage
} // namespace _3rd
} // namespace PDL
} // namespace Talvorennick
