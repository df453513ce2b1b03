/*
 * Converts image samples to and from JPEG 2000 data, whole images at a time, through a JpxStream
 * that reads from the caller's string and writes into a ScratchBuffer. Decoding first takes the
 * expected size, mask and palette settings from the stream dictionary, then checks them against
 * the properties the codec reads, and afterwards writes colour space and depth back into that
 * dictionary. Encoding takes its geometry from its arguments and leaves the dictionary alone. In
 * both directions the caller's string is replaced only in the last copy out of the buffer, so a
 * throw before that leaves it as it was.
 */
#include "pdl/cos/filters/JPX.h"

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/JpxStream.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

// "Width"/"W" or "Height"/"H": required, a number, at least 1.
std::int64_t JpxDimension(const Object& stream, const char* key, const char* shortKey, const ObjectSource* source)
{
    const ConstObjectPtr value = ResolveParameter(stream.dictionary.GetAny(key, shortKey, ""), source);
    if (!value)
        PDL_THROW(ERR_IMG_UNRECOGNIZED_FORMAT);
    if (value->type != Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX);
    // The lower bound of 1 also lets JPXDecode cast the result to unsigned without a negative
    // turning into a huge size.
    const std::int64_t result = value->ToInt();
    if (result < 1)
        PDL_THROW(ERR_IMG_UNRECOGNIZED_FORMAT);
    return result;
}

// An /Indexed colour space: the samples are indices into its palette.
bool IsIndexed(const Object& stream, const ObjectSource* source)
{
    const ConstObjectPtr space = ResolveParameter(stream.dictionary.GetAny("ColorSpace", "CS", ""), source);
    // A colour space given as a plain name, or an empty array, counts as not indexed; the size
    // test also guards the access to element 0.
    if (!space || space->type != Object::Array || space->array.Size() == 0)
        return false;
    const ConstObjectPtr family = ResolveParameter(space->array[0], source);
    return family && family->type == Object::Name && IsCSNameIndexed(family->text, true);
}

IO::Stream::Ptr OutputOver(const ScratchBuffer& buffer)
{
    return IO::Stream::Ptr(new IO::MemBuffer(reinterpret_cast<char*>(buffer.Data()), buffer.Size()));
}

// Copies the output of a run, which cannot be longer than `most` bytes,
// into `data`.
void AssignOutput(std::string& data, const ScratchBuffer& buffer, std::uint64_t length, std::uint64_t most)
{
    // The second test keeps the copy from reading past the end of the scratch buffer, whatever
    // `most` allows.
    if (length > most || length > buffer.Size())
        PDL_THROW(ERR_INCONSISTENCY);
    data.assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(length));
}

} // namespace

