/*
 * Drives one JPEG 2000 encode or decode through the codec kit, which pulls and pushes data by
 * callbacks into this object. When encoding, the setters record the image's layout and pass it to
 * the kit, Input supplies samples and Write stores the coded file. When decoding, Read supplies
 * the coded bytes, GetProperties records the layout and Output stores the samples. Both directions
 * find a sample's place in the interleaved data through SamplePosition, so width, height,
 * component count and depth must be set before the kit processes the image. Kit failures become
 * exceptions, while exceptions inside callbacks become return values.
 */
#include "pdl/cos/filters/JpxStream.h"

#include <cstdlib>

#include "pdl/codeckit/CodecLibraries.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

const JP2_Error kReadNull = -2;
const JP2_Error kStoreNull = -3;
const JP2_Error kInputNull = -5;
// Covers more than a position outside the image: a callback also returns it when the input or
// output stream throws.
const JP2_Error kOutsideImage = -100;

// Wider than what the kit accepts: a depth of 20 passes the check in SetBitsPerSample, and the
// refusal then comes from the kit as ERR_UNKNOWN.
const std::uint64_t kLargestBitsPerSample = 38;
const std::uint64_t kLargestQuality = 100;

// The kit's colour numbers of palette images.
bool IsPaletteColorSpace(std::uint64_t number)
{
    // GetProperties refuses these numbers; one that is not listed is treated there as an image
    // without a palette.
    return number == 11 || number == 21 || number == 31 || number == 41 || number == 51 || number == 61;
}

// The kit takes property values and user data as 64-bit integers, so the object's address travels
// as a number and each callback casts it back. The object must therefore outlive the kit's handle.
std::int64_t UserData(const void* stream)
{
    return reinterpret_cast<std::int64_t>(stream);
}

// The conversion drops the function's type, so the compiler cannot notice a callback whose
// signature no longer matches what the kit calls. Change such a signature only together with the
// kit's.
template <class Callback>
std::int64_t CallbackValue(Callback callback)
{
    return reinterpret_cast<std::int64_t>(callback);
}

} // namespace

// Opens nothing and checks neither stream. An expected size of 0 stands for none given, and the
// quality of 90 holds until SetQuality replaces it.
JpxStream::JpxStream(const IO::Stream::Ptr& input, const IO::Stream::Ptr& output)
    : m_Compressor(nullptr), m_Decompressor(nullptr), m_Width(0), m_Height(0), m_SamplesPerPixel(0),
      m_BitsPerSample(0), m_ColorSpace(0), m_FileFormat(JP2_FORMAT_JP2), m_Quality(90), m_Tiling(0),
      m_Progression(0), m_Palette(nullptr), m_Reduce(0), m_ExpandPalette(1), m_ExpectedWidth(0),
      m_ExpectedHeight(0), m_Input(input), m_Output(output),
      m_OutputLength(0)
{
}

JpxStream::~JpxStream()
{
    // The kit's End operations release the handle whatever they report, so
    // each is called once.
    if (m_Compressor)
        JP2_Compress_End(m_Compressor);
    m_Compressor = nullptr;
    if (m_Decompressor)
        JP2_Decompress_End(m_Decompressor);
    m_Decompressor = nullptr;
    // The streams are let go only after both handles have ended, so that a callback made during an
    // end would still find them.
    m_Output.reset();
    m_Input.reset();
}

// Rounds the bits of a whole pixel up to bytes: 3 × 8 bits give 3, 3 × 16 give 6, and a single
// 1-bit sample gives 1. An overflow gives 0, as does a layout not yet set; SamplePosition then
// refuses every component, since none is below 0.
std::uint64_t JpxStream::BytesPerPixel() const
{
    std::uint64_t bits;
    if (__builtin_mul_overflow(m_SamplesPerPixel, m_BitsPerSample, &bits) || bits > UINT64_MAX - 7)
        return 0;
    return (bits + 7) / 8;
}

void JpxStream::RequireCompressor() const
{
    if (!m_Compressor)
        PDL_THROW(ERR_INCONSISTENCY);
}

void JpxStream::RequireDecompressor() const
{
    if (!m_Decompressor)
        PDL_THROW(ERR_INCONSISTENCY);
}

