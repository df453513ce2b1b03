// Depth conversion of packed samples: the exact value rules (widening exact,
// narrowing half up, decode arrays in the target's range), packing, regions,
// strides and the argument checks in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "SampleTestSupport.h"
#include "pdl/dal/samples/Samples.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL::DAL;
using namespace Talvorennick::PDL::DAL::Samples;
using SampleTesting::ThrownBy;
using Bytes = std::vector<std::uint8_t>;

namespace {

// One row of `count` single-channel values at `bits`, converted to `outBits`.
Bytes Row(const Bytes& source, std::uint32_t count, std::uint32_t bits, std::uint32_t outBits,
          const std::vector<double>& decode = {}, bool exactly = false)
{
    // The target is one minimal packed row and nothing more, so the bytes a test expects are the
    // whole output: four 2-bit values give one byte, two 16-bit values give four.
    const std::int32_t outStride = CalcMinStride(count, 1, outBits);
    // The fill is nonzero so that leftovers show. Unused low bits in the last byte must be cleared
    // by the converter, and a zeroed buffer would hide it if they were not.
    Bytes out(outStride, 0xEE);
    // Both calls pass a source stride of 0, which is enough because there is a single row and no
    // second one to step to.
    if (exactly)
        SamplesIntExactlyToInt8(count, 1, 0, count, 0, 1, 1, decode, bits, 0, source.data(), source.size(), outBits,
                                outStride, out.data(), out.size());
    else
        SamplesIntToInt(count, 1, 0, count, 0, 1, 1, decode, bits, 0, source.data(), source.size(), outBits,
                        outStride, out.data(), out.size());
    return out;
}

} // namespace

TEST(SampleConversion, MinStrideAndClip)
{
    // Bits are rounded up to whole bytes: 7 bits take 1 byte, 9 bits take 2, 3 x 4 = 12 bits take
    // 2, and 5 pixels of 3 channels at 16 bits take 240 / 8 = 30.
    EXPECT_EQ(1, CalcMinStride(1, 1, 1));
    EXPECT_EQ(1, CalcMinStride(7, 1, 1));
    EXPECT_EQ(2, CalcMinStride(9, 1, 1));
    EXPECT_EQ(30, CalcMinStride(5, 3, 16));
    EXPECT_EQ(2, CalcMinStride(3, 1, 4));
    // A hostile width does not wrap to a small row.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", ThrownBy([] { CalcMinStride(0xFFFFFFFFu, 4, 16); }).code);

    EXPECT_EQ(1, Clip(5, 0, 1));
    EXPECT_EQ(0, Clip(-1, 0, 1));
    // Equal bounds are a valid range and give that bound, whereas a lower bound above the upper
    // one throws, as the last check here shows.
    EXPECT_EQ(1, Clip(0.5, 1, 1));
    // A NaN value is passed through, so a caller that needs a number must deal with it after
    // clipping.
    EXPECT_TRUE(std::isnan(Clip(std::numeric_limits<double>::quiet_NaN(), 0, 1)));
    // A NaN bound neither throws nor limits. The other bound still stands, and 7 is below 1e9, so
    // 7 comes back.
    EXPECT_EQ(7, Clip(7, std::numeric_limits<double>::quiet_NaN(), 1e9));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", ThrownBy([] { Clip(0.5, 1, 0); }).code);
}

