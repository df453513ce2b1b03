#include "CEL/Geometry.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "CEL/CatchErrors.h"

using namespace Talvorennick;
using CEL::Testing::CatchErrors;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One entry with the given code, a function text naming the operation, a line,
// and exactly the given data.
void ExpectEntry(const CEL::Errors& errors, const char* code, const char* functionPart,
                 const std::wstring& data0 = L"", const std::wstring& data1 = L"")
{
    ASSERT_EQ(1u, errors.size());
    const CEL::Error& entry = errors[0];
    EXPECT_EQ(code, entry.GetCode());
    ASSERT_NE(nullptr, entry.GetFunction());
    EXPECT_NE(std::string::npos, std::string(entry.GetFunction()).find(functionPart)) << entry.GetFunction();
    EXPECT_NE(0u, entry.GetLine());
    EXPECT_EQ(data0, entry.GetData(0));
    EXPECT_EQ(data1, entry.GetData(1));
    EXPECT_EQ(L"", entry.GetData(2));
    EXPECT_EQ(L"", entry.GetData(3));
}

// A value of one space must not pass where another space is expected.
static_assert(!std::is_convertible<PDL::PointUS, PDL::PointC>::value, "spaces must not mix");
static_assert(!std::is_convertible<PDL::RectAltOC, PDL::RectAltUS>::value, "spaces must not mix");
static_assert(!std::is_convertible<PDL::SizeC, PDL::SizeUS>::value, "spaces must not mix");
static_assert(std::is_same<PDL::RectAltUS::CS::Unit, double>::value, "coordinates are doubles");

TEST(GeometryTest, SizeAndRectRefuseOnlyNegativeExtents)
{
    EXPECT_NO_THROW(PDL::SizeUS(0, 0));
    EXPECT_NO_THROW(PDL::SizeUS(kNaN, kNaN));
    EXPECT_NO_THROW((CEL::Rect<PDL::GlyphSpace>(-5, -5, 0, 0)));
    const CEL::Rect<PDL::GlyphSpace> rect(-5, -6, 7, 8);
    EXPECT_EQ(-5, rect.x);
    EXPECT_EQ(-6, rect.y);
    EXPECT_EQ(7, rect.width);
    EXPECT_EQ(8, rect.height);

    ExpectEntry(CatchErrors([] { PDL::SizeUS(-0.001, 1); }), "CEL::wrongParam", "Size");
    ExpectEntry(CatchErrors([] { PDL::SizeC(1, -1); }), "CEL::wrongParam", "Size");
    ExpectEntry(CatchErrors([] { CEL::Rect<PDL::GlyphSpace>(0, 0, -1, 0); }), "CEL::wrongParam", "Rect");
    ExpectEntry(CatchErrors([] { CEL::Rect<PDL::GlyphSpace>(0, 0, 0, -1); }), "CEL::wrongParam", "Rect");
}

TEST(GeometryTest, RectAltOrdersItsCorners)
{
    const PDL::RectAltUS rect(3, 4, 1, 2);
    EXPECT_EQ(PDL::RectAltUS(1, 2, 3, 4), rect);
    EXPECT_EQ(1, rect.x1);
    EXPECT_EQ(2, rect.y1);
    EXPECT_EQ(3, rect.x2);
    EXPECT_EQ(4, rect.y2);
    const PDL::RectAltUS mixed(1, 4, 3, 2);
    EXPECT_EQ(2, mixed.y1);
    EXPECT_EQ(4, mixed.y2);
}

