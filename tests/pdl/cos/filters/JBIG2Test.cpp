// The JBIG2 filter: our encoder's streams round-trip bit for bit and read the
// same in poppler and MuPDF; real data, shared segments in /JBIG2Globals,
// unknown segment lengths; the failures, each leaving the scratch buffer free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CodecKitTestSupport.h"
#include "Jbig2Fixtures.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/filters/JBIG2.h"
#include "pdl/cos/filters/Jbig2Stream.h"
#include "pdl/io/File.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::Testing::DataFile;
using Talvorennick::PDL::Testing::Parse;
using Talvorennick::PDL::Testing::RunCommand;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::Testing;

namespace {

class JBIG2Test : public CodecKitTest {};

std::string Encode(std::string rows, unsigned width, unsigned height)
{
    COS::ObjectPtr parms;
    COS::Filter::JBIG2Encode(rows, parms, width, height, 1);
    EXPECT_FALSE(parms);
    return rows;
}

const PDFVersion kPDF17 = 7;

// Decodes without globals or objects to read.
void DecodeInPlace(std::string& data)
{
    COS::Filter::JBIG2Decode(data, COS::ConstObjectPtr(), nullptr, false, kPDF17);
}

std::string Decode(std::string data, const COS::ConstObjectPtr& parms = COS::ConstObjectPtr(),
                   const COS::Document* document = nullptr)
{
    COS::Filter::JBIG2Decode(data, parms, document, false, kPDF17);
    return data;
}

// Where one segment of embedded data lies (short-form referred-to counts
// only, which is all the data here has).
struct Segment {
    size_t start;
    size_t pageAt;
    size_t lengthAt;
    size_t end;
    unsigned type;
};

std::vector<Segment> Segments(const std::string& data)
{
    std::vector<Segment> segments;
    size_t at = 0;
    while (at + 11 <= data.size()) {
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(data[i]); };
        const std::uint32_t number = (byte(at) << 24) | (byte(at + 1) << 16) | (byte(at + 2) << 8) | byte(at + 3);
        Segment segment;
        segment.start = at;
        segment.type = byte(at + 4) & 0x3F;
        const size_t referred = byte(at + 5) >> 5;
        segment.pageAt = at + 6 + referred * (number <= 256 ? 1 : number <= 65536 ? 2 : 4);
        segment.lengthAt = segment.pageAt + ((byte(at + 4) & 0x40) ? 4 : 1);
        const std::uint32_t length = (byte(segment.lengthAt) << 24) | (byte(segment.lengthAt + 1) << 16) |
                                     (byte(segment.lengthAt + 2) << 8) | byte(segment.lengthAt + 3);
        segment.end = segment.lengthAt + 4 + length;
        segments.push_back(segment);
        at = segment.end;
    }
    EXPECT_EQ(data.size(), at);
    return segments;
}

