// The JPEG 2000 filter: lossless round trips at quality 100 for every depth
// PDF has, lossy ones within a tolerance; files of opj_compress, of another
// PDF producer and hand-made ones (sYCC with subsampled chroma, a palette, an
// ICC profile); the stream dictionary; the failures and the callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <openjpeg.h>

#include "CodecKitTestSupport.h"
#include "pdl/cos/filters/JPX.h"
#include "pdl/cos/filters/JpxStream.h"
#include "pdl/io/File.h"
#include "pdl/io/MemBuffer.h"
#include "support/JpxFixtures.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::Testing::DataFile;
using Talvorennick::PDL::Testing::Parse;
using Talvorennick::PDL::Testing::RunCommand;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::Testing;

namespace {

class JPXTest : public CodecKitTest {};

// The cast takes any int, so tests can also pass values the encoder must refuse, such as 0 and
// 101.
COS::Compression::CMImageComprQuality Quality(int value)
{
    return static_cast<COS::Compression::CMImageComprQuality>(value);
}

// JPXEncode replaces the string it is given, so the samples come in by value: the caller's rows
// stay as they were and can be compared with what is decoded later.
std::string Encode(std::string samples, unsigned width, unsigned height, unsigned bits, const std::string& colorSpace,
                   int quality = 100)
{
    COS::Object unused;
    COS::Filter::JPXEncode(samples, unused, width, height, static_cast<std::uint8_t>(bits), colorSpace,
                           Quality(quality));
    return samples;
}

// Decodes `data` for an image stream with the given dictionary; the
// dictionary after decoding is kept in `image`.
std::string Decode(std::string data, COS::ObjectPtr& image, const COS::Document* document = nullptr)
{
    // The filter overwrites `data`, which is this function's own copy, and writes the keys it
    // finds into the caller's dictionary. A second decoding that must not see those keys needs a
    // freshly parsed dictionary.
    COS::Filter::JPXDecode(data, *image, document);
    return data;
}

// Only the two sizes are given, so a ColorSpace or BitsPerComponent found after decoding was put
// there by the decoder.
std::string DictionaryFor(unsigned width, unsigned height)
{
    return "<< /Width " + std::to_string(width) + " /Height " + std::to_string(height) + " >>";
}

// PDF image rows: a smooth picture with some noise, `bits` per sample, the
// bits after the last sample of each row 0.
std::string Samples(unsigned width, unsigned height, unsigned components, unsigned bits, unsigned seed)
{
    // Rows are rounded up to whole bytes. 13 gray samples of 4 bits take 52 bits, and (52 + 7) / 8
    // gives 7 bytes, the last 4 bits of which are padding.
    const size_t rowBytes = (size_t(width) * components * bits + 7) / 8;
    std::string rows(rowBytes * height, '\0');
    Random random(seed);
    const unsigned largest = (1u << bits) - 1;
    for (unsigned y = 0; y < height; ++y) {
        // The position is set anew for each row because the padding has to be skipped: with rows
        // of 7 bytes the second row starts at bit 56, although the samples of the first end at bit
        // 52.
        size_t bit = y * rowBytes * 8;
        for (unsigned x = 0; x < width; ++x) {
            for (unsigned c = 0; c < components; ++c) {
                // The wave stays between 0.1 and 0.9 of the largest value. Its phase moves with
                // the component, so the channels differ and a decoder that swaps them does not
                // pass.
                const double wave = 0.5 + 0.4 * std::sin((x + 7.0 * c) / 9.0) * std::cos((y + 3.0 * c) / 7.0);
                unsigned value = static_cast<unsigned>(wave * largest + (random.Next() % 5)) ;
                // The noise adds up to 4 whatever the depth, which matters when the range is
                // small: at 2 bits the largest value is 3, and 2.7 + 4 would spill into
                // neighbouring samples without this limit.
                if (value > largest)
                    value = largest;
                // Bits go out most significant first, the order of PDF image data. A sample of 16
                // bits therefore ends up as two bytes, high byte first.
                for (int b = static_cast<int>(bits) - 1; b >= 0; --b, ++bit)
                    if ((value >> b) & 1)
                        rows[bit / 8] |= static_cast<char>(0x80 >> (bit % 8));
            }
        }
    }
    return rows;
}

// Peak signal-to-noise ratio of 8-bit samples, in dB.
double PSNR(const std::string& a, const std::string& b)
{
    // Both strings must have the same length, as the loop runs over the first alone; callers
    // assert equal sizes beforehand.
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Where plain char is signed, a byte of 200 would count as -56, so both bytes are made
        // unsigned before they are subtracted.
        const double d = double(static_cast<unsigned char>(a[i])) - double(static_cast<unsigned char>(b[i]));
        sum += d * d;
    }
    // Equal strings would divide by zero, so they get 99, more than any limit used here. For
    // scale: samples that are all off by one give a sum equal to the size, which is 10 *
    // log10(65025), about 48 dB.
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * a.size() / sum);
}

// An absent key and a value of another type, such as an array, both give "-", so a wrong
// dictionary shows up as a failed comparison and not as a null dereference.
std::string Name(const COS::ObjectPtr& image, const char* key)
{
    const COS::ObjectPtr value = image->dictionary.Get(key);
    return value && value->type == COS::Object::Name ? value->text : std::string("-");
}

// Gives -1 for an absent or non-numeric value, which no test expects as a depth.
std::int64_t Integer(const COS::ObjectPtr& image, const char* key)
{
    const COS::ObjectPtr value = image->dictionary.Get(key);
    return value && value->type == COS::Object::Numeric ? value->ToInt() : -1;
}

