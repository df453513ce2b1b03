// Flate, LZW and JPEG images drawn much smaller than their grid: decoded and
// reduced band by band, giving the pixels whole decoding gives, without ever
// holding the decoded image; drawn larger, decoded whole as before.
#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/cos/filters/LZW.h"
#include "pdl/cos/filters/Predictor.h"
#include "pdl/dal/rendering/ImageFixtures.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

using DAL::Testing::Code;

// Fills one row of samples.
typedef std::function<void(std::uint32_t y, std::uint8_t* row)> RowMaker;

// zlib data of `rows` rows of `rowBytes` bytes, made one at a time; with a
// PNG predictor each row is preceded by its tag (0, 1 and 2 in turn); with
// the TIFF predictor (`tiffColors` above 0) each 8- or 16-bit sample is
// stored as its difference to the one `tiffColors` samples before it.
std::string Deflate(std::size_t rowBytes, std::uint32_t rows, const RowMaker& make, bool png = false,
                    std::size_t bytesPerPixel = 1, std::size_t tiffColors = 0, int tiffBits = 8)
{
    // The rows go through a single zlib stream, one at a time, so the caller never holds the raw
    // image. That matters for 12000 x 12000 samples, where only one row and the compressed output
    // are in memory.
    z_stream stream = {};
    EXPECT_EQ(Z_OK, deflateInit(&stream, Z_BEST_SPEED));
    std::string out;
    // stored has one byte more than a row to leave room for the PNG tag. previous keeps the row
    // before as plain samples, not as filtered bytes, because the Up filter predicts from
    // unfiltered data.
    std::vector<std::uint8_t> row(rowBytes), previous(rowBytes, 0), stored(rowBytes + 1);
    std::vector<std::uint8_t> chunk(1 << 16);
    // One round more than there are rows: in the last, y equals rows, size stays 0 and deflate is
    // called with Z_FINISH, which writes the final block and the check value. With rows 0 that
    // round alone still gives a valid empty stream.
    for (std::uint32_t y = 0; y <= rows; ++y) {
        std::size_t size = 0;
        if (y < rows) {
            make(y, row.data());
            std::uint8_t* data = stored.data();
            if (png) {
                // Rows 0, 1 and 2 get the tags None, Sub and Up, then it starts over, so row 4 is
                // a Sub row. A reader that takes up decoding at a band's edge needs the row before
                // it for each Up row.
                const std::uint8_t tag = std::uint8_t(y % 3);
                *data++ = tag;
                std::copy(row.begin(), row.end(), data);
                if (tag == 1)
                    COS::Filter::PNGSubEncode(data, rowBytes, bytesPerPixel);
                else if (tag == 2)
                    COS::Filter::PNGUpEncode(data, previous.data(), rowBytes);
                previous = row;
            } else {
                std::copy(row.begin(), row.end(), data);
                if (tiffColors && tiffBits == 8) {
                    // Runs from the end to the front so that the sample subtracted is still the
                    // original one. With rowBytes 903 and tiffColors 3, k goes from 902 down to 3,
                    // and the first pixel stays as it is. Differences wrap at a byte: 10 after 20
                    // is stored as 246.
                    for (std::size_t k = rowBytes; k-- > tiffColors;)
                        data[k] = std::uint8_t(data[k] - data[k - tiffColors]);
                } else if (tiffColors) {
                    // Here k counts samples of two bytes, high byte first. The difference is taken
                    // on whole 16-bit values and its low 16 bits are kept: 0x0100 after 0x0200 is
                    // stored as ff 00. Subtracting byte by byte would lose the borrow between the
                    // two halves.
                    for (std::size_t k = rowBytes / 2; k-- > tiffColors;) {
                        const unsigned value = (data[2 * k] << 8 | data[2 * k + 1]) -
                                               (data[2 * (k - tiffColors)] << 8 | data[2 * (k - tiffColors) + 1]);
                        data[2 * k] = std::uint8_t(value >> 8);
                        data[2 * k + 1] = std::uint8_t(value);
                    }
                }
            }
            size = rowBytes + (png ? 1 : 0);
        }
        stream.next_in = stored.data();
        stream.avail_in = uInt(size);
        const int flush = y < rows ? Z_NO_FLUSH : Z_FINISH;
        // A full chunk may mean that more output is waiting, so deflate is called again until it
        // leaves room in the chunk. Only then is the row's input used up and stored free to be
        // overwritten by the next row.
        do {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

// The rows of `make` compressed and flushed to a byte boundary, without the
// final block and the check value.
std::string SyncFlushed(std::size_t rowBytes, std::uint32_t rows, const RowMaker& make)
{
    // All rows are gathered first so that a single flush follows the last of them; a flush after
    // each row would put an empty block between the rows.
    std::string raw(rowBytes * rows, '\0');
    for (std::uint32_t y = 0; y < rows; ++y)
        make(y, reinterpret_cast<std::uint8_t*>(&raw[y * rowBytes]));
    z_stream stream = {};
    EXPECT_EQ(Z_OK, deflateInit(&stream, Z_BEST_SPEED));
    std::vector<std::uint8_t> chunk(1 << 16);
    std::string out;
    stream.next_in = reinterpret_cast<Bytef*>(&raw[0]);
    stream.avail_in = uInt(raw.size());
    do {
        stream.next_out = chunk.data();
        stream.avail_out = uInt(chunk.size());
        // Z_SYNC_FLUSH writes out all pending data and ends on a byte boundary without marking a
        // block as final. The caller can therefore append bytes that a decoder reads as the header
        // of the next block.
        deflate(&stream, Z_SYNC_FLUSH);
        out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    // The stream ends without Z_FINISH, for which deflateEnd returns Z_DATA_ERROR by design. Its
    // memory is released all the same, so the result is not looked at.
    deflateEnd(&stream);
    return out;
}

// Gives the same rows as Deflate, as hex text for the reference images. Every byte is held as an
// int before the text is made, so this suits only images of modest size.
std::string HexOf(std::size_t rowBytes, std::uint32_t rows, const RowMaker& make)
{
    std::vector<std::uint8_t> row(rowBytes);
    std::vector<int> all;
    for (std::uint32_t y = 0; y < rows; ++y) {
        make(y, row.data());
        all.insert(all.end(), row.begin(), row.end());
    }
    return Hex(all);
}

// The baseline JPEG coding of `rows` rows of `width` pixels of `components`
// samples.
std::string Jpeg(std::uint32_t width, std::uint32_t rows, int components, const RowMaker& make)
{
    // Widened to size_t before the product, so that the buffer size rowBytes * rows is not
    // computed in 32 bits either.
    const std::size_t rowBytes = std::size_t(width) * unsigned(components);
    std::string samples(rowBytes * rows, '\0');
    for (std::uint32_t y = 0; y < rows; ++y)
        make(y, reinterpret_cast<std::uint8_t*>(&samples[y * rowBytes]));
    COS::ObjectPtr parms;
    // Indexed by the number of components: 1 gives DeviceGray, 3 DeviceRGB and 4 DeviceCMYK. Other
    // counts have no colour space here and must not be passed.
    const char* const spaces[] = {"", "DeviceGray", "", "DeviceRGB", "DeviceCMYK"};
    // Encodes in place: samples goes in as raw rows and comes out as the JPEG data that is
    // returned.
    COS::Filter::DCTEncode(samples, parms, width, rows, 8, spaces[components], COS::Compression::CMImageComprQuality(75));
    return samples;
}

std::string HexOfBytes(const std::string& bytes)
{
    return Hex(std::vector<int>(bytes.begin(), bytes.end()));
}

// Bytes that look random and compress badly, by position.
std::uint8_t Noise(std::uint32_t y, std::size_t x)
{
    // The value depends on y and x alone, so the hex, Flate, LZW and JPEG forms of an image are
    // made from identical samples however often and in whatever order the rows are asked for. The
    // arithmetic is unsigned and wraps, which is well defined.
    std::uint32_t h = y * 2654435761u ^ std::uint32_t(x) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return std::uint8_t(h >> 15);
}

// A /proc/self/status value in KiB.
std::int64_t StatusKiB(const std::string& key)
{
    // The key is compared together with its colon, so a key that is only the beginning of a longer
    // name does not match. From a line such as "VmRSS:     5120 kB" stoll skips the blanks, reads
    // 5120 and stops at the unit. The result is -1 if the file cannot be opened or has no such
    // key.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stoll(line.substr(key.size() + 1));
    return -1;
}

// Pictures are compared as the raw bytes of the target, so a difference of one level in one sample
// fails a test. Every Draw opens a new page and makes a new renderer. Tests that compare warnings
// empty m_Log.m_Warnings themselves before the drawing in question.
class RendererLargeImages : public RendererTest {
protected:
    // The page of `size` x `size` points with `content` drawn into a target
    // of as many pixels.
    std::vector<std::uint8_t> Draw(const std::string& content, const std::vector<std::pair<int, std::string> >& objects,
                                   std::uint32_t size)
    {
        const std::string side = std::to_string(size);
        OpenPage(content, "<< /XObject << /Im 10 0 R >> >>", objects, "", "0 0 " + side + " " + side);
        Target target(size, size);
        std::unique_ptr<Renderer> renderer(target.Make());
        Run(*renderer);
        return target.bytes;
    }
};

// Each case is built twice from the same rows, as hex text for the reference and as Flate or LZW
// data, and drawn in each placement. Pixels and warning codes must agree, and the count of decoded
// filter chains shows which way the image was read.
TEST_F(RendererLargeImages, ReducedFromFlateDataAsFromWholeData)
{
    struct Case {
        // More than a label: the beginnings "indexed", "tiff", "lzw" and "larger" and the full
        // name "small soft mask" are tested below. Renaming a case can change how its data is
        // built or what is expected of it.
        std::string name;
        std::uint32_t width;
        std::uint32_t height;
        // Bytes a row and a pixel.
        std::size_t rowBytes;
        // How far back the PNG Sub filter looks. It is a whole pixel, but at least one byte: 3 for
        // 8-bit RGB, 6 for 16-bit RGB, and 1 for the cases with 1 or 2 bits a sample.
        std::size_t pixelBytes;
        std::string entries;
        // The predictor's /Colors and /BitsPerComponent; 0: no predictor.
        int colors;
        // Must agree with /BitsPerComponent in entries, since it goes both into /DecodeParms and
        // into the choice between 8- and 16-bit differences for the TIFF predictor.
        int bits;
        // Rows the data holds (short data is padded).
        std::uint32_t rowsGiven;
    };
    // The palette has four entries, so the valid indices are 0 to 3.
    const std::string indexed = "/ColorSpace [/Indexed /DeviceRGB 3 <ff000000ff000000ff808080>] ";
    const std::vector<Case> cases = {
        {"gray", 300, 200, 300, 1, "/ColorSpace /DeviceGray /BitsPerComponent 8", 0, 0, 200},
        {"rgb, predictor", 301, 203, 903, 3, "/ColorSpace /DeviceRGB /BitsPerComponent 8", 3, 8, 203},
        {"cmyk with decode", 150, 170, 600, 4,
         "/ColorSpace /DeviceCMYK /BitsPerComponent 8 /Decode [1 0 0 1 1 0 0 1]", 4, 8, 170},
        {"rgb 16 bits", 240, 180, 1440, 6, "/ColorSpace /DeviceRGB /BitsPerComponent 16", 3, 16, 180},
        {"one bit, inverted", 333, 250, 42, 1, "/ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]", 1, 1,
         250},
        {"indexed", 200, 160, 200, 1, indexed + "/BitsPerComponent 8", 1, 8, 160},
        {"indexed 2 bits", 400, 120, 100, 1, indexed + "/BitsPerComponent 2", 1, 2, 120},
        {"short", 300, 200, 300, 1, "/ColorSpace /DeviceGray /BitsPerComponent 8", 0, 0, 90},
        {"tiff rgb", 301, 203, 903, 3, "/ColorSpace /DeviceRGB /BitsPerComponent 8", 3, 8, 203},
        {"lzw gray", 300, 200, 300, 1, "/ColorSpace /DeviceGray /BitsPerComponent 8", 0, 0, 200},
        {"lzw rgb, predictor, short", 301, 203, 903, 3, "/ColorSpace /DeviceRGB /BitsPerComponent 8", 3, 8, 150},
        {"tiff rgb 16 bits, short", 240, 180, 1440, 6, "/ColorSpace /DeviceRGB /BitsPerComponent 16", 3, 16, 77},
        // Drawn larger than their grids: decoded whole.
        {"larger", 30, 20, 90, 3, "/ColorSpace /DeviceRGB /BitsPerComponent 8", 3, 8, 20},
        {"larger, short", 30, 20, 30, 1, "/ColorSpace /DeviceGray /BitsPerComponent 8", 0, 0, 7},
        {"small soft mask", 240, 240, 720, 3, "/ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 11 0 R", 0, 0, 240},
        {"soft mask", 240, 240, 720, 3, "/ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 12 0 R", 0, 0, 240},
    };
    // The soft mask: 2 x 2 samples, or 230 x 250 drawn smaller too.
    const std::string smallMask =
        ImageXObject("/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", "ff80ff00");
    // Shifted by 7 rows so that the mask does not repeat the noise of the image above it. Its grid
    // of 230 x 250 also differs from the image's 240 x 240, so the two are reduced by different
    // ratios.
    const RowMaker maskRows = [](std::uint32_t y, std::uint8_t* row) {
        for (std::size_t x = 0; x < 230; ++x)
            row[x] = Noise(y + 7, x);
    };
    const std::string maskEntries = "/Width 230 /Height 250 /ColorSpace /DeviceGray /BitsPerComponent 8";
    const std::string wholeMask = ImageXObject(maskEntries, HexOf(230, 250, maskRows));
    const std::string flateMask = PdfText::StreamBody("/Type /XObject /Subtype /Image /Filter /FlateDecode " +
                                                          maskEntries,
                                                      Deflate(230, 250, maskRows));
    // Upright and turned, both much smaller than the grids.
    const std::vector<std::string> placements = {"q 40 0 0 40 0 0 cm /Im Do Q", "q 24 12 -12 24 14 2 cm /Im Do Q",
                                                 "q 40 0 0 40 0 0 cm /Im Do Q q 10 0 0 10 5 5 cm /Im Do Q"};
    for (const Case& c : cases) {
        const RowMaker rows = [&c](std::uint32_t y, std::uint8_t* row) {
            // Indices of 8 bits are cut to 0 to 3 to stay within the palette. The test rowBytes ==
            // width picks that case out (200 and 200); with 2 bits a sample (100 bytes for 400
            // pixels) no index can exceed 3 and the full noise is used.
            for (std::size_t x = 0; x < c.rowBytes; ++x)
                row[x] = c.name.compare(0, 7, "indexed") == 0 && c.rowBytes == c.width ? Noise(y, x) & 3 : Noise(y, x);
        };
        const std::string size = "/Width " + std::to_string(c.width) + " /Height " + std::to_string(c.height) + " ";
        // Holds rowsGiven rows, just as the compressed form does, while /Height keeps the full
        // number. For "short" that is 90 rows under a height of 200, so the missing 110 must be
        // filled alike on both ways.
        const std::string whole = ImageXObject(size + c.entries, HexOf(c.rowBytes, c.rowsGiven, rows));
        const bool tiff = c.name.compare(0, 4, "tiff") == 0;
        std::string parms;
        // Predictor 15 leaves the choice of filter to the tag in front of each row, which is what
        // the rows in turn tagged 0, 1 and 2 need; 2 is the TIFF predictor, which has no tags.
        // Without colors no /DecodeParms is written at all.
        if (c.colors)
            parms = "/DecodeParms << /Predictor " + std::string(tiff ? "2" : "15") + " /Colors " +
                    std::to_string(c.colors) + " /BitsPerComponent " + std::to_string(c.bits) + " /Columns " +
                    std::to_string(c.width) + " >> ";
        // The prediction applied here has to match the /Predictor just written. "gray" passes
        // false and 0 and is stored plain, "rgb, predictor" gets PNG tags, and "tiff rgb 16 bits,
        // short" gets 16-bit differences three samples apart.
        std::string data =
            Deflate(c.rowBytes, c.rowsGiven, rows, c.colors != 0 && !tiff, c.pixelBytes, tiff ? c.colors : 0, c.bits);
        const bool lzw = c.name.compare(0, 3, "lzw") == 0;
        if (lzw) {
            // LZW data is made from the same predicted rows, which are recovered by inflating the
            // Flate data. The buffer must have their exact size: for "lzw rgb, predictor, short"
            // 150 rows of 903 + 1 bytes, 135600 in all. The extra byte is the PNG tag, as no LZW
            // case uses the TIFF predictor.
            uLongf stored = uLongf(c.rowsGiven) * uLongf(c.rowBytes + (c.colors ? 1 : 0));
            std::string raw(stored, '\0');
            ASSERT_EQ(Z_OK, uncompress(reinterpret_cast<Bytef*>(&raw[0]), &stored,
                                       reinterpret_cast<const Bytef*>(data.data()), uLong(data.size())));
            COS::Filter::LZWEncode(raw);
            data.swap(raw);
        }
        const std::string flate = PdfText::StreamBody("/Type /XObject /Subtype /Image /Filter " +
                                                          std::string(lzw ? "/LZWDecode " : "/FlateDecode ") + parms +
                                                          size + c.entries,
                                                      data);
        for (const std::string& placement : placements) {
            m_Log.m_Warnings.clear();
            const std::vector<std::uint8_t> expected =
                Draw(placement, {{10, whole}, {11, smallMask}, {12, wholeMask}}, 40);
            const std::vector<std::string> wholeWarnings = m_Log.LastCodes();
            m_Log.m_Warnings.clear();
            // Read after the reference has been drawn, because the counter runs on over all
            // drawings and only the difference for the compressed form is of interest.
            const std::uint64_t decodedBefore = COS::Filter::DecodedFilterChains();
            const std::vector<std::uint8_t> banded =
                Draw(placement, {{10, flate}, {11, smallMask}, {12, flateMask}}, 40);
            // Nothing is decoded whole but the small soft mask and the
            // images drawn larger.
            const bool whole = c.name == "small soft mask" || c.name.compare(0, 6, "larger") == 0;
            // The third placement draws the image twice and still expects 1 for images decoded
            // whole, so the decoded samples must be used again for the second drawing. In the
            // "soft mask" case the mask is Flate data as well and has to be reduced without whole
            // decoding too.
            EXPECT_EQ(whole ? 1u : 0u, COS::Filter::DecodedFilterChains() - decodedBefore) << c.name;
            EXPECT_TRUE(expected == banded) << c.name << ", " << placement;
            EXPECT_EQ(wholeWarnings, m_Log.LastCodes()) << c.name;
        }
    }
}

// JPEG coding loses detail, so the reference cannot be the rows that were encoded. It is what
// DCTDecode returns for the very same data, put into the page as hex text.
TEST_F(RendererLargeImages, ReducedFromJpegDataAsFromWholeData)
{
    // Each JPEG drawn from its data alone and after a hex or Flate coding of
    // it, beside its samples as decoded whole.
    struct Case {
        // "larger" and "no header" are compared by name below to decide what is expected.
        std::string name;
        std::uint32_t width;
        std::uint32_t height;
        int components;
        std::string entries;
        // Bytes of the JPEG data kept (0: all).
        std::size_t kept;
    };
    const std::vector<Case> cases = {
        {"gray", 300, 200, 1, "/ColorSpace /DeviceGray", 0},
        {"rgb", 301, 203, 3, "/ColorSpace /DeviceRGB", 0},
        {"cmyk with decode", 150, 170, 4, "/ColorSpace /DeviceCMYK /Decode [1 0 0 1 1 0 0 1]", 0},
        // Rows libjpeg cannot read are made up by it, in whole decoding too.
        {"truncated", 300, 200, 3, "/ColorSpace /DeviceRGB", 3000},
        {"soft mask", 240, 240, 3, "/ColorSpace /DeviceRGB /SMask 11 0 R", 0},
        {"larger", 30, 20, 3, "/ColorSpace /DeviceRGB", 0},
        // Whole decoding fails: nothing is drawn.
        {"no header", 300, 200, 1, "/ColorSpace /DeviceGray", 1},
    };
    // The samples whole decoding gives, as hex text; empty when it fails.
    const auto decodedHex = [](const std::string& jpeg, std::uint32_t width, std::uint32_t height) {
        // A bare stream object with just the entries that describe the image, so that DCTDecode
        // can be called without a document. It decodes in place, hence the copy of the data in
        // samples.
        COS::Object stream;
        stream.type = COS::Object::Stream;
        stream.dictionary.Set("Width", COS::ObjectPtr(new COS::Object((long long)width)));
        stream.dictionary.Set("Height", COS::ObjectPtr(new COS::Object((long long)height)));
        stream.dictionary.Set("BitsPerComponent", COS::ObjectPtr(new COS::Object(8LL)));
        std::string samples = jpeg;
        try {
            COS::Filter::DCTDecode(samples, stream, COS::ConstObjectPtr(), nullptr);
        } catch (const CEL::Errors&) {
            // An empty text marks failure for the rest of the test; a successful decoding of these
            // images has at least one sample.
            return std::string();
        }
        return HexOfBytes(samples);
    };
    const auto compressed = [](const std::string& bytes) {
        // compressBound gives the largest size the result can have. compress then sets size to the
        // real length, and the string is cut to it so that no zero bytes trail the data.
        uLongf size = compressBound(uLong(bytes.size()));
        std::string out(size, '\0');
        EXPECT_EQ(Z_OK, compress(reinterpret_cast<Bytef*>(&out[0]), &size,
                                 reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size())));
        out.resize(size);
        return out;
    };
    const RowMaker maskRows = [](std::uint32_t y, std::uint8_t* row) {
        for (std::size_t x = 0; x < 230; ++x)
            row[x] = Noise(y / 3, x / 4);
    };
    const std::string maskJpeg = Jpeg(230, 250, 1, maskRows);
    const std::string maskEntries = "/Width 230 /Height 250 /ColorSpace /DeviceGray /BitsPerComponent 8 ";
    const std::string wholeMask = ImageXObject(maskEntries, decodedHex(maskJpeg, 230, 250));
    const std::string jpegMask =
        PdfText::StreamBody("/Type /XObject /Subtype /Image /Filter /DCTDecode " + maskEntries, maskJpeg);
    const std::vector<std::string> placements = {"q 40 0 0 40 0 0 cm /Im Do Q", "q 24 12 -12 24 14 2 cm /Im Do Q"};
    for (const Case& c : cases) {
        // Smooth enough for the coding to keep detail in every block.
        const RowMaker rows = [&c](std::uint32_t y, std::uint8_t* row) {
            // Neighbouring samples share a value in runs of 5, over 3 rows at a time: x from 0 to
            // 4 in rows 0 to 2 are all Noise(0, 0). The run is counted in samples, not pixels, so
            // with 3 components the colours change within a pixel.
            for (std::size_t x = 0; x < std::size_t(c.width) * unsigned(c.components); ++x)
                row[x] = Noise(y / 3, x / 5);
        };
        std::string jpeg = Jpeg(c.width, c.height, c.components, rows);
        if (c.kept)
            jpeg.resize(c.kept);
        const std::string entries = "/Type /XObject /Subtype /Image /Width " + std::to_string(c.width) +
                                    " /Height " + std::to_string(c.height) + " /BitsPerComponent 8 " + c.entries;
        const std::string samples = decodedHex(jpeg, c.width, c.height);
        EXPECT_EQ(c.name == "no header", samples.empty());
        // When decoding fails, the "0" merely gives the object a body; it is never drawn, as the
        // expected page is then the plain red one.
        const std::string whole = ImageXObject(entries, samples.empty() ? "0" : samples);
        // The hex form ends with ">", the end-of-data mark of that filter. The Flate form has two
        // filters and therefore an array of two /DecodeParms, both null.
        const std::vector<std::pair<std::string, std::string> > codings = {
            {"/DCTDecode", jpeg},
            {"[/ASCIIHexDecode /DCTDecode]", HexOfBytes(jpeg) + ">"},
            {"[/FlateDecode /DCTDecode] /DecodeParms [null null]", compressed(jpeg)},
        };
        for (const std::string& placement : placements) {
            // The red ground makes an image that was not drawn recognisable: the page then equals
            // the one with the red fill alone.
            const std::string content = "1 0 0 rg 0 0 40 40 re f " + placement;
            const std::vector<std::uint8_t> red = Draw("1 0 0 rg 0 0 40 40 re f", {}, 40);
            m_Log.m_Warnings.clear();
            const std::vector<std::uint8_t> expected =
                samples.empty() ? red : Draw(content, {{10, whole}, {11, wholeMask}}, 40);
            const std::vector<std::string> wholeWarnings = m_Log.LastCodes();
            for (const auto& coding : codings) {
                m_Log.m_Warnings.clear();
                const std::uint64_t decodedBefore = COS::Filter::DecodedFilterChains();
                const std::vector<std::uint8_t> drawn = Draw(
                    content, {{10, PdfText::StreamBody(entries + " /Filter " + coding.first, coding.second)},
                              {11, jpegMask}},
                    40);
                // JPEG data alone is never decoded whole when reduced.
                if (coding.first == "/DCTDecode") {
                    // A failed attempt counts as well: "no header" keeps a single byte of the JPEG
                    // and yields no samples, yet one whole decoding is expected for it.
                    const bool decodedWhole = c.name == "larger" || c.name == "no header";
                    EXPECT_EQ(decodedWhole ? 1u : 0u, COS::Filter::DecodedFilterChains() - decodedBefore) << c.name;
                }
                EXPECT_TRUE(expected == drawn) << c.name << ", " << coding.first << ", " << placement;
                // Without samples no reference image was drawn, so wholeWarnings is empty and
                // there is nothing to compare with. It is only required that the failure left some
                // warning.
                if (!samples.empty())
                    EXPECT_EQ(wholeWarnings, m_Log.LastCodes()) << c.name << ", " << coding.first;
                else
                    EXPECT_FALSE(m_Log.m_Warnings.empty()) << coding.first;
            }
        }
    }
}

TEST_F(RendererLargeImages, DamagedFlateDataFailsAsWholeDecoding)
{
    // Damage after the last row (a block of the reserved type after the
    // rows' blocks) still fails the image, as it does when the data is
    // decoded whole; a wrong check value is no damage: the image draws as
    // with its own. An unknown predictor is left to whole decoding.
    const RowMaker rows = [](std::uint32_t y, std::uint8_t* row) {
        for (std::size_t x = 0; x < 200; ++x)
            row[x] = Noise(y, x);
    };
    std::string data = Deflate(200, 200, rows);
    // Because the flushed data ends on a byte boundary, the low three bits of 0x07 are read as a
    // block header: 1 for the final block, then 11, the reserved type. The length 2 is given since
    // the second byte is a zero, which would end a plain C string.
    std::string damaged = SyncFlushed(200, 200, rows) + std::string("\x07\x00", 2);
    std::string wrongCheck = data;
    // The last four bytes of zlib data are the check value, so only that is changed. An exclusive
    // or with a value other than zero is sure to give a different byte.
    wrongCheck.back() = static_cast<char>(wrongCheck.back() ^ 0x5a);
    const std::string entries = "/Type /XObject /Subtype /Image /Filter /FlateDecode /Width 200 /Height 200 "
                                "/ColorSpace /DeviceGray /BitsPerComponent 8 ";
    const std::string content = "1 0 0 rg 0 0 40 40 re f q 40 0 0 40 0 0 cm /Im Do Q";
    const std::vector<std::uint8_t> red = Draw("1 0 0 rg 0 0 40 40 re f", {}, 40);
    // All 200 rows can be read before the damage is met, yet the page must stay fully red. Nothing
    // of the image may reach the page until the end of its data has been read.
    EXPECT_TRUE(red == Draw(content, {{10, PdfText::StreamBody(entries, damaged)}}, 40));
    EXPECT_FALSE(m_Log.m_Warnings.empty());
    const std::vector<std::uint8_t> drawn = Draw(content, {{10, PdfText::StreamBody(entries, data)}}, 40);
    // Shows that the sound image does leave a mark, without which the comparison with the wrong
    // check value could hold for two pages that are both plain red.
    EXPECT_FALSE(red == drawn);
    m_Log.m_Warnings.clear();
    EXPECT_TRUE(drawn == Draw(content, {{10, PdfText::StreamBody(entries, wrongCheck)}}, 40));
    EXPECT_TRUE(m_Log.m_Warnings.empty());
    EXPECT_TRUE(red == Draw(content, {{10, PdfText::StreamBody(entries + "/DecodeParms << /Predictor 7 >>", data)}},
                            40));
}

TEST_F(RendererLargeImages, AMaskReducedForOneSizeIsNotUsedForAnother)
{
    // An image whose 1-bit soft mask is reduced with it, drawn at six sizes
    // (more than the reductions an image keeps) then once more at one of
    // them over a white page: each time as when drawn alone.
    const RowMaker imageRows = [](std::uint32_t y, std::uint8_t* row) {
        for (std::size_t x = 0; x < 3 * 200; ++x)
            row[x] = Noise(y, x);
    };
    const RowMaker maskRows = [](std::uint32_t y, std::uint8_t* row) {
        // A byte holds eight mask samples, the first in the highest bit. In the upper half 0xf0
        // leaves noise in samples 0 to 3 of each eight, in the lower half 0x3c in samples 2 to 5,
        // so the mask has a different pattern of stripes in each half.
        for (std::size_t x = 0; x < 25; ++x)
            row[x] = std::uint8_t(Noise(y + 3, x) & (y < 100 ? 0xf0 : 0x3c));
    };
    const std::vector<std::pair<int, std::string> > objects = {
        {10, ImageXObject("/Width 200 /Height 200 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 11 0 R",
                          HexOf(600, 200, imageRows))},
        {11, ImageXObject("/Width 200 /Height 200 /ColorSpace /DeviceGray /BitsPerComponent 1",
                          HexOf(25, 200, maskRows))}};
    const std::vector<std::string> sizes = {"40", "36", "31", "27", "22", "18"};
    std::string all;
    for (const std::string& size : sizes)
        all += "q " + size + " 0 0 " + size + " 0 0 cm /Im Do Q ";
    for (const std::string& size : sizes) {
        const std::string one = "q " + size + " 0 0 " + size + " 0 0 cm /Im Do Q";
        const std::vector<std::uint8_t> alone = Draw(one, objects, 40);
        // The white fill covers what the six drawings left, so the last drawing starts from the
        // same ground as the one alone. Any difference can then only come from reductions kept
        // from the earlier sizes, and each size takes its turn as the one repeated.
        EXPECT_TRUE(alone == Draw(all + "1 g 0 0 40 40 re f " + one, objects, 40)) << size;
    }
}

TEST_F(RendererLargeImages, AHugeImageIsNeverHeldWhole)
{
    // 12000 x 12000 gray samples (137 MiB decoded, a few hundred KiB of
    // Flate data), and a JPEG of 9000 x 9000 (77 MiB decoded), alone and
    // Flate coded: black on the left, white on the right.
    struct Case {
        std::uint32_t side;
        std::string filter;
        std::string data;
    };
    std::vector<Case> cases = {
        {12000, "/FlateDecode", ""}, {9000, "/DCTDecode", ""}, {9000, "[/FlateDecode /DCTDecode]", ""}};
    // All data is made before anything is measured. Jpeg holds the full 81000000 samples of its
    // image while encoding, which would otherwise hide the renderer's own use of memory.
    for (Case& c : cases) {
        const std::uint32_t side = c.side;
        const RowMaker rows = [side](std::uint32_t, std::uint8_t* row) {
            for (std::uint32_t x = 0; x < side; ++x)
                row[x] = x < side / 2 ? 0 : 255;
        };
        if (c.filter == "/FlateDecode") {
            c.data = Deflate(side, side, rows);
        } else {
            c.data = Jpeg(side, side, 1, rows);
            if (c.filter != "/DCTDecode") {
                uLongf size = compressBound(uLong(c.data.size()));
                std::string deflated(size, '\0');
                compress(reinterpret_cast<Bytef*>(&deflated[0]), &size, reinterpret_cast<const Bytef*>(c.data.data()),
                         uLong(c.data.size()));
                deflated.resize(size);
                c.data.swap(deflated);
            }
        }
    }
    for (const Case& c : cases) {
        const std::string side = std::to_string(c.side);
        const std::string image = PdfText::StreamBody("/Type /XObject /Subtype /Image /Filter " + c.filter +
                                                          " /Width " + side + " /Height " + side +
                                                          " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                                      c.data);
        OpenPage("q 100 0 0 100 0 0 cm /Im Do Q", "<< /XObject << /Im 10 0 R >> >>", {{10, image}}, "",
                 "0 0 100 100");
        Target target(100, 100);
        // Taken after the page has been opened and the target made, so the compressed data and the
        // pixels belong to the starting value and not to the growth.
        std::unique_ptr<Renderer> renderer(target.Make());
        // The peak of resident memory, counted from here (Linux 4.0 and later).
        const std::int64_t before = StatusKiB("VmRSS");
        {
            // Writing 5 to clear_refs sets the peak back to the present use. The stream has a
            // scope of its own so that the value is flushed and the file closed before VmHWM is
            // read.
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";
        }
        // If the reset had no effect, the peak still includes the making of the images and lies
        // far above the present use. Up to 1 MiB of difference is allowed for what the process
        // takes in the meantime.
        if (StatusKiB("VmHWM") > before + 1024)
            GTEST_SKIP() << "the peak of resident memory cannot be reset here";
        const std::uint64_t decodedBefore = COS::Filter::DecodedFilterChains();
        Run(*renderer);
        const std::int64_t growth = StatusKiB("VmHWM") - before;
        // Only the Flate coding of the JPEG data is decoded whole.
        EXPECT_EQ(c.filter == "/DCTDecode" || c.filter == "/FlateDecode" ? 0u : 1u,
                  COS::Filter::DecodedFilterChains() - decodedBefore)
            << c.filter;
        // The bound of 48 MiB lies below both decoded sizes, 137 and 77 MiB, so holding either
        // image whole would exceed it.
        EXPECT_LT(growth, 48 * 1024) << c.filter << ": " << growth << " KiB";
        // With 12000 samples on 100 pixels, pixel 20 covers samples 2400 to 2519, well inside the
        // black half that ends at 6000, and pixel 80 starts at 9600 in the white. Both are far
        // from the edge, where JPEG coding would blur the values.
        EXPECT_EQ(std::vector<int>({0, 0, 0}), target.PixelValues(20, 50)) << c.filter;
        EXPECT_EQ(std::vector<int>({255, 255, 255}), target.PixelValues(80, 50)) << c.filter;
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