TEST(SampleConversion, ValueRules)
{
    struct Case {
        const char* name;
        Bytes source;
        std::uint32_t count, bits, outBits;
        // Empty means the default mapping. Otherwise the pair gives the results for source 0 and
        // source maximum: with {1, 0} the 4-bit values 0, 1, 2, 15 become 255, 238, 221, 0, that
        // is 255 - 17 * v.
        std::vector<double> decode;
        // Picks the converter that keeps the source's own levels instead of stretching them: 4-bit
        // 7 stays 7 and does not become 119. Inverting then works within 0 to 15, so 7 turns into
        // 8.
        bool exactly;
        // The packed target bytes, first sample in the high bits and 16-bit samples high byte
        // first. For 8 to 2 bits, 255, 0, 85, 170 become 3, 0, 1, 2, or 11 00 01 10, which is
        // 0xC6.
        Bytes expected;
    };
    // Several rows sit right at a rounding edge. From 16 to 8 bits the divisor is 257: 0x7FFF
    // gives 127.498 and so 127, 0x8000 gives 127.502 and so 128. Halving 255 at equal depth gives
    // 127.5 and rounds to 128, but the same 127.5 reached by widening a 1-bit sample is cut to
    // 127. In the last row the span of the decode pair, 2e308, overflows a double, and the sample
    // must come out as 0.
    const Case cases[] = {
        {"1 to 8", {0x80}, 2, 1, 8, {}, false, {255, 0}},
        {"1 to 8 inverted", {0x80}, 2, 1, 8, {1, 0}, false, {0, 255}},
        {"4 to 8 inverted", {0x01, 0x2F}, 4, 4, 8, {1, 0}, false, {255, 238, 221, 0}},
        {"8 to 8 halved rounds half up", {255, 1, 0}, 3, 8, 8, {0, 0.5}, false, {128, 1, 0}},
        {"8 to 16", {1, 255}, 2, 8, 16, {}, false, {0x01, 0x01, 0xFF, 0xFF}},
        {"16 to 8", {0x7F, 0xFF, 0x80, 0x00, 0x00, 0x80, 0x00, 0x81}, 4, 16, 8, {}, false, {127, 128, 0, 1}},
        {"widening with decode truncates", {0x80}, 1, 1, 8, {0, 0.5}, false, {127}},
        {"8 to 2 packed", {255, 0, 85, 170}, 4, 8, 2, {}, false, {0xC6}},
        {"three bits leave zeros", {255, 0, 255}, 3, 8, 1, {}, false, {0xA0}},
        {"exact levels", {0x0F, 0x70}, 3, 4, 8, {}, true, {0, 15, 7}},
        {"exact levels inverted", {0x0F, 0x70}, 3, 4, 8, {1, 0}, true, {15, 0, 8}},
        {"infinite decode gives zero", {0xFF}, 1, 8, 8, {-1e308, 1e308}, false, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Row(c.source, c.count, c.bits, c.outBits, c.decode, c.exactly)) << c.name;
}

TEST(SampleConversion, RegionsAndStrides)
{
    // 3 x 2 raster of 8-bit gray, rows 4 bytes apart (one padding byte each).
    const Bytes raster = {1, 2, 3, 0xAA, 4, 5, 6, 0xBB};
    Bytes out(4, 0xEE);
    // Region of 2 x 1 pixels at (1, 1), widened to 16 bits.
    SamplesIntToInt(3, 2, 1, 2, 1, 1, 1, {}, 8, 4, raster.data(), raster.size(), 16, 4, out.data(), out.size());
    // The region starts at byte 1 * 4 + 1 = 5 of the raster, which holds 5. Widening multiplies by
    // 257, so 5 becomes 0x0505 and both target bytes are equal.
    EXPECT_EQ((Bytes{5, 5, 6, 6}), out);

    // A source stride of 0 repeats the first row; a negative stride counts as
    // its magnitude.
    out.assign(6, 0xEE);
    // The source size is given as 2, so three rows are accepted only because stride 0 needs no
    // bytes beyond the first row.
    SamplesIntToInt(2, 3, 0, 2, 0, 3, 1, {}, 8, 0, raster.data(), 2, 8, 2, out.data(), out.size());
    EXPECT_EQ((Bytes{1, 2, 1, 2, 1, 2}), out);
    out.assign(6, 0xEE);
    SamplesIntToInt(3, 2, 0, 3, 0, 2, 1, {}, 8, -4, raster.data(), raster.size(), 8, -3, out.data(), out.size());
    // The rows come out in their stored order. A negative stride does not flip the picture or read
    // backwards from the pointer.
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6}), out);

    // Same depth, whole rows, strides 4 and 6: each row's 3 bytes, the
    // target's padding untouched.
    out.assign(12, 0xEE);
    SamplesIntToInt(3, 2, 0, 3, 0, 2, 1, {}, 8, 4, raster.data(), raster.size(), 8, 6, out.data(), out.size());
    EXPECT_EQ((Bytes{1, 2, 3, 0xEE, 0xEE, 0xEE, 4, 5, 6, 0xEE, 0xEE, 0xEE}), out);
    // Equal strides copy one block, padding included.
    out.assign(8, 0xEE);
    SamplesIntToInt(3, 2, 0, 3, 0, 2, 1, {}, 8, 4, raster.data(), raster.size(), 8, 4, out.data(), out.size());
    // 0xAA and 0xBB arrive in the target, unlike in the case above, where differing strides left
    // the padding alone. Callers with equal strides cannot count on target padding being
    // preserved.
    EXPECT_EQ(raster, out);
    // ... and still work when the source's last row has no padding.
    SamplesIntToInt(3, 2, 0, 3, 0, 2, 1, {}, 8, 4, raster.data(), 7, 8, 4, out.data(), out.size());
    // The last row needs just its 3 samples, so 4 + 3 = 7 source bytes suffice. The target was not
    // refilled: its eighth byte still holds 0xBB from the previous copy.
    EXPECT_EQ(raster, out);
}

