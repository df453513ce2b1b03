#pragma once
// One JPEG 2000 compression or decompression run of the codec kit, between an
// input and an output byte stream. The sample callbacks address one byte per
// sample: pixel (row, column) starts at byte (row × width + column) ×
// bytesPerPixel, bytesPerPixel = (samples per pixel × bits + 7) / 8, and
// component c is the byte at offset c; the kit moves every depth of PDF
// image data through that layout.
//
// A run operation whose handle is not open, or a Start whose handle is open
// already, throws "PDL::ERR_INCONSISTENCY"; a kit failure "PDL::ERR_UNKNOWN"
// with the kit's result. The destructor ends whatever run is still open.
#include <cstdint>
#include <string>

#include <boost/noncopyable.hpp>

#include "pdl/codeckit/JP2.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

class JpxStream : private boost::noncopyable {
public:
    JpxStream(const IO::Stream::Ptr& input, const IO::Stream::Ptr& output);
    ~JpxStream();

    // Compression, in this order.
    // 1 for gray, 3 for RGB, 4 for CMYK names; any other throws
    // "PDL::ERR_PDF_UNSUPPORTED_FEATURE" (the name).
    void SetSamplesPerPixel(const std::string& colorSpaceName);
    // Samples per pixel other than 1, 3, 4: "PDL::ERR_UNKNOWN" (the count).
    void CompressStart();
    // 0: "PDL::ERR_WRONG_PARAM" (0).
    void SetWidth(unsigned long width);
    void SetHeight(unsigned long height);
    // Outside 1..38: "PDL::ERR_WRONG_PARAM" (the value).
    void SetBitsPerSample(unsigned long bits);
    // From the samples per pixel; another count throws
    // "PDL::ERR_PDF_UNSUPPORTED_FEATURE".
    void SetColorSpace();
    // Outside 1..100: "PDL::ERR_WRONG_PARAM" (the value).
    void SetQuality(unsigned long quality);
    void SetProperties();
    void CompressImage();
    void CompressEnd();

    // Decompression, in this order.
    void DecompressStart();
    // The size the image must have, 0 for any; set before
    // SetDecompProperties, which hands it to the kit so that an image of
    // another size is not decoded (its header still gives its size).
    void SetExpectedSize(std::uint64_t width, std::uint64_t height)
    {
        m_ExpectedWidth = width;
        m_ExpectedHeight = height;
    }
    // False: the samples are the indices of the caller's palette, kept as
    // coded (the file's palette is not applied, no index is scaled). Set
    // before SetDecompProperties.
    void SetExpandPalette(bool expand) { m_ExpandPalette = expand ? 1 : 0; }
    // Also hands the kit the output's size, so that samples that cannot fit
    // are not decoded.
    void SetDecompProperties();
    // A palette image: "PDL::ERR_PDF_UNSUPPORTED_FEATURE".
    void GetProperties();
    void DecompressImage();
    void DecompressEnd();
    // The name of the kit's colour space: "DeviceGray", "DeviceRGB",
    // "ICCBased" or "DeviceCMYK"; another number throws
    // "PDL::ERR_IMG_UNRECOGNIZED_FORMAT" (the number).
    std::string GetColorSpace() const;

    std::uint64_t GetWidth() const { return m_Width; }
    std::uint64_t GetHeight() const { return m_Height; }
    std::uint64_t GetSamplesPerPixel() const { return m_SamplesPerPixel; }
    std::uint64_t GetBitsPerSample() const { return m_BitsPerSample; }
    std::uint64_t GetOutputLength() const { return m_OutputLength; }
    // (samples per pixel × bits + 7) / 8; 0 when the product is too large.
    std::uint64_t BytesPerPixel() const;

    // Callbacks of the kit; none throws. The user data of Read, Output,
    // Input and Write is the JpxStream.
    static void* Malloc(std::int64_t size, std::int64_t userData);
    static JP2_Error Free(void* block, std::int64_t userData);
    // The count of bytes copied: up to `length`, fewer at the end of the
    // input, 0 at or past it; -2 for null arguments.
    static JP2_Error Read(unsigned char* buffer, std::uint64_t position, std::uint64_t length, std::int64_t userData);
    // -3 for null arguments; -100 for a component, row or column outside the
    // image or a store that fails.
    static JP2_Error Output(unsigned char* samples, std::int16_t component, std::uint64_t row, std::uint64_t column,
                            std::uint64_t count, std::int64_t userData);
    // -5 for null arguments; -100 as for Output.
    static JP2_Error Input(unsigned char* samples, std::int16_t component, std::uint64_t row, std::uint64_t column,
                           std::uint64_t count, std::int64_t userData);
    // -3 for null arguments; -100 when the store fails.
    static JP2_Error Write(const unsigned char* data, std::uint64_t position, std::uint64_t length,
                           std::int64_t userData);

private:
    void RequireCompressor() const;
    void RequireDecompressor() const;
    void SetCompressProperty(std::int64_t property, std::int64_t value);
    void SetDecompressProperty(std::int64_t property, std::int64_t value);
    void GetDecompressProperty(std::int64_t property, std::uint64_t& value);
    // Byte position of sample j of a callback's run; false outside the image.
    bool SamplePosition(std::int16_t component, std::uint64_t row, std::uint64_t column, std::uint64_t count,
                        std::uint64_t& first, std::uint64_t& bytesPerPixel) const;

    JP2_Compress_Handle m_Compressor;
    JP2_Decompress_Handle m_Decompressor;
    std::uint64_t m_Width;
    std::uint64_t m_Height;
    std::uint64_t m_SamplesPerPixel;
    std::uint64_t m_BitsPerSample;
    std::uint64_t m_ColorSpace;
    std::uint64_t m_FileFormat;
    std::uint64_t m_Quality;
    std::uint64_t m_Tiling;
    std::uint64_t m_Progression;
    JP2_Palette* m_Palette;
    std::uint64_t m_Reduce;
    std::uint64_t m_ExpandPalette;
    std::uint64_t m_ExpectedWidth;
    std::uint64_t m_ExpectedHeight;
    IO::Stream::Ptr m_Input;
    IO::Stream::Ptr m_Output;
    std::uint64_t m_OutputLength;
};

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
