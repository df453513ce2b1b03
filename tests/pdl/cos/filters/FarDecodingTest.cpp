// Data that decodes far beyond its size, through every filter that can make
// it (LZW, RunLength, ASCII85's "z", ASCIIHex, Flate) and the PNG predictor
// with a huge /Columns, at a small scale: 4 MiB of output against the test's
// scratch buffer of 1 kB and a bound lowered to 1 MiB.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/LZW.h"
#include "pdl/cos/filters/Predictor.h"
#include "support/DamagedFlate.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::Testing;
namespace Filter = COS::Filter;

namespace {

const std::size_t kOutput = std::size_t(4) << 20;
const std::uint64_t kLowBound = std::uint64_t(1) << 20;

// What the hook saw: how often it was called, and whether the scratch buffer
// was free each time.
std::atomic<int> l_HookCalls(0);
std::atomic<bool> l_BufferWasHeld(false);

void LookAtTheBuffer()
{
    ++l_HookCalls;
    if (!ScratchBufferIsFree())
        l_BufferWasHeld = true;
}

class FarDecodingTest : public FilterTest {
protected:
    void SetUp() override
    {
        FilterTest::SetUp();
        l_HookCalls = 0;
        l_BufferWasHeld = false;
        Filter::SetLargeOutputHook(LookAtTheBuffer);
    }
    void TearDown() override
    {
        Filter::SetLargeOutputHook(nullptr);
        FilterTest::TearDown();
    }
};

typedef std::function<void(std::string&, const Filter::OutputBound&, std::string*)> Decoder;

struct Case {
    const char* name;
    std::string data;
    Decoder decode;
    // The decoded bytes: kOutput of `fill`, then "end".
    char fill;
};

// Runs of 128 bytes making `size` of them, then `tail`.
std::string RunsOf(char byte, std::size_t size, const std::string& tail = std::string("\x02" "end\x80"))
{
    std::string out;
    for (std::size_t i = 0; i < size / 128; ++i)
        out += std::string(1, '\x81') + byte;
    return out + tail;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    std::string lzw = std::string(kOutput, ' ') + "end";
    Filter::LZWEncode(lzw);
    cases.push_back({"LZW", lzw,
                     [](std::string& data, const Filter::OutputBound& bound, std::string*) {
                         Filter::LZWDecode(data, nullptr, nullptr, bound);
                     },
                     ' '});
    cases.push_back({"RunLength", RunsOf(' ', kOutput),
                     [](std::string& data, const Filter::OutputBound& bound, std::string* kept) {
                         Filter::RunLengthDecode(data, bound, kept);
                     },
                     ' '});
    std::string end = "end";
    Filter::ASCII85Encode(end);
    cases.push_back({"ASCII85 zero groups", std::string(kOutput / 4, 'z') + end,
                     [](std::string& data, const Filter::OutputBound& bound, std::string* kept) {
                         Filter::ASCII85Decode(data, bound, kept);
                     },
                     '\0'});
    cases.push_back({"ASCIIHex", std::string(2 * kOutput, 'a') + "656e64>",
                     [](std::string& data, const Filter::OutputBound& bound, std::string* kept) {
                         Filter::ASCIIHexDecode(data, bound, kept);
                     },
                     '\xaa'});
    cases.push_back({"Flate", QvtTest::DeflatedSpacesThen(kOutput >> 20, "end"),
                     [](std::string& data, const Filter::OutputBound& bound, std::string* kept) {
                         Filter::FlateDecodeLimited(data, bound, kept);
                     },
                     ' '});
    return cases;
}

} // namespace

