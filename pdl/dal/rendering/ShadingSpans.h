#pragma once
// The span generation of axial and radial shadings, written in the style of
// Anti-Grain Geometry: a linear span interpolator, a gradient span generator
// and the two-circle gradient function of radial shadings. AGG's own
// interpolator and gradient span compute in `int`, which overflows for
// shadings of large coordinates and for pixels far from the shading's
// geometry; these keep AGG's fixed-point steps (8 subpixel bits in, 4 to the
// gradient function) in 64 bits, with every value clamped before it becomes
// an integer. Only the renderer's .cpp files and their tests include this.
#include <cmath>
#include <cstdint>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <agg_basics.h>
#include <agg_trans_affine.h>

namespace Talvorennick {
namespace PDL {
namespace AGG {

// What a gradient function returns for a point it has no value for; the
// gradient span paints nothing there.
const long long gradient_no_value = std::numeric_limits<long long>::min();

// Far positions keep their sign and stay far, while every sum and product
// of the index arithmetic below stays within 64 bits.
const double gradient_coordinate_limit = 4503599627370496.0; // 2^52

// A double rounded half away from zero to an integer within the limit; NaN
// gives 0.
inline long long gradient_round(double v)
{
    if (!(v == v))
        return 0;
    if (v > gradient_coordinate_limit)
        v = gradient_coordinate_limit;
    else if (v < -gradient_coordinate_limit)
        v = -gradient_coordinate_limit;
    return static_cast<long long>(v < 0 ? v - 0.5 : v + 0.5);
}

// AGG's span_interpolator_linear over a trans_affine in 64 bits: the two
// ends of a span are transformed in floating point and the positions in
// between are stepped in integers of 1/2^SubpixelShift, as AGG's dda2 does.
template <unsigned SubpixelShift = 8>
class span_interpolator_wide {
public:
    enum { subpixel_shift = SubpixelShift, subpixel_scale = 1 << SubpixelShift };

    explicit span_interpolator_wide(const agg::trans_affine& trans) : m_trans(&trans) {}

    void begin(double x, double y, unsigned len)
    {
        double tx = x, ty = y;
        m_trans->transform(&tx, &ty);
        const long long x1 = gradient_round(tx * subpixel_scale), y1 = gradient_round(ty * subpixel_scale);
        tx = x + len;
        ty = y;
        m_trans->transform(&tx, &ty);
        const long long x2 = gradient_round(tx * subpixel_scale), y2 = gradient_round(ty * subpixel_scale);
        m_x.init(x1, x2, len);
        m_y.init(y1, y2, len);
    }

    void operator++()
    {
        ++m_x;
        ++m_y;
    }

    void coordinates(long long* x, long long* y) const
    {
        *x = m_x.value;
        *y = m_y.value;
    }

private:
    // AGG's dda2_line_interpolator: `count` steps from y1 to y2, the
    // remainder spread evenly.
    struct dda2 {
        void init(long long y1, long long y2, long long count)
        {
            cnt = count <= 0 ? 1 : count;
            lft = (y2 - y1) / cnt;
            rem = (y2 - y1) % cnt;
            mod = rem;
            value = y1;
            if (mod <= 0) {
                mod += cnt;
                rem += cnt;
                --lft;
            }
            mod -= cnt;
        }
        void operator++()
        {
            mod += rem;
            value += lft;
            if (mod > 0) {
                mod -= cnt;
                ++value;
            }
        }
        long long cnt = 1, lft = 0, rem = 0, mod = 0, value = 0;
    };

    const agg::trans_affine* m_trans;
    dda2 m_x;
    dda2 m_y;
};

// The most points a gradient function is given at once.
const unsigned gradient_batch = 64;

// The gradient along x (axial shadings).
struct gradient_x_wide {
    static long long calculate(long long x, long long, long long) { return x; }
    static void calculate_span(const long long* x, const long long*, long long* values, unsigned n)
    {
        for (unsigned i = 0; i < n; ++i)
            values[i] = x[i];
    }
};

// The gradient function of radial shadings: for a point, the radius of the
// circle through it of the family whose centre and radius move linearly
// from the start circle (t = 0) to the end circle (t = 1). Every member is
// in sixteenths of the shading's working unit; the caller fills them in.
struct gradient_radial_shading {
    int m_r0;
    int m_x0;
    int m_y0;
    int m_r1;
    int m_x1;
    int m_y1;
    // Always the circle further along from the start circle.
    bool m_extend_larger;