void JPXDecode(std::string& data, Object& stream, const ObjectSource* source)
{
    const std::int64_t width = JpxDimension(stream, "Width", "W", source);
    const std::int64_t height = JpxDimension(stream, "Height", "H", source);
    bool imageMask = false;
    if (const ConstObjectPtr mask = ResolveParameter(stream.dictionary.GetAny("ImageMask", "IM", ""), source)) {
        if (mask->type != Object::Boolean)
            PDL_THROW(ERR_PDF_SYNTAX);
        imageMask = mask->ToBoolean();
    }
    // Only the presence of the entry counts here; the soft mask itself is not resolved or read.
    const bool softMask = static_cast<bool>(stream.dictionary.Get("SMask"));
    std::int64_t softMaskInData = 0;
    if (const ConstObjectPtr value = ResolveParameter(stream.dictionary.Get("SMaskInData"), source)) {
        if (value->type != Object::Numeric)
            PDL_THROW(ERR_NOT_IMPLEMENTED);
        softMaskInData = value->ToInt();
        if (softMaskInData < 0 || softMaskInData > 2)
            PDL_THROW(ERR_IMG_UNRECOGNIZED_FORMAT);
    }
    // A separate soft mask and one carried in the image data exclude each other; an explicit
    // SMaskInData of 0 goes with either case.
    if (softMask && softMaskInData != 0)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    // The image's own palette wins over the file's: its samples stay indices.
    const bool indexed = !imageMask && IsIndexed(stream, source);

    ScratchBuffer buffer(0);
    JpxStream jpx(IO::Stream::Ptr(new IO::ConstStringBuffer(data)), OutputOver(buffer));
    jpx.DecompressStart();
    jpx.SetExpectedSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    jpx.SetExpandPalette(!indexed);
    jpx.SetDecompProperties();
    jpx.GetProperties();
    // Compared before DecompressImage, so a file whose size disagrees with the dictionary is
    // refused before its samples are decoded.
    if (jpx.GetWidth() != static_cast<std::uint64_t>(width) || jpx.GetHeight() != static_cast<std::uint64_t>(height))
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    jpx.DecompressImage();
    jpx.DecompressEnd();

    // The samples cannot reach past the image: rows × columns × bytes per
    // pixel, counted without overflow.
    std::uint64_t most = 0;
    const std::uint64_t bytesPerPixel = jpx.BytesPerPixel();
    // For 100 × 50 pixels of 3 bytes, `most` becomes 5000 and then 15000, and a longer output is
    // refused.
    if (bytesPerPixel == 0 || __builtin_mul_overflow(jpx.GetWidth(), jpx.GetHeight(), &most) ||
        __builtin_mul_overflow(most, bytesPerPixel, &most))
        PDL_THROW(ERR_INCONSISTENCY);
    AssignOutput(data, buffer, jpx.GetOutputLength(), most);

    // An image mask keeps its dictionary untouched. Otherwise an existing ColorSpace stays, while
    // BitsPerComponent is overwritten even when present, so that it matches the decoded samples.
    if (!imageMask) {
        if (!stream.dictionary.Get("ColorSpace"))
            stream.dictionary.Set("ColorSpace", ObjectPtr(new Object(jpx.GetColorSpace(), true)));
        stream.dictionary.Set("BitsPerComponent",
                              ObjectPtr(new Object(static_cast<long long>(jpx.GetBitsPerSample()))));
    }
}

void JPXEncode(std::string& data, Object&, std::uint32_t width, std::uint32_t height, std::uint8_t bitsPerComponent,
               const std::string& colorSpaceName, Compression::CMImageComprQuality quality)
{
    unsigned components;
    if (IsCSNameGray(colorSpaceName, true))
        components = 1;
    else if (IsCSNameRGB(colorSpaceName, true))
        components = 3;
    else if (IsCSNameCMYK(colorSpaceName, true))
        components = 4;
    else
        PDL_THROW(ERR_INCONSISTENCY);
    const unsigned __int128 needed =
        static_cast<unsigned __int128>(width) * height * components * bitsPerComponent;
    // The product can need 74 bits, hence the 128-bit type. A 10 × 10 RGB image of 8 bits needs
    // 2400 bits, so 299 bytes are refused and 300 or more pass.
    if (static_cast<unsigned __int128>(data.size()) * 8 < needed)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);

    ScratchBuffer buffer(0);
    JpxStream jpx(IO::Stream::Ptr(new IO::ConstStringBuffer(data)), OutputOver(buffer));
    jpx.SetSamplesPerPixel(colorSpaceName);
    jpx.CompressStart();
    jpx.SetWidth(width);
    jpx.SetHeight(height);
    jpx.SetBitsPerSample(bitsPerComponent);
    jpx.SetColorSpace();
    jpx.SetQuality(static_cast<unsigned long>(quality));
    jpx.SetProperties();
    jpx.CompressImage();
    jpx.CompressEnd();
    // The compressed length has no limit derived from the image, so the buffer's own size serves
    // as the bound.
    AssignOutput(data, buffer, jpx.GetOutputLength(), buffer.Size());
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
