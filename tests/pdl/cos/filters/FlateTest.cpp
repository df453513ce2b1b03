// Flate: zlib-format data in and out, growth of the scratch buffer (by the
// encoder, not the decoder), data cut short, damaged data, the bound on the
// decoded size, and the whole-buffer decode against zlib's reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "pdl/cos/filters/Flate.h"
#include "support/DamagedFlate.h"
#include "tests/fuzz/FlateFuzzSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::Testing;
using COS::Filter::FlateDecode;
using COS::Filter::FlateDecodeLimited;
using COS::Filter::FlateEncode;

namespace {

class FlateTest : public FilterTest {};

// zlib.compress(b"Hello, PDF world!") in Python.
const char* const kHelloZlib = "789cf348cdc9c9d7510870715328cf2fca4951040031f60584";
const char* const kHello = "Hello, PDF world!";

TEST_F(FlateTest, DecodesDataOfAnotherEncoderAndIgnoresBytesAfterTheEnd)
{
    std::string data = FromHex(kHelloZlib);
    FlateDecode(data);
    EXPECT_EQ(kHello, data);

    data = FromHex(kHelloZlib) + "\r\nendstream garbage";
    FlateDecode(data);
    EXPECT_EQ(kHello, data);
}

TEST_F(FlateTest, EmptyInputDecodesToEmptyAndEncodesToACompleteStream)
{
    std::string data;
    FlateDecode(data);
    EXPECT_EQ("", data);

    FlateEncode(data);
    EXPECT_EQ(FromHex("789c030000000001"), data);
    FlateDecode(data);
    EXPECT_EQ("", data);
}

TEST_F(FlateTest, RoundTripsMatchZlib)
{
    const std::string inputs[] = {std::string("a"), std::string(kHello), std::string(1, '\0'),
                                  SampleText(200000), Noise(5000), std::string(300000, 'x')};
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.size());
        std::string data = input;
        FlateEncode(data);
        EXPECT_EQ(ZlibCompress(input), data);
        EXPECT_EQ(input, ZlibInflatePrefix(data));
        FlateDecode(data);
        EXPECT_EQ(input, data);
    }
    // Incompressible input larger than the buffer made the encoder grow it;
    // it stays.
    EXPECT_GT(BufferSize(), kSmallBuffer);
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(FlateTest, TheDecodedBytesTakeTheRoomOfTheirSize)
{
    // Bytes of 64 values compress to some three quarters: assigned into the
    // encoded string, they would take twice its room, half again their size
    // (font programs are held so for a document's life).
    std::string input;
    std::uint32_t state = 1;
    for (int i = 0; i < 60000; ++i) {
        state = state * 1103515245u + 12345u;
        input += char('0' + (state >> 16) % 64);
    }
    std::string data = input;
    FlateEncode(data);
    data.shrink_to_fit();
    ASSERT_LT(data.size(), input.size());
    ASSERT_GT(2 * data.size(), input.size());
    FlateDecode(data);
    EXPECT_EQ(input, data);
    EXPECT_LT(data.capacity(), input.size() + input.size() / 16);
}