    // x and y in sixteenths; d is not used. The radius, rounded half away
    // from zero, or gradient_no_value where no circle of radius 0 or more
    // passes through.
    long long calculate(long long x, long long y, long long d) const;
};

// gradient_radial_shading's function with what stays the same from pixel to
// pixel worked out once, by the same operations: the same values.
class gradient_radial_prepared {
public:
    explicit gradient_radial_prepared(const gradient_radial_shading& g)
        : m_x0(g.m_x0), m_y0(g.m_y0), m_r0(g.m_r0), m_x1(g.m_x1), m_y1(g.m_y1), m_r1(g.m_r1),
          m_dx(m_x1 - m_x0), m_dy(m_y1 - m_y0), m_dr(m_r1 - m_r0), m_a(m_dx * m_dx + m_dy * m_dy - m_dr * m_dr),
          m_dr_r0(m_dr * m_r0), m_r0_squared(m_r0 * m_r0), m_r1_squared(m_r1 * m_r1),
          m_choice(g.m_extend_larger                                           ? kLarger
                   : std::sqrt(m_dx * m_dx + m_dy * m_dy) >= std::fabs(m_dr) ? kByEndCircle
                   : g.m_r1 > g.m_r0                                           ? kLarger
                                                                               : kSmaller)
    {
    }

    // The values of n ≤ gradient_batch points, each what calculate gives.
    void calculate_span(const long long* x, const long long* y, long long* values, unsigned n) const;

    long long calculate(long long x, long long y, long long) const
    {
        const double px = double(x) - m_x0, py = double(y) - m_y0;
        const double b = -2 * (m_dx * px + m_dy * py + m_dr_r0);
        const double c = px * px + py * py - m_r0_squared;
        double t;
        if (m_a == 0) {
            // Circles touching from inside: the equation is linear.
            if (b == 0)
                return gradient_no_value;
            t = -c / b;
        } else {
            const double discriminant = b * b - 4 * m_a * c;
            if (!(discriminant >= 0))
                return gradient_no_value;
            const double s = std::sqrt(discriminant);
            // Rounding keeps the order of s - b ≥ -b - s and of their
            // quotients: (s - b) / 2a is the larger root when a > 0, the
            // smaller when a < 0 (roots that compare equal give one radius).
            const bool first = First(x, y);
            t = first ? (s - b) / (2 * m_a) : (-b - s) / (2 * m_a);
            // A circle of negative radius is no circle: the other root then,
            // if its circle is one.
            if (Radius(t) < 0)
                t = first ? (-b - s) / (2 * m_a) : (s - b) / (2 * m_a);
        }
        return Value(t);
    }

private:
    double Radius(double t) const { return m_r1 * t + (1 - t) * m_r0; }

    // The radius of the circle t, rounded, or no value where it is none.
    static long long Rounded(double value)
    {
        if (!(value == value) || gradient_round(value) < 0)
            return gradient_no_value;
        return gradient_round(value);
    }
    long long Value(double t) const { return Rounded(Radius(t)); }

    // Whether a point takes the root (s − b) / 2a, as calculate decides.
    bool First(long long x, long long y) const
    {
        bool takeLarger = m_choice == kLarger;
        if (m_choice == kByEndCircle) {
            const double ex = double(x) - m_x1, ey = double(y) - m_y1;
            takeLarger = ex * ex + ey * ey > m_r1_squared;
        }
        return takeLarger == (m_a > 0);
    }

    // The square roots of the discriminants (negative ones taken as 0) and
    // the quotients of the roots chosen by 2a, two at a time where SSE2
    // does them: correctly rounded alike, whichever way.
    void RootsOf(const double* discriminants, const double* b, const bool* first, double* roots,
                 double* quotients, unsigned n) const;

