// The span generation of shadings on its own: the two-circle gradient
// function, the gradient span's index arithmetic and interpolation far from
// the origin, and the CMYK Gouraud span drawn into a CMYK target.
#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <agg_array.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>

#include "pdl/dal/rendering/PixelFormats.h"
#include "pdl/dal/rendering/ShadingSpans.h"
#include "pdl/dal/rendering/SpanGouraudCmyka.h"

namespace Talvorennick {
namespace PDL {
namespace AGG {
namespace {

gradient_radial_shading Circles(int r0, int x0, int y0, int r1, int x1, int y1, bool extendLarger = false)
{
    gradient_radial_shading g;
    g.m_r0 = r0;
    g.m_x0 = x0;
    g.m_y0 = y0;
    g.m_r1 = r1;
    g.m_x1 = x1;
    g.m_y1 = y1;
    g.m_extend_larger = extendLarger;
    return g;
}

TEST(GradientRadialShading, RadiusOfTheCircleThroughThePoint)
{
    struct Case {
        gradient_radial_shading g;
        long long x, y, radius;
    };
    const Case cases[] = {
        // Concentric, nested and growing: the larger root.
        {Circles(0, 0, 0, 160, 0, 0), 80, 0, 80},
        // Apart, the point inside the end circle: the smaller root, or the
        // larger one when the larger end extends.
        {Circles(16, 0, 0, 32, 160, 0), 160, 0, 29},
        {Circles(16, 0, 0, 32, 160, 0, true), 160, 0, 36},
        {Circles(16000, 0, 0, 32000, 160000, 0), 160000, 0, 29091},
        // No circle of the family passes through the point.
        {Circles(16, 0, 0, 32, 160, 0), 0, 160, gradient_no_value},
        // The shading's circles r 1 at (0, 0) and r 4 at (10, 0) in
        // hundredths, at the end circle's centre.
        {Circles(1600, 0, 0, 6400, 16000, 0), 16000, 0, 4923},
        {Circles(1600, 0, 0, 6400, 16000, 0, true), 16000, 0, 9143},
        // Circles touching from inside: the equation is linear; t = 1/2.
        {Circles(16, 0, 0, 32, 16, 0), 32, 0, 24},
        {Circles(16, 0, 0, 16, 0, 0), 5, 5, gradient_no_value},
        // Behind a cone's apex only circles of negative radius pass.
        {Circles(0, 0, 0, 16, 32, 0, true), -32, 0, gradient_no_value},
        // Nested and shrinking: the larger root's circle (t = 1.4) has a
        // negative radius; the circle through the point is t = 1/3's.
        {Circles(32, 8, 0, 0, 0, 0), -16, 0, 21},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.radius, c.g.calculate(c.x, c.y, 0)) << c.x << "," << c.y << " r0 " << c.g.m_r0;
    // Far points give far radii, not an overflow.
    EXPECT_GT(Circles(0, 0, 0, 160, 0, 0).calculate(1LL << 40, 0, 0), 1LL << 39);
}

// The values prepared once for all of a shading's pixels give, at every
// point, what the function worked out whole at the point gives: circles
// nested growing and shrinking, apart, touching from inside, concentric and
// of radius 0, each with and without the larger end extended, at random
// sizes far and near, over a grid about both circles.
TEST(GradientRadialShading, PreparedValuesAreThoseWorkedOutAtEachPoint)
{
    std::vector<gradient_radial_shading> shadings = {
        Circles(0, 0, 0, 160, 0, 0),       Circles(32, 8, 0, 0, 0, 0),     Circles(16, 0, 0, 32, 160, 0),
        Circles(16, 0, 0, 32, 16, 0),      Circles(16, 0, 0, 16, 0, 0),    Circles(0, 0, 0, 16, 32, 0),
        Circles(1600, 0, 0, 6400, 16000, 0), Circles(0, 0, 0, 0, 100, 100),
    };
    std::mt19937 random(165);
    std::uniform_int_distribution<int> coordinate(-40000, 40000), radius(0, 30000);
    for (int i = 0; i < 40; ++i)
        shadings.push_back(Circles(radius(random), coordinate(random), coordinate(random), radius(random),
                                   coordinate(random), coordinate(random)));
    int compared = 0, valued = 0;
    for (gradient_radial_shading g : shadings) {
        for (const bool extend : {false, true}) {
            g.m_extend_larger = extend;
            const gradient_radial_prepared prepared(g);
            const long long left = std::min(g.m_x0 - g.m_r0, g.m_x1 - g.m_r1) - 64;
            const long long right = std::max(g.m_x0 + g.m_r0, g.m_x1 + g.m_r1) + 64;
            const long long top = std::min(g.m_y0 - g.m_r0, g.m_y1 - g.m_r1) - 64;
            const long long bottom = std::max(g.m_y0 + g.m_r0, g.m_y1 + g.m_r1) + 64;
            for (int row = 0; row <= 24; ++row) {
                // Each row also as one batch of 25 points: pairs and a last
                // point alone.
                long long xs[25], ys[25], batch[25];
                for (int column = 0; column <= 24; ++column) {
                    xs[column] = left + (right - left) * column / 24;
                    ys[column] = top + (bottom - top) * row / 24;
                }
                prepared.calculate_span(xs, ys, batch, 25);
                for (int column = 0; column <= 24; ++column) {
                    const long long x = xs[column], y = ys[column];
                    const long long whole = g.calculate(x, y, 0);
                    ASSERT_EQ(whole, prepared.calculate(x, y, 0))
                        << "r0 " << g.m_r0 << " (" << g.m_x0 << "," << g.m_y0 << ") r1 " << g.m_r1 << " ("
                        << g.m_x1 << "," << g.m_y1 << ") extend " << extend << " at " << x << "," << y;
                    ASSERT_EQ(whole, batch[column]) << "batch: r0 " << g.m_r0 << " r1 " << g.m_r1 << " extend "
                                                    << extend << " at " << x << "," << y;
                    ++compared;
                    valued += whole != gradient_no_value;
                }
            }
        }
    }
    EXPECT_EQ(compared, 96 * 625);
    EXPECT_GT(valued, compared / 2);
}

struct Ramp {
    static unsigned size() { return 1024; }
    int operator[](std::size_t i) const { return int(i); }
};

// The entry of a gradient value v between d1 and d2 (in sixteenths) by the
// division itself: the product of the distance and the table's size by the
// range, each clamped as the span clamps it.
long long DividedIndex(long long v, long long d1, long long d2)
{
    const long long limit = 1LL << 52;
    v = v > limit ? limit : v < -limit ? -limit : v;
    long long d = v - d1;
    d = d > limit ? limit : d < -limit ? -limit : d;
    const long long range = d2 - d1 < 1 ? 1 : d2 - d1;
    const long long i = d * 1024 / range;
    return i < 0 ? 0 : i > 1023 ? 1023 : i;
}

TEST(SpanGradientWide, IndexStaysInTheTableForEveryValue)
{
    span_interpolator_wide<8> interpolator{agg::trans_affine()};
    const gradient_x_wide gradient;
    const Ramp ramp;
    span_gradient_wide<int, span_interpolator_wide<8>, gradient_x_wide, Ramp> span(interpolator, gradient, ramp, 100,
                                                                                   10100);
    EXPECT_EQ(1600, span.d1());
    EXPECT_EQ(161600, span.d2());
    const long long huge = std::numeric_limits<long long>::max();
    const struct {
        long long value, index;
    } cases[] = {{1600, 0}, {1600 + 800, 5}, {1600 + 159200, 1018}, {161600, 1023}, {0, 0},
                 {gradient_no_value, 0}, {huge, 1023}, {-huge, 0}, {1LL << 50, 1023}};
    for (const auto& c : cases)
        EXPECT_EQ(c.index, span.index(c.value)) << c.value;
}

// The index by the range's reciprocal, beside the quotient of the product
// by the range: at the thresholds of entries, a unit either side of them,
// where the quotient is a whole number (ranges of 49 and 103 times 1024
// have a reciprocal so rounded that most such estimates fall below it), and
// at random, for ranges from 1 to beyond those the reciprocal serves.
TEST(SpanGradientWide, IndexIsTheQuotientOfTheDistanceInTheRange)
{
    span_interpolator_wide<8> interpolator{agg::trans_affine()};
    const gradient_x_wide gradient;
    const Ramp ramp;
    std::mt19937_64 random(88);
    const long long ranges[] = {1,       2,          3,           7,           1000,        1023,
                                1025,    159999,     3 * 1000003, 1LL << 39,   (1LL << 40) - 1, 1LL << 40,
                                (1LL << 40) + 1, (1LL << 52) - 3, 3072, 49 * 1024, 103 * 1024, 3LL << 30};
    for (const long long range : ranges) {
        const long long d1 = -12345;
        span_gradient_wide<int, span_interpolator_wide<8>, gradient_x_wide, Ramp> span(
            interpolator, gradient, ramp, double(d1) / 16, double(d1 + range) / 16);
        ASSERT_EQ(range, span.d2() - span.d1());
        std::vector<long long> distances = {-1, 0, 1, range - 1, range, range + 1};
        for (long long k = 1; k < 1024; k += 37) {
            const long long threshold = (k * range + 1023) / 1024;
            for (long long e = -1; e <= 1; ++e)
                distances.push_back(threshold + e);
        }
        const long long whole = range / std::gcd(range, 1024LL);
        for (long long d = whole; d < range && d <= 4000 * whole; d += whole)
            distances.push_back(d);
        for (int i = 0; i < 200; ++i)
            distances.push_back(static_cast<long long>(random() % std::uint64_t(range)));
        for (const long long d : distances)
            ASSERT_EQ(DividedIndex(d1 + d, span.d1(), span.d2()), span.index(d1 + d))
                << "range " << range << " distance " << d;
    }
}

// A radial shading's spans, from a pixel to a few batches long, give at each
// pixel the colour of the function worked out whole at its point.
TEST(SpanGradientWide, RadialSpansGiveTheColoursOfEachPointWorkedOutWhole)
{
    const gradient_radial_shading shadings[] = {
        Circles(0, 1600, 1600, 4000, 1600, 1600), Circles(1600, 800, 800, 6400, 16000, 800, true),
        Circles(320, 3200, 1600, 2400, 800, 1600), Circles(4800, 800, 800, 0, 2400, 800)};
    const Ramp ramp;
    agg::trans_affine scale = agg::trans_affine_scaling(3.5);
    for (const gradient_radial_shading& g : shadings) {
        const gradient_radial_prepared prepared(g);
        span_interpolator_wide<8> interpolator(scale);
        span_gradient_wide<int, span_interpolator_wide<8>, gradient_radial_prepared, Ramp> span(
            interpolator, prepared, ramp, 0, 400);
        span_interpolator_wide<8> each(scale);
        for (const unsigned length : {1u, 2u, 63u, 64u, 65u, 129u, 300u}) {
            for (int y = 0; y < 300; y += 23) {
                std::vector<int> out(length);
                span.generate(out.data(), -7, y, length);
                each.begin(-7 + 0.5, y + 0.5, length);
                for (unsigned i = 0; i < length; ++i, ++each) {
                    long long ix, iy;
                    each.coordinates(&ix, &iy);
                    const long long v = g.calculate(ix >> 4, iy >> 4, 0);
                    ASSERT_EQ(v == gradient_no_value ? 0 : DividedIndex(v, span.d1(), span.d2()), out[i])
                        << "r0 " << g.m_r0 << " r1 " << g.m_r1 << " length " << length << " at " << i << "," << y;
                }
            }
        }
    }
}

TEST(SpanGradientWide, GeneratesAlongTheSpanFarFromTheOrigin)
{
    // One unit per pixel in hundredths: pixel i has the centre i + 0.5.
    agg::trans_affine scale = agg::trans_affine_scaling(100);
    span_interpolator_wide<8> interpolator(scale);
    const gradient_x_wide gradient;
    const Ramp ramp;
    span_gradient_wide<int, span_interpolator_wide<8>, gradient_x_wide, Ramp> span(interpolator, gradient, ramp, 0,
                                                                                   10000);
    int out[100];
    span.generate(out, 0, 0, 100);
    EXPECT_EQ(5, out[0]);
    EXPECT_EQ(1018, out[99]);
    // Far beyond int and beyond any coordinate: the ends of the table.
    agg::trans_affine far = agg::trans_affine_scaling(1e30);
    span_interpolator_wide<8> wide(far);
    span_gradient_wide<int, span_interpolator_wide<8>, gradient_x_wide, Ramp> farSpan(wide, gradient, ramp, 0, 10000);
    farSpan.generate(out, 2000000000, 0, 2);
    EXPECT_EQ(1023, out[0]);
    farSpan.generate(out, -2000000000, 0, 2);
    EXPECT_EQ(0, out[1]);
    // A matrix of not-a-number maps every pixel to 0.
    agg::trans_affine nan(std::nan(""), 0, 0, 1, 0, 0);
    span_interpolator_wide<8> broken(nan);
    span_gradient_wide<int, span_interpolator_wide<8>, gradient_x_wide, Ramp> nanSpan(broken, gradient, ramp, 0, 100);
    nanSpan.generate(out, 5, 0, 1);
    EXPECT_EQ(0, out[0]);
}

// A CMYK target of 20 × 20 pixels with one triangle drawn by the Gouraud
// span: the triangle's own outline, or the whole target (`fill`).
class SpanGouraudCmykaTest : public ::testing::Test {
protected:
    template <class PixFmt>
    void Draw(const cmyka8 corners[3], const double xy[6], std::vector<agg::int8u>& bytes, bool fill = false)
    {
        row_accessor rows(bytes.data(), 20, 20, 20 * PixFmt::pix_width);
        PixFmt pixfmt(rows);
        agg::renderer_base<PixFmt> base(pixfmt);
        span_gouraud_cmyka<cmyka8> span(corners[0], corners[1], corners[2], xy[0], xy[1], xy[2], xy[3], xy[4], xy[5]);
        agg::rasterizer_scanline_aa<> rasterizer;
        if (fill) {
            rasterizer.move_to_d(0, 0);
            rasterizer.line_to_d(20, 0);
            rasterizer.line_to_d(20, 20);
            rasterizer.line_to_d(0, 20);
        } else {
            rasterizer.add_path(span);
        }
        agg::scanline32_u8 scanline;
        agg::span_allocator<cmyka8> allocator;
        agg::render_scanlines_aa(rasterizer, scanline, base, allocator, span);
    }
};

TEST_F(SpanGouraudCmykaTest, InterpolatesTheFiveChannelsAcrossTheTriangle)
{
    const cmyka8 corners[3] = {cmyka8(255, 0, 0, 0, 255), cmyka8(0, 255, 0, 0, 255), cmyka8(0, 0, 255, 100, 255)};
    const double xy[6] = {0, 0, 20, 0, 0, 20};
    std::vector<agg::int8u> bytes(20 * 20 * 5, 0);
    Draw<pixfmt_alpha_blend_cmyka>(corners, xy, bytes);
    auto at = [&](int x, int y) { return &bytes[(std::size_t(y) * 20 + x) * 5]; };
    // Near each corner its colour; inside, each channel in proportion.
    EXPECT_NEAR(242, at(0, 0)[0], 2);
    EXPECT_NEAR(236, at(18, 0)[1], 2);
    EXPECT_NEAR(236, at(0, 18)[2], 2);
    const agg::int8u* middle = at(5, 5);
    EXPECT_NEAR(255 * 0.45, middle[0], 8);
    EXPECT_NEAR(255 * 0.275, middle[1], 8);
    EXPECT_NEAR(255 * 0.275, middle[2], 8);
    EXPECT_NEAR(100 * 0.275, middle[3], 5);
    EXPECT_EQ(255, middle[4]);
    // Beyond the long edge nothing is painted.
    EXPECT_EQ(0, at(15, 15)[4]);
}

TEST_F(SpanGouraudCmykaTest, DegenerateAndHugeTriangles)
{
    const cmyka8 corners[3] = {cmyka8(100, 100, 100, 100, 255), cmyka8(120, 120, 120, 120, 255),
                               cmyka8(110, 105, 115, 101, 255)};
    // Three corners on one row (edges of inverse height 1e5): a sliver
    // along that row at most.
    std::vector<agg::int8u> bytes(20 * 20 * 4, 7);
    const double flat[6] = {0, 10, 10, 10, 20, 10};
    Draw<pixfmt_alpha_blend_cmyk>(corners, flat, bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i / (20 * 4) < 8 || i / (20 * 4) > 12) {
            EXPECT_EQ(7, bytes[i]) << i;
        }
    }
    // A triangle far larger than the target: its colours over the whole
    // target are blends of the corners, whatever the precision left.
    const double huge[6] = {-1e12, -1e12, 1e12, -1e12, 0, 1e12};
    Draw<pixfmt_alpha_blend_cmyk>(corners, huge, bytes, true);
    for (agg::int8u b : bytes) {
        EXPECT_GE(b, 100);
        EXPECT_LE(b, 120);
    }
}

} // namespace
} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