TEST_F(JPXTest, Quality100IsLosslessAtEveryDepth)
{
    // The last column differs from the first where the encoder takes a name that the decoder does
    // not give back: CalRGB, G and CMYK return as the device space with the same number of
    // components. The sizes include rows that do not end on a byte, such as 13 samples of 4 bits,
    // and an image of a single pixel.
    const struct {
        const char* colorSpace;
        unsigned components;
        unsigned bits;
        unsigned width;
        unsigned height;
        const char* decodedSpace;
    } cases[] = {
        {"DeviceGray", 1, 8, 33, 20, "DeviceGray"}, {"DeviceRGB", 3, 8, 40, 27, "DeviceRGB"},
        {"DeviceCMYK", 4, 8, 16, 16, "DeviceCMYK"}, {"DeviceRGB", 3, 16, 21, 13, "DeviceRGB"},
        {"DeviceGray", 1, 16, 64, 3, "DeviceGray"}, {"DeviceGray", 1, 4, 13, 9, "DeviceGray"},
        {"DeviceRGB", 3, 4, 7, 5, "DeviceRGB"},     {"DeviceGray", 1, 1, 30, 30, "DeviceGray"},
        {"DeviceGray", 1, 2, 5, 40, "DeviceGray"},  {"CalRGB", 3, 8, 9, 9, "DeviceRGB"},
        {"G", 1, 8, 1, 1, "DeviceGray"},            {"CMYK", 4, 16, 8, 4, "DeviceCMYK"},
    };
    unsigned seed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.colorSpace) + " " + std::to_string(c.bits) + " bits " + std::to_string(c.width) +
                     "x" + std::to_string(c.height));
        const std::string samples = Samples(c.width, c.height, c.components, c.bits, ++seed);
        std::string coded = samples;
        COS::Object unused;
        // FailureOf gives an empty string when the call succeeds, so the comparison prints the
        // error's text if there is one.
        ASSERT_EQ("", FailureOf([&] {
                      COS::Filter::JPXEncode(coded, unused, c.width, c.height, static_cast<std::uint8_t>(c.bits),
                                             c.colorSpace, Quality(100));
                  }));
        // These 12 bytes are the signature box that opens a JP2 file, so the encoder must write
        // the file format and not a bare codestream. They contain zeros, hence memcmp with a
        // length and not a string comparison.
        ASSERT_EQ(0, std::memcmp(coded.data(), "\0\0\0\x0CjP  \r\n\x87\n", 12));
        COS::ObjectPtr image = Parse(DictionaryFor(c.width, c.height));
        std::string decoded = coded;
        ASSERT_EQ("", FailureOf([&] { COS::Filter::JPXDecode(decoded, *image, nullptr); }));
        // Comparing inside EXPECT_TRUE keeps the binary samples out of the failure message.
        EXPECT_TRUE(samples == decoded);
        EXPECT_EQ(c.decodedSpace, Name(image, "ColorSpace"));
        EXPECT_EQ(c.bits, Integer(image, "BitsPerComponent"));
    }
    // Checked once after the loop: a scratch buffer still held by an encoding or decoding of the
    // cases above would show here.
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(JPXTest, LowerQualitiesAreLossyWithinTolerance)
{
    const std::string samples = Samples(96, 64, 3, 8, 5);
    const std::string lossless = Encode(samples, 96, 64, 8, "DeviceRGB");
    // The rows must stay in rising order of quality, because each result is also compared with the
    // one before it.
    const struct {
        int quality;
        double leastPSNR;
    } cases[] = {{1, 15}, {20, 22}, {50, 30}, {90, 40}};
    double previous = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        const std::string coded = Encode(samples, 96, 64, 8, "DeviceRGB", c.quality);
        // A lossy code that is not smaller than the lossless one would mean that the quality value
        // has no effect on the coding.
        EXPECT_LT(coded.size(), lossless.size());
        COS::ObjectPtr image = Parse(DictionaryFor(96, 64));
        const std::string decoded = Decode(coded, image);
        // This has to stop the test on failure, since PSNR indexes both strings by the length of
        // the first.
        ASSERT_EQ(samples.size(), decoded.size());
        const double psnr = PSNR(samples, decoded);
        EXPECT_GE(psnr, c.leastPSNR);
        // Strictly greater: two qualities that lead to the same result fail, even if both are
        // above their limits.
        EXPECT_GT(psnr, previous);
        previous = psnr;
    }
}

// Two independent readers check the encoder, so that a mistake shared by this encoder and decoder
// cannot hide. Both tools are required here: if pdfimages or mutool cannot be run, the test fails
// and is not skipped.
TEST_F(JPXTest, CodedImagesReadTheSameInPopplerAndMuPDF)
{
    const struct {
        const char* colorSpace;
        unsigned components;
        const char* extension;
        const char* renderSpace;
    } cases[] = {{"DeviceRGB", 3, "ppm", "rgb"}, {"DeviceGray", 1, "pgm", "gray"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorSpace);
        const unsigned width = 45;
        const unsigned height = 31;
        const std::string samples = Samples(width, height, c.components, 8, 11);
        // The name serves twice: as the stem of the files and, further down, as the colour space
        // given to mutool with -c. It must therefore remain a value that mutool knows.
        const std::string name = c.renderSpace;
        const std::string pdf = WriteFile(name + ".pdf", ImagePdf(width, height,
                                                                  std::string("/ColorSpace /") + c.colorSpace +
                                                                      " /BitsPerComponent 8 /Filter /JPXDecode",
                                                                  Encode(samples, width, height, 8, c.colorSpace)));
        bool ok = false;
        // pdfimages takes the last argument as a prefix and adds a number and an extension, which
        // is where the "-000.ppm" read below comes from.
        RunCommand("pdfimages '" + pdf + "' '" + FilePath(name) + "' 2>&1", &ok);
        ASSERT_TRUE(ok);
        // poppler writes JPEG 2000 images as RGB, gray ones included.
        Pnm poppler;
        ASSERT_TRUE(poppler.Parse(ReadFile(FilePath(name + "-000.ppm"))));
        std::string popplerSamples = poppler.raster;
        // For gray, the first of the three equal channels is taken: sample 2 comes from byte 6 of
        // the raster. The result is gathered at the front of the copy, and the resize after it
        // cuts off the rest.
        if (c.components == 1)
            for (size_t i = 0; i < samples.size(); ++i)
                popplerSamples[i] = poppler.raster[3 * i];
        popplerSamples.resize(samples.size());
        EXPECT_TRUE(samples == popplerSamples);
        const std::string rendered = FilePath(name + "-page." + c.extension);
        // At 72 dpi one point of the page becomes one pixel, so the raster can equal the samples
        // only if the image is drawn at 45 × 31 points. Another resolution would make mutool
        // resample it. The 1 at the end selects the page.
        RunCommand("mutool draw -q -r 72 -c " + name + " -o '" + rendered + "' '" + pdf + "' 1 2>&1", &ok);
        ASSERT_TRUE(ok);
        Pnm mupdf;
        ASSERT_TRUE(mupdf.Parse(ReadFile(rendered)));
        EXPECT_TRUE(samples == mupdf.raster);
    }
}

// ------------------------------------------------------ files made elsewhere

class JPXFilesTest : public JPXTest {
protected:
    // Planar samples of `bits` each (one byte up to 8 bits, two bytes
    // big-endian above) coded losslessly by opj_compress as a JP2 file or a
    // codestream, after the name's extension; false when it is not installed.
    bool OpjCompress(const std::string& name, unsigned width, unsigned height, unsigned components, unsigned bits,
                     const std::vector<unsigned>& interleaved, std::string& coded)
    {
        bool ok = false;
        // The shell looks the tool up first, so a machine without it leads to a skip, while a run
        // of the tool that fails counts as an error below.
        RunCommand("command -v opj_compress >/dev/null 2>&1", &ok);
        if (!ok)
            return false;
        std::string raw;
        for (unsigned c = 0; c < components; ++c) {
            // Collects one component at a time out of the interleaved values: with three
            // components, the values 0, 3, 6 and so on come first, then 1, 4, 7 and so on.
            for (size_t i = c; i < interleaved.size(); i += components) {
                if (bits > 8)
                    raw += static_cast<char>(interleaved[i] >> 8);
                raw += static_cast<char>(interleaved[i]);
            }
        }
        const std::string input = WriteFile(name + ".raw", raw);
        // The raw input has no header, so opj_compress learns its layout from this text: width,
        // height, components, bits and "u" for unsigned samples, for example "23,11,3,8,u".
        const std::string format = std::to_string(width) + "," + std::to_string(height) + "," +
                                   std::to_string(components) + "," + std::to_string(bits) + ",u";
        // Three resolutions suit images this small.
        RunCommand("opj_compress -n 3 -F " + format + " -i '" + input + "' -o '" + FilePath(name) + "' >/dev/null 2>&1",
                   &ok);
        // A failed run also returns false, but it has been recorded as a failure here, so the
        // caller's skip does not hide it.
        EXPECT_TRUE(ok);
        coded = ReadFile(FilePath(name));
        return ok;
    }
};

