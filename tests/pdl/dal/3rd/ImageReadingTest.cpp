// TIFF files, written here with libtiff, read into image XObjects: the kinds
// whose samples are kept, those drawn as RGB, compressed strips, damaged
// files; image files whose declared size is refused before anything is
// decoded, and formats whose readers are not trusted.
#include <FreeImage.h>
#include <tiffio.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "pdl/adp/Streams.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/colors/ColorTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL;
namespace FI = Talvorennick::PDL::_3rd::FreeImage;
using Bytes = std::vector<std::uint8_t>;
using Family = ADP::ColorSpace::Type;
using ColorTesting::LastCode;

namespace {

// Comparing unsigned bytes lets the tests write expected samples as plain numbers, whether or not
// char is signed here.
Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string ReadAll(const std::filesystem::path& path)
{
    // Binary mode matters: where text mode translates line ends, it would alter image bytes. A
    // file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fields of a one-strip TIFF and its rows, packed as TIFF has them.
struct Tiff {
    std::uint32_t width, height;
    std::uint16_t bits, samples, photometric;
    // Each row is padded to a whole byte, so three 2-bit pixels take one byte and 32 one-bit
    // pixels take four.
    std::string rows;
    // Sets tags beyond the basic ones; nullptr means there are none.
    std::function<void(TIFF*)> more;
};

// Write makes a file in the temporary folder and hands back its bytes, which a test may cut short
// before Read turns them into an image XObject held against the samples that went in.
class ImageReading : public ColorTesting::ColorsTest {
protected:
    void TearDown() override
    {
        FI::UnInit();
        ColorsTest::TearDown();
    }

    // The file stays in the temporary folder, and a second call with the same name overwrites it.
    std::string Write(const Tiff& t, const std::string& name)
    {
        const std::filesystem::path path = m_Temp.Path() / name;
        TIFF* out = TIFFOpen(path.string().c_str(), "w");
        EXPECT_TRUE(out);
        TIFFSetField(out, TIFFTAG_IMAGEWIDTH, t.width);
        TIFFSetField(out, TIFFTAG_IMAGELENGTH, t.height);
        TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, t.bits);
        TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, t.samples);
        TIFFSetField(out, TIFFTAG_PHOTOMETRIC, t.photometric);
        TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // One strip spans the whole height, so the single write to strip 0 below takes all the
        // rows.
        TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, t.height);
        // Extra tags must be set before any sample is written, because libtiff settles compression
        // and layout at the first write. They come after the basic tags, so they can also turn the
        // strip layout into tiles.
        if (t.more)
            t.more(out);
        // Setting a tile width in t.more is what makes the file tiled. Only tile 0 is written, so
        // the image must fit in one tile.
        if (TIFFIsTiled(out)) {
            EXPECT_EQ(TIFFWriteEncodedTile(out, 0, const_cast<char*>(t.rows.data()), t.rows.size()),
                      static_cast<tmsize_t>(t.rows.size()));
        } else {
            EXPECT_EQ(TIFFWriteEncodedStrip(out, 0, const_cast<char*>(t.rows.data()), t.rows.size()),
                      static_cast<tmsize_t>(t.rows.size()));
        }
        // Closing writes the directory, after the samples already in the file. Reading the bytes
        // back any earlier would give a file without one.
        TIFFClose(out);
        return ReadAll(path);
    }

    ADP::Stream_XObject_ImagePtr Read(const std::string& file)
    {
        return FI::CreateImageADP(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), *m_Doc,
                                  *m_Colors);
    }
};

// Packs 16-bit samples in the byte order of the host, which is how libtiff expects them from its
// caller. On a little-endian machine 0x0102 becomes the bytes 02 01, while the image data is
// expected as 01 02.
std::string Words(std::initializer_list<std::uint16_t> values)
{
    std::string native;
    for (std::uint16_t v : values)
        native.append(reinterpret_cast<const char*>(&v), 2);
    return native;
}