    // Which root: always the larger (the larger end extended, or nested
    // circles growing), the smaller (nested, shrinking), or by whether the
    // point lies outside the end circle (circles apart).
    enum { kLarger, kSmaller, kByEndCircle };
    double m_x0, m_y0, m_r0, m_x1, m_y1, m_r1;
    double m_dx, m_dy, m_dr, m_a, m_dr_r0, m_r0_squared, m_r1_squared;
    int m_choice;
};

// The function worked out whole at each point, by the operations
// gradient_radial_prepared splits into those of the circles and those of the
// point: the road a shading's pixels take without the prepared values, which
// the tests compare with them.
inline long long gradient_radial_shading::calculate(long long x, long long y, long long) const
{
    const double x0 = m_x0, y0 = m_y0, r0 = m_r0, x1 = m_x1, y1 = m_y1, r1 = m_r1;
    const double dx = x1 - x0, dy = y1 - y0, dr = r1 - r0;
    const double a = dx * dx + dy * dy - dr * dr;
    const double px = double(x) - x0, py = double(y) - y0;
    const double b = -2 * (dx * px + dy * py + dr * r0);
    const double c = px * px + py * py - r0 * r0;
    const auto radius = [&](double t) { return r1 * t + (1 - t) * r0; };
    double t;
    if (a == 0) {
        if (b == 0)
            return gradient_no_value;
        t = -c / b;
    } else {
        const double discriminant = b * b - 4 * a * c;
        if (!(discriminant >= 0))
            return gradient_no_value;
        const double s = std::sqrt(discriminant);
        bool takeLarger = m_extend_larger || m_r1 > m_r0;
        if (!m_extend_larger && std::sqrt(dx * dx + dy * dy) >= std::fabs(dr)) {
            const double ex = double(x) - x1, ey = double(y) - y1;
            takeLarger = ex * ex + ey * ey > r1 * r1;
        }
        const bool first = takeLarger == (a > 0);
        t = first ? (s - b) / (2 * a) : (-b - s) / (2 * a);
        if (radius(t) < 0)
            t = first ? (-b - s) / (2 * a) : (s - b) / (2 * a);
    }
    const double value = radius(t);
    if (!(value == value) || gradient_round(value) < 0)
        return gradient_no_value;
    return gradient_round(value);
}

inline void gradient_radial_prepared::RootsOf(const double* discriminants, const double* b, const bool* first,
                                              double* roots, double* quotients, unsigned n) const
{
    const double twoA = 2 * m_a;
    unsigned i = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd(), divisor = _mm_set1_pd(twoA), sign = _mm_set1_pd(-0.0);
    for (; i + 2 <= n; i += 2) {
        // max(d, 0) is 0 for a negative d and for NaN: no invalid operation.
        const __m128d s = _mm_sqrt_pd(_mm_max_pd(_mm_loadu_pd(discriminants + i), zero));
        const __m128d bb = _mm_loadu_pd(b + i);
        const __m128d larger = _mm_sub_pd(s, bb), smaller = _mm_sub_pd(_mm_xor_pd(bb, sign), s);
        const __m128d mask = _mm_castsi128_pd(_mm_set_epi64x(first[i + 1] ? -1 : 0, first[i] ? -1 : 0));
        const __m128d numerator = _mm_or_pd(_mm_and_pd(mask, larger), _mm_andnot_pd(mask, smaller));
        _mm_storeu_pd(roots + i, s);
        _mm_storeu_pd(quotients + i, _mm_div_pd(numerator, divisor));
    }
#endif
    for (; i < n; ++i) {
        const double d = discriminants[i];
        const double s = std::sqrt(d > 0 ? d : 0);
        roots[i] = s;
        quotients[i] = first[i] ? (s - b[i]) / twoA : (-b[i] - s) / twoA;
    }
}

// The steps of calculate, each over all the points before the next: the
// square roots and the quotients then come one after the other, without
// the branches of a point in between.
inline void gradient_radial_prepared::calculate_span(const long long* x, const long long* y, long long* values,
                                                     unsigned n) const
{
    if (m_a == 0 || n > gradient_batch) {
        for (unsigned i = 0; i < n; ++i)
            values[i] = calculate(x[i], y[i], 0);
        return;
    }
    double b[gradient_batch], discriminants[gradient_batch], roots[gradient_batch], quotients[gradient_batch];
    bool first[gradient_batch];
    for (unsigned i = 0; i < n; ++i) {
        const double px = double(x[i]) - m_x0, py = double(y[i]) - m_y0;
        b[i] = -2 * (m_dx * px + m_dy * py + m_dr_r0);
        const double c = px * px + py * py - m_r0_squared;
        discriminants[i] = b[i] * b[i] - 4 * m_a * c;
        first[i] = First(x[i], y[i]);
    }
    RootsOf(discriminants, b, first, roots, quotients, n);
    for (unsigned i = 0; i < n; ++i) {
        if (!(discriminants[i] >= 0)) {
            values[i] = gradient_no_value;
            continue;
        }
        double t = quotients[i];
        if (Radius(t) < 0) {
            const double s = roots[i];
            t = first[i] ? (-b[i] - s) / (2 * m_a) : (s - b[i]) / (2 * m_a);
        }
        values[i] = Value(t);
    }
}

// The colour of a pixel that no gradient value reaches: transparent where
// the colour type knows transparency.
template <class ColorT>
auto gradient_no_color(int) -> decltype(ColorT::no_color())
{
    return ColorT::no_color();
}
template <class ColorT>
ColorT gradient_no_color(long)
{
    return ColorT();
}

// AGG's span_gradient with its index arithmetic in 64 bits: each pixel's
// gradient value v gives the colour (v − d1) × size / max(d2 − d1, 1),
// truncated and clamped to the colour table.
template <class ColorT, class Interpolator, class GradientF, class ColorF>
class span_gradient_wide {
public:
    typedef ColorT color_type;
    enum { gradient_shift = 4, downscale_shift = Interpolator::subpixel_shift - gradient_shift };

