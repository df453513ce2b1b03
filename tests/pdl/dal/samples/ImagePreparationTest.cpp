// Depth changes through decode arrays, colour-key masks and matte removal.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SampleTestSupport.h"
#include "pdl/dal/samples/ImagePreparation.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL::DAL;
using namespace Talvorennick::PDL::DAL::Samples;
using SampleTesting::Thrown;
using SampleTesting::ThrownBy;
using Bytes = std::vector<std::uint8_t>;

namespace {
const std::string kWrong = "PDL::ERR_WRONG_PARAM", kSmall = "PDL::ERR_SMALL_BUFFER";
}

TEST(ResampleAndDecode, ChecksAndIdentityDecode)
{
    const Bytes rgb = {0, 128, 255, 10, 20, 30};
    Bytes out(6, 0xEE);
    auto run = [&](std::uint8_t channels, std::vector<double> decode, std::uint8_t outBits, std::size_t size,
                   std::uint8_t outChannels = 3) {
        return ThrownBy([&] {
            ResampleAndDecodeImage(2, 1, channels, decode, 8, 6, rgb.data(), rgb.size(), outChannels, outBits, 6,
                                   out.data(), size);
        });
    };
    EXPECT_EQ((Thrown{"PDL::ERR_INCONSISTENCY", L"2"}), run(2, {}, 8, 6));
    EXPECT_EQ((Thrown{"PDL::ERR_INCONSISTENCY", L"5"}), run(5, {}, 8, 6));
    EXPECT_EQ((Thrown{kWrong, L"4"}), run(3, {}, 4, 0));
    EXPECT_EQ((Thrown{kWrong, L"5"}), run(3, {0, 1, 0, 1, 0}, 8, 6));
    EXPECT_EQ((Thrown{kSmall, L"5"}), run(3, {}, 8, 5));
    // The size check counts the destination channel count; the conversion
    // then refuses the buffer for its real rows.
    EXPECT_EQ((Thrown{kSmall, L"2"}), run(3, {}, 8, 2, 1));

    EXPECT_EQ(Thrown{}, run(3, {0, 1, 0, 1, 0, 1}, 8, 6));
    EXPECT_EQ(rgb, out);
    EXPECT_EQ(Thrown{}, run(3, {0, 1, 0, 1, 0, 0.5}, 8, 6));
    EXPECT_EQ((Bytes{0, 128, 128, 10, 20, 15}), out);
    // A region, to 16 bits.
    Bytes wide(6);
    ResampleAndDecodeImage(2, 1, 1, 1, 0, 1, 3, {}, 8, 6, rgb.data(), rgb.size(), 3, 16, 6, wide.data(), wide.size());
    EXPECT_EQ((Bytes{10, 10, 20, 20, 30, 30}), wide);
}

TEST(ColorKeyMask, RangesAndPacking)
{
    // 8-bit RGB, key [10 20 0 255 0 255], bounds inclusive.
    const Bytes rgb = {15, 0, 255, 21, 0, 0, 10, 255, 0};
    Bytes mask(3, 0xEE);
    GenerateColorKeyMask(3, 1, 3, 8, 9, rgb.data(), rgb.size(), {10, 20, 0, 255, 0, 255}, 8, 3, mask.data(), 3);
    EXPECT_EQ((Bytes{0, 255, 0}), mask);
    // A reversed pair never matches.
    GenerateColorKeyMask(3, 1, 3, 8, 9, rgb.data(), rgb.size(), {30, 20, 0, 255, 0, 255}, 8, 3, mask.data(), 3);
    EXPECT_EQ((Bytes{255, 255, 255}), mask);
    // 16-bit mask.
    Bytes wide(6);
    GenerateColorKeyMask(3, 1, 3, 8, 9, rgb.data(), rgb.size(), {10, 20, 0, 255, 0, 255}, 16, 6, wide.data(), 6);
    EXPECT_EQ((Bytes{0, 0, 0xFF, 0xFF, 0, 0}), wide);
    // 1-bit mask over eight gray pixels, only the first unmatched.
    const Bytes gray = {9, 1, 1, 1, 1, 1, 1, 1};
    Bytes bit(1, 0xEE);
    GenerateColorKeyMask(8, 1, 1, 8, 8, gray.data(), 8, {0, 1}, 1, 1, bit.data(), 1);
    EXPECT_EQ(0x80, bit[0]);
    // 16-bit samples compare as big-endian values: 0x0102 is 258.
    const Bytes big = {0x01, 0x02};
    GenerateColorKeyMask(1, 1, 1, 16, 2, big.data(), 2, {258, 258}, 8, 1, bit.data(), 1);
    EXPECT_EQ(0, bit[0]);
    // A 1 x 1 region at (2, 1) of a 3 x 2 raster reads only its pixel.
    const Bytes grid = {0, 0, 0, 0, 0, 7};
    GenerateColorKeyMask(3, 2, 2, 1, 1, 1, 1, 8, 3, grid.data(), grid.size(), {7, 7}, 8, 1, bit.data(), 1);
    EXPECT_EQ(0, bit[0]);
}