TEST(SampleConversion, IndexesCopyTheirEntry)
{
    // 2-bit indexes 0, 2, 3 over a table of three RGB entries: index 2
    // copies bytes 6 to 8, index 3 (past the table) the last entry.
    const Bytes indexes = {0x2C};
    const Bytes table = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    Bytes out(9, 0xEE);
    // After the region come index depth and stride, the indexes and their size, then the table
    // with its length in entries, not bytes, its sample depth and its channels. Target samples
    // keep the table's depth.
    SamplesIndexToInt(3, 1, 0, 3, 0, 1, 2, 1, indexes.data(), 1, table.data(), 3, 8, 3, 9, out.data(), out.size());
    EXPECT_EQ((Bytes{0, 1, 2, 6, 7, 8, 6, 7, 8}), out);
    // 1-bit entries of two channels, packed: entry 0 = 1 0, entry 1 = 0 1.
    const Bytes bitsTable = {0x90};
    // The top two bits, 0 and 1, are the indexes. Both calls below use them.
    const Bytes two = {0x40};
    out.assign(1, 0xEE);
    SamplesIndexToInt(2, 1, 0, 2, 0, 1, 1, 1, two.data(), 1, bitsTable.data(), 2, 1, 2, 1, out.data(), 1);
    // Entries are packed without byte alignment, so entry 1 starts at bit 2 of the table. Writing
    // 10 then 01 gives 1001 0000, and the four unused bits of the 0xEE fill are cleared.
    EXPECT_EQ(0x90, out[0]);
    // 16-bit entries keep both bytes.
    const Bytes wideTable = {0x12, 0x34, 0xAB, 0xCD};
    out.assign(4, 0xEE);
    SamplesIndexToInt(2, 1, 0, 2, 0, 1, 1, 1, two.data(), 1, wideTable.data(), 2, 16, 1, 4, out.data(), 4);
    EXPECT_EQ((Bytes{0x12, 0x34, 0xAB, 0xCD}), out);
}