// An output larger than the scratch buffer is decoded into a string of its
// own, the buffer left at its size, through either reading: whole, cut short,
// damaged after a buffer's worth of output, past an image's bound (the bytes
// up to it kept) and past the general bound (nothing kept).
TEST_F(FlateTest, OutputsBeyondTheBufferLeaveItAsItWas)
{
    const std::string input = SampleText(200000, 4);
    const std::string full = ZlibCompress(input);
    const std::string before = input.substr(0, 150000);
    const std::string damaged = QvtTest::DeflatedThenDamaged(before, input.substr(before.size()));
    const std::string cut = full.substr(0, full.size() / 2);
    const std::size_t half = input.size() / 2;
    struct Case {
        const char* name;
        std::string data;
        COS::Filter::OutputBound bound;
        std::string error;
        // The decoded bytes, or those before the failure.
        std::string bytes;
    };
    const Case cases[] = {
        {"whole", full, {}, "", input},
        {"cut short", cut, {}, "", ZlibInflatePrefix(cut)},
        {"damaged", damaged, {}, "PDL::ERR_PDF_STREAM_CORRUPTED", before},
        {"past an image's bound", full, COS::Filter::OutputBound(half, true), "PDL::ERR_PDF_STREAM_CORRUPTED",
         input.substr(0, half + 1)},
        {"past the bound", full, COS::Filter::OutputBound(half), "PDL::ERR_NOT_ENOUGH_MEMORY", ""},
    };
    const std::size_t size = BufferSize();
    for (const Case& c : cases) {
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (whole ? " through FlateDecodeLimited" : " through zlib"));
            std::string data = c.data, kept = "left";
            const std::string error = CodeOf([&] {
                if (whole)
                    FlateDecodeLimited(data, c.bound, &kept);
                else
                    COS::Filter::FlateDecodeByZlib(data, c.bound, &kept);
            });
            EXPECT_EQ(c.error, error);
            EXPECT_EQ(c.bytes, c.error.empty() ? data : kept);
            if (!c.error.empty()) {
                EXPECT_EQ(c.data, data);
            }
            EXPECT_EQ(size, BufferSize());
        }
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// An output larger than the bytes the scratch buffer keeps is moved out of it
// piece by piece, through either decode: it arrives whole, at sizes about the
// kept bytes and the pieces, and none of its pages stays in the buffer, so
// that it is never held twice. A smaller output leaves its pages kept.
TEST_F(FlateTest, ALargeOutputLeavesNoneOfItsPagesInTheBuffer)
{
    ASSERT_TRUE(COS::UnInitialize().empty());
    ASSERT_TRUE(COS::Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr,
                                std::size_t(8) << 20)
                    .empty());
    const std::size_t kept = COS::kBufferKeptBytes, piece = COS::kMapAtOnceBytes;
    for (const std::size_t size : {kept - 1, kept, kept + 1, kept + 3 * piece, kept + 3 * piece + 4097,
                                   std::size_t(5) << 20}) {
        const std::string input = SampleText(size, static_cast<unsigned>(size));
        const std::string encoded = ZlibCompress(input);
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(std::to_string(size) + (whole ? " through FlateDecodeLimited" : " through zlib"));
            std::string data = encoded;
            if (whole)
                FlateDecodeLimited(data, {});
            else
                COS::Filter::FlateDecodeByZlib(data, {});
            EXPECT_TRUE(input == data);
            std::uint8_t* buffer = COS::GetBuffer(0);
            EXPECT_EQ(size <= kept, Resident(buffer + kept / 2));
            EXPECT_EQ(size <= kept, Resident(buffer + kept - 5000));
            EXPECT_FALSE(Resident(buffer + kept + piece));
            COS::ReleaseBuffer(buffer);
        }
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// Data that inflates far (256 MiB of spaces from 260 kB) fails as soon as its
// output passes the bound: an image's decoding keeps the bytes up to there
// and no more, and past the general bound nothing is held.
TEST_F(FlateTest, DataInflatingFarFailsAtTheBound)
{
    const std::string bomb = QvtTest::DeflatedSpacesThen(256, "end");
    const std::uint64_t bound = 1 << 20;
    const std::size_t size = BufferSize();
    std::string data = bomb, kept;
    EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED",
              CodeOf([&] { FlateDecodeLimited(data, COS::Filter::OutputBound(bound, true), &kept); }));
    EXPECT_EQ(std::string(bound + 1, ' '), kept);
    EXPECT_EQ("PDL::ERR_NOT_ENOUGH_MEMORY", CodeOf([&] { FlateDecodeLimited(data, bound, &kept); }));
    EXPECT_EQ("", kept);
    EXPECT_EQ(bomb, data);
    EXPECT_EQ(size, BufferSize());
    EXPECT_TRUE(ScratchBufferIsFree());
}