void Put32(std::string& data, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

TEST_F(JBIG2Test, EncodedImagesDecodeBitForBit)
{
    const struct {
        unsigned width;
        unsigned height;
    } sizes[] = {{1, 1}, {7, 3}, {8, 8}, {9, 5}, {100, 100}, {257, 33}, {640, 2}, {2, 300}, {1700, 40}};
    unsigned seed = 0;
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const std::string rows = BilevelImage(size.width, size.height, ++seed);
        const std::string encoded = Encode(rows, size.width, size.height);
        // A page information segment, then one immediate generic region.
        const std::vector<Segment> segments = Segments(encoded);
        ASSERT_EQ(2u, segments.size());
        EXPECT_EQ(48u, segments[0].type);
        EXPECT_EQ(38u, segments[1].type);
        EXPECT_EQ(WhitePadding(rows, size.width, size.height), Decode(encoded));
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(JBIG2Test, PlainImagesRoundTripUnchanged)
{
    // Whole bytes per row: the rows come back exactly, padding included.
    const std::string white(8 * 40, '\xFF');
    EXPECT_EQ(white, Decode(Encode(white, 64, 40)));
    const std::string black(8 * 40, '\0');
    EXPECT_EQ(black, Decode(Encode(black, 64, 40)));
    // A width of 9 takes 2 bytes a row on both sides; the 7 bits beyond the
    // width come back white, whatever they were.
    const std::string narrow("\x00\x00\x80\x7F\x55\x00", 6);
    EXPECT_EQ(std::string("\x00\x7F\x80\x7F\x55\x7F", 6), Decode(Encode(narrow, 9, 3)));
}

class JBIG2PeersTest : public JBIG2Test {
protected:
    // The pixels of `rows` (0 bits black) that MuPDF (the page drawn at 72
    // dpi) and, unless `mupdfOnly`, poppler (pdfimages) read otherwise in the
    // one-page file `pdf`.
    void ExpectPeersRead(const std::string& pdf, unsigned width, unsigned height, const std::string& rows,
                         bool mupdfOnly = false)
    {
        bool ok = false;
        RunCommand("pdfimages '" + pdf + "' '" + FilePath("peer") + "' 2>&1", &ok);
        ASSERT_TRUE(ok);
        Pnm poppler;
        ASSERT_TRUE(poppler.Parse(ReadFile(FilePath("peer-000.pbm"))));
        RunCommand("mutool draw -q -r 72 -c gray -o '" + FilePath("peer.pgm") + "' '" + pdf + "' 1 2>&1", &ok);
        ASSERT_TRUE(ok);
        Pnm mupdf;
        ASSERT_TRUE(mupdf.Parse(ReadFile(FilePath("peer.pgm"))));
        ASSERT_EQ(width, poppler.width);
        ASSERT_EQ(height, poppler.height);
        ASSERT_EQ(width, mupdf.width);
        ASSERT_EQ(height, mupdf.height);
        size_t differences = 0;
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                const unsigned white = Bit(rows, width, x, y);
                // PBM: 1 is black; the page rendering: 0 black, 255 white.
                differences += !mupdfOnly && Bit(poppler.raster, width, x, y) == white;
                differences += static_cast<unsigned char>(mupdf.raster[y * width + x]) != (white ? 255 : 0);
            }
        }
        EXPECT_EQ(0u, differences);
    }
};

TEST_F(JBIG2PeersTest, EncodedStreamsReadTheSameInPopplerAndMuPDF)
{
    const struct {
        unsigned width;
        unsigned height;
    } sizes[] = {{9, 7}, {100, 64}, {333, 90}};
    unsigned seed = 40;
    for (const auto& size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        const std::string rows = BilevelImage(size.width, size.height, ++seed);
        const std::string pdf = WriteFile(name + ".pdf", ImagePdf(size.width, size.height,
                                                                  "/ColorSpace /DeviceGray /BitsPerComponent 1 "
                                                                  "/Filter /JBIG2Decode",
                                                                  Encode(rows, size.width, size.height)));
        ExpectPeersRead(pdf, size.width, size.height, rows);
    }
}

// Huffman-coded segments are decoded through tables of up to a megabyte
// each, which the decode's budget allows for whatever the size of the page:
// a symbol dictionary whose widths are coded with table B.3 put in front of
// our generic region (WithHuffmanDictionary), and a file whose dictionary refines and aggregates
// its symbols with Huffman codes. Both read as MuPDF (jbig2dec) reads them;
// poppler's own decoder reads neither so (the file's image differs in 1664
// pixels, the dictionary of the first it refuses), and is left out.
TEST_F(JBIG2PeersTest, HuffmanCodedSegmentsDecodeWithTheirTables)
{
    const unsigned width = 40, height = 24;
    const std::string rows = BilevelImage(width, height, 9);
    const std::string generic = Encode(rows, width, height);
    const std::vector<Segment> segments = Segments(generic);
    ASSERT_EQ(2u, segments.size());
    ASSERT_EQ(30u, segments[1].start);
    const std::string data = WithHuffmanDictionary(generic);
    ASSERT_EQ(3u, Segments(data).size());
    EXPECT_TRUE(rows == WhitePadding(Decode(data), width, height));
    ExpectPeersRead(WriteFile("huffman.pdf", ImagePdf(width, height,
                                                      "/ColorSpace /DeviceGray /BitsPerComponent 1 "
                                                      "/Filter /JBIG2Decode",
                                                      data)),
                    width, height, rows, true);
    EXPECT_TRUE(ScratchBufferIsFree());

    const std::string file = COS::Testing::CorpusFaultFile("pdfjs-bitmap-symbol-symhuffrefineone.pdf");
    if (file.empty())
        GTEST_SKIP() << "no pdfjs-bitmap-symbol-symhuffrefineone.pdf in the faults folder ("
                     << COS::Testing::CorpusFaultsDirectory() << ")";
    const COS::Document::Ptr document(new COS::Document(
        IO::Stream::Ptr(new IO::File(std::wstring(file.begin(), file.end()), false, true)), false,
        COS::SecurityHandler::Ptr(), 0, COS::Options(), nullptr));
    const COS::ObjectPtr image = document->ReadIndirectObject(COS::ObjID(5, 0));
    ASSERT_TRUE(image);
    std::string decoded;
    EXPECT_EQ("", FailureOf([&] { decoded = WhitePadding(Decode(image->text), 399, 400); }));
    ASSERT_EQ(50u * 400, decoded.size());
    ExpectPeersRead(file, 399, 400, decoded, true);
}

