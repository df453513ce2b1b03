/*
 * Guards image decoding against absurd sizes and builds the PDF objects that carry decoded
 * pictures. CheckImageSize takes its byte limit from PlausibleDecodedBytes and throws before a
 * caller allocates. NewImage leaves its object outside the document for the caller to fill and
 * add, while AddSoftMask and AddIndexedRGB register the mask or the lookup stream themselves.
 */
#include "pdl/dal/3rd/ImageReading.h"

#include <utility>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/Streams.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace _3rd {
namespace FreeImage {

namespace {

unsigned long long Big(std::uint64_t v) { return static_cast<unsigned long long>(v); }

} // namespace

std::uint64_t PlausibleDecodedBytes(std::uint64_t fileBytes)
{
    // Up to 4096 file bytes the flat 16 MiB applies; 4097 bytes give 4097 * 4096 = 16781312, so
    // the limit never drops as files grow.
    if (fileBytes <= kFreeDecodedBytes / kMaxExpansion)
        return kFreeDecodedBytes;
    return fileBytes > UINT64_MAX / kMaxExpansion ? UINT64_MAX : fileBytes * kMaxExpansion;
}

void CheckImageSize(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel, std::uint64_t fileBytes)
{
    // Products are formed only once the factors are known to be small.
    const bool tooMany = width > kMaxImagePixels || height > kMaxImagePixels ||
                         (width != 0 && height > kMaxImagePixels / width) || bitsPerPixel > 128;
    // At most 2^28 pixels of 128 bits keep the product at 2^35. A width or height of 0 passes with
    // 0 bytes, so callers must reject it themselves.
    const std::uint64_t decoded = tooMany ? 0 : (width * height * bitsPerPixel + 7) / 8;
    if (tooMany || decoded > PlausibleDecodedBytes(fileBytes))
        PDL_THROW(PDL::ERR_WRONG_PARAM, Big(width), Big(height), Big(bitsPerPixel), Big(fileBytes));
}

ADP::Stream_XObject_ImagePtr NewImage(std::uint32_t width, std::uint32_t height, std::uint8_t bits)
{
    ADP::Stream_XObject_ImagePtr image(new ADP::Stream_XObject_Image());
    image->Width = width;
    image->Height = height;
    image->BitsPerComponent = bits;
    return image;
}

ADP::Stream_XObject_ImagePtr AddSoftMask(ADP::Document& document, std::uint32_t width, std::uint32_t height,
                                         std::uint8_t bits, std::string data)
{
    ADP::Stream_XObject_ImagePtr mask = NewImage(width, height, bits);
    mask->ColorSpace = ADP::ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceGray));
    mask->m_Data.Set(data);
    document.AddNewObject(mask);
    return mask;
}

ADP::Memory::SwapablePtr<ADP::ColorSpace> AddIndexedRGB(ADP::Document& document, std::string lookup,
                                                        std::uint8_t hival)
{
    ADP::ColorSpacePtr indexed(new ADP::ColorSpace(ADP::ColorSpace::Type::Indexed));
    indexed->Base = ADP::ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceRGB));
    // HiVal is the highest index, not the number of entries: 255 for 256 colours.
    indexed->HiVal = hival;
    ADP::Memory::SwapablePtr<ADP::Stream> stream(new ADP::Stream());
    stream->m_Data.Set(lookup);
    document.AddNewObject(stream);
    indexed->LookupStream = stream;
    return indexed;
}

} // namespace FreeImage
} // namespace _3rd
} // namespace PDL
} // namespace Talvorennick
