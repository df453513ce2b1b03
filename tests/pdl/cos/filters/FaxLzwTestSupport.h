#pragma once
// Helpers shared by the LZW, CCITT fax and TIFF bridge tests: a writer of codes
// most significant bit first, LZW code streams of literals, bilevel test
// images and fax data made by libtiff itself, independently of our bridge,
// or by Ghostscript.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <tiffio.h>

namespace Talvorennick {
namespace PDL {
namespace Testing {

// Packs codes of any width, most significant bit first; the last byte is
// padded with zero bits.
class BitWriter {
public:
    void Put(std::uint32_t code, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            PutBit((code >> i) & 1);
    }
    // Bits given as text, "0" and "1"; other characters are skipped.
    void Put(const std::string& bits)
    {
        for (char c : bits)
            if (c == '0' || c == '1')
                PutBit(c == '1');
    }
    void AlignToByte()
    {
        while (m_Bits % 8)
            PutBit(false);
    }
    const std::string& Bytes() const { return m_Bytes; }

private:
    void PutBit(bool bit)
    {
        if (m_Bits % 8 == 0)
            m_Bytes += '\0';
        if (bit)
            m_Bytes.back() = static_cast<char>(m_Bytes.back() | (0x80 >> (m_Bits % 8)));
        ++m_Bits;
    }
    std::string m_Bytes;
    size_t m_Bits = 0;
};

// An LZW code stream made only of literal codes (each byte its own code),
// written at the width a decoder with the given early change reads them: the
// decoder adds a table entry for every code after the first, and when all
// 4097 entries are in use it starts a new table without a clear-table code.
inline std::string LiteralLZW(const std::string& bytes, int earlyChange)
{
    BitWriter out;
    int next = 258;
    int width = 9;
    bool afterClear = true;
    auto put = [&](int code) {
        out.Put(static_cast<std::uint32_t>(code), width);
        if (code == 256) {
            next = 258;
            width = 9;
            afterClear = true;
            return;
        }
        if (next >= 4097) {
            next = 258;
            width = 9;
            afterClear = true;
        }
        if (afterClear) {
            afterClear = false;
            return;
        }
        ++next;
        if (next + earlyChange == 2048)
            width = 12;
        else if (next + earlyChange == 1024)
            width = 11;
        else if (next + earlyChange == 512)
            width = 10;
    };
    put(256);
    for (unsigned char c : bytes)
        put(c);
    put(257);
    return out.Bytes();
}

// A bilevel image of `height` rows of `width` pixels, rows padded to bytes,
// 0 bits black, with runs of mixed lengths (some longer than 2560 when the
// image is wide enough) and a few rows of single-pixel changes. Pad bits are 0.
inline std::string MakeBilevelImage(std::uint32_t width, std::uint32_t height, unsigned seed)
{
    const size_t rowLength = (width + 7) / 8;
    std::string image(rowLength * height, '\0');
    unsigned state = seed;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned kind = next() % 8;
        bool white = next() % 2 == 0;
        std::uint32_t x = 0;
        while (x < width) {
            std::uint32_t run;
            if (kind == 0)
                run = 1;
            else if (kind == 1)
                run = width;
            else if (next() % 16 == 0)
                run = 1 + next() % 3000;
            else
                run = 1 + next() % 40;
            for (std::uint32_t i = 0; i < run && x < width; ++i, ++x)
                if (white)
                    image[y * rowLength + x / 8] |= static_cast<char>(0x80 >> (x % 8));
            white = !white;
        }
    }
    return image;
}

// The image with the bits past the width of each row cleared: the decoders
// may leave them set.
inline std::string ClearPadBits(std::string image, std::uint32_t width)
{
    const size_t rowLength = (width + 7) / 8;
    if (width % 8 == 0 || rowLength == 0)
        return image;
    const unsigned char mask = static_cast<unsigned char>(0xFF << (8 - width % 8));
    for (size_t i = rowLength - 1; i < image.size(); i += rowLength)
        image[i] = static_cast<char>(static_cast<unsigned char>(image[i]) & mask);
    return image;
}

// Compares decoded rows and names the first row that differs, instead of
// printing whole images.
inline ::testing::AssertionResult SameRows(const std::string& expected, const std::string& actual,
                                           size_t rowLength)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << expected.size();
    for (size_t at = 0; at < expected.size(); at += rowLength)
        if (expected.compare(at, rowLength, actual, at, rowLength) != 0)
            return ::testing::AssertionFailure() << "row " << at / rowLength << " differs";
    return ::testing::AssertionSuccess();
}

inline std::string Complemented(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return bytes;
}

// CCITT data that libtiff itself codes from an image with 0 bits black:
// `compression` 3 (Group 3, two-dimensional when `twoDim`) or 4, with the fax
// mode flags of libtiff. Written to a file in `dir` and read back raw.
inline std::string LibtiffFax(const std::string& image, std::uint32_t width, std::uint32_t height, int compression,
                              bool twoDim, int faxMode, const std::string& dir)
{
    const std::string path = dir + "/fax.tif";
    TIFF* out = TIFFOpen(path.c_str(), "w");
    if (!out) {
        ADD_FAILURE() << "cannot create " << path;
        return "";
    }
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(out, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, height);
    TIFFSetField(out, TIFFTAG_COMPRESSION, compression);
    if (compression == COMPRESSION_CCITTFAX3)
        TIFFSetField(out, TIFFTAG_GROUP3OPTIONS, twoDim ? GROUP3OPT_2DENCODING : 0);
    TIFFSetField(out, TIFFTAG_FAXMODE, faxMode);
    std::string samples = Complemented(image); // the coder takes 1 bits as black
    if (TIFFWriteEncodedStrip(out, 0, &samples[0], static_cast<tmsize_t>(samples.size())) < 0)
        ADD_FAILURE() << "libtiff could not code the image";
    TIFFClose(out);

    TIFF* in = TIFFOpen(path.c_str(), "r");
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return "";
    }
    uint64_t* counts = nullptr;
    TIFFGetField(in, TIFFTAG_STRIPBYTECOUNTS, &counts);
    std::string raw(static_cast<size_t>(counts[0]), '\0');
    if (TIFFReadRawStrip(in, 0, &raw[0], static_cast<tmsize_t>(raw.size())) < 0)
        ADD_FAILURE() << "cannot read the strip";
    TIFFClose(in);
    return raw;
}

// True when Ghostscript can be run.
inline bool HaveGhostscript()
{
    return std::system("command -v gs >/dev/null 2>&1") == 0;
}

// Group 4 data of an image with 0 bits black, every row padded to a byte
// (/EncodedByteAlign true), coded by Ghostscript's CCITTFaxEncode through
// files in `dir`; "" when that fails.
inline std::string GhostscriptByteAlignedG4(const std::string& image, std::uint32_t width, std::uint32_t height,
                                            const std::string& dir)
{
    std::ofstream(dir + "/image.raw", std::ios::binary) << image;
    std::ofstream(dir + "/encode.ps") << "/in (" << dir << "/image.raw) (r) file def /out (" << dir
                                      << "/coded.bin) (w) file << /K -1 /Columns " << width << " /Rows " << height
                                      << " /EncodedByteAlign true >> /CCITTFaxEncode filter def out in "
                                      << image.size() << " string readstring pop writestring out closefile\n";
    const std::string command = "gs -q -dNOSAFER -dNODISPLAY -dBATCH -dNOPAUSE '" + dir + "/encode.ps' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return "";
    std::ifstream in(dir + "/coded.bin", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace Testing
} // namespace PDL
} // namespace Talvorennick
