// The DCT filter: JPEG coding through libjpeg, checked by decoded samples
// within a tolerance (never by encoded bytes), against MuPDF's decoding of
// real files and of our own output put into a PDF, and on hostile data.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FilterTestSupport.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/encryption/SecurityHandler.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/io/File.h"
#include "tests/fuzz/DctFuzzSupport.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using Testing::CodeOf;

namespace {

// Smooth samples (what JPEG is made for): each component a different blend
// of the two directions.
std::string Gradient(std::uint32_t width, std::uint32_t height, int components)
{
    std::string out;
    // The cast comes first so that the whole product is worked out in size_t; multiplying the two
    // 32-bit sizes first could wrap for large images.
    out.reserve(static_cast<size_t>(width) * height * components);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                // Position across the image, from 0 at the left edge to 1 at the right. A side of
                // one pixel has no span to divide by, so it takes the middle value 0.5; the 1x1
                // test image depends on this.
                const double fx = width > 1 ? double(x) / (width - 1) : 0.5;
                const double fy = height > 1 ? double(y) / (height - 1) : 0.5;
                // Even components follow mainly y and odd ones mainly x, with a weight that grows
                // with c, so that a swap of components or axes shows up as a large difference.
                const double blend = (c % 2 ? fx : fy) * (0.4 + 0.15 * c) + (c % 2 ? fy : fx) * 0.3;
                // The value must fit a byte. The largest blend, for the fourth component in the
                // last corner, is 0.85 + 0.3 = 1.15, giving 30 + 190 * 1.15 = 248 after
                // truncation; the first component ends at 30 + 190 * 0.7 = 163. More than four
                // components would leave the range.
                out += static_cast<char>(static_cast<int>(30 + 190 * blend));
            }
    return out;
}

// Largest and average absolute distance between two sample strings, in steps of a byte value. The
// tests bound max to catch a single bad sample and mean to catch a general shift.
struct Difference {
    int max;
    double mean;
};

// Compares byte by byte. A size mismatch fails the running test but does not stop it, so the loop
// covers the shorter length and stays in range.
Difference Compare(const std::string& a, const std::string& b)
{
    Difference d = {0, 0};
    EXPECT_EQ(a.size(), b.size());
    const size_t n = std::min(a.size(), b.size());
    long long total = 0;
    for (size_t i = 0; i < n; ++i) {
        // Both bytes go through unsigned char first. Where char is signed, 0x7F and 0x80 would
        // otherwise read as 127 and -128 and count as 255 apart instead of 1.
        const int diff = std::abs(int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i])));
        d.max = std::max(d.max, diff);
        total += diff;
    }
    // Two empty strings give a mean of 0 rather than a division by zero.
    d.mean = n ? double(total) / n : 0;
    return d;
}

// The marker segments of JPEG data up to the first start of scan: marker
// code and offset of its 0xFF byte.
std::vector<std::pair<unsigned char, size_t>> Markers(const std::string& jpeg)
{
    std::vector<std::pair<unsigned char, size_t>> markers;
    // Skips the two bytes of the start-of-image marker, which has no length field.
    size_t pos = 2;
    // Four bytes have to be left, two for the marker and two for its length. The walk also ends at
    // a byte other than 0xFF, so damaged data yields the segments found so far.
    while (pos + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[pos]) == 0xFF) {
        const unsigned char code = static_cast<unsigned char>(jpeg[pos + 1]);
        markers.emplace_back(code, pos);
        // Coded data follows the scan header without a length of its own, so stepping by segment
        // lengths cannot go further.
        if (code == 0xDA)
            break;
        // The big-endian length counts its own two bytes but not the marker, hence the extra 2. A
        // length field of 00 43 is 67, so the next marker lies 69 bytes on.
        pos += 2 + ((static_cast<unsigned char>(jpeg[pos + 2]) << 8) | static_cast<unsigned char>(jpeg[pos + 3]));
    }
    return markers;
}

// Gives the first segment with this code, or npos. The data is parsed again on every call, so an
// offset must be taken anew once a segment has been moved; anything after the first scan header is
// not found.
size_t MarkerOffset(const std::string& jpeg, unsigned char code)
{
    for (const auto& marker : Markers(jpeg))
        if (marker.first == code)
            return marker.second;
    return std::string::npos;
}