// Unlike Samples, this gives one value per element, unpacked and without row padding, spread over
// the whole range of the depth. The test packs the expected rows itself.
std::vector<unsigned> Values(size_t count, unsigned bits, unsigned seed)
{
    std::vector<unsigned> values(count);
    Random random(seed);
    for (unsigned& v : values)
        v = random.Next() & ((1u << bits) - 1);
    return values;
}

TEST_F(JPXFilesTest, OpjCompressFilesDecodeAtTheirDepths)
{
    // The last number is the depth the decoder must deliver. PDF has 1, 2, 4, 8 and 16 bits, so 6
    // bits become 8 and 12 become 16, while the others stay as they are.
    const struct {
        const char* name;
        unsigned components;
        unsigned bits;
        unsigned deliveredBits;
    } cases[] = {
        {"rgb8.jp2", 3, 8, 8},    {"rgb8.j2k", 3, 8, 8},   {"gray16.jp2", 1, 16, 16},
        {"gray12.j2k", 1, 12, 16}, {"gray4.jp2", 1, 4, 4}, {"gray6.jp2", 1, 6, 8}, {"gray2.j2k", 1, 2, 2},
    };
    const unsigned width = 23;
    const unsigned height = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned> values = Values(size_t(width) * height * c.components, c.bits, c.bits);
        std::string coded;
        if (!OpjCompress(c.name, width, height, c.components, c.bits, values, coded))
            GTEST_SKIP() << "opj_compress is not installed";
        // What the decoding must give: each value scaled to the delivered
        // depth, packed as PDF rows.
        const size_t rowBytes = (size_t(width) * c.components * c.deliveredBits + 7) / 8;
        std::string expected(rowBytes * height, '\0');
        // Maps the largest value of one depth to the largest of the other, which a plain shift
        // would not do. From 6 to 8 bits the factor is 255 / 63, about 4.05: 63 becomes 255, and
        // 10 becomes 40.48, rounded to 40. For equal depths the factor is 1.
        const double scale = double((1u << c.deliveredBits) - 1) / double((1u << c.bits) - 1);
        for (size_t i = 0; i < values.size(); ++i) {
            const unsigned v = static_cast<unsigned>(values[i] * scale + 0.5);
            const size_t row = i / (size_t(width) * c.components);
            // The start of the row in bits plus the place within the row. With 23 gray samples of
            // 4 bits a row has 12 bytes, so value 23, the first of the second row, starts at bit
            // 96 and not at bit 92.
            size_t bit = row * rowBytes * 8 + (i % (size_t(width) * c.components)) * c.deliveredBits;
            for (int b = static_cast<int>(c.deliveredBits) - 1; b >= 0; --b, ++bit)
                if ((v >> b) & 1)
                    expected[bit / 8] |= static_cast<char>(0x80 >> (bit % 8));
        }
        COS::ObjectPtr image = Parse(DictionaryFor(width, height));
        EXPECT_TRUE(expected == Decode(coded, image));
        EXPECT_EQ(c.deliveredBits, Integer(image, "BitsPerComponent"));
        EXPECT_EQ(c.components == 1 ? "DeviceGray" : "DeviceRGB", Name(image, "ColorSpace"));
    }
}

