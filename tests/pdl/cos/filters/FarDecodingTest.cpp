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
#include "CEL/Error.h"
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

// What a decoding gave: the data, the code and first datum of the failure it
// threw, and those of the first damage it got past.
struct Outcome {
    std::string data;
    std::string failure;
    std::string damage;
};

std::string Described(const CEL::Errors& errors)
{
    if (errors.empty())
        return std::string();
    const std::wstring datum = errors.front().GetData(0);
    return errors.front().GetCode() + "|" + std::string(datum.begin(), datum.end());
}

// One filter after another, as the chain runs them: with `partly`, a
// filter's damage leaves what came before it, for the next filter to go on
// from; else the first failure ends it.
Outcome OneAfterTheOther(std::string data, const Filter::OutputBound& bound, bool partly, bool inflateFirst = true)
{
    Outcome outcome;
    const auto step = [&](const std::function<void(std::string*)>& decode) {
        if (!outcome.failure.empty())
            return;
        std::string before;
        try {
            decode(partly ? &before : nullptr);
        } catch (const CEL::Errors& errors) {
            if (!partly || errors.front().GetCode() != "PDL::ERR_PDF_STREAM_CORRUPTED") {
                outcome.failure = Described(errors);
                return;
            }
            if (outcome.damage.empty())
                outcome.damage = Described(errors);
            data.swap(before);
        }
    };
    if (inflateFirst)
        step([&](std::string* before) { Filter::FlateDecodeLimited(data, bound, before); });
    step([&](std::string* before) { Filter::ASCIIHexDecode(data, bound, before); });
    outcome.data = data;
    return outcome;
}

// FlateThenASCIIHexDecode, and the digits' own decode when it left them to
// its caller; `fused` tells which it did.
Outcome Together(std::string data, const Filter::OutputBound& bound, bool partly, bool& fused)
{
    CEL::Errors damage;
    try {
        fused = Filter::FlateThenASCIIHexDecode(data, bound, partly ? &damage : nullptr);
    } catch (const CEL::Errors& errors) {
        return Outcome{data, Described(errors), std::string()};
    }
    if (!fused)
        return OneAfterTheOther(data, bound, partly, false);
    return Outcome{data, std::string(), Described(damage)};
}

// Digits inflated beyond the scratch buffer are decoded as they are
// inflated, counted first: the same bytes, failures and damage as the two
// filters one after the other, whole and read up to the damage, under the
// general bound, a lower one and an image's, holding neither the buffer nor
// the inflated digits.
TEST_F(FarDecodingTest, InflatedDigitsDecodeAsTheTwoFiltersInTurn)
{
    const std::string text = SampleText(6000);
    // Made without the scratch buffer, which keeps its small size.
    const std::string hex = ToHex(text);
    std::string spaced;
    for (std::size_t i = 0; i < hex.size(); i += 7)
        spaced += hex.substr(i, 7) + (i % 3 ? " " : "\r\n");
    const std::string far = std::string(2 * kLowBound, 'a') + "656e64>";
    const struct {
        const char* name;
        std::string data;
        bool fused;
    } cases[] = {
        {"whole", ZlibCompress(hex + ">"), true},
        {"white space", ZlibCompress(spaced + ">"), true},
        {"no end", ZlibCompress(hex), true},
        {"a lone digit at the end", ZlibCompress(hex + "4>"), true},
        {"a lone digit without the end", ZlibCompress(hex + "4"), true},
        {"bytes after the end", ZlibCompress(hex + "> #not digits"), true},
        {"inflating beyond the lower bounds", ZlibCompress(far), true},
        {"a bad digit", ZlibCompress(hex.substr(0, 5001) + "#" + hex), true},
        {"damaged inflation", QvtTest::DeflatedThenDamaged(hex, "\xff\xff"), true},
        {"damaged inflation after the end", QvtTest::DeflatedThenDamaged(hex + ">", "\xff\xff"), true},
        {"damaged digits and inflation", QvtTest::DeflatedThenDamaged(hex + "g" + hex, "\xff\xff"), true},
        {"data cut short", ZlibCompress(hex + ">").substr(0, 2000), true},
        {"few digits", ZlibCompress(hex.substr(0, 600) + ">"), false},
        {"few digits, damaged inflation", QvtTest::DeflatedThenDamaged(hex.substr(0, 600), "\xff"), true},
        {"no zlib data", "not zlib", true},
    };
    const Filter::OutputBound bounds[] = {Filter::OutputBound(), Filter::OutputBound(kLowBound),
                                          Filter::OutputBound(kLowBound, true)};
    const std::size_t size = BufferSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Filter::OutputBound& bound : bounds) {
            SCOPED_TRACE(bound.size);
            SCOPED_TRACE(bound.image);
            for (const bool partly : {false, true}) {
                SCOPED_TRACE(partly);
                bool fused = false;
                const Outcome together = Together(c.data, bound, partly, fused);
                const Outcome apart = OneAfterTheOther(c.data, bound, partly);
                EXPECT_TRUE(apart.data == together.data) << apart.data.size() << " " << together.data.size();
                EXPECT_EQ(apart.failure, together.failure);
                EXPECT_EQ(apart.damage, together.damage);
                if (together.failure.empty()) {
                    EXPECT_EQ(c.fused, fused);
                }
                EXPECT_FALSE(l_BufferWasHeld.load());
                EXPECT_EQ(size, BufferSize());
            }
        }
    }
    EXPECT_TRUE(ScratchBufferIsFree());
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