// Throws with the handle still open, so after a refused property the destructor is what ends the
// compressor.
void JpxStream::SetCompressProperty(std::int64_t property, std::int64_t value)
{
    const JP2_Error result = JP2_Compress_SetProp(m_Compressor, property, value, -1, -1);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
}

void JpxStream::SetDecompressProperty(std::int64_t property, std::int64_t value)
{
    const JP2_Error result = JP2_Decompress_SetProp(m_Decompressor, property, value);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
}

void JpxStream::GetDecompressProperty(std::int64_t property, std::uint64_t& value)
{
    const JP2_Error result = JP2_Decompress_GetProp(m_Decompressor, property, &value, 0, 0);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
}

// --------------------------------------------------------------- compression

void JpxStream::SetSamplesPerPixel(const std::string& colorSpaceName)
{
    // Has to run before CompressStart, which needs the count to open the compressor. Calibrated
    // names count like their device forms, and an unknown name throws without changing the count.
    if (IsCSNameDeviceGray(colorSpaceName, true) || colorSpaceName == "CalGray")
        m_SamplesPerPixel = 1;
    else if (IsCSNameDeviceRGB(colorSpaceName, true) || colorSpaceName == "CalRGB")
        m_SamplesPerPixel = 3;
    else if (IsCSNameDeviceCMYK(colorSpaceName, true))
        m_SamplesPerPixel = 4;
    else
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE, colorSpaceName);
}

void JpxStream::CompressStart()
{
    if (m_Compressor)
        PDL_THROW(ERR_INCONSISTENCY);
    // Catches a count still at 0 because SetSamplesPerPixel was not called. It also makes the
    // narrowing to 16 bits below lossless.
    if (m_SamplesPerPixel != 1 && m_SamplesPerPixel != 3 && m_SamplesPerPixel != 4)
        PDL_THROW(ERR_UNKNOWN, static_cast<unsigned long long>(m_SamplesPerPixel));
    CodecKit::RequireOpenJpeg();
    const JP2_Error result =
        JP2_Compress_Start(&m_Compressor, Malloc, 0, Free, 0, static_cast<std::int16_t>(m_SamplesPerPixel));
    if (result != 0) {
        // Keeps the destructor from ending a compressor that failed to open.
        m_Compressor = nullptr;
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    }
}

void JpxStream::SetWidth(unsigned long width)
{
    RequireCompressor();
    if (width == 0)
        PDL_THROW(ERR_WRONG_PARAM, 0);
    // Kept as well as sent: the kit needs the width for the file, and SamplePosition needs the
    // same value to find rows in the input. The height and the depth are kept for the same reason.
    m_Width = width;
    SetCompressProperty(JP2_PROP_WIDTH, static_cast<std::int64_t>(width));
}

void JpxStream::SetHeight(unsigned long height)
{
    RequireCompressor();
    if (height == 0)
        PDL_THROW(ERR_WRONG_PARAM, 0);
    m_Height = height;
    SetCompressProperty(JP2_PROP_HEIGHT, static_cast<std::int64_t>(height));
}

void JpxStream::SetBitsPerSample(unsigned long bits)
{
    RequireCompressor();
    if (bits < 1 || bits > kLargestBitsPerSample)
        PDL_THROW(ERR_WRONG_PARAM, bits);
    m_BitsPerSample = bits;
    SetCompressProperty(JP2_PROP_BITS, static_cast<std::int64_t>(bits));
}

void JpxStream::SetColorSpace()
{
    RequireCompressor();
    // Chosen from the component count alone, so a calibrated space is written as its plain
    // counterpart: "CalRGB" has 3 components and becomes JP2_COLORSPACE_RGB.
    switch (m_SamplesPerPixel) {
    case 1:
        m_ColorSpace = JP2_COLORSPACE_GRAY;
        break;
    case 3:
        m_ColorSpace = JP2_COLORSPACE_RGB;
        break;
    case 4:
        m_ColorSpace = JP2_COLORSPACE_CMYK;
        break;
    default:
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
    }
    SetCompressProperty(JP2_PROP_COLORSPACE, static_cast<std::int64_t>(m_ColorSpace));
}

void JpxStream::SetQuality(unsigned long quality)
{
    RequireCompressor();
    if (quality < 1 || quality > kLargestQuality)
        PDL_THROW(ERR_WRONG_PARAM, quality);
    // Remembered because SetProperties sends the quality again; without this, a call made after
    // SetQuality would put the default of 90 back.
    m_Quality = quality;
    SetCompressProperty(JP2_PROP_QUALITY, static_cast<std::int64_t>(quality));
}