// Overwrites two bytes in place, high byte first, as JPEG stores its sizes: 60000 is 0xEA60 and
// becomes EA 60. Both positions must already exist, and value must fit 16 bits.
void PutBigEndian16(std::string& bytes, size_t at, unsigned value)
{
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// A PDF file made of the objects 1..n, given as their text between "obj"
// and "endobj", with object 1 as the catalog.
std::string BuildPdf(const std::vector<std::string>& objects)
{
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so the offset points at the first digit of its "n 0
        // obj" line, which is what a cross-reference entry must hold.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The table has one entry more than there are objects, because entry 0 heads the free list.
    // The same count returns as /Size in the trailer.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        // A cross-reference entry is exactly 20 bytes: 10 digits, a space, 5 digits, a space, the
        // letter, a space and the newline. The 21st byte holds the terminator that snprintf adds.
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

std::string StreamObject(const std::string& entries, const std::string& data)
{
    // /Length counts the data alone; the newline before "endstream" is outside it. Since the
    // length is given, binary data may contain any bytes, even the keyword itself.
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

class DCTFilter : public Testing::FilterTest {
protected:
    // Takes the samples by value because DCTEncode replaces them in place with the JPEG data. Each
    // call also checks that coding asks for no decode parameters. Errors pass through to the
    // caller, so refusals are tested by calling DCTEncode directly.
    static std::string Encode(std::string data, std::uint32_t width, std::uint32_t height, const std::string& space,
                              int quality = 90, std::uint8_t bitsPerComponent = 8)
    {
        COS::ObjectPtr parms;
        COS::Filter::DCTEncode(data, parms, width, height, bitsPerComponent, space,
                               COS::Compression::CMImageComprQuality(quality));
        EXPECT_FALSE(parms);
        return data;
    }
    static std::string SizeDict(std::uint32_t width, std::uint32_t height)
    {
        return "<< /Width " + std::to_string(width) + " /Height " + std::to_string(height) + " /BitsPerComponent 8 >>";
    }
    // Runs the filter alone, outside any chain. The stream object carries just the image keys and
    // its own text stays empty, while the JPEG travels in data, which the filter replaces by
    // samples. The null document means that references among the keys cannot be followed, and
    // empty parms stand for an absent /DecodeParms.
    static std::string Decode(std::string data, const std::string& dict, const std::string& parms = "")
    {
        const COS::ObjectPtr stream = Testing::MakeStream(dict, "");
        COS::Filter::DCTDecode(data, *stream, parms.empty() ? COS::ConstObjectPtr() : Testing::Parse(parms), nullptr);
        return data;
    }
    std::string Dir() const { return m_Temp.Path().string(); }

    // MuPDF's decoding of one stream of a file.
    static std::string MuPdfSamples(const std::string& file, unsigned object)
    {
        bool ok = false;
        // With -b mutool writes the bare stream contents, filters undone, without the object's
        // dictionary. The quotes keep a path with spaces in one piece for the shell.
        const std::string samples =
            Testing::RunCommand("mutool show -b '" + file + "' " + std::to_string(object) + " 2>/dev/null", &ok);
        EXPECT_TRUE(ok) << file << " " << object;
        return samples;
    }
};

TEST_F(DCTFilter, SmallRgbImageCodesWithoutJfifMarkerAndDecodesBack)
{
    const std::string samples("\x10\x80\xF0\x20\x90\xE0\x30\xA0\xD0\x40\xB0\xC0", 12);
    const std::string jpeg = Encode(samples, 2, 2, "DeviceRGB", 75);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ("ffd8", Testing::ToHex(jpeg.substr(0, 2)));
    EXPECT_EQ("ffd9", Testing::ToHex(jpeg.substr(jpeg.size() - 2)));
    // With neither a JFIF nor an Adobe marker, libjpeg goes by the component identifiers of a
    // three-component frame, so the round trip below also shows that the colours are still
    // recognised.
    EXPECT_EQ(std::string::npos, MarkerOffset(jpeg, 0xE0)) << "JFIF marker";
    EXPECT_EQ(std::string::npos, MarkerOffset(jpeg, 0xEE)) << "Adobe marker";
    EXPECT_NE(std::string::npos, MarkerOffset(jpeg, 0xC0)) << "baseline frame";
    EXPECT_NE(std::string::npos, MarkerOffset(jpeg, 0xDB)) << "quantisation tables";
    EXPECT_NE(std::string::npos, MarkerOffset(jpeg, 0xC4)) << "Huffman tables";

    const std::string decoded = Decode(jpeg, SizeDict(2, 2));
    ASSERT_EQ(12u, decoded.size());
    // The bound is loose on purpose: four neighbouring pixels of strong, unlike colours at quality
    // 75 can lose far more than the smooth images used elsewhere.
    EXPECT_LE(Compare(samples, decoded).mean, 25);
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(DCTFilter, GrayRgbAndCmykRoundTripWithinTolerance)
{
    struct Case {
        const char* space;
        int components;
        std::uint32_t width;
        std::uint32_t height;
        int quality;
        // Bounds for the round trip. They tighten as quality rises, and at equal quality RGB is
        // allowed a larger maximum than gray or CMYK, because its samples also pass through a
        // colour conversion and back: at quality 100 the limits are 6 for RGB and 2 for the
        // others.
        int maxDiff;
        double meanDiff;
    };
    // Sizes that are not multiples of the coding blocks, and images larger
    // than the 1 KiB scratch buffer the fixture starts with.
    const Case cases[] = {
        {"DeviceGray", 1, 1, 1, 90, 4, 4},      {"G", 1, 17, 9, 90, 6, 2},
        {"CalGray", 1, 300, 200, 100, 2, 0.6},  {"DeviceRGB", 3, 33, 7, 90, 16, 3},
        {"RGB", 3, 300, 200, 95, 10, 1.5},      {"CalRGB", 3, 64, 64, 100, 6, 1},
        {"DeviceCMYK", 4, 5, 3, 90, 8, 3},      {"CMYK", 4, 300, 200, 90, 8, 1.5},
        {"CalCMYK", 4, 16, 16, 100, 2, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.space) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " q" +
                     std::to_string(c.quality));
        const std::string samples = Gradient(c.width, c.height, c.components);
        const std::string jpeg = Encode(samples, c.width, c.height, c.space, c.quality);
        // The marker must be there for four components and must be absent for one and three, so
        // both directions are checked in one comparison.
        EXPECT_EQ(c.components == 4, MarkerOffset(jpeg, 0xEE) != std::string::npos) << "Adobe marker";
        const size_t frame = MarkerOffset(jpeg, 0xC0);
        ASSERT_NE(std::string::npos, frame);
        // In the frame segment, counted from its 0xFF byte, the precision is at 4, the height at
        // 5, the width at 7 and the component count at 9. Other tests patch the same offsets.
        EXPECT_EQ(c.components, static_cast<unsigned char>(jpeg[frame + 9]));

        const std::string decoded = Decode(jpeg, SizeDict(c.width, c.height));
        ASSERT_EQ(samples.size(), decoded.size());
        const Difference d = Compare(samples, decoded);
        EXPECT_LE(d.max, c.maxDiff);
        EXPECT_LE(d.mean, c.meanDiff);
    }
    // Shows that the larger cases really made the scratch buffer grow; if they had fitted, growth
    // would have gone untested.
    EXPECT_GT(BufferSize(), Testing::kSmallBuffer);
    // A buffer left held by any of the calls would block or fail later users, so the tests end by
    // checking that it was given back.
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(DCTFilter, QualityGovernsTheCoding)
{
    // Noise has no smoothness to exploit, so the quality setting shows strongly in the size. 96 *
    // 96 * 3 is 27648 bytes of samples.
    const std::string noise = Testing::Noise(96 * 96 * 3, 5);
    const std::string low = Encode(noise, 96, 96, "DeviceRGB", 10);
    const std::string high = Encode(noise, 96, 96, "DeviceRGB", 100);
    // Quality 10 must come out at less than a third of the size of quality 100.
    EXPECT_LT(low.size() * 3, high.size());
    // Noise at quality 100 takes more room than the samples: the scratch
    // buffer grows under the coder.
    EXPECT_GT(high.size(), Testing::kSmallBuffer);
    EXPECT_LT(Compare(noise, Decode(high, SizeDict(96, 96))).mean, Compare(noise, Decode(low, SizeDict(96, 96))).mean);
}

TEST_F(DCTFilter, EncodingRefusalsLeaveTheSamples)
{
    struct Case {
        const char* name;
        std::string samples;
        std::uint32_t width;
        std::uint32_t height;
        std::uint8_t bitsPerComponent;
        const char* space;
        // The expected code tells which check refused: samples too few for the size give the
        // damaged-object code, while an image that passes this check but that JPEG cannot hold
        // gives the corrupted-stream code.
        const char* code;
    };
    // Worked sizes: 2 x 2 RGB at 16 bits needs 192 bits and gets 96. At 1 bit, 4 x 4 gray needs 16
    // bits and has them, yet 16 whole bytes are wanted. The overflow case needs about 2^69 bits,
    // so a wrapped product could look small enough. No rows need no bits, and 70000 samples do
    // fill a 70000-wide row, so these two get past the size check.
    const Case cases[] = {
        {"colour space without a JPEG form", std::string(4, 'x'), 2, 2, 8, "Indexed", "PDL::ERR_INCONSISTENCY"},
        {"empty colour-space name", std::string(4, 'x'), 2, 2, 8, "", "PDL::ERR_INCONSISTENCY"},
        {"96 bits needed, 88 given", std::string(11, 'x'), 2, 2, 8, "DeviceRGB", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"16 bits per component count double", std::string(12, 'x'), 2, 2, 16, "DeviceRGB",
         "PDL::ERR_PDF_OBJECT_DAMAGED"},
        // Enough bits at 1 bit per sample, but the coder reads whole bytes.
        {"1 bit per component", std::string(2, 'x'), 4, 4, 1, "DeviceGray", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"size overflowing 64 bits", std::string(3, 'x'), 0xFFFFFFFF, 0xFFFFFFFF, 8, "CMYK",
         "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"no rows", "", 4, 0, 8, "DeviceGray", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"wider than JPEG allows", std::string(70000, 'x'), 70000, 1, 8, "DeviceGray",
         "PDL::ERR_PDF_STREAM_CORRUPTED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DCTEncode works in place, so a copy goes in and is compared with the untouched original
        // after the failure.
        std::string data = c.samples;
        COS::ObjectPtr parms;
        CEL::Errors caught;
        try {
            COS::Filter::DCTEncode(data, parms, c.width, c.height, c.bitsPerComponent, c.space,
                                   COS::Compression::CMImageComprQuality(75));
        } catch (const CEL::Errors& e) {
            caught = e;
        }
        // Exactly one entry is expected: an error wrapped or reported twice on its way out would
        // fail here. It is an ASSERT because the next lines index entry 0.
        ASSERT_EQ(1u, caught.size());
        EXPECT_EQ(c.code, caught[0].GetCode());
        EXPECT_EQ(L"", caught[0].GetData(0));
        EXPECT_EQ(c.samples, data);
        EXPECT_FALSE(parms);
    }
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(DCTFilter, ImageKeysAndParametersAreChecked)
{
    const std::string jpeg = Encode(Gradient(8, 4, 3), 8, 4, "DeviceRGB");
    struct Case {
        const char* dict;
        const char* parms;
        // An empty code means that the combination must decode. The others form groups: a missing
        // or non-positive size is a damaged object, a value of the wrong type a syntax error, a
        // bit depth other than 8 an unrecognised format, and a missing depth, a mask or a
        // differing width a corrupted stream.
        const char* code;
    };
    const Case cases[] = {
        {"<< /W 8 /H 4 /BPC 8 >>", "", ""},
        {"<< /Width 8 /Height 4 /BitsPerComponent 8 /ImageMask false >>", "<< /ColorTransform 1 >>", ""},
        {"<< /Height 4 /BitsPerComponent 8 >>", "", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /Width 8 /BitsPerComponent 8 >>", "", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /Width 0 /Height 4 /BitsPerComponent 8 >>", "", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /Width 8 /Height -4 /BitsPerComponent 8 >>", "", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /Width /Eight /Height 4 /BitsPerComponent 8 >>", "", "PDL::ERR_PDF_SYNTAX"},
        {"<< /W 8 /H (4) /BPC 8 >>", "", "PDL::ERR_PDF_SYNTAX"},
        {"<< /W 8 /H 4 /BPC /Eight >>", "", "PDL::ERR_PDF_SYNTAX"},
        {"<< /W 8 /H 4 /BPC 8 /IM 1 >>", "", "PDL::ERR_PDF_SYNTAX"},
        {"<< /W 8 /H 4 /BPC 1 >>", "", "PDL::ERR_IMG_UNRECOGNIZED_FORMAT"},
        {"<< /W 8 /H 4 /BPC 16 >>", "", "PDL::ERR_IMG_UNRECOGNIZED_FORMAT"},
        {"<< /W 8 /H 4 >>", "", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /W 8 /H 4 /IM false >>", "", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        // Precision 8 is never the 1 of an image mask.
        {"<< /W 8 /H 4 /IM true >>", "", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /W 8 /H 4 /BPC 8 /IM true >>", "", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /W 9 /H 4 /BPC 8 >>", "", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /W 7 /H 4 /BPC 8 >>", "", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /W 8 /H 4 /BPC 8 >>", "<< /ColorTransform /Yes >>", "PDL::ERR_PDF_SYNTAX"},
        // References need a document.
        {"<< /W 7 0 R /H 4 /BPC 8 >>", "", "PDL::ERR_PDF_SYNTAX"},
        {"<< /W 8 /H 4 /BPC 8 >>", "<< /ColorTransform 7 0 R >>", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dict) + " " + c.parms);
        std::string data = jpeg;
        CEL::Errors caught;
        try {
            data = Decode(data, c.dict, c.parms);
        } catch (const CEL::Errors& e) {
            caught = e;
        }
        if (*c.code == '\0') {
            EXPECT_TRUE(caught.empty());
            // 8 x 4 pixels of 3 components, 96 bytes.
            EXPECT_EQ(8u * 4 * 3, data.size());
            continue;
        }
        ASSERT_EQ(1u, caught.size());
        EXPECT_EQ(c.code, caught[0].GetCode());
        EXPECT_EQ(L"", caught[0].GetData(0));
        EXPECT_EQ(jpeg, data);
    }
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

// A frame one row shorter or taller than /Height (producers that wrote the
// dictionary after cropping): its rows at the dictionary's height, the last
// repeated, with a warning, both whole and through the chain's reader.
TEST_F(DCTFilter, FrameHeightOtherThanTheDictionarysIsDrawnAtTheDictionarys)
{
    const std::string samples = Gradient(8, 6, 3);
    const std::string jpeg = Encode(samples, 8, 6, "DeviceRGB");
    const std::string frame = Decode(jpeg, SizeDict(8, 6));
    // Bytes in one row, 24 for 8 RGB pixels; the slices below are cut in whole rows.
    const size_t row = 8 * 3;
    for (std::uint32_t height : {1u, 5u, 7u, 9u}) {
        SCOPED_TRACE(height);
        // The counter keeps running across the whole process, so its value is noted before each
        // decode and the check is for an increase of exactly one.
        const std::uint64_t warnings = COS::WarningsReported();
        // Height 5 keeps the first 5 rows, 120 bytes. Height 9 starts with the 6 rows there are,
        // 144 bytes, and the loop then adds the row at offset 120 three times to reach 216.
        std::string expected = frame.substr(0, std::min<size_t>(height, 6) * row);
        while (expected.size() < height * row)
            expected += frame.substr(5 * row, row);
        std::string decoded;
        // CodeOf gives an empty string when nothing is thrown, so this asserts success while a
        // failure would show its code.
        EXPECT_EQ("", CodeOf([&] { decoded = Decode(jpeg, SizeDict(8, height)); }));
        EXPECT_TRUE(expected == decoded);
        EXPECT_EQ(warnings + 1, COS::WarningsReported());
        const COS::ObjectPtr stream = Testing::MakeStream(SizeDict(8, height), "");
        // No reader is offered for any of these heights, shorter or taller. The warning count has
        // been checked by now, so whatever Open does cannot blur it.
        EXPECT_FALSE(COS::Filter::DCTReader::Open(jpeg, *stream, COS::ConstObjectPtr(), nullptr));
    }
    // A dictionary far taller than its frame is held to the decoding bound.
    EXPECT_EQ("PDL::ERR_NOT_ENOUGH_MEMORY", CodeOf([&] { Decode(jpeg, SizeDict(8, 100000000)); }));
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(DCTFilter, ColorTransformChangesNothing)
{
    const std::string samples = Gradient(40, 30, 3);
    const std::string jpeg = Encode(samples, 40, 30, "DeviceRGB");
    const std::string plain = Decode(jpeg, SizeDict(40, 30));
    // Still converted from YCbCr: close to the RGB samples coded.
    EXPECT_LE(Compare(samples, plain).mean, 2);
    // Compared for equality, not within a tolerance: the same data decoded twice has to give the
    // same bytes if the entry is really ignored.
    EXPECT_EQ(plain, Decode(jpeg, SizeDict(40, 30), "<< /ColorTransform 0 >>"));
    EXPECT_EQ(plain, Decode(jpeg, SizeDict(40, 30), "<< /Other /Thing >>"));

    // Four components come back as stored, 4 bytes a pixel.
    const std::string cmyk = Gradient(12, 5, 4);
    // The value 1 would ask for a colour conversion; samples close to the original show that none
    // was applied to the four components.
    const std::string decoded = Decode(Encode(cmyk, 12, 5, "DeviceCMYK"), SizeDict(12, 5), "<< /ColorTransform 1 >>");
    ASSERT_EQ(12u * 5 * 4, decoded.size());
    EXPECT_LE(Compare(cmyk, decoded).mean, 3);
}

TEST_F(DCTFilter, DamageLibjpegStepsOverStillGivesTheImage)
{
    const std::string samples = Gradient(64, 64, 3);
    const std::string jpeg = Encode(samples, 64, 64, "DeviceRGB");
    const size_t scan = MarkerOffset(jpeg, 0xDA);
    ASSERT_NE(std::string::npos, scan);

    // Cut halfway into the coded data: the missing rows are made up.
    const std::string cut = jpeg.substr(0, scan + (jpeg.size() - scan) / 2);
    // Half of the coded data is gone, yet the result must have the full size.
    const std::string decoded = Decode(cut, SizeDict(64, 64));
    ASSERT_EQ(samples.size(), decoded.size());
    // Compares the first 16 rows, 64 * 3 * 16 = 3072 bytes, which were coded well before the cut.
    // Sixteen rows are whole rows of coding blocks whether or not the colour components are stored
    // at half height.
    EXPECT_LE(Compare(samples.substr(0, 64 * 3 * 16), decoded.substr(0, 64 * 3 * 16)).mean, 3);

    // Garbage in the coded data.
    std::string garbled = jpeg;
    // Starting 40 bytes in leaves the scan header whole, which takes 14 bytes for three
    // components, and stopping two bytes early keeps the end marker. Thus the damage falls on
    // coded data alone.
    for (size_t i = scan + 40; i < garbled.size() - 2; i += 7)
        garbled[i] = static_cast<char>(garbled[i] ^ 0x5A);
    // The samples after such damage cannot be foretold, so the size is what is checked.
    EXPECT_EQ(samples.size(), Decode(garbled, SizeDict(64, 64)).size());
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(DCTFilter, DataLibjpegCannotDecodeFailsCleanly)
{
    const std::string jpeg = Encode(Gradient(16, 16, 1), 16, 16, "DeviceGray");
    const size_t frame = MarkerOffset(jpeg, 0xC0);
    const size_t scan = MarkerOffset(jpeg, 0xDA);
    ASSERT_NE(std::string::npos, frame);
    ASSERT_NE(std::string::npos, scan);

    std::string noComponents = jpeg;
    noComponents[frame + 9] = 0;
    std::string twelveBits = jpeg;
    // Byte 4 of the frame segment is the sample precision.
    twelveBits[frame + 4] = 12;
    std::string badHuffman = jpeg;
    const size_t huffman = MarkerOffset(jpeg, 0xC4);
    ASSERT_NE(std::string::npos, huffman);
    // The 16 counts of codes per length follow the marker, the length field and the table
    // identifier, so they lie at offsets 5 to 20. Setting each to 255 announces 4080 codes, where
    // a table may hold at most 256.
    for (size_t i = huffman + 5; i < huffman + 21; ++i)
        badHuffman[i] = '\xFF';
    std::string unknownMarker = jpeg;
    // Changes the marker code and leaves the segment's contents, so the tables and the scan are
    // still there but no frame describes them.
    unknownMarker[frame + 1] = '\x01';

    // The dictionary used with these cases matches the undamaged image, so a refusal comes from
    // the JPEG data and not from a size mismatch.
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"not JPEG", "This is not a JPEG stream at all."},
        {"start and end of image only", std::string("\xFF\xD8\xFF\xD9", 4)},
        {"tables without a frame", jpeg.substr(0, frame) + "\xFF\xD9"},
        {"cut before the scan", jpeg.substr(0, scan)},
        {"frame without components", noComponents},
        {"12-bit precision", twelveBits},
        {"Huffman table with too many codes", badHuffman},
        {"a marker in place of the frame", unknownMarker},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = c.data;
        EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { data = Decode(data, SizeDict(16, 16)); }));
        EXPECT_EQ(c.data, data);
    }
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(DCTFilter, ReadPieceByPieceTheSamplesAreThoseOfWholeDecoding)
{
    const std::string rgb = Encode(Gradient(37, 29, 3), 37, 29, "DeviceRGB");
    std::string garbled = rgb;
    for (size_t i = MarkerOffset(rgb, 0xDA) + 40; i < garbled.size() - 2; i += 7)
        garbled[i] = static_cast<char>(garbled[i] ^ 0x5A);
    const struct {
        const char* name;
        std::string data;
        std::uint32_t width;
        std::uint32_t height;
    } cases[] = {
        {"gray", Encode(Gradient(33, 20, 1), 33, 20, "DeviceGray"), 33, 20},
        {"rgb", rgb, 37, 29},
        {"cmyk", Encode(Gradient(17, 40, 4), 17, 40, "DeviceCMYK"), 17, 40},
        {"cut", rgb.substr(0, MarkerOffset(rgb, 0xDA) + (rgb.size() - MarkerOffset(rgb, 0xDA)) / 2), 37, 29},
        // Fails whole decoding.
        {"cut, failing", rgb.substr(0, rgb.size() * 2 / 3), 37, 29},
        {"garbled", garbled, 37, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected;
        // Whole decoding sets the standard for the reader, in failure as in success: either
        // expected holds the samples, or failure holds the code that reading must end with too.
        const std::string failure = CodeOf([&] { expected = Decode(c.data, SizeDict(c.width, c.height)); });
        // For the 37 x 29 RGB image this is 3219 / 29 = 111 bytes. After a failure expected is
        // empty and no row size can be derived, so 1 keeps the piece sizes above zero.
        const size_t row = failure.empty() ? expected.size() / c.height : 1;
        // Pieces within a row, across rows and of whole rows.
        for (size_t piece : {size_t(1), size_t(7), row, 3 * row + 5, expected.size() + 10}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece));
            const COS::ObjectPtr stream = Testing::MakeStream(SizeDict(c.width, c.height), "");
            std::unique_ptr<COS::Filter::DCTReader> reader =
                COS::Filter::DCTReader::Open(c.data, *stream, COS::ConstObjectPtr(), nullptr);
            // Open may decline data that whole decoding refuses as well, but must give a reader
            // for whatever decodes.
            ASSERT_TRUE(reader || !failure.empty());
            if (!reader)
                continue;
            std::string read;
            std::vector<std::uint8_t> buffer(piece);
            const std::string readFailure = CodeOf([&] {
                for (;;) {
                    const size_t got = reader->Read(buffer.data(), piece);
                    read.append(reinterpret_cast<const char*>(buffer.data()), got);
                    // A short read marks the end. If the total is a multiple of the piece size,
                    // the last full piece is followed by one more call that returns 0.
                    if (got < piece)
                        break;
                }
                // Belongs inside the guarded block: an error that surfaces only once the rows are
                // through must count as a failure, as it does for whole decoding.
                reader->Finish();
            });
            EXPECT_EQ(failure, readFailure);
            if (!failure.empty()) {
                // Failed once, it fails again.
                EXPECT_EQ(failure, CodeOf([&] { reader->Read(buffer.data(), piece); }));
                continue;
            }
            EXPECT_TRUE(expected == read);
            // Reading past the end is allowed and keeps returning nothing.
            EXPECT_EQ(0u, reader->Read(buffer.data(), piece));
        }
    }
    // What whole decoding refuses before its first row gives no reader.
    const COS::ObjectPtr stream = Testing::MakeStream(SizeDict(16, 16), "");
    EXPECT_FALSE(COS::Filter::DCTReader::Open("not JPEG", *stream, COS::ConstObjectPtr(), nullptr));
    EXPECT_FALSE(COS::Filter::DCTReader::Open(rgb, *stream, COS::ConstObjectPtr(), nullptr));
}

TEST_F(DCTFilter, SamplesGoStraightIntoTheDataWithoutTheScratchBuffer)
{
    // Decoded while another thread holds the process's scratch buffer: the
    // rows are written where they stay, never copied out of that buffer.
    const std::string jpeg = Encode(Gradient(40, 30, 3), 40, 30, "DeviceRGB");
    // Has to be decoded before the buffer is taken below, so that the reference is made under
    // ordinary conditions.
    const std::string expected = Decode(jpeg, SizeDict(40, 30));
    std::uint8_t* held = COS::GetBuffer(0);
    std::promise<std::string> decoded;
    std::future<std::string> result = decoded.get_future();
    std::thread worker([&] {
        try {
            decoded.set_value(Decode(jpeg, SizeDict(40, 30)));
        } catch (...) {
            // An exception leaving the thread function would end the process; stored in the
            // promise, it is thrown again by result.get() in the test's own thread.
            decoded.set_exception(std::current_exception());
        }
    });
    // A worker waiting for the held buffer would never finish, so the wait is limited and the
    // outcome is kept for later.
    const bool done = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Released before the join: a worker stuck on the buffer can then go on, and the test fails at
    // the check below instead of hanging.
    COS::ReleaseBuffer(held);
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(expected == result.get());
}

TEST_F(DCTFilter, HeadersClaimingHugeImagesAreRefusedBeforeAllocating)
{
    std::string jpeg = Encode(Gradient(16, 16, 3), 16, 16, "DeviceRGB");
    const size_t frame = MarkerOffset(jpeg, 0xC0);
    ASSERT_NE(std::string::npos, frame);
    // 60000 × 60000 × 3 bytes is beyond the bound on decoded sizes.
    PutBigEndian16(jpeg, frame + 5, 60000);
    // Height and width are both patched and the dictionary claims the same sizes, so the mismatch
    // check cannot be what refuses the 10.8 billion bytes.
    PutBigEndian16(jpeg, frame + 7, 60000);
    std::string data = jpeg;
    EXPECT_EQ("PDL::ERR_NOT_ENOUGH_MEMORY", CodeOf([&] { data = Decode(data, SizeDict(60000, 60000)); }));
    EXPECT_EQ(jpeg, data);
    // The scratch buffer stayed below 1 MiB, so the claimed size was not requested from it either.
    EXPECT_LT(BufferSize(), size_t(1) << 20);
    // The same header under the dictionary's real size is a mismatch.
    EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { Decode(jpeg, SizeDict(16, 16)); }));
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(DCTFilter, ProgressiveDataWithEndlessScansIsCut)
{
    // A real progressive JPEG with its last scan repeated: a few repeats are
    // decoded (libjpeg only warns), thousands are refused.
    const std::string file = Testing::DataFile("pdfjs-pdkids-progressive-dct.pdf");
    bool ok = false;
    // The raw option hands over the stream as stored, still JPEG coded.
    const std::string jpeg = Testing::RunCommand("qpdf --show-object=6 --raw-stream-data '" + file + "'", &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ("ffd9", Testing::ToHex(jpeg.substr(jpeg.size() - 2)));
    // Searching backwards for the marker is reliable because JPEG never leaves a 0xFF of its coded
    // data followed by 0xDA; such a byte is followed by a zero.
    const size_t lastScan = jpeg.rfind(std::string("\xFF\xDA", 2));
    ASSERT_NE(std::string::npos, lastScan);
    // Runs from the last scan header up to the end-of-image marker, which is left out so that
    // copies can be strung together.
    const std::string scan = jpeg.substr(lastScan, jpeg.size() - 2 - lastScan);
    const std::string dict = SizeDict(220, 167);
    const std::string reference = Decode(jpeg, dict);
    ASSERT_EQ(220u * 167 * 3, reference.size());

    std::string some = jpeg.substr(0, jpeg.size() - 2);
    for (int i = 0; i < 20; ++i)
        some += scan;
    EXPECT_EQ(reference.size(), Decode(some + "\xFF\xD9", dict).size());

    std::string endless = jpeg.substr(0, jpeg.size() - 2);
    // A progressive decoder goes over the image again for every scan, so short repeated scans cost
    // much time for little data; this is why their number is bounded.
    for (int i = 0; i < 1200; ++i)
        endless += scan;
    EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { Decode(endless + "\xFF\xD9", dict); }));
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(DCTFilter, TheChainDecodesDctAfterOtherFilters)
{
    const std::string samples = Gradient(20, 10, 1);
    const std::string jpeg = Encode(samples, 20, 10, "DeviceGray");
    const std::string reference = Decode(jpeg, SizeDict(20, 10));

    // The two arrays pair up by position: null stands for Flate's missing parameters, and the
    // dictionary belongs to DCT.
    COS::ObjectPtr stream = Testing::MakeStream("<< /Width 20 /Height 10 /BitsPerComponent 8 /Filter [ /FlateDecode "
                                                "/DCTDecode ] /DecodeParms [ null << /ColorTransform 0 >> ] >>",
                                                Testing::ZlibCompress(jpeg));
    EXPECT_TRUE(COS::Filter::DecodeFilterChain(*stream, nullptr, false, 7));
    EXPECT_EQ(reference, stream->text);
    // The text is now plain samples, so the entry must be gone, or a later decode would run the
    // filters again.
    EXPECT_FALSE(stream->dictionary.Get("Filter"));

    // The short filter name of inline images, with their short image keys.
    COS::ObjectPtr lenient = Testing::MakeStream("<< /W 20 /H 10 /BPC 8 /Filter /DCT >>", jpeg);
    EXPECT_TRUE(COS::Filter::DecodeFilterChain(*lenient, nullptr, false, 7));
    EXPECT_EQ(reference, lenient->text);
    // Decoding replaces a stream's text and dictionary, so each call gets a stream of its own.
    COS::ObjectPtr strict = Testing::MakeStream("<< /W 20 /H 10 /BPC 8 /Filter /DCT >>", jpeg);
    // What strict mode refuses is the short filter name: the next stream has the same short image
    // keys and is accepted under its full name.
    EXPECT_EQ("PDL::ERR_PDF_SYNTAX", CodeOf([&] { COS::Filter::DecodeFilterChain(*strict, nullptr, true, 7); }));
    // No version gate: DCT is as old as PDF.
    COS::ObjectPtr old = Testing::MakeStream("<< /W 20 /H 10 /BPC 8 /Filter /DCTDecode >>", jpeg);
    EXPECT_TRUE(COS::Filter::DecodeFilterChain(*old, nullptr, true, 0));
    EXPECT_EQ(reference, old->text);
}

TEST_F(DCTFilter, ReferencesAmongTheKeysAreReadThroughTheDocument)
{
    const std::string jpeg = Encode(Gradient(20, 10, 3), 20, 10, "DeviceRGB");
    const std::string reference = Decode(jpeg, SizeDict(20, 10));
    // Numbers follow position: object 3 is the image whose keys point to objects 4 to 7, and
    // object 8 is an image whose colour transform points to the name in object 9. Object 6 serves
    // twice, as bit depth and as colour transform, since its 8 is a valid integer for both.
    // Inserting an object shifts these references.
    const std::string pdf = BuildPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [ ] /Count 0 >>",
        StreamObject("/Width 4 0 R /Height 5 0 R /BitsPerComponent 6 0 R /ImageMask 7 0 R /Filter /DCTDecode "
                     "/DecodeParms << /ColorTransform 6 0 R >>",
                     jpeg),
        "20",
        "10",
        "8",
        "false",
        StreamObject("/Width 20 /Height 10 /BitsPerComponent 8 /Filter /DCTDecode "
                     "/DecodeParms << /ColorTransform 9 0 R >>",
                     jpeg),
        "/One",
    });
    // The document reads from this string through the buffer, so it is declared first and outlives
    // the document.
    std::string bytes = pdf;
    COS::Document document(IO::Stream::Ptr(new IO::StringBuffer(bytes)), false, COS::SecurityHandler::Ptr(), 0,
                           COS::Options(), nullptr);
    COS::ObjectPtr stream = document.ReadIndirectObject(COS::ObjID(3, 0));
    EXPECT_TRUE(document.DecodeIndirectObject(*stream));
    EXPECT_EQ(reference, stream->text);
    COS::ObjectPtr named = document.ReadIndirectObject(COS::ObjID(8, 0));
    EXPECT_EQ("PDL::ERR_PDF_SYNTAX", CodeOf([&] { document.DecodeIndirectObject(*named); }));
    // The failed decode must leave the object as it was read, with its JPEG data still coded.
    EXPECT_EQ(jpeg, named->text);
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

// Every DCT image of the files, through the document's filter chain, against
// MuPDF's decoding of the same stream.
TEST_F(DCTFilter, RealFilesDecodeAsMuPdfDecodesThem)
{
    const struct {
        const char* file;
        size_t images;
    } files[] = {
        // CMYK with an Adobe marker, RGB with a JFIF marker, gray.
        {"qpdf-image-streams-dct.pdf", 3},
        // Progressive.
        {"pdfjs-pdkids-progressive-dct.pdf", 1},
        // Flate around DCT, in a file whose cross-reference data is damaged.
        {"pdfjs-scan-bad.pdf", 1},
    };
    for (const auto& entry : files) {
        const std::string file = Testing::DataFile(entry.file);
        COS::Document document(IO::Stream::Ptr(new IO::File(std::wstring(file.begin(), file.end()), false, true)),
                               false, COS::SecurityHandler::Ptr(), 0, COS::Options(), nullptr);
        // Lists one image per line. The columns used below, counted from 0, are 3 width, 4 height,
        // 6 components, 8 encoding and 10 object number.
        std::istringstream list(Testing::RunCommand("pdfimages -list '" + file + "' 2>/dev/null"));
        std::string line;
        size_t images = 0;
        while (std::getline(list, line)) {
            std::istringstream fields(line);
            std::vector<std::string> columns;
            for (std::string field; fields >> field;)
                columns.push_back(field);
            // Also drops the two heading lines: the rule of dashes is a single field, and the
            // title line has no "jpeg" in the encoding column.
            if (columns.size() < 12 || columns[8] != "jpeg")
                continue;
            const unsigned object = static_cast<unsigned>(std::stoul(columns[10]));
            SCOPED_TRACE(std::string(entry.file) + " object " + columns[10]);
            COS::ObjectPtr stream = document.ReadIndirectObject(COS::ObjID(object, 0));
            ASSERT_TRUE(document.DecodeIndirectObject(*stream));
            const std::string expected = MuPdfSamples(file, object);
            // Width times height times components, at one byte each. This guards the comparison
            // against output that is cut short or still coded.
            ASSERT_EQ(std::stoul(columns[3]) * std::stoul(columns[4]) * std::stoul(columns[6]), expected.size());
            const Difference d = Compare(expected, stream->text);
            // Decoders may round differently in the inverse transform and the colour conversion,
            // so equal bytes are not demanded; the mean limit still catches an offset spread over
            // the image.
            EXPECT_LE(d.max, 4);
            EXPECT_LE(d.mean, 0.25);
            ++images;
        }
        // Without the count, an empty listing would let the test pass with nothing compared.
        EXPECT_EQ(entry.images, images) << entry.file;
    }
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

// Our coding put into a small PDF decodes in MuPDF to the samples coded.
TEST_F(DCTFilter, EncodedImagesDecodeInMuPdf)
{
    const struct {
        const char* space;
        int components;
    } cases[] = {{"DeviceGray", 1}, {"DeviceRGB", 3}, {"DeviceCMYK", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        const std::uint32_t width = 45, height = 30;
        const std::string samples = Gradient(width, height, c.components);
        const std::string jpeg = Encode(samples, width, height, c.space);

        const std::string pdf = BuildPdf({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 45 30 ] /Resources << /XObject << /Im0 4 0 R >> >> "
            "/Contents 5 0 R >>",
            StreamObject("/Type /XObject /Subtype /Image /Width 45 /Height 30 /BitsPerComponent 8 /ColorSpace /" +
                             std::string(c.space) + " /Filter /DCTDecode",
                         jpeg),
            StreamObject("", "q 45 0 0 30 0 0 cm /Im0 Do Q"),
        });
        // The colour space is part of the name, so the three cases do not overwrite each other's
        // files.
        const std::string path = Dir() + "/dct-" + c.space + ".pdf";
        std::ofstream(path, std::ios::binary) << pdf;

        bool ok = false;
        // Checks the built file's own structure first, so that a wrong offset or length is not
        // mistaken for a coding problem.
        Testing::RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1", &ok);
        EXPECT_TRUE(ok);
        const std::string mupdf = MuPdfSamples(path, 4);
        ASSERT_EQ(samples.size(), mupdf.size());
        // Two separate questions: the first bound covers what coding at the default quality loses,
        // the second how far the two decoders differ on the same data.
        EXPECT_LE(Compare(samples, mupdf).mean, 2);
        EXPECT_LE(Compare(Decode(jpeg, SizeDict(width, height)), mupdf).max, 4);
    }
}

TEST_F(DCTFilter, FuzzSeedsHoldTheTargetsChecks)
{
    // A missing directory makes the iterator throw, which fails the test.
    const std::string dir = std::string(QVT_TEST_DATA_DIR) + "/../fuzz/corpus/dct";
    size_t seeds = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(item.path().filename().string());
        std::ifstream in(item.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The function returns a text that is empty when its checks hold; comparing it with ""
        // prints the complaint on failure.
        EXPECT_EQ("", COS::Testing::RunDctFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ++seeds;
    }
    // An empty directory would otherwise pass without running anything.
    EXPECT_GT(seeds, 0u);
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

} // namespace

} // namespace QVT_UNITY_ID