TEST(SampleConversion, ChecksInOrderWithTheirData)
{
    using SampleTesting::Thrown;
    const Bytes raster(12, 0x55);
    Bytes out(12, 0xEE);
    // The defaults form a valid call: 2 pixels x 3 channels at 8 bits make a 6-byte row, and two
    // rows fill the 12 bytes exactly. Each case can therefore spoil one argument and know what is
    // refused. The two pointers have no default and must be set before use.
    struct Args {
        std::uint32_t width = 2, height = 2, x = 0, cols = 2, y = 0, rows = 2, channels = 3;
        std::vector<double> decode;
        std::uint32_t bits = 8;
        std::int32_t stride = 6;
        const std::uint8_t* source;
        std::size_t sourceSize = 12;
        std::uint32_t outBits = 8;
        std::int32_t outStride = 6;
        std::uint8_t* target;
        std::size_t size = 12;
    };
    struct Case {
        const char* name;
        void (*change)(Args&);
        // A default Thrown has an empty code and stands for a call that returns.
        Thrown expected;
    };
    const std::string wrong = "PDL::ERR_WRONG_PARAM", small = "PDL::ERR_SMALL_BUFFER";
    // Wrong depths and strides are reported with the value as passed, sign included, and short
    // buffers with the size that was given. Stride 0x7FFFFFFF needs 0x7FFFFFFF + 6 source bytes,
    // more than 32 signed bits hold, and must still be seen as too much for 12.
    const Case cases[] = {
        {"valid", [](Args&) {}, {}},
        {"width 0", [](Args& a) { a.width = 0; }, {wrong}},
        {"region too wide", [](Args& a) { a.x = 1; }, {wrong}},
        {"region too high", [](Args& a) { a.rows = 0; }, {wrong}},
        {"no channels", [](Args& a) { a.channels = 0; }, {wrong}},
        {"decode before depth", [](Args& a) { a.decode = {0, 1, 0}; a.bits = 3; }, {wrong, L"3"}},
        {"depth 3", [](Args& a) { a.bits = 3; }, {wrong, L"3"}},
        {"short negative stride", [](Args& a) { a.stride = -5; }, {wrong, L"-5"}},
        {"no source", [](Args& a) { a.source = nullptr; }, {wrong}},
        {"short source", [](Args& a) { a.sourceSize = 11; }, {small, L"11"}},
        {"stride runs off the source", [](Args& a) { a.stride = 0x7FFFFFFF; }, {small, L"12"}},
        {"target depth 5", [](Args& a) { a.outBits = 5; }, {wrong, L"5"}},
        {"short target stride", [](Args& a) { a.outStride = 5; }, {wrong, L"5"}},
        {"no target", [](Args& a) { a.target = nullptr; }, {wrong}},
        {"target a byte short", [](Args& a) { a.size = 11; }, {small, L"11"}},
        {"stride 0 still needs a row", [](Args& a) { a.outStride = 0; a.size = 5; }, {small, L"5"}},
    };
    for (const Case& c : cases) {
        // Fresh arguments for each case, since a change left over from the previous one would
        // alter which check fires first.
        Args a;
        a.source = raster.data();
        a.target = out.data();
        c.change(a);
        // The valid case writes to this buffer, so it is refilled each time. The size stays 12,
        // which fits the existing storage that a.target already points to.
        out.assign(12, 0xEE);
        const Thrown thrown = ThrownBy([&] {
            SamplesIntToInt(a.width, a.height, a.x, a.cols, a.y, a.rows, a.channels, a.decode, a.bits, a.stride,
                            a.source, a.sourceSize, a.outBits, a.outStride, a.target, a.size);
        });
        EXPECT_EQ(c.expected, thrown) << c.name;
        if (!thrown.code.empty()) {
            EXPECT_EQ(Bytes(12, 0xEE), out) << c.name << ": nothing is written";
        }
    }
    // An index depth of 16 is refused although 16 is a valid sample depth elsewhere in these
    // tests.
    EXPECT_EQ((Thrown{wrong, L"16"}), ThrownBy([&] {
                  SamplesIndexToInt(1, 1, 0, 1, 0, 1, 16, 2, raster.data(), 2, raster.data(), 2, 8, 3, 3,
                                    out.data(), 3);
              }));
}

TEST(SampleDoubles, IntToDouble)
{
    const Bytes gray = {0, 255};
    std::vector<double> values(2);
    // Converts two one-channel values. The vector is shared between runs, but each call returns a
    // copy.
    auto run = [&](const Bytes& source, std::uint32_t bits, std::vector<double> decode, std::vector<double> ranges) {
        SamplesIntToDouble(2, 1, 0, 2, 0, 1, 1, decode, ranges, bits, 0, source.data(), source.size(), values.data(),
                           values.size());
        return values;
    };
    EXPECT_EQ((std::vector<double>{0, 1}), run(gray, 8, {}, {}));
    EXPECT_EQ((std::vector<double>{0, 1}), run({0x40}, 1, {}, {}));
    EXPECT_EQ((std::vector<double>{1, 0}), run(gray, 8, {1, 0}, {}));
    // Without ranges the decoded value is not limited to 1. The next line adds the range {0, 1},
    // which clips the same 2 to 1.
    EXPECT_EQ((std::vector<double>{0, 2}), run(gray, 8, {0, 2}, {}));
    EXPECT_EQ((std::vector<double>{0, 1}), run(gray, 8, {0, 2}, {0, 1}));
    // A reversed range fails at its first value.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", ThrownBy([&] { run(gray, 8, {}, {1, 0}); }).code);

    // Room is counted in doubles: region width x height for 3 channels is short.
    const Bytes rgb(6, 7);
    // The call needs 2 x 1 x 3 = 6 doubles, and the error carries the 2 that were offered.
    EXPECT_EQ((SampleTesting::Thrown{"PDL::ERR_SMALL_BUFFER", L"2"}), ThrownBy([&] {
                  SamplesIntToDouble(2, 1, 0, 2, 0, 1, 3, {}, {}, 8, 6, rgb.data(), rgb.size(), values.data(), 2);
              }));
    // The room is short here as well, yet the zero width is what gets reported.
    EXPECT_EQ((SampleTesting::Thrown{"PDL::ERR_WRONG_PARAM", L"0"}), ThrownBy([&] {
                  SamplesIntToDouble(0, 1, 0, 2, 0, 1, 3, {}, {}, 8, 6, rgb.data(), rgb.size(), values.data(), 2);
              }));
    // Three channels take three pairs, six numbers. The error carries the count given, 4.
    EXPECT_EQ((SampleTesting::Thrown{"PDL::ERR_WRONG_PARAM", L"4"}), ThrownBy([&] {
                  SamplesIntToDouble(2, 1, 0, 2, 0, 1, 3, {}, {0, 1, 0, 1}, 8, 6, rgb.data(), rgb.size(),
                                     values.data(), 6);
              }));
}