TEST(GeometryTest, RectAltScale)
{
    PDL::RectAltUS rect(1, 2, 3, 4);
    PDL::RectAltUS& result = rect.Scale(2, 0.5);
    EXPECT_EQ(&rect, &result);
    EXPECT_EQ(PDL::RectAltUS(2, 1, 6, 2), rect);

    PDL::RectAltUS kept(1, 2, 3, 4);
    ExpectEntry(CatchErrors([&] { kept.Scale(-1, 1); }), "CEL::wrongParam", "Scale", L"-1", L"1");
    EXPECT_EQ(PDL::RectAltUS(1, 2, 3, 4), kept);
    ExpectEntry(CatchErrors([&] { kept.Scale(0.5, -0.25); }), "CEL::wrongParam", "Scale", L"0.5", L"-0.25");
    EXPECT_EQ(PDL::RectAltUS(1, 2, 3, 4), kept);

    // 0, -0.0 and NaN are not below 0.
    PDL::RectAltUS zero(1, 2, 3, 4);
    EXPECT_NO_THROW(zero.Scale(0, -0.0));
    EXPECT_EQ(PDL::RectAltUS(0, 0, 0, 0), zero);
    PDL::RectAltUS nan(1, 2, 3, 4);
    EXPECT_NO_THROW(nan.Scale(kNaN, 1));
    EXPECT_TRUE(std::isnan(nan.x1));
}

TEST(GeometryTest, SegmentAndOffsetScale)
{
    // A segment keeps its end points in the order given.
    PDL::SegmentUS segment(3, 4, 1, 2);
    EXPECT_EQ(&segment, &segment.Scale(2, 10));
    EXPECT_EQ(6, segment.x1);
    EXPECT_EQ(40, segment.y1);
    EXPECT_EQ(2, segment.x2);
    EXPECT_EQ(20, segment.y2);
    ExpectEntry(CatchErrors([&] { segment.Scale(1, -2); }), "CEL::wrongParam", "Segment", L"1", L"-2");
    EXPECT_EQ(6, segment.x1);
    EXPECT_EQ(40, segment.y1);

    PDL::OffsetUTS offset(-3, 5);
    EXPECT_EQ(&offset, &offset.Scale(2, 0.5));
    EXPECT_EQ(-6, offset.dx);
    EXPECT_EQ(2.5, offset.dy);
    ExpectEntry(CatchErrors([&] { offset.Scale(-2, 1); }), "CEL::wrongParam", "Offset", L"-2", L"1");
    EXPECT_EQ(-6, offset.dx);
    EXPECT_EQ(2.5, offset.dy);
}

TEST(GeometryTest, AngleIsStoredAsGiven)
{
    EXPECT_EQ(-450.5, PDL::AngleDegs(-450.5).value);
    EXPECT_EQ(0, PDL::AngleDegs().value);
}

struct RightAnglesCase {
    std::uint16_t degrees;
    bool clockwise;
    std::uint16_t stored;
};

TEST(GeometryTest, RightAnglesReduceAndTurnSense)
{
    const RightAnglesCase cases[] = {
        {0, true, 0},      {0, false, 0},     {90, true, 90},    {90, false, 270},  {180, false, 180},
        {270, false, 90},  {360, true, 0},    {360, false, 0},   {450, true, 90},   {450, false, 270},
        {630, true, 270},  {65520, true, 0},  {65430, true, 270}, {65430, false, 90},
    };
    for (const RightAnglesCase& c : cases) {
        const CEL::RightAnglesDegs angle(c.degrees, c.clockwise);
        EXPECT_EQ(c.stored, angle.GetValue()) << c.degrees << (c.clockwise ? " clockwise" : " counterclockwise");
    }
    EXPECT_EQ(CEL::RightAnglesDegs(90, true), CEL::RightAnglesDegs(270, false));
    EXPECT_NE(CEL::RightAnglesDegs(90, true), CEL::RightAnglesDegs(90, false));
    EXPECT_EQ(0, CEL::RightAnglesDegs().GetValue());
}

TEST(GeometryTest, RightAnglesRefuseOtherDegrees)
{
    const std::uint16_t refused[] = {45, 1, 91, 65535};
    for (std::uint16_t degrees : refused) {
        for (bool clockwise : {true, false}) {
            ExpectEntry(CatchErrors([&] { CEL::RightAnglesDegs(degrees, clockwise); }), "CEL::wrongParam",
                        "RightAngles", std::to_wstring(degrees));
        }
    }
}

} // namespace