// The output is whole, held once in a string of its own, and neither counting
// it nor decoding it again holds the scratch buffer, which keeps its size:
// another document's thread never waits for a stream that decodes far. Past
// the general bound the decoding fails holding none of it; past an image's
// bound it keeps the bytes up to there.
TEST_F(FarDecodingTest, EveryFilterCountsBeforeItHoldsAndHoldsNoLock)
{
    const std::vector<Case> cases = Cases();
    const std::size_t size = BufferSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = c.data;
        l_HookCalls = 0;
        c.decode(data, Filter::OutputBound(), nullptr);
        EXPECT_TRUE(data == std::string(kOutput, c.fill) + "end");
        EXPECT_LT(data.capacity(), data.size() + data.size() / 16);
        EXPECT_GE(l_HookCalls.load(), 2);
        EXPECT_FALSE(l_BufferWasHeld.load());
        EXPECT_EQ(size, BufferSize());

        data = c.data;
        std::string kept = "left";
        EXPECT_EQ("PDL::ERR_NOT_ENOUGH_MEMORY", CodeOf([&] { c.decode(data, kLowBound, &kept); }));
        EXPECT_TRUE(c.data == data);
        // LZW data has no damage, and no bytes before it to keep.
        const bool keeps = std::string(c.name) != "LZW";
        EXPECT_EQ(keeps ? "" : "left", kept);

        kept = "left";
        EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED",
                  CodeOf([&] { c.decode(data, Filter::OutputBound(kLowBound, true), &kept); }));
        EXPECT_TRUE(c.data == data);
        if (keeps) {
            EXPECT_LE(kept.size(), kLowBound + 1);
            EXPECT_GE(kept.size(), kLowBound - 128);
            EXPECT_TRUE(std::string(kept.size(), c.fill) == kept);
        }
        EXPECT_EQ(size, BufferSize());
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// Damage after more output than the scratch buffer holds keeps the bytes
// before it, counted first, then decoded again into a string of their size.
TEST_F(FarDecodingTest, DamageAfterALargeOutputKeepsTheBytesBeforeIt)
{
    const std::size_t size = BufferSize();
    // A literal of six bytes with two left; a "z" then a byte beyond "u".
    std::string runs = RunsOf('x', kOutput, "\x05" "ab"), kept;
    std::string data = runs;
    EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED",
              CodeOf([&] { Filter::RunLengthDecode(data, Filter::OutputBound(), &kept); }));
    EXPECT_TRUE(runs == data);
    EXPECT_TRUE(std::string(kOutput, 'x') == kept);

    const std::string zeros = std::string(kOutput / 4, 'z') + "zv";
    data = zeros;
    EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED",
              CodeOf([&] { Filter::ASCII85Decode(data, Filter::OutputBound(), &kept); }));
    EXPECT_TRUE(zeros == data);
    EXPECT_TRUE(std::string(kOutput + 4, '\0') == kept);
    EXPECT_EQ(size, BufferSize());
    EXPECT_FALSE(l_BufferWasHeld.load());
}

// A PNG predictor whose /Columns makes one row of the whole data restores it
// in place: the zero row above the first one is not made, and the buffer
// keeps its size.
TEST_F(FarDecodingTest, AHugeRowOfThePNGPredictorTakesNoRowOfZeros)
{
    const std::size_t size = BufferSize();
    std::string row(100000, '\x01');
    std::string data = std::string(1, '\x01') + row; // Sub: each byte adds its left neighbour
    Filter::PredictorDecode(data, Parse("<< /Predictor 15 /Columns 2000000000 >>"), nullptr);
    ASSERT_EQ(row.size(), data.size());
    EXPECT_EQ('\x01', data[0]);
    EXPECT_EQ(static_cast<char>(100000 % 256), data.back());
    for (const char* tag : {"\x02", "\x03", "\x04"}) {
        SCOPED_TRACE(static_cast<int>(tag[0]));
        data = tag + std::string("\x04\x04\x04");
        Filter::PredictorDecode(data, Parse("<< /Predictor 15 /Columns 2000000000 >>"), nullptr);
        // Up adds nothing, Average half the left byte, Paeth the left byte.
        const std::string expected[] = {"\x04\x04\x04", "\x04\x06\x07", "\x04\x08\x0c"};
        EXPECT_EQ(expected[tag[0] - 2], data);
    }
    EXPECT_EQ(size, BufferSize());
}

} // namespace QVT_UNITY_ID