TEST(SampleDoubles, DoubleToInt)
{
    auto run = [](std::vector<double> values, std::uint32_t bits, std::vector<double> ranges) {
        const std::uint32_t count = static_cast<std::uint32_t>(values.size());
        Bytes out(CalcMinStride(count, 1, bits), 0xEE);
        SamplesDoubleToInt(count, 1, 1, ranges, values.data(), values.size(), bits, 0, out.data(), out.size());
        return out;
    };
    // Scaling by 255 and rounding half up: 0.5 gives 127.5 and so 128, while 0.998 gives 254.49
    // and so 254. Without ranges, values are held to 0 to 1.
    EXPECT_EQ((Bytes{128, 255, 0, 254}), run({0.5, 1.2, -0.3, 0.998}, 8, {}));
    EXPECT_EQ((Bytes{255, 102, 0}), run({100, 40, 0}, 8, {0, 100}));
    // The range is shifted before scaling: (0 + 128) / 255 * 255 = 128.
    EXPECT_EQ((Bytes{128}), run({0}, 8, {-128, 127}));
    // Values outside the range stay within the sample; NaN writes 0.
    EXPECT_EQ((Bytes{255, 0, 0}), run({150, -20, std::numeric_limits<double>::quiet_NaN()}, 8, {0, 100}));
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0x80, 0x00}), run({1.0, 0.5}, 16, {}));
    EXPECT_EQ((Bytes{0x40}), run({0.49, 0.5}, 1, {}));
    EXPECT_EQ((Bytes{0xC0}), run({1, 1, 0, 0, 0, 0, 0, 0}, 1, {}));
    EXPECT_EQ((Bytes{0x60}), run({0, 1, 1}, 1, {}));
    // Out-of-range values in 2-bit samples do not spill into their neighbours.
    EXPECT_EQ((Bytes{0xC0}), run({9, -9, 0, 0}, 2, {0, 1}));

    const double three[] = {0.1, 0.2, 0.3};
    Bytes out(3);
    // 2 pixels of 2 channels need 4 values and 3 are given. Stride and target size are stated as
    // sufficient, which leaves the value count as the cause.
    EXPECT_EQ((SampleTesting::Thrown{"PDL::ERR_SMALL_BUFFER", L"3"}),
              ThrownBy([&] { SamplesDoubleToInt(2, 1, 2, {}, three, 3, 8, 4, out.data(), 4); }));
    EXPECT_EQ((SampleTesting::Thrown{"PDL::ERR_WRONG_PARAM", L"2"}),
              ThrownBy([&] { SamplesDoubleToInt(3, 1, 1, {}, three, 3, 8, 2, out.data(), 3); }));
    // Stride 0 passes the stride check that 2 failed above, but the one row still needs 3 bytes.
    EXPECT_EQ((SampleTesting::Thrown{"PDL::ERR_SMALL_BUFFER", L"2"}),
              ThrownBy([&] { SamplesDoubleToInt(3, 1, 1, {}, three, 3, 8, 0, out.data(), 2); }));
}

} // namespace QVT_UNITY_ID