    span_gradient_wide(Interpolator& interpolator, const GradientF& gradient, const ColorF& colors, double d1,
                       double d2)
        : m_interpolator(&interpolator), m_gradient(&gradient), m_colors(&colors),
          m_d1(gradient_round(d1 * (1 << gradient_shift))), m_d2(gradient_round(d2 * (1 << gradient_shift))),
          m_size(static_cast<long long>(colors.size())), m_range(m_d2 - m_d1 < 1 ? 1 : m_d2 - m_d1),
          m_reciprocal(1.0 / double(m_range)), m_multiplies(m_range <= (1LL << 40) && m_size <= 1024),
          m_none(gradient_no_color<color_type>(0))
    {
    }

    // The colour of the points the gradient gives no value (transparent
    // unless set): a shading pattern's Background.
    void none_color(const color_type& color) { m_none = color; }

    long long d1() const { return m_d1; }
    long long d2() const { return m_d2; }

    void prepare() {}

    // The table index of a gradient value: ⌊d × size / range⌋ of its
    // distance d from d1, clamped to the table.
    long long index(long long v) const
    {
        if (v == gradient_no_value)
            return 0;
        const long long limit = 1LL << 52;
        v = v > limit ? limit : v < -limit ? -limit : v;
        long long d = v - m_d1;
        d = d > limit ? limit : d < -limit ? -limit : d;
        // Whatever lies before the range truncates to 0 or less, whatever
        // lies beyond it to size or more.
        if (d <= 0)
            return 0;
        if (d >= m_range)
            return m_size - 1;
        const long long product = d * m_size;
        if (!m_multiplies)
            return product / m_range;
        // The quotient by the reciprocal. The product (below 2^50) is an
        // exact double, so the estimate is the quotient q < 1024 to within
        // two roundings, less than 2^-42; a q not whole lies at least
        // 1/range ≥ 2^-40 from a whole number, and truncates alike. A whole
        // q may come out just below itself, and is put right by the exact
        // product.
        long long i = static_cast<long long>(double(product) * m_reciprocal);
        if ((i + 1) * m_range <= product)
            ++i;
        return i;
    }

    void generate(color_type* span, int x, int y, unsigned len)
    {
        // The interpolator stepped in a copy of its own: the colours written
        // through `span` could otherwise alias its state, which the loop
        // would store at every pixel.
        Interpolator interpolator = *m_interpolator;
        interpolator.begin(x + 0.5, y + 0.5, len);
        // The gradient function takes the points a batch at a time.
        long long xs[gradient_batch], ys[gradient_batch], values[gradient_batch];
        while (len) {
            const unsigned n = len < gradient_batch ? len : gradient_batch;
            for (unsigned i = 0; i < n; ++i) {
                long long ix, iy;
                interpolator.coordinates(&ix, &iy);
                xs[i] = ix >> downscale_shift;
                ys[i] = iy >> downscale_shift;
                ++interpolator;
            }
            m_gradient->calculate_span(xs, ys, values, n);
            for (unsigned i = 0; i < n; ++i) {
                const long long v = values[i];
                span[i] = v == gradient_no_value ? m_none : (*m_colors)[std::size_t(index(v))];
            }
            span += n;
            len -= n;
        }
        *m_interpolator = interpolator;
    }

private:
    Interpolator* m_interpolator;
    const GradientF* m_gradient;
    const ColorF* m_colors;
    long long m_d1;
    long long m_d2;
    long long m_size;
    long long m_range;
    double m_reciprocal;
    // Whether the index divides by the reciprocal (a range and a table
    // small enough for the estimate's bound).
    bool m_multiplies;
    color_type m_none;
};

} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