TEST_F(ImageReading, SamplesAreKeptWithTheirDepth)
{
    // Gray of 16 bits: high byte first.
    const ADP::Stream_XObject_ImagePtr gray16 =
        Read(Write({2, 1, 16, 1, PHOTOMETRIC_MINISBLACK, Words({0x0102, 0xFFFE}), nullptr}, "gray16.tif"));
    EXPECT_EQ(16, gray16->BitsPerComponent);
    EXPECT_EQ(Family::DeviceGray, gray16->ColorSpace->Family);
    EXPECT_EQ((Bytes{1, 2, 0xFF, 0xFE}), AsBytes(gray16->m_Data.Get()));

    // Gray with an alpha sample: a soft mask.
    const std::uint16_t unassociated = EXTRASAMPLE_UNASSALPHA;
    const ADP::Stream_XObject_ImagePtr grayAlpha =
        Read(Write({2, 1, 8, 2, PHOTOMETRIC_MINISBLACK, std::string("\x10\xFF\x20\x80", 4),
                    [&](TIFF* t) { TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &unassociated); }},
                   "gray-alpha.tif"));
    // Samples are interleaved by pixel: 10 FF 20 80 is gray 10 with alpha FF, then gray 20 with
    // alpha 80. The gray samples stay in the image and the alpha samples move to the mask.
    EXPECT_EQ((Bytes{0x10, 0x20}), AsBytes(grayAlpha->m_Data.Get()));
    // Must stop the test on failure, since the next line reads through SMask.
    ASSERT_FALSE(grayAlpha->SMask.IsEmpty());
    EXPECT_EQ((Bytes{0xFF, 0x80}), AsBytes(grayAlpha->SMask->m_Data.Get()));

    // A 2-bit palette: an Indexed space of four entries from the 16-bit map.
    std::vector<std::uint16_t> red = {0x0000, 0x1100, 0x2200, 0xFF00}, green = {0x0100, 0x0200, 0x0300, 0x0400},
                               blue = {0, 0, 0, 0};
    // The byte 0x1B is 00 01 10 11 in bits: pixels 0, 1 and 2, then two bits of padding, which the
    // expected data keeps. TIFF wants one map per colour, each with 1 << 2 = 4 entries.
    const ADP::Stream_XObject_ImagePtr palette =
        Read(Write({3, 1, 2, 1, PHOTOMETRIC_PALETTE, std::string("\x1B", 1),
                    [&](TIFF* t) { TIFFSetField(t, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data()); }},
                   "palette.tif"));
    EXPECT_EQ(2, palette->BitsPerComponent);
    EXPECT_EQ((Bytes{0x1B}), AsBytes(palette->m_Data.Get()));
    ASSERT_EQ(Family::Indexed, palette->ColorSpace->Family);
    // HiVal is the highest index, not the number of entries.
    EXPECT_EQ(3, palette->ColorSpace->HiVal);
    // The table holds the high byte of each 16-bit map value, interleaved as RGB. Entry 1 is red
    // 0x1100, green 0x0200, blue 0, which gives 11 02 00.
    EXPECT_EQ((Bytes{0, 1, 0, 0x11, 2, 0, 0x22, 3, 0, 0xFF, 4, 0}),
              AsBytes(palette->ColorSpace->LookupStream->m_Data.Get()));

    // RGB of 16 bits, and CMYK.
    const ADP::Stream_XObject_ImagePtr rgb16 =
        Read(Write({1, 1, 16, 3, PHOTOMETRIC_RGB, Words({0x1234, 0x5678, 0x9ABC}), nullptr}, "rgb16.tif"));
    EXPECT_EQ(Family::DeviceRGB, rgb16->ColorSpace->Family);
    EXPECT_EQ((Bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), AsBytes(rgb16->m_Data.Get()));
    const ADP::Stream_XObject_ImagePtr cmyk =
        Read(Write({1, 1, 8, 4, PHOTOMETRIC_SEPARATED, std::string("\x01\x02\x03\x04", 4), nullptr}, "cmyk.tif"));
    EXPECT_EQ(Family::DeviceCMYK, cmyk->ColorSpace->Family);
    EXPECT_EQ((Bytes{1, 2, 3, 4}), AsBytes(cmyk->m_Data.Get()));

    // RGBA whose alpha is all opaque: no soft mask.
    const ADP::Stream_XObject_ImagePtr opaque =
        Read(Write({1, 1, 8, 4, PHOTOMETRIC_RGB, std::string("\x01\x02\x03\xFF", 4),
                    [&](TIFF* t) { TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &unassociated); }},
                   "opaque.tif"));
    EXPECT_EQ((Bytes{1, 2, 3}), AsBytes(opaque->m_Data.Get()));
    EXPECT_TRUE(opaque->SMask.IsEmpty());
}