// The stream of a file made elsewhere: page information, a symbol dictionary
// and a text region, without /JBIG2Globals.
class JBIG2CorpusTest : public JBIG2Test {
protected:
    void SetUp() override
    {
        JBIG2Test::SetUp();
        Open("pdfjs-jbig2-symbol.pdf");
    }
    // Reads the image (object 5) of test file `name`, and its rows as
    // poppler decodes them (0 bits black).
    void Open(const std::string& name)
    {
        const std::string file = DataFile(name);
        m_Document.reset(new COS::Document(IO::Stream::Ptr(new IO::File(std::wstring(file.begin(), file.end()),
                                                                         false, true)),
                                           false, COS::SecurityHandler::Ptr(), 0, COS::Options(), nullptr));
        m_Image = m_Document->ReadIndirectObject(COS::ObjID(5, 0));
        bool ok = false;
        RunCommand("pdfimages '" + file + "' '" + FilePath("poppler") + "' 2>&1", &ok);
        ASSERT_TRUE(ok);
        Pnm poppler;
        ASSERT_TRUE(poppler.Parse(ReadFile(FilePath("poppler-000.pbm"))));
        m_Expected = poppler.raster;
        for (char& c : m_Expected)
            c = static_cast<char>(~c);
    }
    void TearDown() override
    {
        m_Image.reset();
        m_Document.reset();
        JBIG2Test::TearDown();
    }

    COS::Document::Ptr m_Document;
    COS::ObjectPtr m_Image;
    std::string m_Expected;
};

TEST_F(JBIG2CorpusTest, DecodesAsPopplerDoes)
{
    ASSERT_EQ(50u * 400, m_Expected.size());
    EXPECT_TRUE(m_Expected == WhitePadding(Decode(m_Image->text), 399, 400));
}

