// The in-memory bridge to libtiff's codecs: what it hands libtiff (the
// synthesized TIFF), what it takes back (only the coded strip) and how its
// callbacks report failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FaxLzwTestSupport.h"
#include "FilterTestSupport.h"
#include "pdl/cos/filters/TiffLibrary.h"
#include "pdl/cos/filters/TiffStream.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using COS::Filter::TiffStreamDec;
using COS::Filter::TiffStreamEnc;
using Testing::CodeOf;

namespace {

class TiffBridge : public Testing::FilterTest {};

// The starting values are the opposite of what Group 4 coding reports (k is 0 against -1, the
// flags true against false), so a parameter that Encode leaves unset fails the expectations.
struct Group4Result {
    std::string coded;
    std::int64_t k = 0;
    bool endOfLine = true;
    bool encodedByteAlign = true;
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    bool endOfBlock = true;
};

// `data` is taken by value because Encode replaces the string it is given with the coded bytes;
// the caller's image stays as it was.
Group4Result EncodeGroup4(std::string data, std::uint32_t width, std::uint32_t height)
{
    Group4Result r;
    TiffStreamEnc bridge;
    bridge.Encode(data, width, height, r.k, r.endOfLine, r.encodedByteAlign, r.columns, r.rows, r.endOfBlock);
    r.coded = data;
    return r;
}

// Goes from the highest byte down, so the byte at `at` ends up lowest: 2A 00 with size 2 gives 42.
// Without the cast, a byte of 0x80 or more could be sign-extended into the upper bits. The caller
// keeps `at + size` within the string.
std::uint32_t LE(const std::string& bytes, size_t at, int size)
{
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The synthesized TIFF as libtiff reads it through the callbacks.
std::string VirtualFile(TiffStreamDec& bridge)
{
    const std::uint64_t size = TiffStreamDec::size(&bridge);
    std::string file(static_cast<size_t>(size), '\0');
    TiffStreamDec::seek(&bridge, 0, SEEK_SET);
    std::int64_t got = 0;
    // One read may return less than asked, as it stops where the header ends, so the loop asks for
    // the rest. A result of 0 or below ends it, and the resize keeps only the bytes that arrived.
    while (got < static_cast<std::int64_t>(size)) {
        const std::int64_t n = TiffStreamDec::read(&bridge, &file[static_cast<size_t>(got)], size - got);
        if (n <= 0)
            break;
        got += n;
    }
    file.resize(static_cast<size_t>(got));
    return file;
}

struct DirectoryEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t value;
};

// Relies on the directory starting at byte 8, right behind the file header: two bytes of entry
// count, then 12 bytes an entry, so entry 1 starts at 10 + 12 = 22. The count of 1 matters because
// a longer list could leave an offset where the value is read.
std::vector<DirectoryEntry> Directory(const std::string& file)
{
    std::vector<DirectoryEntry> entries;
    const std::uint32_t n = LE(file, 8, 2);
    for (std::uint32_t i = 0; i < n; ++i) {
        const size_t at = 10 + 12 * i;
        EXPECT_EQ(1u, LE(file, at + 4, 4));
        entries.push_back({static_cast<std::uint16_t>(LE(file, at, 2)), static_cast<std::uint16_t>(LE(file, at + 2, 2)),
                           LE(file, at + 8, 4)});
    }
    return entries;
}

// A tag that is not in the list gives 0xFFFFFFFF, which lets a test demand that an entry is
// absent, as the fax header test does for tag 292.
std::uint32_t ValueOf(const std::vector<DirectoryEntry>& entries, std::uint16_t tag)
{
    for (const DirectoryEntry& e : entries)
        if (e.tag == tag)
            return e.value;
    return 0xFFFFFFFF;
}

TEST_F(TiffBridge, Group4CodingReportsItsParametersAndCutsLongInput)
{
    const std::string image = Testing::Complemented(Testing::MakeBilevelImage(10, 3, 1)); // 1 bits black
    // Ten pixels need (10 + 7) / 8 = 2 bytes a row, so three rows take 6; the coder ignores input
    // beyond that and refuses less.
    ASSERT_EQ(6u, image.size());
    const Group4Result exact = EncodeGroup4(image, 10, 3);
    EXPECT_EQ(-1, exact.k);
    EXPECT_FALSE(exact.endOfLine);
    EXPECT_FALSE(exact.encodedByteAlign);
    EXPECT_EQ(10u, exact.columns);
    EXPECT_EQ(3u, exact.rows);
    EXPECT_FALSE(exact.endOfBlock);
    // Only the strip: it ends with the end-of-facsimile-block code, and
    // coding 8 bytes gives what coding the first 6 gives.
    ASSERT_FALSE(exact.coded.empty());
    EXPECT_NE("II", exact.coded.substr(0, 2));
    EXPECT_EQ(exact.coded, EncodeGroup4(image + "\xAA\x55", 10, 3).coded);

    // Stays empty if nothing is thrown, so the size check below catches a missing error and also
    // keeps caught[0] valid. The error carries the given length, then the required one.
    CEL::Errors caught;
    try {
        EncodeGroup4(image.substr(0, 5), 10, 3);
    } catch (const CEL::Errors& e) {
        caught = e;
    }
    ASSERT_EQ(1u, caught.size());
    EXPECT_EQ(GetErrorCodeString(ERR_WRONG_PARAM), caught[0].GetCode());
    EXPECT_EQ(L"5", caught[0].GetData(0));
    EXPECT_EQ(L"6", caught[0].GetData(1));
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

TEST_F(TiffBridge, Group4CodingDecodesBackThroughTheBridgeAndThroughLibtiff)
{
    const std::uint32_t width = 300, height = 40;
    const std::string image = Testing::Complemented(Testing::MakeBilevelImage(width, height, 2));
    const Group4Result g4 = EncodeGroup4(image, width, height);
    // Grows the 1 KiB scratch buffer on the way.
    EXPECT_GT(BufferSize(), Testing::kSmallBuffer);

    std::string data = g4.coded;
    {
        TiffStreamDec bridge(data, image.size(), width, height, height, -1, false, false, false, false);
        bridge.Decode();
    }
    // A row of 300 pixels takes 38 bytes, or 304 bits, so its last 4 bits belong to no pixel. They
    // are cleared on both sides because they may differ while the image is the same.
    EXPECT_TRUE(Testing::SameRows(Testing::ClearPadBits(image, width), Testing::ClearPadBits(data, width), (width + 7) / 8));
    // libtiff's own Group 4 coder makes the same bytes.
    const std::string own = Testing::LibtiffFax(Testing::Complemented(image), width, height, COMPRESSION_CCITTFAX4,
                                                false, FAXMODE_NORTC, m_Temp.Path().string());
    EXPECT_EQ(own, g4.coded);
}

TEST_F(TiffBridge, LzwCodingDecodesThroughTheLzwHeader)
{
    const std::string input = Testing::SampleText(5000, 3);
    std::string data = input;
    {
        TiffStreamEnc bridge;
        bridge.Encode(data);
    }
    // LZW data opens with the clear code 256, nine bits wide. Packed from the high bit down, 1
    // 0000 0000 gives 0x80 as the first byte.
    EXPECT_EQ(0x80, static_cast<unsigned char>(data[0]));
    {
        TiffStreamDec bridge(data, input.size());
        const std::string file = VirtualFile(bridge);
        const std::vector<DirectoryEntry> entries = Directory(file);
        EXPECT_EQ(12u, entries.size());
        // The strip follows the directory directly: 8 bytes of header, 2 of entry count, 12 * 12 =
        // 144 of entries and 4 for the next directory's offset make 158.
        EXPECT_EQ(158u, ValueOf(entries, 273));
        EXPECT_EQ(input.size(), ValueOf(entries, 256));
        EXPECT_EQ(5u, ValueOf(entries, 259));
        bridge.Decode();
    }
    EXPECT_EQ(input, data);

    std::string empty;
    EXPECT_EQ(GetErrorCodeString(ERR_UNKNOWN), CodeOf([&] {
                  TiffStreamEnc bridge;
                  bridge.Encode(empty);
              }));
}

TEST_F(TiffBridge, FaxHeaderFollowsTheParameters)
{
    struct Case {
        std::int64_t k;
        bool blackIs1;
        std::uint32_t compression;
        bool t4Options;
        std::uint32_t dataOffset;
    };
    // K selects the coding: 0 is one-dimensional Group 3 and a positive value mixed Group 3, both
    // compression 3; a negative value is Group 4, compression 4. Only the mixed case has the
    // T4Options entry, tag 292, whose 12 bytes move the data from 182 to 194.
    const Case cases[] = {
        {0, false, 3, false, 182},
        {4, true, 3, true, 194},
        {-1, false, 4, false, 182},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        std::string data = "\x12\x34\x56";
        TiffStreamDec bridge(data, 100, 77, 9, 5, c.k, c.blackIs1, false, false, true);
        const std::string file = VirtualFile(bridge);
        ASSERT_EQ(c.dataOffset + 3, file.size());
        EXPECT_EQ("II", file.substr(0, 2));
        EXPECT_EQ(42u, LE(file, 2, 2));
        EXPECT_EQ(8u, LE(file, 4, 4));
        const std::vector<DirectoryEntry> entries = Directory(file);
        // TIFF wants the entries in ascending order of their tags; the strict comparison also
        // rules out a tag that appears twice.
        for (size_t i = 1; i < entries.size(); ++i)
            EXPECT_LT(entries[i - 1].tag, entries[i].tag);
        EXPECT_EQ(0u, LE(file, 10 + 12 * entries.size(), 4));
        EXPECT_EQ(c.compression, ValueOf(entries, 259));
        // Photometric value 0 means that 0 is white, which makes 1 bits black; value 1 means that
        // 0 is black.
        EXPECT_EQ(c.blackIs1 ? 0u : 1u, ValueOf(entries, 262));
        EXPECT_EQ(c.t4Options ? 1u : 0xFFFFFFFF, ValueOf(entries, 292));
        EXPECT_EQ(77u, ValueOf(entries, 256));
        EXPECT_EQ(9u, ValueOf(entries, 257));
        EXPECT_EQ(5u, ValueOf(entries, 278));
        EXPECT_EQ(c.dataOffset, ValueOf(entries, 273));
        EXPECT_EQ(3u, ValueOf(entries, 279));
        EXPECT_EQ(std::string("\x12\x34\x56"), file.substr(c.dataOffset));
    }
}

TEST_F(TiffBridge, ReadsStopAtTheHeaderEndAndSeeksWithAnUnknownOriginAreReported)
{
    const std::string image = Testing::Complemented(Testing::MakeBilevelImage(64, 8, 4));
    std::string data = EncodeGroup4(image, 64, 8).coded;
    TiffStreamDec bridge(data, image.size(), 64, 8, 8, -1, false, false, false, false);

    char buffer[16];
    // The header ends at 182 here, so from 178 only four of the 16 bytes asked for come back, and
    // the next read starts with the coded data. Whoever reads must therefore be ready for short
    // results.
    EXPECT_EQ(178u, TiffStreamDec::seek(&bridge, 178, SEEK_SET));
    EXPECT_EQ(4, TiffStreamDec::read(&bridge, buffer, sizeof buffer));
    EXPECT_EQ(2, TiffStreamDec::read(&bridge, buffer, 2));
    EXPECT_EQ(data.substr(0, 2), std::string(buffer, 2));
    EXPECT_EQ(TiffStreamDec::size(&bridge), TiffStreamDec::seek(&bridge, 0, SEEK_END));
    EXPECT_EQ(0, TiffStreamDec::read(&bridge, buffer, sizeof buffer));
    EXPECT_EQ(-1, TiffStreamDec::write(&bridge, buffer, 1));

    TiffStreamDec::seek(&bridge, 7, SEEK_SET);
    // An origin that is none of the three seek constants leaves the position at 7. The callback
    // does not throw; the error is kept and comes out of Decode.
    EXPECT_EQ(7u, TiffStreamDec::seek(&bridge, 100, 3));
    CEL::Errors caught;
    try {
        bridge.Decode();
    } catch (const CEL::Errors& e) {
        caught = e;
    }
    // One error stands for the refused write and one for the seek, in the order of the calls; the
    // second carries the origin 3.
    ASSERT_EQ(2u, caught.size());
    EXPECT_EQ(GetErrorCodeString(ERR_INCONSISTENCY), caught[0].GetCode());
    EXPECT_EQ(GetErrorCodeString(ERR_INCONSISTENCY), caught[1].GetCode());
    EXPECT_EQ(L"3", caught[1].GetData(0));
}

TEST_F(TiffBridge, TheEncoderRefusesReadsAndSeeksItDoesNotKnow)
{
    TiffStreamEnc bridge;
    char buffer[4] = {};
    EXPECT_EQ(-1, TiffStreamEnc::read(&bridge, buffer, 4));
    // Moving by 0 from the current position only asks for it, so the next line can check that the
    // seek with origin 7 left it alone.
    const std::uint64_t at = TiffStreamEnc::seek(&bridge, 0, SEEK_CUR);
    EXPECT_EQ(at, TiffStreamEnc::seek(&bridge, 5, 7));
    std::string data = "abc";
    CEL::Errors caught;
    try {
        bridge.Encode(data);
    } catch (const CEL::Errors& e) {
        caught = e;
    }
    ASSERT_EQ(2u, caught.size());
    EXPECT_EQ(L"7", caught[1].GetData(0));
}

TEST_F(TiffBridge, AStripLargerThanTheGivenOutputSizeStillFits)
{
    // An output size far below the strip: the decoder makes room instead of
    // writing past the scratch buffer.
    const std::uint32_t width = 2000, height = 30;
    // Each row takes 2000 / 8 = 250 bytes, so the strip needs 7500, against the output size of 1
    // given to the decoder.
    const std::string image = Testing::Complemented(Testing::MakeBilevelImage(width, height, 5));
    std::string data = EncodeGroup4(image, width, height).coded;
    {
        TiffStreamDec bridge(data, 1, width, height, height, -1, false, false, false, false);
        bridge.Decode();
    }
    EXPECT_TRUE(Testing::SameRows(Testing::ClearPadBits(image, width), Testing::ClearPadBits(data, width), (width + 7) / 8));
}

TEST_F(TiffBridge, AStripThatBreaksOffStillGivesTheWholeStrip)
{
    const std::uint32_t width = 400, height = 50;
    const std::string image = Testing::Complemented(Testing::MakeBilevelImage(width, height, 7));
    const std::string coded = EncodeGroup4(image, width, height).coded;
    std::string data = coded.substr(0, coded.size() / 2);
    {
        TiffStreamDec bridge(data, image.size(), width, height, height, -1, false, false, false, false);
        bridge.Decode();
    }
    // The result has its full 50 * 50 = 2500 bytes although only part of the strip was there. Just
    // the first row, 50 bytes for 400 pixels, is compared, since where the cut falls depends on
    // the coding.
    ASSERT_EQ(image.size(), data.size());
    EXPECT_EQ(image.substr(0, 50), data.substr(0, 50));
}

TEST_F(TiffBridge, FaxDataWithoutASingleRowFailsAndReleasesTheBuffer)
{
    // libtiff accepts a strip that breaks off after some rows; one without any
    // row is a failure.
    std::string data("\0\0\0\0", 4);
    EXPECT_EQ(GetErrorCodeString(ERR_UNKNOWN), CodeOf([&] {
                  TiffStreamDec bridge(data, 100, 500, 1, 1, -1, false, false, false, false);
                  bridge.Decode();
              }));
    // A failed decode leaves the input string unchanged. The explicit length keeps the zero bytes,
    // at the first of which the literal would otherwise end.
    EXPECT_EQ(std::string("\0\0\0\0", 4), data);
    EXPECT_TRUE(Testing::ScratchBufferIsFree());
}

} // namespace

// The first call into libtiff clears the handlers through which it would
// print, also those the program set: in a process of its own, so that the
// call is the first.
TEST(TiffLibrary, TheFirstCallSilencesLibtiff)
{
    // The threadsafe style starts the test program anew for the child, whereas the fast style
    // would fork the running process, in which an earlier test may already have made the first
    // call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each setter returns the handler that was in place, so nullptr from both proves that
    // Library() removed `noisy`. The answer leaves the child as its exit code, and _Exit ends it
    // without running exit handlers.
    EXPECT_EXIT(
        {
            TIFFErrorHandler noisy = [](const char*, const char*, va_list) {};
            TIFFSetErrorHandler(noisy);
            TIFFSetWarningHandler(noisy);
            COS::Tiff::Library();
            const bool silent = TIFFSetErrorHandler(nullptr) == nullptr && TIFFSetWarningHandler(nullptr) == nullptr;
            std::_Exit(silent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace QVT_UNITY_ID