// Files of the sizes and codings producers write: one tile and one layer of
// the reversible 5/3 wavelet, the 9/7 one with several layers, tiles and
// resolutions, explicit precincts, gray, CMYK, RGB with an opacity.
TEST_F(JPXFilesTest, OpjCompressFilesOfEveryCodingDecode)
{
    if (!TestSupport::HaveOpjCompress())
        GTEST_SKIP() << "opj_compress is not installed";
    // The two files of four components differ in the alpha flag, and it decides the colour space
    // expected: DeviceCMYK without it, DeviceRGB with it. The rows with -r throw data away to
    // reach the given compression ratios, so they are held to a PSNR and not to equality.
    const struct {
        const char* name;
        unsigned width;
        unsigned height;
        unsigned components;
        const char* options;
        bool alpha;
        bool lossless;
        const char* colorSpace;
    } cases[] = {
        {"one-tile.j2k", 1500, 1125, 3, "", false, true, "DeviceRGB"},
        {"layers.jp2", 1500, 1125, 3, "-I -r 40,20,10", false, false, "DeviceRGB"},
        {"tiles.jp2", 800, 600, 3, "-t 256,256 -n 4 -I -r 20,10", false, false, "DeviceRGB"},
        {"precincts.j2k", 800, 600, 1, "-c [128,128],[64,64]", false, true, "DeviceGray"},
        {"cmyk.j2k", 600, 450, 4, "", false, true, "DeviceCMYK"},
        {"rgba.jp2", 600, 450, 4, "", true, true, "DeviceRGB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string samples = TestSupport::PictureSamples(c.width, c.height, c.components, c.alpha);
        const std::string coded = TestSupport::OpjCompress(m_Files.Path().string(), c.name, c.width, c.height,
                                                           c.components, samples, c.options, c.alpha);
        ASSERT_FALSE(coded.empty());
        COS::ObjectPtr image = Parse(DictionaryFor(c.width, c.height));
        std::string decoded;
        ASSERT_EQ("", FailureOf([&] { decoded = Decode(coded, image); }));
        // Stops the test here if the sizes differ, as PSNR relies on equal lengths.
        ASSERT_EQ(samples.size(), decoded.size());
        if (c.lossless)
            EXPECT_TRUE(samples == decoded);
        else
            EXPECT_GE(PSNR(samples, decoded), 30);
        EXPECT_EQ(c.colorSpace, Name(image, "ColorSpace"));
        EXPECT_EQ(8, Integer(image, "BitsPerComponent"));
    }
}

// OpenJPEG reads a tile-part header only when it comes to decode that tile,
// so its coding styles are held to the bound on packets before any tile is
// decoded, as the main header's are: a COD of 10,000 layers (with the QCD
// that goes with it) before 2 MB of zeros, or a COC of 2 × 2 precincts
// under a main header of 100 layers, is refused at once. The same styles
// declaring few packets decode as the main header's do.
TEST_F(JPXFilesTest, CodingStylesOfTilePartHeadersAreBoundedToo)
{
    if (!TestSupport::HaveOpjCompress())
        GTEST_SKIP() << "opj_compress is not installed";
    const std::string samples = TestSupport::PictureSamples(64, 64, 1);
    // Six resolutions and a precinct size for each of them. A 64 × 64 image then has 1024 + 256 +
    // 64 + 16 + 4 + 1 = 1365 precincts, which with one layer and one component makes 1365 packets.
    // That is few enough to decode, but a hundred layers make 136,500.
    const std::string coded =
        TestSupport::OpjCompress(m_Files.Path().string(), "tile.j2k", 64, 64, 1, samples, "-n 6 -c [2,2],[2,2],[2,2],[2,2],[2,2],[2,2]");
    TestSupport::OneTileCodestream parts;
    // The pieces are put together again below with other marker segments, so nothing after this
    // line works unless the codestream was split.
    ASSERT_TRUE(TestSupport::SplitOneTile(coded, parts));
    const std::string& cod = parts.cod;
    // Component 0 in the style of the COD (SPcod from its tenth byte).
    std::string coc = std::string("\xFF\x53\0\0\0", 5) + static_cast<char>(cod[4] & 1) + cod.substr(9);
    // A segment's length counts its own two bytes but not the two of the marker, hence the 2 taken
    // off. Only the low byte is written; the high one stays 0, which holds as long as the segment
    // is this short.
    coc[3] = static_cast<char>(coc.size() - 2);
    // The COD with the default precincts: its precinct sizes left out.
    std::string plain = cod.substr(0, cod.size() - (static_cast<unsigned char>(cod[9]) + 1u));
    // The length must follow the cut, or a reader would take the bytes of the next segment for
    // precinct sizes.
    plain[3] = static_cast<char>(plain.size() - 2);
    // The lowest bit of this byte says that precinct sizes follow. They have been removed, so it
    // has to be cleared as well.
    plain[4] = static_cast<char>(plain[4] & ~1);

    // In the second case neither segment is too much by itself: the main header has many layers
    // but default precincts, and the COC has small precincts but no layer count of its own. Only
    // their product passes the bound, so the check has to combine the two headers.
    const struct {
        const char* name;
        std::string data;
        const char* failure;
    } cases[] = {
        {"10,000 layers", parts.With(cod, TestSupport::WithLayers(cod, 10000) + parts.qcd, 2 << 20),
         "PDL::ERR_UNKNOWN|-10"},
        {"small precincts under 100 layers", parts.With(TestSupport::WithLayers(plain, 100), coc, 0),
         "PDL::ERR_UNKNOWN|-10"},
        {"the main style again", parts.With(cod, cod + parts.qcd, 0), ""},
        {"a COC of the main style", parts.With(cod, coc, 0), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COS::ObjectPtr image = Parse(DictionaryFor(64, 64));
        std::string data = c.data;
        EXPECT_EQ(c.failure, FailureOf([&] { COS::Filter::JPXDecode(data, *image, nullptr); }));
        // A row with a failure must leave the coded data untouched; a row with an empty failure
        // must give back the original samples.
        EXPECT_TRUE(*c.failure ? data == c.data : data == samples);
    }
}

TEST_F(JPXFilesTest, ImageOfAnotherProducerDecodesAsPopplerDecodesIt)
{
    const std::string file = DataFile("pdfjs-jpx.pdf");
    // The path is widened character by character, which is right for ASCII paths only.
    COS::Document document(IO::Stream::Ptr(new IO::File(std::wstring(file.begin(), file.end()), false, true)), false,
                           COS::SecurityHandler::Ptr(), 0, COS::Options(), nullptr);
    COS::ObjectPtr image = document.ReadIndirectObject(COS::ObjID(6, 0));
    // Name gives "-" for an array, so this also makes sure that the stream has this one filter and
    // that its data can go straight to the decoder.
    ASSERT_EQ("JPXDecode", Name(image, "Filter"));
    bool ok = false;
    RunCommand("pdfimages '" + file + "' '" + FilePath("poppler") + "' 2>&1", &ok);
    ASSERT_TRUE(ok);
    Pnm poppler;
    ASSERT_TRUE(poppler.Parse(ReadFile(FilePath("poppler-000.ppm"))));
    // The document goes along so that references in the image's dictionary can be resolved. Decode
    // works on a copy of the stream's text, so the object keeps its coded data.
    EXPECT_TRUE(poppler.raster == Decode(image->text, image, &document));
    EXPECT_EQ(8, Integer(image, "BitsPerComponent"));
}

// An image coded through OpenJPEG's own interface: components of their own
// size and depth, in a JP2 file (with the colour space) or a codestream.
struct Plane {
    // Distance between samples on the image's pixel grid: 1 for full resolution, 2 for one sample
    // for every two pixels in that direction. The width and height below count the samples of the
    // plane, not the pixels of the image.
    unsigned dx;
    unsigned dy;
    unsigned width;
    unsigned height;
    // Row by row. There must not be more than width × height values, because they are copied into
    // a buffer that OpenJPEG allocated for that many.
    std::vector<int> values;
    // Comes last, with a default, so that a braced list may leave it out; only the test of indexed
    // colours sets another depth.
    unsigned precision = 8;
};

// OpenJPEG's output in memory; a JP2 file is completed by seeking back.
struct MemoryOutput {
    std::string bytes;
    // Where the next write goes. After a seek back it lies before the end of `bytes`.
    size_t position = 0;
};

// Writes over what is there and grows the string only when needed. With 100 bytes held and the
// position at 20, a write of 4 replaces bytes 20 to 23, leaves the size at 100 and moves the
// position to 24. Appending instead would break the lengths that are filled in after a seek back.
OPJ_SIZE_T MemoryWrite(void* buffer, OPJ_SIZE_T count, void* user)
{
    MemoryOutput* out = static_cast<MemoryOutput*>(user);
    if (out->bytes.size() < out->position + count)
        out->bytes.resize(out->position + count);
    out->bytes.replace(out->position, count, static_cast<const char*>(buffer), count);
    out->position += count;
    return count;
}

// A seek past the end fills the gap with zeros, so the position never lies outside the string.
OPJ_BOOL MemorySeek(OPJ_OFF_T to, void* user)
{
    MemoryOutput* out = static_cast<MemoryOutput*>(user);
    out->position = static_cast<size_t>(to);
    if (out->bytes.size() < out->position)
        out->bytes.resize(out->position);
    return OPJ_TRUE;
}

// The count is relative to the current position, and the seek does the moving, padding included.
OPJ_OFF_T MemorySkip(OPJ_OFF_T count, void* user)
{
    MemorySeek(static_cast<OPJ_OFF_T>(static_cast<MemoryOutput*>(user)->position) + count, user);
    return count;
}

// Runs a whole compression in memory and returns the bytes. The codec, the stream and the image
// are released here; `out` must outlive the stream, which holds a pointer to it.
std::string OpenJpegEncode(const std::vector<Plane>& planes, unsigned width, unsigned height, OPJ_COLOR_SPACE space,
                           OPJ_CODEC_FORMAT format)
{
    std::vector<opj_image_cmptparm_t> parameters(planes.size());
    for (size_t c = 0; c < planes.size(); ++c) {
        // Zero stands for unsigned samples and for no offset on the grid, so only the fields that
        // differ need to be set.
        std::memset(&parameters[c], 0, sizeof parameters[c]);
        parameters[c].dx = planes[c].dx;
        parameters[c].dy = planes[c].dy;
        parameters[c].w = planes[c].width;
        parameters[c].h = planes[c].height;
        parameters[c].prec = planes[c].precision;
    }
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(planes.size()), parameters.data(), space);
    // The extent of the image in pixels. opj_image_create takes only the components and leaves it
    // at zero, and it cannot be told from a subsampled plane.
    image->x1 = width;
    image->y1 = height;
    for (size_t c = 0; c < planes.size(); ++c)
        std::copy(planes[c].values.begin(), planes[c].values.end(), image->comps[c].data);
    opj_cparameters_t settings;
    // The defaults code losslessly, which the tests below need to compare decoded indices one by
    // one.
    opj_set_default_encoder_parameters(&settings);
    settings.numresolution = 3;
    opj_codec_t* codec = opj_create_compress(format);
    MemoryOutput out;
    opj_stream_t* stream = opj_stream_create(1 << 16, OPJ_FALSE);
    opj_stream_set_write_function(stream, MemoryWrite);
    opj_stream_set_seek_function(stream, MemorySeek);
    opj_stream_set_skip_function(stream, MemorySkip);
    // The null is the function that would free the user data; there is none, as `out` is a local
    // variable.
    opj_stream_set_user_data(stream, &out, nullptr);
    // The order is fixed: set up, write the header, code the tile, finish. The && stops at the
    // first step that fails.
    const bool ok = opj_setup_encoder(codec, &settings, image) && opj_start_compress(codec, image, stream) &&
                    opj_encode(codec, stream) && opj_end_compress(codec, stream);
    // An EXPECT and not an ASSERT, so that the three objects below are still released after a
    // failure.
    EXPECT_TRUE(ok);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return out.bytes;
}

// A box is its size in four bytes, high byte first, then its type and its content. The size
// includes these 8 bytes: the ftyp content of 12 bytes gives 20, written 00 00 00 14. The type
// must have exactly four characters.
std::string Box(const char* type, const std::string& payload)
{
    const std::uint32_t size = static_cast<std::uint32_t>(payload.size() + 8);
    std::string box;
    for (int i = 3; i >= 0; --i)
        box += static_cast<char>(size >> (8 * i));
    return box + type + payload;
}

// A JP2 file around a codestream of `components` 8-bit components, with the
// given colr box content and further header boxes.
std::string Jp2File(unsigned width, unsigned height, unsigned components, const std::string& colour,
                    const std::string& moreBoxes, const std::string& codestream)
{
    std::string header;
    // The ihdr box has the height before the width.
    for (unsigned v : {height, width})
        for (int i = 3; i >= 0; --i)
            header += static_cast<char>(v >> (8 * i));
    // Components (2 bytes), 8 bits unsigned, compression type 7, colour
    // space known, no intellectual property box.
    header += std::string(1, '\0') + static_cast<char>(components) + std::string("\x07\x07\x00\x00", 4);
    // The literals contain zero bytes, so their lengths are given; without them the strings would
    // end at the first zero. Within jp2h, ihdr has to be the first box.
    return std::string("\0\0\0\x0CjP  \r\n\x87\n", 12) + Box("ftyp", std::string("jp2 \0\0\0\0jp2 ", 12)) +
           Box("jp2h", Box("ihdr", header) + Box("colr", colour) + moreBoxes) + Box("jp2c", codestream);
}

TEST_F(JPXFilesTest, SubsampledYCCBecomesRGB)
{
    const unsigned width = 20;
    const unsigned height = 14;
    Plane luma = {1, 1, width, height, {}};
    // Half the size in both directions, so one chroma sample covers 2 × 2 pixels: 10 × 7 samples
    // for the 20 × 14 image.
    Plane blue = {2, 2, width / 2, height / 2, {}};
    Plane red = {2, 2, width / 2, height / 2, {}};
    Random random(3);
    for (unsigned i = 0; i < width * height; ++i)
        luma.values.push_back(40 + random.Next() % 180);
    for (unsigned i = 0; i < width * height / 4; ++i) {
        blue.values.push_back(100 + random.Next() % 60);
        red.values.push_back(90 + random.Next() % 70);
    }
    // A JP2 file names its colour space, but a codestream has no place for one. In the second pass
    // the subsampled planes are the only sign that the samples are not RGB.
    for (OPJ_CODEC_FORMAT format : {OPJ_CODEC_JP2, OPJ_CODEC_J2K}) {
        SCOPED_TRACE(format == OPJ_CODEC_JP2 ? "JP2 file, sYCC" : "codestream, colour by subsampling");
        const std::string coded = OpenJpegEncode({luma, blue, red}, width, height, OPJ_CLRSPC_SYCC, format);
        COS::ObjectPtr image = Parse(DictionaryFor(width, height));
        const std::string rgb = Decode(coded, image);
        ASSERT_EQ(size_t(width) * height * 3, rgb.size());
        EXPECT_EQ("DeviceRGB", Name(image, "ColorSpace"));
        unsigned worst = 0;
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                const double l = luma.values[y * width + x];
                // A pixel takes the chroma sample that covers it, without interpolation: pixel (5,
                // 3) uses column 2 of row 1, which is index 12. Chroma is stored around 128, so
                // that is taken off.
                const double cb = blue.values[(y / 2) * (width / 2) + x / 2] - 128.0;
                const double cr = red.values[(y / 2) * (width / 2) + x / 2] - 128.0;
                // The usual YCbCr conversion. With l = 100, cb = 10 and cr = 20 it gives about
                // 128, 82 and 118.
                const double expected[3] = {l + 1.402 * cr, l - 0.344136 * cb - 0.714136 * cr, l + 1.772 * cb};
                for (unsigned c = 0; c < 3; ++c) {
                    // The random values do leave the range: a luma of 219 with a red chroma of 159
                    // gives 262.5, which the decoder must limit to 255 as well.
                    const double e = std::min(255.0, std::max(0.0, expected[c]));
                    const unsigned got = static_cast<unsigned char>(rgb[(y * width + x) * 3 + c]);
                    // With the 0.5 added before truncation, the limit of 1 below admits any
                    // difference under 1.5, so the decoder may round either way.
                    worst = std::max(worst, static_cast<unsigned>(std::fabs(got - e) + 0.5));
                }
            }
        }
        EXPECT_LE(worst, 1u);
    }
}

