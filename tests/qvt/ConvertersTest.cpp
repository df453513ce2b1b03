/*
 * Checks how quadrilaterals and dash patterns convert between the plain arrays and memory blocks
 * of the C interface and the types of the document layer, and which data the errors for bad
 * arguments carry. The round trips scale values on the way out and undo the scaling on the way
 * back. The refusal tests run bad calls through ThrownData, which returns the error's data as
 * strings, while Doubles unpacks a returned memory block into numbers to compare.
 */
#include "qvt/Converters.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "QvtTestSupport.h"
#include "qvt/Handles.h"

using namespace Talvorennick;
using QvtTest::Owned;
namespace DAL = PDL::DAL;

namespace {

// Expects exactly one wrongParam error and returns its first four data values; an exception of
// another type is not caught here.
std::vector<std::wstring> ThrownData(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CEL::Errors& e) {
        EXPECT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].GetCode(), "QVT::ErrorCode::wrongParam");
        return {e[0].GetData(0), e[0].GetData(1), e[0].GetData(2), e[0].GetData(3)};
    }
    ADD_FAILURE() << "no exception";
    return {};
}

std::vector<double> Doubles(QVTMemory memory)
{
    int length = 0;
    const unsigned char* bytes = nullptr;
    EXPECT_EQ(QVTMemGetLen(memory, &length), nullptr);
    EXPECT_EQ(QVTMemGetBytes(memory, &bytes), nullptr);
    std::vector<double> values(static_cast<std::size_t>(length) / sizeof(double));
    // data() of an empty vector may be null, which memcpy must not be given even for zero bytes.
    if (!values.empty())
        std::memcpy(values.data(), bytes, values.size() * sizeof(double));
    return values;
}

} // namespace

TEST(QvtConverters, QuadrilateralsScaleByTheUserUnitBothWays)
{
    const DAL::QuadPointsUS stored{{{PDL::PointUS(100, 100), PDL::PointUS(200, 100), PDL::PointUS(200, 120),
                                     PDL::PointUS(100, 120)}}};
    QVTQuadrilateral out[2];
    // The fill pattern makes a write into the second element visible.
    std::memset(out, 0x7F, sizeof out);
    QVT::Convert(stored, 2.0, out);
    const double expected[8] = {200, 200, 400, 200, 400, 240, 200, 240};
    EXPECT_EQ(std::memcmp(out, expected, sizeof expected), 0);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&out[1])[0], 0x7F); // nothing beyond the list

    // Dividing by 2 is exact in binary floating point, so the corners can be compared with plain
    // equality.
    const DAL::QuadPointsUS back = QVT::Convert(out, 1, 2.0);
    ASSERT_EQ(back.size(), 1u);
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(back[0][j].x, stored[0][j].x);
        EXPECT_EQ(back[0][j].y, stored[0][j].y);
    }
}

TEST(QvtConverters, QuadrilateralRefusals)
{
    const DAL::QuadPointsUS one(1);
    QVTQuadrilateral out[1];
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // The data are a flag for an empty list, the user unit, and a flag for a null output.
    EXPECT_EQ(ThrownData([&] { QVT::Convert(DAL::QuadPointsUS(), 1.0, out); }),
              (std::vector<std::wstring>{L"1", L"1", L"0", L""}));
    EXPECT_EQ(ThrownData([&] { QVT::Convert(one, 0.0, out); }), (std::vector<std::wstring>{L"0", L"0", L"0", L""}));
    EXPECT_EQ(ThrownData([&] { QVT::Convert(one, -2.0, nullptr); }),
              (std::vector<std::wstring>{L"0", L"-2", L"1", L""}));
    EXPECT_EQ(ThrownData([&] { QVT::Convert(one, nan, out); })[2], L"0");

    // In this direction the data are a flag for a null array, the count as given, and the user
    // unit.
    EXPECT_EQ(ThrownData([&] { QVT::Convert(nullptr, 1, 1.0); }), (std::vector<std::wstring>{L"1", L"1", L"1", L""}));
    EXPECT_EQ(ThrownData([&] { QVT::Convert(out, -3, 1.0); }), (std::vector<std::wstring>{L"0", L"-3", L"1", L""}));
    EXPECT_EQ(ThrownData([&] { QVT::Convert(out, 1, 0.0); }), (std::vector<std::wstring>{L"0", L"1", L"0", L""}));
}

TEST(QvtConverters, DashPatternsInAndOut)
{
    const double input[] = {3, 2, 1};
    // The first number is the phase and the rest are the dashes: {3, 2, 1} gives phase 3 and
    // dashes {2, 1}.
    const DAL::LineDashPattern pattern = QVT::ToLineDashPattern(input, 3, 1.0);
    EXPECT_EQ(pattern.DashPhase, 3);
    EXPECT_EQ(pattern.DashArray, (std::vector<double>{2, 1}));

    QVTMemory memory = nullptr;
    QVT::ToMemory(pattern, 1.0, &memory);
    Owned owned(memory);
    EXPECT_EQ(Doubles(memory), (std::vector<double>{3, 2, 1}));

    // A border on a page with user unit 2: written with 1/2, read with 2.
    const double border[] = {0, 4};
    // 4 is stored as 4 * 0.5 = 2 and read back as 2 * 2 = 4.
    const DAL::LineDashPattern stored = QVT::ToLineDashPattern(border, 2, 1 / 2.0);
    EXPECT_EQ(stored.DashArray, (std::vector<double>{2}));
    QVT::ToMemory(stored, 2.0, &memory);
    Owned borderMemory(memory);
    EXPECT_EQ(Doubles(memory), (std::vector<double>{0, 4}));

    // A count of 1 leaves only the phase, so the line is solid and one number comes back.
    const DAL::LineDashPattern solid = QVT::ToLineDashPattern(input, 1, 1.0);
    EXPECT_TRUE(solid.DashArray.empty());
    QVT::ToMemory(solid, 1.0, &memory);
    Owned solidMemory(memory);
    EXPECT_EQ(Doubles(memory), (std::vector<double>{3}));
}

TEST(QvtConverters, DashPatternRefusals)
{
    const double input[] = {1};
    // Here the second value is a flag for a count that is too small, not the count itself.
    EXPECT_EQ(ThrownData([&] { QVT::ToLineDashPattern(nullptr, 0, 1.0); }),
              (std::vector<std::wstring>{L"1", L"1", L"", L""}));
    EXPECT_EQ(ThrownData([&] { QVT::ToLineDashPattern(input, 0, 1.0); }),
              (std::vector<std::wstring>{L"0", L"1", L"", L""}));
    EXPECT_EQ(ThrownData([&] { QVT::ToLineDashPattern(nullptr, 2, 1.0); }),
              (std::vector<std::wstring>{L"1", L"0", L"", L""}));
}