TEST_F(ImageReading, OtherLayoutsAreDrawnAsRgb)
{
    // A 16 x 16 tile of gray: drawn, every pixel as three equal samples.
    std::string tile(256, '\0');
    // Each of the 256 pixels gets its own value, row * 16 + column, so a misplaced pixel shows.
    for (std::size_t i = 0; i < tile.size(); ++i)
        tile[i] = static_cast<char>(i);
    const ADP::Stream_XObject_ImagePtr tiled =
        Read(Write({16, 16, 8, 1, PHOTOMETRIC_MINISBLACK, tile, [](TIFF* t) {
                        TIFFSetField(t, TIFFTAG_TILEWIDTH, 16);
                        TIFFSetField(t, TIFFTAG_TILELENGTH, 16);
                    }},
                   "tiled.tif"));
    EXPECT_EQ(8, tiled->BitsPerComponent);
    EXPECT_EQ(Family::DeviceRGB, tiled->ColorSpace->Family);
    const std::string drawn = tiled->m_Data.Get();
    // 16 * 16 pixels of three samples make 768 bytes.
    ASSERT_EQ(768u, drawn.size());
    // Pixel 0x11 is row 1, column 1, found at byte 51. Rows drawn bottom up would give 0xE1 here,
    // and mirrored columns 0x1E.
    EXPECT_EQ((Bytes{0x11, 0x11, 0x11}), AsBytes(drawn.substr(3 * 0x11, 3)));
    EXPECT_TRUE(tiled->SMask.IsEmpty());

    // Samples of 32-bit floating point cannot be drawn.
    const std::string floats(4, '\0');
    EXPECT_EQ("PDL::ERR_NOT_IMPLEMENTED",
              LastCode([&] {
                  Read(Write({1, 1, 32, 1, PHOTOMETRIC_MINISBLACK, floats,
                              [](TIFF* t) { TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP); }},
                             "float.tif"));
              }));
}

TEST_F(ImageReading, DamagedFilesAreRefused)
{
    const std::string good = Write({4, 2, 8, 3, PHOTOMETRIC_RGB, std::string(24, '\x40'), nullptr}, "good.tif");
    // The whole file must read first, so that the refusals below can only come from the cuts. 4 *
    // 2 pixels of three samples are 24 bytes.
    EXPECT_EQ(24u, Read(good)->m_Data.Get().size());
    // Cut inside the strip, and cut inside the directory.
    EXPECT_EQ("PDL::ERR_WRONG_FORMAT", LastCode([&] { Read(good.substr(0, 20)); }));
    // The directory lies behind the strip, so losing the last 40 bytes leaves the samples whole
    // and the directory short.
    EXPECT_EQ("PDL::ERR_WRONG_FORMAT", LastCode([&] { Read(good.substr(0, good.size() - 40)); }));
    // Read from a path as from memory.
    std::ofstream(m_Temp.Path() / "file.tif", std::ios::binary) << good;
    // The unnamed stream above is destroyed at the end of its statement, so the file is flushed
    // and closed before it is read here.
    EXPECT_EQ(24u, FI::CreateImageADP((m_Temp.Path() / "file.tif").wstring(), *m_Doc, *m_Colors)->m_Data.Get().size());
}

// Strips compressed the ways real TIFF files are give the samples written.
TEST_F(ImageReading, CompressedStripsGiveTheirSamples)
{
    std::string rgb(8 * 4 * 3, '\0');
    // A row is 24 bytes: four pixels of 0x40, then four of 0xC0. The runs give the compressors
    // something to shorten, and the step tests the predictor.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<char>(i % 24 < 12 ? 0x40 : 0xC0);
    const struct {
        const char* name;
        std::uint16_t compression, predictor;
    } rgbCases[] = {{"lzw", COMPRESSION_LZW, PREDICTOR_HORIZONTAL},
                    {"deflate", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE},
                    {"packbits", COMPRESSION_PACKBITS, PREDICTOR_NONE}};
    for (const auto& c : rgbCases) {
        SCOPED_TRACE(c.name);
        const ADP::Stream_XObject_ImagePtr image =
            Read(Write({8, 4, 8, 3, PHOTOMETRIC_RGB, rgb, [&](TIFF* t) {
                            // Compression comes first because the predictor tag belongs to the
                            // codec and is unknown to libtiff until that codec is chosen. PackBits
                            // has no such tag, hence the condition below.
                            TIFFSetField(t, TIFFTAG_COMPRESSION, c.compression);
                            if (c.predictor != PREDICTOR_NONE)
                                TIFFSetField(t, TIFFTAG_PREDICTOR, c.predictor);
                        }},
                       std::string(c.name) + ".tif"));
        EXPECT_EQ(Family::DeviceRGB, image->ColorSpace->Family);
        EXPECT_EQ(AsBytes(rgb), AsBytes(image->m_Data.Get()));
    }

    // JPEG in YCbCr, as photographs are: drawn as RGB, near the colour written.
    const std::string orange = [] {
        std::string rows;
        for (int i = 0; i < 16 * 16; ++i)
            rows += "\xF0\x80\x20";
        return rows;
    }();
    const ADP::Stream_XObject_ImagePtr photo =
        Read(Write({16, 16, 8, 3, PHOTOMETRIC_YCBCR, orange, [](TIFF* t) {
                        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
                        // Lets the RGB rows be passed in as they are; libtiff converts them to
                        // YCbCr while compressing. Like the predictor, this tag exists only once
                        // its codec is set.
                        TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
                    }},
                   "photo.tif"));
    EXPECT_EQ(Family::DeviceRGB, photo->ColorSpace->Family);
    const std::string drawn = photo->m_Data.Get();
    // Guards the loop below, which indexes both strings by the size of one.
    ASSERT_EQ(orange.size(), drawn.size());
    // JPEG is lossy, so each sample may be off by 8. The casts keep 0xF0 from being compared as a
    // negative char.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        ASSERT_NEAR(static_cast<std::uint8_t>(orange[i]), static_cast<std::uint8_t>(drawn[i]), 8) << i;

    // Fax: 1-bit min-is-white rows, kept with Decode [1 0].
    std::string bilevel(4 * 4, '\0');
    // Rows are 32 / 8 = 4 bytes, and row r sets the upper half of its byte r. Row 2 thus has
    // pixels 16 to 19 set, at byte 10, and every row differs from the others.
    for (std::size_t r = 0; r < 4; ++r)
        bilevel[r * 4 + r] = '\xF0';
    for (const std::uint16_t compression : {COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX4}) {
        SCOPED_TRACE(compression);
        const ADP::Stream_XObject_ImagePtr fax =
            Read(Write({32, 4, 1, 1, PHOTOMETRIC_MINISWHITE, bilevel,
                        [&](TIFF* t) { TIFFSetField(t, TIFFTAG_COMPRESSION, compression); }},
                       "fax.tif"));
        EXPECT_EQ(1, fax->BitsPerComponent);
        // The set bits mean black in the file but white in a plain gray image. Decode swaps the
        // meaning, so the bits themselves need no inversion.
        EXPECT_EQ(std::vector<double>({1, 0}), fax->Decode);
        EXPECT_EQ(AsBytes(bilevel), AsBytes(fax->m_Data.Get()));
    }
}