// Registers the callbacks, so it must run before CompressImage; without it the kit has neither a
// source for samples nor a place for the file.
void JpxStream::SetProperties()
{
    RequireCompressor();
    SetCompressProperty(JP2_PROP_WRITE_DATA, UserData(this));
    SetCompressProperty(JP2_PROP_WRITE, CallbackValue(&JpxStream::Write));
    SetCompressProperty(JP2_PROP_INPUT_DATA, UserData(this));
    SetCompressProperty(JP2_PROP_INPUT, CallbackValue(&JpxStream::Input));
    SetCompressProperty(JP2_PROP_FILE_FORMAT, static_cast<std::int64_t>(m_FileFormat));
    SetCompressProperty(JP2_PROP_TILING, static_cast<std::int64_t>(m_Tiling));
    SetCompressProperty(JP2_PROP_QUALITY, static_cast<std::int64_t>(m_Quality));
    SetCompressProperty(JP2_PROP_PROGRESSION, static_cast<std::int64_t>(m_Progression));
}

void JpxStream::CompressImage()
{
    RequireCompressor();
    // The whole transfer happens inside this call: samples come in through Input and the coded
    // file leaves through Write.
    const JP2_Error result = JP2_Compress_Image(m_Compressor);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
}

void JpxStream::CompressEnd()
{
    RequireCompressor();
    const JP2_Error result = JP2_Compress_End(m_Compressor);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    m_Compressor = nullptr;
}

// ------------------------------------------------------------- decompression

void JpxStream::DecompressStart()
{
    if (m_Decompressor)
        PDL_THROW(ERR_INCONSISTENCY);
    // Placed before the handle is opened, so a throw leaves nothing to release.
    CodecKit::RequireOpenJpeg();
    const JP2_Error result = JP2_Decompress_Start(&m_Decompressor, Malloc, 0, Free, 0, Read, UserData(this));
    if (result != 0) {
        m_Decompressor = nullptr;
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    }
}

// Belongs between DecompressStart and DecompressImage, since it gives the kit the Output callback
// that receives the samples.
void JpxStream::SetDecompProperties()
{
    RequireDecompressor();
    SetDecompressProperty(JP2_PROP_OUTPUT_DATA, UserData(this));
    SetDecompressProperty(JP2_PROP_OUTPUT, CallbackValue(&JpxStream::Output));
    SetDecompressProperty(JP2_PROP_REDUCE, static_cast<std::int64_t>(m_Reduce));
    SetDecompressProperty(JP2_PROP_EXPAND_PALETTE, static_cast<std::int64_t>(m_ExpandPalette));
    SetDecompressProperty(JP2_PROP_CONVERT_COLOR, 1);
    // What the output can hold: samples that cannot fit are not decoded.
    if (m_Output && m_Output->GetLength() > 0)
        SetDecompressProperty(JP2_PROP_OUTPUT_CAPACITY, m_Output->GetLength());
    // Passed on only when given, so that a 0 is not taken for a real size. The height is handled
    // on its own in the same way.
    if (m_ExpectedWidth)
        SetDecompressProperty(JP2_PROP_WIDTH, static_cast<std::int64_t>(m_ExpectedWidth));
    if (m_ExpectedHeight)
        SetDecompressProperty(JP2_PROP_HEIGHT, static_cast<std::int64_t>(m_ExpectedHeight));
}

// Must run before DecompressImage. Until the width, height, component count and depth are
// recorded, SamplePosition finds an empty image and Output refuses whatever the kit delivers.
void JpxStream::GetProperties()
{
    RequireDecompressor();
    GetDecompressProperty(JP2_PROP_COMPONENTS, m_SamplesPerPixel);
    GetDecompressProperty(JP2_PROP_COLORSPACE, m_ColorSpace);
    const JP2_Channel_Def* definitions = nullptr;
    std::uint64_t definitionCount = 0;
    JP2_Error result = JP2_Decompress_GetChannelDefs(m_Decompressor, &definitions, &definitionCount);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    // Every path in this branch throws: with the kit's result if the palette cannot be fetched,
    // with ERR_UNKNOWN if it is null, and otherwise as an unsupported feature. The properties
    // below are thus read only for images without a palette number.
    if (IsPaletteColorSpace(m_ColorSpace)) {
        result = JP2_Decompress_GetPalette(m_Decompressor, &m_Palette);
        if (result != 0)
            PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
        if (!m_Palette)
            PDL_THROW(ERR_UNKNOWN);
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
    }
    GetDecompressProperty(JP2_PROP_WIDTH, m_Width);
    GetDecompressProperty(JP2_PROP_HEIGHT, m_Height);
    GetDecompressProperty(JP2_PROP_BITS, m_BitsPerSample);
    std::uint64_t codedBits = 0;
    GetDecompressProperty(JP2_PROP_CODED_BITS, codedBits);
}