TEST(ColorKeyMask, Checks)
{
    const Bytes gray(4, 0);
    Bytes mask(4);
    auto run = [&](std::uint8_t bits, std::vector<std::uint16_t> key, std::size_t sourceSize = 4,
                   std::size_t maskSize = 4, std::int32_t maskStride = 2) {
        return ThrownBy([&] {
            GenerateColorKeyMask(2, 2, 1, bits, 0, gray.data(), sourceSize, key, 8, maskStride, mask.data(), maskSize);
        });
    };
    EXPECT_EQ(Thrown{}, run(8, {0, 255}));
    EXPECT_EQ((Thrown{kWrong, L"256", L"255"}), run(8, {0, 256}));
    EXPECT_EQ((Thrown{kWrong, L"16", L"15"}), run(4, {16, 0}));
    EXPECT_EQ((Thrown{kWrong, L"3", L"1"}), run(8, {0, 1, 2}));
    EXPECT_EQ((Thrown{kSmall, L"1"}), run(8, {0, 1}, 1));
    EXPECT_EQ((Thrown{kSmall, L"3"}), run(8, {0, 1}, 4, 3));
    EXPECT_EQ((Thrown{kSmall, L"1"}), run(8, {0, 1}, 4, 1, 0));
    EXPECT_EQ((Thrown{kWrong, L"1"}), run(8, {0, 1}, 4, 4, 1));
}

TEST(DecodeAndDeblend, RemovesTheMatte)
{
    auto run = [](Bytes samples, std::vector<double> decode, std::vector<double> matte, Bytes alphas,
                  std::vector<double> maskDecode = {}) {
        const std::uint32_t width = static_cast<std::uint32_t>(alphas.size());
        const std::uint8_t channels = static_cast<std::uint8_t>(samples.size() / width);
        Bytes out(samples.size(), 0xEE);
        DecodeAndDeblend(width, 1, channels, decode, matte, 8, samples.data(), samples.size(), width, 1, maskDecode,
                         8, alphas.data(), alphas.size(), out.data(), out.size());
        return out;
    };
    // Opaque: unchanged; transparent: 0 whatever the matte.
    EXPECT_EQ((Bytes{12, 200, 0, 0}), run({12, 200, 77, 99}, {}, {1, 1}, {255, 0}));
    // Decode [0 0.5] under alpha 1: 255 is 0.5, written 128.
    EXPECT_EQ((Bytes{128}), run({255}, {0, 0.5}, {0}, {255}));
    // Alpha 0.2 (51) over matte 0.5: bounds 0.4 and 0.6 map to 0 and 255,
    // and 128 (0.502) becomes 0.51.
    EXPECT_EQ((Bytes{0, 0, 255, 255, 130}), run({0, 102, 153, 255, 128}, {}, {0.5}, {51, 51, 51, 51, 51}));
    // An inverted decode pair and an inverted mask decode.
    EXPECT_EQ((Bytes{255, 0}), run({0, 255}, {1, 0}, {0}, {255, 255}));
    EXPECT_EQ((Bytes{9}), run({9}, {}, {0}, {0}, {1, 0}));
    // A mask decode reaching below 0 fails at the negative alpha.
    EXPECT_EQ(kWrong, ThrownBy([&] { run({9}, {}, {0}, {0}, {-1, 1}); }).code);
    // 16 bits keep their layout.
    Bytes wide = {0x12, 0x34}, out(2), alpha = {0xFF};
    DecodeAndDeblend(1, 1, 1, {}, {0}, 16, wide.data(), 2, 1, 1, {}, 8, alpha.data(), 1, out.data(), 2);
    EXPECT_EQ(wide, out);
}

TEST(DecodeAndDeblend, Checks)
{
    const Bytes rgb(6, 1), alphas(2, 255);
    Bytes out(6);
    auto run = [&](std::vector<double> matte, std::uint32_t maskWidth = 2, std::size_t size = 6) {
        return ThrownBy([&] {
            DecodeAndDeblend(2, 1, 3, {}, matte, 8, rgb.data(), rgb.size(), maskWidth, 1, {}, 8, alphas.data(), 2,
                             out.data(), size);
        });
    };
    EXPECT_EQ(Thrown{}, run({0, 1, 0}));
    EXPECT_EQ((Thrown{kWrong}), run({0, 1.5, 0}));
    EXPECT_EQ((Thrown{kWrong, L"1", L"3"}), run({0}));
    EXPECT_EQ((Thrown{kWrong, L"10", L"2"}), run({0, 0, 0}, 10));
    EXPECT_EQ((Thrown{kSmall, L"5"}), run({0, 0, 0}, 2, 5));
}

} // namespace QVT_UNITY_ID
