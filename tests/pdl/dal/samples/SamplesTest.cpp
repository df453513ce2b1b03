// Packed samples converted between depths, to doubles and back, and through
// palettes, with short sources and small destinations refused.
#include "pdl/dal/samples/Samples.h"

#include <gtest/gtest.h>

#include <limits>

#include "CEL/Error.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL::DAL::Samples;

namespace {

// Gives the code of the last error entry, or an empty string when the call returns, so success can
// be compared like a failure. Exceptions of other types pass through and fail the test.
template <class Callable>
std::string LastCode(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        return errors.back().GetCode();
    }
    return "";
}

} // namespace

TEST(Samples, IntToIntWidensExactlyAndNarrowsRounded)
{
    // Four 2-bit gray values, one byte: 0 1 2 3.
    const std::uint8_t two[] = {0x1B};
    std::uint8_t out[4] = {};
    SamplesIntToInt(4, 1, 0, 4, 0, 1, 1, {}, 2, 1, two, 1, 8, 4, out, 4);
    // Each step of a 2-bit sample is worth 255 / 3 = 85. The bytes are copied into ints so that a
    // mismatch is printed as numbers rather than characters.
    EXPECT_EQ((std::vector<int>{0, 85, 170, 255}), std::vector<int>(out, out + 4));
    // Through an inverting decode array.
    SamplesIntToInt(4, 1, 0, 4, 0, 1, 1, {1, 0}, 2, 1, two, 1, 8, 4, out, 4);
    EXPECT_EQ((std::vector<int>{255, 170, 85, 0}), std::vector<int>(out, out + 4));
    // 16 bits to 8, high byte first.
    const std::uint8_t wide[] = {0x80, 0x7F, 0xFF, 0xFF};
    SamplesIntToInt(2, 1, 0, 2, 0, 1, 1, {}, 16, 4, wide, 4, 8, 2, out, 2);
    // 0x807F is 32895, and 32895 / 257 = 127.996 rounds to 128. Cutting the fraction off would
    // give 127.
    EXPECT_EQ(128, out[0]);
    EXPECT_EQ(255, out[1]);
}

TEST(Samples, ShortSourcesAndSmallDestinationsAreRefused)
{
    const std::uint8_t rows[6] = {1, 2, 3, 4, 5, 6};
    // Two bytes more than the six that are needed, so a refusal below comes from the argument
    // under test and not from the target, except where a smaller size is passed on purpose.
    std::uint8_t out[8] = {};
    // Three rows of two bytes need six bytes; five are given.
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER", LastCode([&] { SamplesIntToInt(2, 3, 0, 2, 0, 3, 1, {}, 8, 2, rows, 5, 8, 2, out, 8); }));
    // The exact fit is accepted, which places the limit between five and six bytes.
    EXPECT_EQ("", LastCode([&] { SamplesIntToInt(2, 3, 0, 2, 0, 3, 1, {}, 8, 2, rows, 6, 8, 2, out, 8); }));
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER", LastCode([&] { SamplesIntToInt(2, 3, 0, 2, 0, 3, 1, {}, 8, 2, rows, 6, 8, 2, out, 5); }));
    // Column 1 plus 2 columns reaches past the width of 2. The two checks after it use a depth of
    // 3 bits and a stride of 1 for rows that take 2 bytes.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", LastCode([&] { SamplesIntToInt(2, 3, 1, 2, 0, 3, 1, {}, 8, 2, rows, 6, 8, 2, out, 8); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", LastCode([&] { SamplesIntToInt(2, 3, 0, 2, 0, 3, 1, {}, 3, 2, rows, 6, 8, 2, out, 8); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", LastCode([&] { SamplesIntToInt(2, 3, 0, 2, 0, 3, 1, {}, 8, 1, rows, 6, 8, 2, out, 8); }));
    // A stride so large that row offsets pass 4 GiB does not wrap.
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER",
              LastCode([&] { SamplesIntToInt(2, 3, 0, 2, 2, 1, 1, {}, 8, 0x7FFFFFFF, rows, 6, 8, 2, out, 8); }));
}

TEST(Samples, DoublesBothWays)
{
    const std::uint8_t gray[] = {0, 51, 255};
    double values[3];
    SamplesIntToDouble(3, 1, 0, 3, 0, 1, 1, {}, {}, 8, 3, gray, 3, values, 3);
    // 51 / 255 is 0.2 up to rounding, hence the comparison with a tolerance of a few units in the
    // last place.
    EXPECT_DOUBLE_EQ(0.2, values[1]);
    // The decode array is applied first and the range after it: 255 becomes 100 and is then
    // clipped to 50, not rescaled.
    SamplesIntToDouble(3, 1, 0, 3, 0, 1, 1, {0, 100}, {0, 50}, 8, 3, gray, 3, values, 3);
    EXPECT_EQ(50.0, values[2]);
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER", LastCode([&] { SamplesIntToDouble(3, 1, 0, 3, 0, 1, 1, {}, {}, 8, 3, gray, 3, values, 2); }));

    const double in[] = {-1, 0.5, 2, std::numeric_limits<double>::quiet_NaN(), 50};
    std::uint8_t out[5] = {};
    SamplesDoubleToInt(5, 1, 1, {}, in, 8, 5, out, 5);
    // -1 and 2 are clipped to the ends, 0.5 gives 127.5 and rounds up to 128, NaN becomes 0, and
    // 50 is far above the default upper limit of 1.
    EXPECT_EQ((std::vector<int>{0, 128, 255, 0, 255}), std::vector<int>(out, out + 5));
    SamplesDoubleToInt(5, 1, 1, {0, 100}, in, 8, 5, out, 5);
    // With the range {0, 100} the same 50 lies halfway: 0.5 * 255 = 127.5, rounded up.
    EXPECT_EQ(128, out[4]);
}

TEST(Samples, IndexesPastThePaletteTakeItsLastEntry)
{
    // 4-bit indexes 0, 1, 15 over two RGB entries.
    const std::uint8_t indexes[] = {0x01, 0xF0};
    const std::uint8_t palette[] = {10, 20, 30, 40, 50, 60};
    std::uint8_t out[9] = {};
    SamplesIndexToInt(3, 1, 0, 3, 0, 1, 4, 2, indexes, 2, palette, 2, 8, 3, 9, out, 9);
    // Index 15 takes entry 1, the last of the two, so 40, 50, 60 appears twice and nothing beyond
    // the palette's six bytes is used.
    EXPECT_EQ((std::vector<int>{10, 20, 30, 40, 50, 60, 40, 50, 60}), std::vector<int>(out, out + 9));
    // The index and palette sizes would do for this single pixel, so the 16-bit index depth is
    // what is refused.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", LastCode([&] { SamplesIndexToInt(1, 1, 0, 1, 0, 1, 16, 2, indexes, 2, palette, 2, 8, 3, 3, out, 9); }));
}

} // namespace QVT_UNITY_ID
