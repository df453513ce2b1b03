// Data that decodes far beyond its size, through every filter that can make
// it (LZW, RunLength, ASCII85's "z", ASCIIHex, Flate) and the PNG predictor
// with a huge /Columns, at a small scale: 4 MiB of output against the test's
// scratch buffer of 1 kB and a bound lowered to 1 MiB.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "CEL/Error.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/LZW.h"
#include "pdl/cos/filters/Predictor.h"
#include "support/DamagedFlate.h"
#include "support/MemoryWatch.h"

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

// A text filter and its decoding together with the inflation before it.
struct TextFilter {
    const char* name;
    void (*decode)(std::string&, const Filter::OutputBound&, std::string*);
    bool (*afterInflation)(std::string&, const Filter::OutputBound&, CEL::Errors*);
};

// One filter after another, as the chain runs them: with `partly`, a
// filter's damage leaves what came before it, for the next filter to go on
// from; else the first failure ends it.
Outcome OneAfterTheOther(const TextFilter& filter, std::string data, const Filter::OutputBound& bound, bool partly,
                         bool inflateFirst = true)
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
    step([&](std::string* before) { filter.decode(data, bound, before); });
    outcome.data = data;
    return outcome;
}

// The decoding together, and the text filter's own decode when it left the
// text to its caller; `fused` tells which it did.
Outcome Together(const TextFilter& filter, std::string data, const Filter::OutputBound& bound, bool partly,
                 bool& fused)
{
    CEL::Errors damage;
    try {
        fused = filter.afterInflation(data, bound, partly ? &damage : nullptr);
    } catch (const CEL::Errors& errors) {
        return Outcome{data, Described(errors), std::string()};
    }
    if (!fused)
        return OneAfterTheOther(filter, data, bound, partly, false);
    return Outcome{data, std::string(), Described(damage)};
}

// Base-85 groups of `bytes`, "z" for a group of zeros, without "~>": made
// without the scratch buffer, which keeps its small size.
std::string ToBase85(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::size_t n = std::min<std::size_t>(4, bytes.size() - i);
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < 4; ++k)
            value = (value << 8) | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        if (n == 4 && value == 0) {
            out += 'z';
            continue;
        }
        char digits[5];
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + value % 85);
            value /= 85;
        }
        out.append(digits, n + 1);
    }
    return out;
}

// Spaces and line ends among `text`, which its filter skips.
std::string Spaced(const std::string& text)
{
    std::string spaced;
    for (std::size_t i = 0; i < text.size(); i += 7)
        spaced += text.substr(i, 7) + (i % 3 ? " " : "\r\n");
    return spaced;
}