void JpxStream::DecompressImage()
{
    RequireDecompressor();
    // Samples arrive in Output during this call, so a failure part of the way through can leave
    // some of them already in the output stream.
    const JP2_Error result = JP2_Decompress_Image(m_Decompressor);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
}

void JpxStream::DecompressEnd()
{
    RequireDecompressor();
    const JP2_Error result = JP2_Decompress_End(m_Decompressor);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    m_Decompressor = nullptr;
}

std::string JpxStream::GetColorSpace() const
{
    // Gives only a name. For "ICCBased" the profile itself is not part of the result, and a colour
    // number outside these four throws with that number.
    switch (m_ColorSpace) {
    case JP2_COLORSPACE_GRAY:
        return "DeviceGray";
    case JP2_COLORSPACE_RGB:
        return "DeviceRGB";
    case JP2_COLORSPACE_ICC:
        return "ICCBased";
    case JP2_COLORSPACE_CMYK:
        return "DeviceCMYK";
    default:
        PDL_THROW(ERR_IMG_UNRECOGNIZED_FORMAT, static_cast<unsigned long long>(m_ColorSpace));
    }
}

// ----------------------------------------------------------------- callbacks

void* JpxStream::Malloc(std::int64_t size, std::int64_t)
{
    // The size is signed here; cast to size_t, a negative one would become an enormous request.
    if (size < 0)
        return nullptr;
    // An empty request gets one byte, because malloc(0) may return null and would then look like a
    // failure.
    return std::malloc(size ? static_cast<size_t>(size) : 1);
}

JP2_Error JpxStream::Free(void* block, std::int64_t)
{
    std::free(block);
    return 0;
}

JP2_Error JpxStream::Read(unsigned char* buffer, std::uint64_t position, std::uint64_t length, std::int64_t userData)
{
    // Negative, so that it cannot be mistaken for a byte count, which is what this callback
    // returns on success.
    if (!buffer || !userData)
        return kReadNull;
    const JpxStream* stream = reinterpret_cast<const JpxStream*>(userData);
    try {
        const std::uint64_t size = static_cast<std::uint64_t>(stream->m_Input->GetLength());
        // Tested before the subtraction below, which would wrap for a position past the end.
        if (length == 0 || position >= size)
            return 0;
        // The count actually copied, so that the kit sees where the data ends.
        const std::uint64_t count = length < size - position ? length : size - position;
        // With 100 bytes of input, a request for 32 at position 90 copies 10 and returns 10; the
        // next one, at 100, returns 0.
        stream->m_Input->GetChars(static_cast<std::int64_t>(position), static_cast<size_t>(count),
                                  reinterpret_cast<char*>(buffer));
        return static_cast<JP2_Error>(count);
    } catch (...) {
        return 0;
    }
}