TEST_F(JPXFilesTest, PalettesAreExpandedAndICCProfilesNamed)
{
    const unsigned width = 9;
    const unsigned height = 6;
    Plane indices = {1, 1, width, height, {}};
    // Gives 0, 2, 4, 1, 3 and again from the start, so all five palette entries are used.
    for (unsigned i = 0; i < width * height; ++i)
        indices.values.push_back((i * 7) % 5);
    const std::string codestream = OpenJpegEncode({indices}, width, height, OPJ_CLRSPC_UNSPECIFIED, OPJ_CODEC_J2K);
    const std::string palette[5] = {"\x00\x00\x00", "\xFF\x00\x00", "\x00\xC0\x10", "\x20\x40\xFF", "\xFF\xFF\xFF"};

    // pclr: 5 entries of 3 columns of 8 bits; cmap: channel i from column i.
    std::string pclr = std::string("\x00\x05\x03\x07\x07\x07", 6);
    for (const std::string& entry : palette)
        pclr += std::string(entry.data(), 3);
    std::string cmap;
    // An entry is the component in two bytes, a 1 for mapping through the palette, and the palette
    // column that yields this channel.
    for (char column = 0; column < 3; ++column)
        cmap += std::string("\x00\x00\x01", 3) + column;
    // Method 1, colour space by number, then two bytes left at 0, and the number 16, which is
    // sRGB, in four bytes.
    const std::string sRGB("\x01\x00\x00\x00\x00\x00\x10", 7);
    const std::string paletted = Jp2File(width, height, 1, sRGB, Box("pclr", pclr) + Box("cmap", cmap), codestream);

    COS::ObjectPtr image = Parse(DictionaryFor(width, height));
    const std::string rgb = Decode(paletted, image);
    std::string expected;
    for (int index : indices.values)
        expected += std::string(palette[index].data(), 3);
    EXPECT_TRUE(expected == rgb);
    EXPECT_EQ("DeviceRGB", Name(image, "ColorSpace"));

    // A restricted ICC profile (method 2): the colour space is named
    // "ICCBased", a bare name; the samples are the codestream's.
    const std::string icc = std::string("\x02\x00\x00", 3) + std::string(128, '\x11');
    // A new dictionary is needed: the first decoding wrote DeviceRGB into the old one, and a
    // colour space already present is kept.
    image = Parse(DictionaryFor(width, height));
    const std::string gray = Decode(Jp2File(width, height, 1, icc, "", codestream), image);
    EXPECT_EQ("ICCBased", Name(image, "ColorSpace"));
    // One byte per pixel: without a pclr box the single component is delivered as it is.
    ASSERT_EQ(size_t(width) * height, gray.size());
    for (size_t i = 0; i < gray.size(); ++i)
        EXPECT_EQ(indices.values[i], gray[i]);
}