// Inside a scope the streams of a level share one reset compressor: each
// still gives the bytes of its library's one-shot call (zlib's default
// level, libdeflate's level 1), the levels taking turns: the empty one, those
// that outgrow the buffer (whose state is reset mid-stream for the next
// attempt), and in a nested scope; outside a scope too.
TEST_F(FlateTest, StreamsOfAScopeGiveTheBytesOfAStateOfTheirOwn)
{
    using COS::Filter::FlateLevel;
    const std::string inputs[] = {SampleText(3000), std::string(), Noise(5000), std::string(kHello),
                                  SampleText(200000, 2), std::string(300000, 'x'), Noise(40000, 3)};
    const auto encodeAll = [&] {
        for (const std::string& input : inputs) {
            SCOPED_TRACE(input.size());
            for (const FlateLevel level : {FlateLevel::Default, FlateLevel::Fast}) {
                std::string data = input;
                FlateEncode(data, level);
                ASSERT_EQ(level == FlateLevel::Fast ? LibdeflateCompress(input, 1) : ZlibCompress(input), data);
                ASSERT_EQ(input, ZlibInflatePrefix(data));
            }
        }
    };
    encodeAll();
    {
        const COS::Filter::FlateEncodeScope scope;
        for (int round = 0; round < 2; ++round) {
            const COS::Filter::FlateEncodeScope nested;
            encodeAll();
        }
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// Cut anywhere, the data gives exactly what zlib itself decodes from the same
// bytes, also where the output fills the buffer just as the input runs out
// while more output is still pending.
TEST_F(FlateTest, DataCutShortGivesWhatWasDecoded)
{
    const std::string input = SampleText(6 * kSmallBuffer + 17, 3) + std::string(5000, 'z');
    const std::string full = ZlibCompress(input, 9);
    ASSERT_LT(full.size(), input.size());
    for (size_t cut = 2; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A fresh start keeps the buffer at its small size for every cut.
        ASSERT_TRUE(COS::UnInitialize().empty());
        ASSERT_TRUE(COS::Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr,
                                    kSmallBuffer)
                        .empty());
        std::string data = full.substr(0, cut);
        const std::string expected = ZlibInflatePrefix(data);
        FlateDecode(data);
        ASSERT_EQ(expected.size(), data.size());
        ASSERT_EQ(expected, data);
    }
}

TEST_F(FlateTest, DamagedDataFailsAndLeavesTheDataUnchanged)
{
    std::string badBlock = FromHex("789c") + std::string(16, '\xff');
    const std::string cases[] = {
        badBlock,
        // raw deflate, no zlib header
        FromHex("f348cdc9c9d7510870715328cf2fca49510400"),
        // a gzip member
        FromHex("1f8b0800000000000003f348cdc9c9d7510870715328cf2fca495104007e7005f811000000"),
        // needs a preset dictionary
        FromHex("78bb058c01f5f300113a0a012e6e0ae5f94539298a0031f60584"),
        std::string("not compressed at all"),
    };
    for (const std::string& input : cases) {
        SCOPED_TRACE(ToHex(input));
        std::string data = input;
        EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { FlateDecode(data); }));
        EXPECT_EQ(input, data);
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// A check value that is not the checksum of the data read is taken as it
// comes, as the peers take it (images and pages of some writers carry
// wrong ones): the data reads whole, through either decode, whether it
// fits the scratch buffer or not.
TEST_F(FlateTest, AWrongCheckValueIsReadPast)
{
    const std::string large = SampleText(5 * kSmallBuffer + 3, 7);
    const struct {
        std::string text;
        std::string data;
    } inputs[] = {{kHello, FromHex(kHelloZlib)}, {large, ZlibCompress(large)}};
    for (const auto& input : inputs) {
        for (const std::uint8_t flip : {0x01, 0xFF}) {
            std::string wrong = input.data;
            wrong.back() = static_cast<char>(wrong.back() ^ flip);
            SCOPED_TRACE(ToHex(wrong.substr(wrong.size() - 4)));
            std::string data = wrong;
            EXPECT_EQ("", CodeOf([&] { FlateDecode(data); }));
            EXPECT_TRUE(input.text == data);
            data = wrong + "\r\nendstream";
            EXPECT_EQ("", CodeOf([&] { COS::Filter::FlateDecodeByZlib(data, {}, nullptr); }));
            EXPECT_TRUE(input.text == data);
            EXPECT_EQ("", COS::Testing::CompareWithZlib(wrong, COS::Filter::OutputBound()));
        }
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(FlateTest, DecodedSizeIsBounded)
{
    const std::string input(100000, '\0');
    const std::string compressed = ZlibCompress(input);

    std::string data = compressed;
    FlateDecodeLimited(data, input.size());
    EXPECT_EQ(input, data);

    data = compressed;
    EXPECT_EQ("PDL::ERR_NOT_ENOUGH_MEMORY", CodeOf([&] { FlateDecodeLimited(data, input.size() - 1); }));
    EXPECT_EQ(compressed, data);
    EXPECT_TRUE(ScratchBufferIsFree());
}

// Decoded whole where libdeflate can, zlib's reading all the same: streams of
// stored, fixed and dynamic blocks, whole, cut short, with a byte damaged or
// bytes after the end, under bounds below, at and above their size, with a
// buffer that holds them and one that does not.
TEST_F(FlateTest, TheWholeBufferDecodeGivesZlibsReading)
{
    std::vector<std::string> inputs;
    for (const int level : {0, 1, 9}) {
        inputs.push_back(ZlibCompress(SampleText(70000, 5), level));
        inputs.push_back(ZlibCompress(Noise(3000), level));
    }
    inputs.push_back(FromHex(kHelloZlib));
    for (const std::size_t buffer : {std::size_t(1) << 20, kSmallBuffer}) {
        ASSERT_TRUE(COS::UnInitialize().empty());
        ASSERT_TRUE(
            COS::Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr, buffer).empty());
        for (const std::string& full : inputs) {
            std::vector<std::string> variants{full, full + "endstream"};
            for (std::size_t at = 0; at < full.size(); at += full.size() / 23 + 1) {
                variants.push_back(full.substr(0, at));
                std::string damaged = full;
                damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
                variants.push_back(damaged);
            }
            const std::size_t size = ZlibInflatePrefix(full).size();
            for (const std::string& input : variants) {
                for (const COS::Filter::OutputBound& bound :
                     {COS::Filter::OutputBound(), COS::Filter::OutputBound(size), COS::Filter::OutputBound(size - 1),
                      COS::Filter::OutputBound(size / 2, true)}) {
                    SCOPED_TRACE(std::to_string(buffer) + " " + std::to_string(full.size()) + " " +
                                 std::to_string(input.size()) + " " + std::to_string(bound.size));
                    ASSERT_EQ("", COS::Testing::CompareWithZlib(input, bound));
                }
            }
        }
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// A stream that uses the length code 286, which the format reserves: zlib
// refuses it after its first byte. libdeflate reads the code as a length of
// 258; where the checksum is that of its reading, the stream decodes whole,
// else it fails as zlib fails it.
TEST_F(FlateTest, AReservedCodeReadsAsLibdeflateReadsItOnlyWithItsChecksum)
{
    const std::string reserved = FromHex("789c4b1c0300d9a86224");
    std::string data = reserved, before;
    EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { COS::Filter::FlateDecodeByZlib(data, {}, &before); }));
    EXPECT_EQ("a", before);
    FlateDecode(data);
    EXPECT_EQ(std::string(259, 'a'), data);

    std::string otherChecksum = reserved;
    otherChecksum.back() ^= 1;
    data = otherChecksum;
    EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { FlateDecodeLimited(data, {}, &before); }));
    EXPECT_EQ("a", before);
    EXPECT_EQ(otherChecksum, data);
}

TEST_F(FlateTest, NeedsTheLowLevelLayer)
{
    ASSERT_TRUE(COS::UnInitialize().empty());
    std::string data = FromHex(kHelloZlib);
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([&] { FlateDecode(data); }));
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([&] { FlateEncode(data); }));
    EXPECT_EQ(FromHex(kHelloZlib), data);
    ASSERT_TRUE(COS::Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr,
                                kSmallBuffer)
                    .empty());
}

} // namespace

} // namespace QVT_UNITY_ID