// Text inflated beyond the scratch buffer is decoded as it is inflated,
// counted first: the same bytes, failures and damage as the two filters one
// after the other, whole and read up to the damage, under the general bound,
// a lower one and an image's, holding neither the buffer nor the inflated
// text.
TEST_F(FarDecodingTest, InflatedTextDecodesAsTheTwoFiltersInTurn)
{
    const std::string text = SampleText(6000);
    const std::string hex = ToHex(text);
    const std::string groups = ToBase85(text);
    const TextFilter hexFilter = {"ASCIIHex",
                                  [](std::string& data, const Filter::OutputBound& bound, std::string* before) {
                                      Filter::ASCIIHexDecode(data, bound, before);
                                  },
                                  Filter::FlateThenASCIIHexDecode};
    const TextFilter base85Filter = {"ASCII85",
                                     [](std::string& data, const Filter::OutputBound& bound, std::string* before) {
                                         Filter::ASCII85Decode(data, bound, before);
                                     },
                                     Filter::FlateThenASCII85Decode};
    const struct {
        const TextFilter& filter;
        const char* name;
        std::string data;
        bool fused;
    } cases[] = {
        {hexFilter, "whole", ZlibCompress(hex + ">"), true},
        {hexFilter, "white space", ZlibCompress(Spaced(hex) + ">"), true},
        {hexFilter, "no end", ZlibCompress(hex), true},
        {hexFilter, "a lone digit at the end", ZlibCompress(hex + "4>"), true},
        {hexFilter, "a lone digit without the end", ZlibCompress(hex + "4"), true},
        {hexFilter, "bytes after the end", ZlibCompress(hex + "> #not digits"), true},
        {hexFilter, "inflating beyond the lower bounds", ZlibCompress(std::string(2 * kLowBound, 'a') + "656e64>"),
         true},
        {hexFilter, "a bad digit", ZlibCompress(hex.substr(0, 5001) + "#" + hex), true},
        {hexFilter, "damaged inflation", QvtTest::DeflatedThenDamaged(hex, "\xff\xff"), true},
        {hexFilter, "damaged inflation after the end", QvtTest::DeflatedThenDamaged(hex + ">", "\xff\xff"), true},
        {hexFilter, "damaged digits and inflation", QvtTest::DeflatedThenDamaged(hex + "g" + hex, "\xff\xff"), true},
        {hexFilter, "data cut short", ZlibCompress(hex + ">").substr(0, 2000), true},
        {hexFilter, "few digits", ZlibCompress(hex.substr(0, 600) + ">"), false},
        {hexFilter, "few digits, damaged inflation", QvtTest::DeflatedThenDamaged(hex.substr(0, 600), "\xff"), true},
        {hexFilter, "no zlib data", "not zlib", true},
        {base85Filter, "whole", ZlibCompress(groups + "~>"), true},
        {base85Filter, "white space", ZlibCompress(Spaced(groups) + "~>"), true},
        {base85Filter, "no end", ZlibCompress(groups), true},
        {base85Filter, "a last group of one character", ZlibCompress(groups + "!~>"), true},
        {base85Filter, "a last group of one character without the end", ZlibCompress(groups + "!"), true},
        {base85Filter, "a last group of three", ZlibCompress(groups + "!!!~>"), true},
        {base85Filter, "bytes after the end", ZlibCompress(groups + "~> #not groups"), true},
        {base85Filter, "zero groups beyond the lower bounds",
         ZlibCompress(std::string(kLowBound / 4 + 1000, 'z') + ToBase85("end") + "~>"), true},
        {base85Filter, "z inside a group", ZlibCompress(groups.substr(0, 5002) + "z" + groups), true},
        {base85Filter, "a bad character", ZlibCompress(groups.substr(0, 5000) + "v" + groups), true},
        {base85Filter, "damaged inflation", QvtTest::DeflatedThenDamaged(groups, "\xff\xff"), true},
        {base85Filter, "damaged inflation after the end", QvtTest::DeflatedThenDamaged(groups + "~>", "\xff"), true},
        {base85Filter, "damaged groups and inflation", QvtTest::DeflatedThenDamaged(groups + "{" + groups, "\xff"),
         true},
        {base85Filter, "two characters, damaged inflation", QvtTest::DeflatedThenDamaged("!!", "\xff"), true},
        {base85Filter, "data cut short", ZlibCompress(groups + "~>").substr(0, 2000), true},
        {base85Filter, "few groups", ZlibCompress(groups.substr(0, 600) + "~>"), false},
        {base85Filter, "no zlib data", "not zlib", true},
    };
    const Filter::OutputBound bounds[] = {Filter::OutputBound(), Filter::OutputBound(kLowBound),
                                          Filter::OutputBound(kLowBound, true)};
    const std::size_t size = BufferSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter.name) + ", " + c.name);
        for (const Filter::OutputBound& bound : bounds) {
            SCOPED_TRACE(bound.size);
            SCOPED_TRACE(bound.image);
            for (const bool partly : {false, true}) {
                SCOPED_TRACE(partly);
                bool fused = false;
                const Outcome together = Together(c.filter, c.data, bound, partly, fused);
                const Outcome apart = OneAfterTheOther(c.filter, c.data, bound, partly);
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

// Deflated ASCIIHex digits and ASCII85 "z" groups that decode to 64 MiB
// through the chain grow the process by little more than that beyond what
// those of 1 MiB take: the inflated text is never held beside its output
// (it was: twice the output's size of digits, a quarter of groups).
TEST_F(FarDecodingTest, AChainHoldsNoInflatedTextBesideItsOutput)
{
    const std::uint64_t kLarge = 64;
    const std::size_t mebibyte = std::size_t(1) << 20;
    std::string digits;
    while (digits.size() < mebibyte)
        digits += "20";
    const struct {
        const char* filter;
        std::string piece;
        // Pieces a MiB of output.
        std::uint64_t pieces;
        std::string end;
        char decoded;
        // Tenths of the output's growth allowed: held, the digits grew the
        // process by 3.5 times the output, the groups by 1.39 times; not
        // held, the allocator and the sanitizer's quarantine take it to some
        // 1.2 times on a loaded machine.
        std::uint64_t tenths;
    } cases[] = {{"/ASCIIHexDecode", digits, 2, "656e64>", ' ', 15},
                 {"/ASCII85Decode", std::string(mebibyte / 4, 'z'), 1, ToBase85("end") + "~>", '\0', 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const auto growth = [&](std::uint64_t mebibytes) {
            const COS::ObjectPtr stream =
                MakeStream(std::string("<< /Filter [ /FlateDecode ") + c.filter + " ] >>",
                           QvtTest::DeflatedRepeatsThen(c.piece, c.pieces * mebibytes, c.end));
            const QvtTest::ChildOutcome outcome = QvtTest::RunUnderMemoryLimit(
                [&]() -> std::string {
                    if (!COS::Filter::DecodeFilterChain(*stream, nullptr, false, 7))
                        return "nothing decoded";
                    const std::size_t size = static_cast<std::size_t>(mebibytes << 20);
                    if (stream->text.size() != size + 3 || stream->text.compare(size, 3, "end") != 0 ||
                        stream->text.find_first_not_of(c.decoded) != size)
                        return "other bytes";
                    return std::string();
                },
                4 * (kLarge << 20));
            EXPECT_EQ("", outcome.failure);
            return outcome.growth;
        };
        const std::uint64_t small = growth(1);
        const std::uint64_t large = growth(kLarge);
        if (!QvtTest::kGrowthIsShadowed) {
            EXPECT_LT(large, small + ((kLarge - 1) << 20) * c.tenths / 10) << large << " against " << small;
        }
    }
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