// An /Indexed colour space names the palette: the samples stay its indices
// as coded, at the next depth PDF has and unscaled, whether the file holds a
// palette of its own or not.
TEST_F(JPXFilesTest, UnderAnIndexedColorSpaceTheSamplesAreIndices)
{
    const unsigned width = 9;
    const unsigned height = 6;
    Plane indices = {1, 1, width, height, {}, 3};
    for (unsigned i = 0; i < width * height; ++i)
        indices.values.push_back((i * 5) % 8);
    const std::string codestream = OpenJpegEncode({indices}, width, height, OPJ_CLRSPC_UNSPECIFIED, OPJ_CODEC_J2K);
    std::string pclr = std::string("\x00\x08\x03\x07\x07\x07", 6);
    for (int entry = 0; entry < 8; ++entry)
        pclr += std::string(3, static_cast<char>(entry * 36));
    std::string cmap;
    for (char column = 0; column < 3; ++column)
        cmap += std::string("\x00\x00\x01", 3) + column;
    const std::string sRGB("\x01\x00\x00\x00\x00\x00\x10", 7);
    const std::string paletted = Jp2File(width, height, 1, sRGB, Box("pclr", pclr) + Box("cmap", cmap), codestream);

    // Packed at 4 bits, as PDF has no depth of 3.
    std::string packed((width * 4 + 7) / 8 * height, '\0');
    // The left sample of a pair goes into the high half of the byte. The first row starts with the
    // indices 0, 5, 2, 7, so its first two bytes are 05 and 27.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            packed[y * ((width * 4 + 7) / 8) + x / 2] |=
                static_cast<char>(indices.values[y * width + x] << (x % 2 ? 0 : 4));
    // The 48 hex digits are 24 bytes, three for each of the eight entries, which agrees with the
    // highest index of 7.
    const std::string dictionary = "<< /Width 9 /Height 6 /ColorSpace [/Indexed /DeviceRGB 7 <" +
                                   std::string(48, 'A') + ">] /BitsPerComponent 4 >>";
    for (const std::string& file : {paletted, codestream}) {
        SCOPED_TRACE(&file == &paletted ? "JP2 with a palette" : "codestream");
        COS::ObjectPtr image = Parse(dictionary);
        EXPECT_TRUE(packed == Decode(file, image));
        EXPECT_EQ(4, Integer(image, "BitsPerComponent"));
        ASSERT_TRUE(image->dictionary.Get("ColorSpace"));
        // The dictionary's own colour space must still be the array and not have been replaced by
        // the name of a device space.
        EXPECT_EQ(COS::Object::Array, image->dictionary.Get("ColorSpace")->type);
    }
    // Without it the palette is applied, and the depth of a bare codestream
    // is scaled.
    COS::ObjectPtr image = Parse(DictionaryFor(width, height));
    // Three bytes per pixel show that the file's palette was applied; indices would take 30 bytes
    // in all.
    EXPECT_EQ(size_t(width) * height * 3, Decode(paletted, image).size());
    image = Parse(DictionaryFor(width, height));
    const std::string scaled = Decode(codestream, image);
    ASSERT_EQ(packed.size(), scaled.size());
    // The same byte is 27 when the samples are indices, so this value shows that the scaling by 15
    // / 7 took place here and not above.
    EXPECT_EQ(char(0x4F), scaled[1]);  // indices 2 and 7: 4 and 15
}

// ---------------------------------------------------------- the dictionary

class JPXDictionaryTest : public JPXTest {
protected:
    // The tests of this class decode this one picture of 12 × 10 pixels, so their results depend
    // on the dictionary alone.
    void SetUp() override
    {
        JPXTest::SetUp();
        m_Samples = Samples(12, 10, 3, 8, 17);
        m_Coded = Encode(m_Samples, 12, 10, 8, "DeviceRGB");
    }

    std::string m_Samples;
    std::string m_Coded;
};

TEST_F(JPXDictionaryTest, KeysAreReadAndWritten)
{
    // The short keys of inline images are accepted in place of Width and Height.
    COS::ObjectPtr image = Parse("<< /W 12 /H 10 >>");
    EXPECT_TRUE(m_Samples == Decode(m_Coded, image));
    EXPECT_EQ("DeviceRGB", Name(image, "ColorSpace"));
    EXPECT_EQ(8, Integer(image, "BitsPerComponent"));

    // A colour space of the dictionary stays; the depth is the image's.
    image = Parse("<< /Width 12 /Height 10 /ColorSpace /CalRGB /BitsPerComponent 4 >>");
    Decode(m_Coded, image);
    EXPECT_EQ("CalRGB", Name(image, "ColorSpace"));
    EXPECT_EQ(8, Integer(image, "BitsPerComponent"));

    // An image mask: samples decoded, dictionary unchanged.
    image = Parse("<< /Width 12 /Height 10 /ImageMask true /BitsPerComponent 1 >>");
    const COS::Object before(*image);
    EXPECT_TRUE(m_Samples == Decode(m_Coded, image));
    EXPECT_TRUE(before == *image);

    // Values given as references, read through the document.
    const COS::Document::Ptr document = OpenObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [ ] /Count 0 >>",
        "12",
        "10",
        "false",
        "0",
    });
    // Object 9 does not exist, but the SMask does no harm while SMaskInData is 0; with 1 the two
    // exclude each other, as a case of the next test shows.
    image = Parse("<< /Width 3 0 R /Height 4 0 R /ImageMask 5 0 R /SMaskInData 6 0 R /SMask 9 0 R >>");
    EXPECT_TRUE(m_Samples == Decode(m_Coded, image, document.get()));
    EXPECT_EQ(8, Integer(image, "BitsPerComponent"));
}