// Image files under a kilobyte that declare gigabytes are refused before
// anything is decoded; a large image that its file plausibly holds is read.
TEST_F(ImageReading, DeclaredSizesAreCheckedBeforeDecoding)
{
    const std::filesystem::path seeds =
        std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "image_file";
    for (const char* name : {"bmp-declares-gigabytes", "bmp-declares-terabytes", "png-declares-gigabytes",
                             "gif-declares-gigabytes", "tiff-declares-gigabytes", "jpeg-declares-gigabytes",
                             "ppm-declares-gigabytes"}) {
        SCOPED_TRACE(name);
        const std::string file = ReadAll(seeds / name);
        // ReadAll gives an empty string for a missing seed; stopping here tells that apart from a
        // refusal of the declared size.
        ASSERT_FALSE(file.empty());
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", LastCode([&] { Read(file); }));
    }

    // 6000 x 6000 white gray: 36 MB from a file of some 35 KB.
    FIBITMAP* white = FreeImage_Allocate(6000, 6000, 8);
    // Filled row by row through the scan line pointer, since FreeImage may pad rows in memory.
    for (unsigned y = 0; y < 6000; ++y)
        std::memset(FreeImage_GetScanLine(white, y), 0xFF, 6000);
    const std::filesystem::path png = m_Temp.Path() / "white.png";
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, white, png.string().c_str(), PNG_Z_BEST_COMPRESSION));
    FreeImage_Unload(white);
    // Deflate shrinks data by at most about 1032 to 1, and 36000000 / 1032 is about 34900 bytes.
    // This image sits near that limit, so a size check much stricter than the format allows would
    // wrongly refuse it.
    EXPECT_LT(std::filesystem::file_size(png), 64u << 10);
    EXPECT_EQ(36000000u, FI::CreateImageADP(png.wstring(), *m_Doc, *m_Colors)->m_Data.Get().size());
}

TEST_F(ImageReading, OnlyTrustedFormatsAreRead)
{
    const std::string ppm = "P6 2 1 255\n\x01\x02\x03\x04\x05\x06";
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6}), AsBytes(Read(ppm)->m_Data.Get()));
    // XPM (whose reader leaks on damaged files) and Targa (whose reader
    // asserts) are not read, from memory or by extension.
    const std::string xpm = "/* XPM */\nstatic char *x[] = {\n\"1 1 1 1\",\n\"a c #FF0000\",\n\"a\"\n};\n";
    EXPECT_EQ("PDL::ERR_WRONG_FORMAT", LastCode([&] { Read(xpm); }));
    // The length is given explicitly because the data starts with a zero byte, where a plain C
    // string would end.
    const std::string targa("\0\0\x02\0\0\0\0\0\0\0\0\0\x01\0\x01\0\x18\0\x01\x02\x03", 21);
    std::ofstream(m_Temp.Path() / "one.tga", std::ios::binary) << targa;
    EXPECT_EQ("PDL::ERR_WRONG_FORMAT",
              LastCode([&] { FI::CreateImageADP((m_Temp.Path() / "one.tga").wstring(), *m_Doc, *m_Colors); }));
}

} // namespace

} // namespace QVT_UNITY_ID