TEST_F(JBIG2CorpusTest, SharedSegmentsInGlobalsDecodeTheSame)
{
    // The symbol dictionary moves into a globals stream (page 0), Flate
    // encoded; the page keeps its information and text region.
    const std::string data = m_Image->text;
    const std::vector<Segment> segments = Segments(data);
    ASSERT_EQ(3u, segments.size());
    ASSERT_EQ(0u, segments[1].type);
    std::string globals = data.substr(segments[1].start, segments[1].end - segments[1].start);
    globals[segments[1].pageAt - segments[1].start] = 0;
    const std::string page = data.substr(0, segments[1].start) + data.substr(segments[2].start);

    const COS::Document::Ptr document = OpenObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [ ] /Count 0 >>",
        StreamObject("/Filter /FlateDecode", ZlibCompress(globals)),
        StreamObject("", globals),
        "<< /Producer (x) >>",
    });
    const std::string expected = Decode(data);
    for (const char* parms : {"<< /JBIG2Globals 3 0 R >>", "<< /JBIG2Globals 4 0 R >>"}) {
        SCOPED_TRACE(parms);
        EXPECT_EQ(expected, Decode(page, Parse(parms), document.get()));
    }
    // Without its symbols the text region cannot be decoded.
    EXPECT_EQ("PDL::ERR_PDF_UNSUPPORTED_FEATURE|Stream contains regions", FailureOf([&] { Decode(page); }));

    const struct {
        const char* parms;
        const COS::Document* document;
        const char* failure;
    } cases[] = {
        {"<< /JBIG2Globals << /Length 0 >> >>", document.get(), "PDL::ERR_PDF_STRUCTURE"},
        {"<< /JBIG2Globals 5 0 R >>", document.get(), "PDL::ERR_PDF_STRUCTURE"},
        {"<< /JBIG2Globals 3 0 R >>", nullptr, "PDL::ERR_PDF_SYNTAX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parms);
        EXPECT_EQ(c.failure, FailureOf([&] { Decode(page, Parse(c.parms), c.document); }));
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// A generic region kept for refinement, refined by an intermediate
// refinement region, whose result an immediate refinement region refines
// onto the page: jbig2dec decodes no such generic region. The file decodes
// as poppler decodes it; the last region's position and combination
// operator, and the page's default pixel, hold for the result; a chain
// whose regions differ in size is left out and the rest of the page drawn.
TEST_F(JBIG2CorpusTest, RegionsRefinedTwiceDecodeAsPopplerDoes)
{
    Open("pdfjs-bitmap-refine-refine.pdf");
    ASSERT_TRUE(m_Image);
    const unsigned width = 399, height = 400, rowBytes = 50;
    ASSERT_EQ(rowBytes * height, m_Expected.size());
    const std::string data = m_Image->text;
    const std::vector<Segment> segments = Segments(data);
    ASSERT_EQ(4u, segments.size());
    ASSERT_EQ(36u, segments[1].type);
    ASSERT_EQ(40u, segments[2].type);
    ASSERT_EQ(42u, segments[3].type);
    const size_t pageFlags = segments[0].lengthAt + 4 + 16;
    const size_t last = segments[3].lengthAt + 4;
    const std::string expected = WhitePadding(m_Expected, width, height);

    std::string inverted = expected;
    for (char& c : inverted)
        c = static_cast<char>(~c);
    std::string shifted(rowBytes * height, '\xFF');
    for (unsigned y = 4; y < height; ++y)
        shifted.replace(y * rowBytes + 1, rowBytes - 1, expected, (y - 4) * rowBytes, rowBytes - 1);
    const std::string white(rowBytes * height, '\xFF');

    std::string onBlack = data; // default pixel black, the result XORed onto it
    onBlack[pageFlags] = 0x04;
    onBlack[last + 16] = 0x02;
    std::string moved = data; // at (8, 4)
    Put32(moved, last + 8, 8);
    Put32(moved, last + 12, 4);
    std::string narrower = data; // the middle refinement one pixel narrower
    Put32(narrower, segments[2].lengthAt + 4, width - 1);
    const struct {
        const char* name;
        const std::string& data;
        const std::string& expected;
    } cases[] = {
        {"as made", data, expected},
        {"XOR onto black", onBlack, WhitePadding(inverted, width, height)},
        {"moved", moved, WhitePadding(shifted, width, height)},
        {"sizes differ", narrower, white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string decoded;
        EXPECT_EQ("", FailureOf([&] { decoded = WhitePadding(Decode(c.data), width, height); }));
        EXPECT_TRUE(c.expected == decoded);
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// The tables of Huffman-coded segments are allowed for a few hundred of
// them, not for every segment a crafted input may hold: past those, a
// dictionary that builds a megabyte of tables is beyond the budget.
TEST_F(JBIG2Test, HuffmanTablesAreAllowedForAFewHundredSegments)
{
    const std::string rows = BilevelImage(16, 16, 2);
    const std::string one = WithHuffmanDictionary(Encode(rows, 16, 16));
    const std::vector<Segment> segments = Segments(one);
    ASSERT_EQ(3u, segments.size());
    const std::string dictionary = one.substr(segments[1].start, segments[1].end - segments[1].start);
    for (std::uint32_t count : {200u, 300u}) {
        SCOPED_TRACE(count);
        std::string data = one.substr(0, segments[1].start);
        for (std::uint32_t n = 1; n <= count; ++n) {
            std::string copy = dictionary;
            Put32(copy, 0, n);
            data += copy;
        }
        std::string region = one.substr(segments[2].start);
        Put32(region, 0, count + 1);
        data += region;
        std::string decoded;
        const std::string failure = FailureOf([&] { decoded = Decode(data); });
        if (count <= 256)
            EXPECT_TRUE(failure.empty() && rows == WhitePadding(decoded, 16, 16)) << failure;
        else
            EXPECT_EQ("PDL::ERR_UNKNOWN|-10", failure);
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(JBIG2Test, GlobalsThatNameGlobalsAgainAreRefused)
{
    // Globals whose own decoding asks for globals (here themselves): the
    // nested request fails instead of recursing without end. Until the
    // chain knows JBIG2Decode, it refuses the filter name instead.
    const COS::Document::Ptr document = OpenObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [ ] /Count 0 >>",
        StreamObject("/Filter /JBIG2Decode /DecodeParms << /JBIG2Globals 3 0 R >>", "abc"),
    });
    const std::string failure =
        FailureOf([&] { Decode(Encode(std::string(8, '\xF0'), 8, 8), Parse("<< /JBIG2Globals 3 0 R >>"),
                               document.get()); });
    EXPECT_TRUE(failure == "PDL::ERR_PDF_STRUCTURE" || failure == "PDL::ERR_PDF_SYNTAX") << failure;
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(JBIG2Test, UnknownRegionLengthIsFoundByItsEndMarker)
{
    // An immediate generic region may give 0xFFFFFFFF as its length; its
    // data then ends with the marker and the row count.
    const std::string rows = BilevelImage(50, 20, 7);
    std::string encoded = Encode(rows, 50, 20);
    const std::vector<Segment> segments = Segments(encoded);
    Put32(encoded, segments[1].lengthAt, 0xFFFFFFFF);
    encoded += std::string("\0\0\0\x14", 4);
    EXPECT_EQ(WhitePadding(rows, 50, 20), Decode(encoded));
}

TEST_F(JBIG2Test, FailuresLeaveDataAndScratchBufferAlone)
{
    const std::string image = Encode(BilevelImage(40, 30, 3), 40, 30);
    const std::vector<Segment> segments = Segments(image);

    // A second page: the same segments renumbered for page 2.
    std::string second = image;
    for (const Segment& segment : segments) {
        second[segment.start + 3] = static_cast<char>(second[segment.start + 3] + 2);
        second[segment.pageAt] = 2;
    }
    // A segment of a type no decoder knows (5) in place of the region.
    std::string unknown = image;
    unknown[segments[1].start + 4] = 0x05;

    const struct {
        const char* name;
        std::string data;
        const char* failure;
    } cases[] = {
        {"empty", "", "PDL::ERR_WRONG_PARAM|0"},
        {"two pages", image + second, "PDL::ERR_PDF_UNSUPPORTED_FEATURE|0 or more than one page|2"},
        {"no page", image.substr(segments[1].start), "PDL::ERR_PDF_UNSUPPORTED_FEATURE|0 or more than one page|0"},
        {"unknown segment type", unknown, "PDL::ERR_PDF_UNSUPPORTED_FEATURE|Stream contains regions"},
        {"region cut short", image.substr(0, image.size() - 10),
         "PDL::ERR_PDF_UNSUPPORTED_FEATURE|Stream contains regions"},
        {"bad page information", image.substr(0, 11) + std::string(19, '\xFF') + image.substr(30),
         "PDL::ERR_UNKNOWN|-6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = c.data;
        EXPECT_EQ(c.failure, FailureOf([&] { DecodeInPlace(data); }));
        EXPECT_EQ(c.data, data);
        EXPECT_TRUE(ScratchBufferIsFree());
    }
    // An intermediate generic region that no refinement refines is kept,
    // never drawn: the page decodes, white.
    std::string intermediate = image;
    intermediate[segments[1].start + 4] = 0x24;
    EXPECT_EQ("", FailureOf([&] { DecodeInPlace(intermediate); }));
    EXPECT_EQ(std::string(5 * 30, '\xFF'), intermediate);
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(JBIG2Test, DecodingThatMakesNoProgressIsAbandoned)
{
    // A symbol dictionary whose height classes all stay empty: the decoder
    // would loop until the class height overflows.
    const std::string seed =
        ReadFile(std::string(QVT_TEST_DATA_DIR) + "/../fuzz/corpus/codeckit/jbig2-crash-empty-height-classes");
    ASSERT_FALSE(seed.empty());
    std::string data = seed.substr(1);
    EXPECT_EQ("PDL::ERR_UNKNOWN|-6", FailureOf([&] { DecodeInPlace(data); }));
    // The decoder is usable again afterwards.
    const std::string rows = BilevelImage(24, 24, 4);
    EXPECT_EQ(rows, Decode(Encode(rows, 24, 24)));
    EXPECT_TRUE(ScratchBufferIsFree());
}

// The kit's memory, counted through its allocation callbacks.
struct MemoryMeter {
    size_t held = 0;
    size_t peak = 0;

    static void* Malloc(size_t size, void* meter)
    {
        MemoryMeter& self = *static_cast<MemoryMeter*>(meter);
        void* block = std::malloc(size + 16);
        if (!block)
            return nullptr;
        std::memcpy(block, &size, sizeof size);
        self.held += size;
        self.peak = std::max(self.peak, self.held);
        return static_cast<char*>(block) + 16;
    }
    static JB2_Error Free(void* block, void* meter)
    {
        if (!block)
            return 0;
        size_t size;
        std::memcpy(&size, static_cast<char*>(block) - 16, sizeof size);
        static_cast<MemoryMeter*>(meter)->held -= size;
        std::free(static_cast<char*>(block) - 16);
        return 0;
    }
};

JB2_Error Discard(unsigned char*, std::uint64_t, std::uint64_t, std::uint64_t, void*)
{
    return 0;
}

std::string CorpusSeed(const std::string& name)
{
    std::ifstream file(std::string(QVT_TEST_DATA_DIR) + "/../fuzz/corpus/codeckit/" + name, std::ios::binary);
    const std::string seed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(seed.empty()) << name;
    return seed.empty() ? seed : seed.substr(1);
}

TEST_F(JBIG2Test, SymbolsLargerThanTheirDataHoldAreRefusedWithinAFewPages)
{
    // A symbol dictionary of 406 bytes whose coded data, read on past its
    // end, declares symbols far larger than it could hold: jbig2dec alone
    // decodes them for seconds and hundreds of megabytes. Its page is made
    // the size of a fax page.
    std::string data = CorpusSeed("jbig2-refused-symbols-beyond-data");
    ASSERT_GT(data.size(), 19u);
    Put32(data, 11, 1728);
    Put32(data, 15, 2200);
    const size_t pageBytes = 1728 / 8 * 2200;

    MemoryMeter meter;
    char unused = 0;
    COS::Filter::Jbig2Stream input(COS::Filter::Jbig2Stream::InputPtr(new IO::ConstStringBuffer(data)),
                                   COS::Filter::Jbig2Stream::OutputPtr(new IO::MemBuffer(&unused, 1)));
    JB2_Handle_Document document = nullptr;
    ASSERT_EQ(0, JB2_Document_Start(&document, MemoryMeter::Malloc, &meter, MemoryMeter::Free, &meter,
                                    COS::Filter::Jbig2Stream::Read, &input, nullptr, nullptr));
    ASSERT_EQ(0, JB2_Document_Set_Page(document, 0));
    EXPECT_EQ(JB2_ERROR_TOO_LARGE, JB2_Document_Decompress_Page(document, 1, 1, 0, 0, 0, 0, Discard, nullptr));
    EXPECT_EQ(0, JB2_Document_End(&document));
    EXPECT_LT(meter.peak, 5 * pageBytes);
    EXPECT_EQ(0u, meter.held);

    EXPECT_EQ("PDL::ERR_UNKNOWN|-10", FailureOf([&] { DecodeInPlace(data); }));
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(JBIG2Test, PagesFarLargerThanTheOutputTakesFailEarly)
{
    // A striped page 8,000,000 pixels wide whose one stripe ends at row 399:
    // 400 MB that no output here takes. Its height is only known once it is
    // decoded, so the decode is held to memory in proportion to what the
    // output takes instead.
    const auto segment = [](unsigned number, unsigned type, const std::string& data) {
        std::string bytes(11, '\0');
        Put32(bytes, 0, number);
        bytes[4] = static_cast<char>(type);
        bytes[6] = 1;
        Put32(bytes, 7, static_cast<std::uint32_t>(data.size()));
        return bytes + data;
    };
    std::string pageInformation(19, '\0');
    Put32(pageInformation, 0, 8000000);
    Put32(pageInformation, 4, 0xFFFFFFFF);
    pageInformation[17] = '\x81'; // striped, stripes of up to 400 rows
    pageInformation[18] = '\x90';
    std::string endOfStripe(4, '\0');
    Put32(endOfStripe, 0, 399);
    const std::string data = segment(0, 48, pageInformation) + segment(1, 50, endOfStripe) + segment(2, 49, "");

    MemoryMeter meter;
    char unused = 0;
    COS::Filter::Jbig2Stream input(COS::Filter::Jbig2Stream::InputPtr(new IO::ConstStringBuffer(data)),
                                   COS::Filter::Jbig2Stream::OutputPtr(new IO::MemBuffer(&unused, 1)));
    JB2_Handle_Document document = nullptr;
    ASSERT_EQ(0, JB2_Document_Start(&document, MemoryMeter::Malloc, &meter, MemoryMeter::Free, &meter,
                                    COS::Filter::Jbig2Stream::Read, &input, nullptr, nullptr));
    EXPECT_EQ(0, JB2_Document_Set_Property(document, JB2_PROP_OUTPUT_CAPACITY, 1 << 20));
    ASSERT_EQ(0, JB2_Document_Set_Page(document, 0));
    std::uint64_t height = 0;
    EXPECT_EQ(JB2_ERROR_TOO_LARGE, JB2_Document_Get_Property(document, JB2_PROP_PAGE_HEIGHT, &height));
    EXPECT_EQ(0, JB2_Document_End(&document));
    EXPECT_LT(meter.peak, 4u << 20);

    // Through the filter, with the scratch buffer as the output.
    std::string copy = data;
    EXPECT_EQ("PDL::ERR_UNKNOWN|-10", FailureOf([&] { DecodeInPlace(copy); }));
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(JBIG2Test, RegionsThatDeclareFarMoreThanTheirPageAreRefusedBeforeDecoding)
{
    // Region segments may decode or compose up to eight times their page's
    // area (and a megapixel more); what they declare is checked when the
    // document is opened, before anything is decoded.
    const struct {
        const char* seed;
        unsigned type;
        size_t at; // in the segment's data
        std::uint32_t value;
    } cases[] = {
        // A generic region (32 × 16 page) of 32 × 2^16 rows.
        {"jbig2-generic-32x16", 38, 4, 1u << 16},
        // A text region (399 × 400 page) placing 2^24 symbols.
        {"jbig2-symbols-text-region", 7, 19, 1u << 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::string seed = CorpusSeed(c.seed);
        std::string data = seed;
        size_t dataAt = 0;
        for (const Segment& segment : Segments(seed))
            if (segment.type == c.type)
                dataAt = segment.lengthAt + 4;
        ASSERT_NE(0u, dataAt);
        Put32(data, dataAt + c.at, c.value);

        char unused = 0;
        COS::Filter::Jbig2Stream stream(COS::Filter::Jbig2Stream::InputPtr(new IO::ConstStringBuffer(data)),
                                        COS::Filter::Jbig2Stream::OutputPtr(new IO::MemBuffer(&unused, 1)));
        EXPECT_EQ("PDL::ERR_UNKNOWN|-10", FailureOf([&] { stream.DocumentStart(); }));
        // Unchanged, the seed decodes.
        EXPECT_EQ("", FailureOf([&] { Decode(seed); }));
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(JBIG2Test, EncoderChecksItsInput)
{
    COS::ObjectPtr parms;
    const struct {
        size_t bytes;
        unsigned width;
        unsigned height;
        const char* failure;
    } cases[] = {
        {1249, 100, 100, "PDL::ERR_PDF_OBJECT_DAMAGED"},
        // Enough bits, but 100 rows of 13 bytes need 1300.
        {1250, 100, 100, "PDL::ERR_WRONG_PARAM"},
        {10, 0, 10, "PDL::ERR_WRONG_PARAM|0"},
        {10, 10, 0, "PDL::ERR_WRONG_PARAM|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string data(c.bytes, '\x5A');
        EXPECT_EQ(c.failure, FailureOf([&] { COS::Filter::JBIG2Encode(data, parms, c.width, c.height, 1); }));
        EXPECT_EQ(std::string(c.bytes, '\x5A'), data);
        EXPECT_TRUE(ScratchBufferIsFree());
    }
}

TEST_F(JBIG2Test, OutputBeyondTheScratchBufferFails)
{
    // The buffer is not grown: a page or a stream larger than it fails.
    const std::string rows = BilevelImage(300, 300, 9);
    const std::string encoded = Encode(rows, 300, 300);
    ASSERT_GT(encoded.size(), 1024u);
    Restart(4096);
    std::string data = encoded;
    EXPECT_EQ("PDL::ERR_UNKNOWN|-500", FailureOf([&] { DecodeInPlace(data); }));
    Restart(1024);
    data = rows;
    COS::ObjectPtr parms;
    EXPECT_EQ("PDL::ERR_UNKNOWN|-9", FailureOf([&] { COS::Filter::JBIG2Encode(data, parms, 300, 300, 1); }));
    EXPECT_EQ(rows, data);
    EXPECT_TRUE(ScratchBufferIsFree());
}

// ------------------------------------------------------------ Jbig2Stream

class Jbig2StreamTest : public JBIG2Test {
protected:
    Jbig2StreamTest() : m_Buffer(256, '\0') {}

    COS::Filter::Jbig2Stream::OutputPtr Output()
    {
        return COS::Filter::Jbig2Stream::OutputPtr(new IO::MemBuffer(&m_Buffer[0], m_Buffer.size()));
    }
    COS::Filter::Jbig2Stream::InputPtr Input(const std::string& bytes)
    {
        m_Input = bytes;
        return COS::Filter::Jbig2Stream::InputPtr(new IO::ConstStringBuffer(m_Input));
    }

    std::string m_Buffer;
    std::string m_Input;
};

TEST_F(Jbig2StreamTest, ReadServesEndOfFileSegmentsPastTheData)
{
    COS::Filter::Jbig2Stream stream(Input("ABCDEFGH"), Output());
    unsigned char bytes[16];
    EXPECT_EQ(8u, COS::Filter::Jbig2Stream::Read(bytes, 0, 8, &stream));
    EXPECT_EQ("ABCDEFGH", std::string(reinterpret_cast<char*>(bytes), 8));
    // A request that passes the end is served whole from the header...
    EXPECT_EQ(6u, COS::Filter::Jbig2Stream::Read(bytes, 4, 6, &stream));
    EXPECT_EQ(0, std::memcmp(bytes, COS::Filter::Jbig2Stream::m_EOF, 6));
    // ...which continues where it stopped and starts over after 11 bytes.
    EXPECT_EQ(7u, COS::Filter::Jbig2Stream::Read(bytes, 100, 7, &stream));
    EXPECT_EQ(0, std::memcmp(bytes, COS::Filter::Jbig2Stream::m_EOF + 6, 5));
    EXPECT_EQ(0, std::memcmp(bytes + 5, COS::Filter::Jbig2Stream::m_EOF, 2));
    EXPECT_EQ(0u, COS::Filter::Jbig2Stream::Read(nullptr, 0, 1, &stream));
    EXPECT_EQ(0u, COS::Filter::Jbig2Stream::Read(bytes, 0, 1, nullptr));
}

TEST_F(Jbig2StreamTest, OutputStoresRowsOfThePageOnly)
{
    COS::Filter::Jbig2Stream stream(Input(Encode(std::string(2 * 4, '\x0F'), 12, 4)), Output());
    stream.DocumentStart();
    stream.GetProperties();
    EXPECT_EQ(12u, stream.GetWidth());
    EXPECT_EQ(4u, stream.GetHeight());
    EXPECT_EQ(3800u, stream.GetDpmX());
    unsigned char row[2] = {0xF0, 0x0F};
    EXPECT_EQ(-23, COS::Filter::Jbig2Stream::Output(row, 0, 12, 3, &stream));
    EXPECT_EQ(-500, COS::Filter::Jbig2Stream::Output(row, 4, 12, 1, &stream));
    EXPECT_EQ(-500, COS::Filter::Jbig2Stream::Output(row, 0, 13, 1, &stream));
    EXPECT_EQ(0, COS::Filter::Jbig2Stream::Output(row, 3, 12, 1, &stream));
    EXPECT_EQ(2u, stream.GetOutputLength());
    EXPECT_EQ(std::string("\xF0\x0F", 2), m_Buffer.substr(6, 2));
}

TEST_F(Jbig2StreamTest, StepsOutOfOrderAreInconsistent)
{
    const std::string inconsistent = "PDL::ERR_INCONSISTENCY";
    {
        COS::Filter::Jbig2Stream stream(Input("x"), Output());
        EXPECT_EQ(inconsistent, FailureOf([&] { stream.GetProperties(); }));
        EXPECT_EQ(inconsistent, FailureOf([&] { stream.Decompress(); }));
        EXPECT_EQ(inconsistent, FailureOf([&] { stream.DocumentEnd(); }));
        EXPECT_EQ(inconsistent, FailureOf([&] { stream.SetWidth(8); }));
        EXPECT_EQ(inconsistent, FailureOf([&] { stream.Compress(); }));
        EXPECT_EQ(inconsistent, FailureOf([&] { stream.CompressEnd(); }));
        EXPECT_EQ(inconsistent, FailureOf([&] { stream.Export(); }));
    }
    {
        COS::Filter::Jbig2Stream stream(Input(std::string(8, '\0')), Output());
        stream.CompressStart();
        EXPECT_EQ(inconsistent, FailureOf([&] { stream.CompressStart(); }));
        EXPECT_EQ(inconsistent, FailureOf([&] { stream.Compress(); }));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM|0", FailureOf([&] { stream.SetDpmX(0); }));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM|0", FailureOf([&] { stream.SetDpmY(0); }));
        stream.SetWidth(8);
        stream.SetHeight(8);
        // The compressor ends in the destructor, page unfinished.
    }
    EXPECT_EQ("PDL::ERR_WRONG_PARAM|0", FailureOf([&] { COS::Filter::Jbig2Stream(Input(""), Output()); }));
}

} // namespace

} // namespace QVT_UNITY_ID