TEST_F(JPXDictionaryTest, BadValuesFailAndLeaveDataAndDictionaryAlone)
{
    // The decoding gets no document, so the reference given as a width cannot be resolved and
    // counts as a syntax error. The last two rows have valid values that differ by one from the
    // size of the coded image, in one direction each.
    const struct {
        const char* dictionary;
        const char* failure;
    } cases[] = {
        {"<< /Height 10 >>", "PDL::ERR_IMG_UNRECOGNIZED_FORMAT"},
        {"<< /Width 0 /Height 10 >>", "PDL::ERR_IMG_UNRECOGNIZED_FORMAT"},
        {"<< /Width 12 /H -3 >>", "PDL::ERR_IMG_UNRECOGNIZED_FORMAT"},
        {"<< /Width (12) /Height 10 >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Width 3 0 R /Height 10 >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Width 12 /Height 10 /IM 1 >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Width 12 /Height 10 /SMaskInData /Yes >>", "PDL::ERR_NOT_IMPLEMENTED"},
        {"<< /Width 12 /Height 10 /SMaskInData 3 >>", "PDL::ERR_IMG_UNRECOGNIZED_FORMAT"},
        {"<< /Width 12 /Height 10 /SMaskInData -1 >>", "PDL::ERR_IMG_UNRECOGNIZED_FORMAT"},
        {"<< /Width 12 /Height 10 /SMaskInData 1 /SMask 7 0 R >>", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /Width 13 /Height 10 >>", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /Width 12 /Height 9 >>", "PDL::ERR_PDF_OBJECT_DAMAGED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        COS::ObjectPtr image = Parse(c.dictionary);
        // A copy made before the call, so that a key written ahead of the failure would be
        // noticed.
        const COS::Object before(*image);
        std::string data = m_Coded;
        EXPECT_EQ(c.failure, FailureOf([&] { COS::Filter::JPXDecode(data, *image, nullptr); }));
        EXPECT_TRUE(data == m_Coded);
        EXPECT_TRUE(before == *image);
        EXPECT_TRUE(ScratchBufferIsFree());
    }
}

// --------------------------------------------------------------- failures

TEST_F(JPXTest, EncoderChecksItsArguments)
{
    // 4 × 4 pixels of three bytes make 48 bytes, the size most rows below use.
    const std::string samples = Samples(4, 4, 3, 8, 1);
    // The error depends on the order of the checks. RGB at 39 bits needs 59 bytes a row, 236 in
    // all, so the data is too short before the depth matters. Gray at 17 bits needs only 36 of the
    // 48 bytes, passes that check and is refused later, with -8. Data longer than needed is
    // therefore no error in itself.
    const struct {
        const char* colorSpace;
        size_t bytes;
        unsigned width;
        unsigned bits;
        int quality;
        const char* failure;
    } cases[] = {
        {"Indexed", 48, 4, 8, 100, "PDL::ERR_INCONSISTENCY"},
        {"Lab", 48, 4, 8, 100, "PDL::ERR_INCONSISTENCY"},
        {"DeviceRGB", 47, 4, 8, 100, "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"DeviceRGB", 48, 4, 0, 100, "PDL::ERR_WRONG_PARAM|0"},
        {"DeviceRGB", 48, 4, 39, 100, "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"DeviceGray", 48, 4, 17, 100, "PDL::ERR_UNKNOWN|-8"},
        {"DeviceRGB", 48, 4, 8, 0, "PDL::ERR_WRONG_PARAM|0"},
        {"DeviceRGB", 48, 4, 8, 101, "PDL::ERR_WRONG_PARAM|101"},
        {"DeviceRGB", 48, 0, 8, 100, "PDL::ERR_WRONG_PARAM|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.colorSpace) + " " + std::to_string(c.bytes) + " bytes " + std::to_string(c.bits) +
                     " bits quality " + std::to_string(c.quality));
        std::string data = samples.substr(0, c.bytes);
        COS::Object unused;
        EXPECT_EQ(c.failure, FailureOf([&] {
                      COS::Filter::JPXEncode(data, unused, c.width, 4, static_cast<std::uint8_t>(c.bits),
                                             c.colorSpace, Quality(c.quality));
                  }));
        // The encoder replaces its argument only on success.
        EXPECT_TRUE(data == samples.substr(0, c.bytes));
        EXPECT_TRUE(ScratchBufferIsFree());
    }
}

TEST_F(JPXTest, DataThatIsNotJpeg2000OrDoesNotFitFails)
{
    const std::string samples = Samples(64, 64, 3, 8, 2);
    const std::string coded = Encode(samples, 64, 64, 8, "DeviceRGB");
    // Headers that declare far more tiles or packets than the image has
    // pixels are refused before anything is decoded: tiles of 1 × 1 pixel
    // (SIZ), 65535 quality layers (COD).
    const auto patched = [&](const char* marker, size_t at, const std::string& bytes) {
        std::string data = coded;
        const size_t found = data.find(marker);
        // An ASSERT cannot be used in a function that returns a value, so the loop tests `found`
        // again before it writes.
        EXPECT_NE(std::string::npos, found) << marker;
        for (size_t i = 0; found != std::string::npos && i < bytes.size(); ++i)
            data[found + at + i] = bytes[i];
        return data;
    };
    // Offset 22 is the tile width in the SIZ segment, followed by the tile height. The 64 × 64
    // image then declares 4096 tiles.
    const std::string tinyTiles = patched("\xFF\x51", 22, std::string("\0\0\0\1\0\0\0\1", 8));
    // Offset 6 is the layer count in the COD segment, after the marker, the length, the style byte
    // and the progression order.
    const std::string manyLayers = patched("\xFF\x52", 6, "\xFF\xFF");
    // One tile of 60000 × 60000 pixels: refused before any sample is made.
    std::string huge = patched("\xFF\x51", 6, std::string("\0\0\xEA\x60\0\0\xEA\x60", 8));
    // The tile size is raised too, so that there is still one tile and the size of the image alone
    // is what gets refused.
    huge.replace(huge.find("\xFF\x51") + 22, 8, std::string("\0\0\xEA\x60\0\0\xEA\x60", 8));
    // The numbers tell the stages apart: -5 when no header can be read, -6 when the header is
    // whole but the tile data ends early, -10 when the header declares too much.
    const struct {
        const char* name;
        std::string data;
        const char* failure;
    } cases[] = {
        {"not JPEG 2000", "GIF89a and so on", "PDL::ERR_UNKNOWN|-5"},
        {"empty", "", "PDL::ERR_UNKNOWN|-5"},
        {"header only", coded.substr(0, 60), "PDL::ERR_UNKNOWN|-5"},
        {"cut short", coded.substr(0, coded.size() / 3), "PDL::ERR_UNKNOWN|-6"},
        {"1 x 1 tiles", tinyTiles, "PDL::ERR_UNKNOWN|-10"},
        {"65535 layers", manyLayers, "PDL::ERR_UNKNOWN|-10"},
        {"60000 x 60000", huge, "PDL::ERR_UNKNOWN|-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COS::ObjectPtr image = Parse(DictionaryFor(64, 64));
        std::string data = c.data;
        // The dictionary says 64 × 64 also for the image of 60000 × 60000, and the answer is still
        // -10: the bound is checked before the sizes are compared.
        EXPECT_EQ(c.failure, FailureOf([&] { COS::Filter::JPXDecode(data, *image, nullptr); }));
        EXPECT_TRUE(data == c.data);
    }

    // The scratch buffer is not grown: samples or a code larger than it fail,
    // samples before the image is decoded.
    Restart(4096);
    // The samples take 64 × 64 × 3 = 12288 bytes, three times what the buffer now has.
    COS::ObjectPtr image = Parse(DictionaryFor(64, 64));
    std::string data = coded;
    EXPECT_EQ("PDL::ERR_UNKNOWN|-10", FailureOf([&] { COS::Filter::JPXDecode(data, *image, nullptr); }));
    EXPECT_TRUE(data == coded);
    data = samples;
    COS::Object unused;
    EXPECT_EQ("PDL::ERR_UNKNOWN|-100", FailureOf([&] {
                  COS::Filter::JPXEncode(data, unused, 64, 64, 8, "DeviceRGB", Quality(100));
              }));
    EXPECT_TRUE(data == samples);
    EXPECT_TRUE(ScratchBufferIsFree());
}

// ---------------------------------------------------------------- JpxStream

class JpxStreamTest : public JPXTest {
protected:
    // The sizes matter to the tests: 64 bytes of output leave room for the 24 of the image used
    // below, while 10 bytes of input are too few for it.
    JpxStreamTest() : m_Buffer(64, '\0'), m_Input("0123456789") {}

    // The output stream writes straight into m_Buffer, which is how the tests see the result. The
    // string must not be resized or destroyed while a stream is in use.
    std::unique_ptr<COS::Filter::JpxStream> Stream()
    {
        return std::unique_ptr<COS::Filter::JpxStream>(new COS::Filter::JpxStream(
            IO::Stream::Ptr(new IO::ConstStringBuffer(m_Input)),
            IO::Stream::Ptr(new IO::MemBuffer(&m_Buffer[0], m_Buffer.size()))));
    }
    // The callbacks get their object as an integer holding its address; 0 stands for no object.
    static std::int64_t UserData(const COS::Filter::JpxStream& stream)
    {
        return reinterpret_cast<std::int64_t>(&stream);
    }

    std::string m_Buffer;
    std::string m_Input;
};

TEST_F(JpxStreamTest, ReadReturnsTheCountItCopied)
{
    const auto stream = Stream();
    unsigned char bytes[16] = {};
    // The second argument is the offset in the input and the third the count.
    EXPECT_EQ(4, COS::Filter::JpxStream::Read(bytes, 2, 4, UserData(*stream)));
    EXPECT_EQ("2345", std::string(reinterpret_cast<char*>(bytes), 4));
    // Past the end: what is there, and its count.
    EXPECT_EQ(3, COS::Filter::JpxStream::Read(bytes, 7, 16, UserData(*stream)));
    EXPECT_EQ("789", std::string(reinterpret_cast<char*>(bytes), 3));
    EXPECT_EQ(0, COS::Filter::JpxStream::Read(bytes, 10, 4, UserData(*stream)));
    EXPECT_EQ(0, COS::Filter::JpxStream::Read(bytes, 0, 0, UserData(*stream)));
    // A null buffer and missing user data give -2, which a caller can tell from the 0 at the end
    // of the input.
    EXPECT_EQ(-2, COS::Filter::JpxStream::Read(nullptr, 0, 4, UserData(*stream)));
    EXPECT_EQ(-2, COS::Filter::JpxStream::Read(bytes, 0, 4, 0));
}

TEST_F(JpxStreamTest, SampleCallbacksStayInsideTheImage)
{
    // A 4 × 2 RGB image of 8 bits, as a compression run sets it up.
    const auto stream = Stream();
    // The order is needed: a run does not start before the samples per pixel are known, and the
    // sizes are refused until it has started.
    stream->SetSamplesPerPixel("DeviceRGB");
    stream->CompressStart();
    stream->SetWidth(4);
    stream->SetHeight(2);
    stream->SetBitsPerSample(8);
    unsigned char samples[4] = {'a', 'b', 'c', 'd'};
    const std::int64_t user = UserData(*stream);
    // The arguments after the buffer are component, row, first column and count. A row has 12
    // bytes, so component 1 of pixel 1 in row 1 is at 12 + 3 + 1 = 16, and the next two samples
    // follow at 19 and 22.
    EXPECT_EQ(0, COS::Filter::JpxStream::Output(samples, 1, 1, 1, 3, user));
    EXPECT_EQ(std::string("\0a\0\0b\0\0c", 8), m_Buffer.substr(15, 8));
    // Counts the samples stored, not the furthest byte reached, which would be 23.
    EXPECT_EQ(3u, stream->GetOutputLength());
    // One limit is passed at a time: component 3 of three, a negative component, row 2 of two, and
    // columns 2 to 4 of a row that ends at 3.
    EXPECT_EQ(-100, COS::Filter::JpxStream::Output(samples, 3, 0, 0, 1, user));
    EXPECT_EQ(-100, COS::Filter::JpxStream::Output(samples, -1, 0, 0, 1, user));
    EXPECT_EQ(-100, COS::Filter::JpxStream::Output(samples, 0, 2, 0, 1, user));
    EXPECT_EQ(-100, COS::Filter::JpxStream::Output(samples, 0, 1, 2, 3, user));
    EXPECT_EQ(-3, COS::Filter::JpxStream::Output(nullptr, 0, 0, 0, 1, user));
    // Component 0 of pixels 1 and 2 lies at bytes 3 and 6 of the input, whose digits are their own
    // offsets.
    EXPECT_EQ(0, COS::Filter::JpxStream::Input(samples, 0, 0, 1, 2, user));
    EXPECT_EQ("36", std::string(reinterpret_cast<char*>(samples), 2));
    // The input holds 10 bytes, fewer than the image's 24.
    EXPECT_EQ(-100, COS::Filter::JpxStream::Input(samples, 2, 1, 0, 1, user));
    EXPECT_EQ(-5, COS::Filter::JpxStream::Input(samples, 0, 0, 0, 1, 0));
    // Bytes 60 to 63 are the last of the buffer's 64; one further on does not fit, and nothing may
    // be cut off silently.
    EXPECT_EQ(0, COS::Filter::JpxStream::Write(samples, 60, 4, user));
    EXPECT_EQ(-100, COS::Filter::JpxStream::Write(samples, 61, 4, user));
    EXPECT_EQ(-3, COS::Filter::JpxStream::Write(nullptr, 0, 4, user));
}

TEST_F(JpxStreamTest, RunsCheckTheirHandlesAndValues)
{
    const std::string inconsistent = "PDL::ERR_INCONSISTENCY";
    auto stream = Stream();
    // No run has been opened yet, so the setters and the calls that continue or end a run are
    // refused, for both directions.
    EXPECT_EQ(inconsistent, FailureOf([&] { stream->SetWidth(5); }));
    EXPECT_EQ(inconsistent, FailureOf([&] { stream->CompressImage(); }));
    EXPECT_EQ(inconsistent, FailureOf([&] { stream->CompressEnd(); }));
    EXPECT_EQ(inconsistent, FailureOf([&] { stream->GetProperties(); }));
    EXPECT_EQ(inconsistent, FailureOf([&] { stream->DecompressEnd(); }));
    // The samples per pixel have not been set, which gives a different error from a call out of
    // order.
    EXPECT_EQ("PDL::ERR_UNKNOWN|0", FailureOf([&] { stream->CompressStart(); }));
    EXPECT_EQ("PDL::ERR_PDF_UNSUPPORTED_FEATURE|Indexed", FailureOf([&] { stream->SetSamplesPerPixel("Indexed"); }));
    stream->SetSamplesPerPixel("CMYK");
    EXPECT_EQ(4u, stream->GetSamplesPerPixel());
    stream->CompressStart();
    // A second run cannot be opened over the first.
    EXPECT_EQ(inconsistent, FailureOf([&] { stream->CompressStart(); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM|0", FailureOf([&] { stream->SetHeight(0); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM|39", FailureOf([&] { stream->SetBitsPerSample(39); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM|0", FailureOf([&] { stream->SetQuality(0); }));
    // Not a JPEG 2000 input: the decompression run does not open.
    EXPECT_EQ("PDL::ERR_UNKNOWN|-5", FailureOf([&] { stream->DecompressStart(); }));
    // The failed start left no run behind, so this is refused just as if it had never been tried.
    EXPECT_EQ(inconsistent, FailureOf([&] { stream->DecompressImage(); }));
    EXPECT_EQ("PDL::ERR_IMG_UNRECOGNIZED_FORMAT|0", FailureOf([&] { stream->GetColorSpace(); }));
    // The open compression run ends with the stream.
    stream.reset();
}

} // namespace

} // namespace QVT_UNITY_ID