// Checks a run of samples in one row and turns its start into a byte position. The component is a
// byte offset within the pixel, so 3 components of 16 bits allow 0 to 5. Nothing is written to
// first when the run is refused.
bool JpxStream::SamplePosition(std::int16_t component, std::uint64_t row, std::uint64_t column, std::uint64_t count,
                               std::uint64_t& first, std::uint64_t& bytesPerPixel) const
{
    bytesPerPixel = BytesPerPixel();
    // Comparing the count with what is left of the row avoids an overflow in column + count: in a
    // row of 100, column 90 leaves room for 10, and a count of 11 is refused. An empty run at
    // column 100 still passes.
    if (component < 0 || static_cast<std::uint64_t>(component) >= bytesPerPixel || row >= m_Height ||
        column > m_Width || count > m_Width - column)
        return false;
    // Inside the image, so that the position is below width × height ×
    // bytesPerPixel, which must fit a stream position.
    std::uint64_t pixels;
    std::uint64_t end;
    // Bounding the end of the whole image once lets the sum below, and the steps the callbacks add
    // to it, go without overflow checks.
    if (__builtin_mul_overflow(m_Width, m_Height, &pixels) || __builtin_mul_overflow(pixels, bytesPerPixel, &end) ||
        end > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    // In an 8-bit RGB image 100 wide, component 1 of row 2, column 5 lies at (2 × 100 + 5) × 3 + 1
    // = 616.
    first = (row * m_Width + column) * bytesPerPixel + static_cast<std::uint64_t>(component);
    return true;
}

JP2_Error JpxStream::Output(unsigned char* samples, std::int16_t component, std::uint64_t row, std::uint64_t column,
                            std::uint64_t count, std::int64_t userData)
{
    if (!samples || !userData)
        return kStoreNull;
    JpxStream* stream = reinterpret_cast<JpxStream*>(userData);
    std::uint64_t first;
    std::uint64_t bytesPerPixel;
    if (!stream->SamplePosition(component, row, column, count, first, bytesPerPixel))
        return kOutsideImage;
    try {
        if (count == 0)
            return 0;
        // With one byte per pixel the run is contiguous and moves in one call. Otherwise its bytes
        // are spread one pixel apart: starting at 616 with 3 bytes per pixel, they go to 616, 619,
        // 622 and so on, leaving the other components untouched.
        if (bytesPerPixel == 1) {
            stream->m_Output->PutChars(static_cast<std::int64_t>(first), reinterpret_cast<const char*>(samples),
                                       static_cast<size_t>(count));
        } else {
            for (std::uint64_t j = 0; j < count; ++j)
                stream->m_Output->PutChar(static_cast<std::int64_t>(first + j * bytesPerPixel),
                                          static_cast<char>(samples[j]));
        }
    } catch (...) {
        // Exceptions must not travel through the kit. Samples of the run stored before the throw
        // stay in the output but are not counted.
        return kOutsideImage;
    }
    // Each sample handed over is one byte, so a complete 100 × 50 RGB image at 8 bits adds up to
    // 15,000.
    stream->m_OutputLength += count;
    return 0;
}

// The counterpart of Output for encoding: same position check and same spacing, but reading from
// the input. With 3 bytes per pixel it gathers every third byte, so the kit receives one component
// as a dense run.
JP2_Error JpxStream::Input(unsigned char* samples, std::int16_t component, std::uint64_t row, std::uint64_t column,
                           std::uint64_t count, std::int64_t userData)
{
    if (!samples || !userData)
        return kInputNull;
    const JpxStream* stream = reinterpret_cast<const JpxStream*>(userData);
    std::uint64_t first;
    std::uint64_t bytesPerPixel;
    if (!stream->SamplePosition(component, row, column, count, first, bytesPerPixel))
        return kOutsideImage;
    try {
        if (count == 0)
            return 0;
        if (bytesPerPixel == 1) {
            stream->m_Input->GetChars(static_cast<std::int64_t>(first), static_cast<size_t>(count),
                                      reinterpret_cast<char*>(samples));
        } else {
            for (std::uint64_t j = 0; j < count; ++j)
                samples[j] = static_cast<unsigned char>(
                    stream->m_Input->GetChar(static_cast<std::int64_t>(first + j * bytesPerPixel)));
        }
    } catch (...) {
        return kOutsideImage;
    }
    return 0;
}

JP2_Error JpxStream::Write(const unsigned char* data, std::uint64_t position, std::uint64_t length,
                           std::int64_t userData)
{
    if (!data || !userData)
        return kStoreNull;
    JpxStream* stream = reinterpret_cast<JpxStream*>(userData);
    try {
        if (length != 0) {
            // A larger position would turn negative in the signed offset the stream takes.
            if (position > static_cast<std::uint64_t>(INT64_MAX))
                return kOutsideImage;
            stream->m_Output->PutChars(static_cast<std::int64_t>(position), reinterpret_cast<const char*>(data),
                                       static_cast<size_t>(length));
        }
    } catch (...) {
        return kOutsideImage;
    }
    // Adds up bytes written rather than tracking the furthest position, so a range the kit wrote
    // twice would count twice.
    stream->m_OutputLength += length;
    return 0;
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
