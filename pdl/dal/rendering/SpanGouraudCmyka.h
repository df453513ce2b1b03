#pragma once
// The Gouraud triangle span generator for CMYK colours, the counterpart of
// Anti-Grain Geometry's span_gouraud_rgba: three corners with a colour each,
// served as the (optionally dilated) triangle outline, and each span's five
// channels interpolated between the triangle's two edges on its row.
//
// The edges on a row are found in floating point; along the span the
// channels step in integers with 14 fraction bits, from the left edge
// rolled back to the span's first pixel. Pixels left of the left edge and
// right of the right one (anti-aliased border pixels) are clamped to 0..255;
// between them the values stay within the corners' range. Positions are
// bounded before they become integers, so that a huge triangle cannot
// overflow them. Only the renderer's .cpp files and their tests include this.
#include <cmath>
#include <cstdlib>

#include <agg_span_gouraud.h>

#include "pdl/dal/rendering/PixelFormats.h"

namespace Talvorennick {
namespace PDL {
namespace AGG {

template <class ColorT>
class span_gouraud_cmyka : public agg::span_gouraud<ColorT> {
public:
    typedef ColorT color_type;
    typedef agg::span_gouraud<ColorT> base_type;
    typedef typename base_type::coord_type coord_type;
    enum { subpixel_shift = 4, subpixel_scale = 1 << subpixel_shift, channels = 5 };

    span_gouraud_cmyka() = default;
    span_gouraud_cmyka(const color_type& c1, const color_type& c2, const color_type& c3, double x1, double y1,
                       double x2, double y2, double x3, double y3, double d = 0)
        : base_type(c1, c2, c3, x1, y1, x2, y2, x3, y3, d)
    {
    }

    void prepare()
    {
        coord_type coord[3];
        base_type::arrange_vertices(coord);
        m_y2 = Bounded(coord[1].y);
        m_swap = agg::cross_product(coord[0].x, coord[0].y, coord[2].x, coord[2].y, coord[1].x, coord[1].y) < 0.0;
        m_cmyka1.init(coord[0], coord[2]);
        m_cmyka2.init(coord[0], coord[1]);
        m_cmyka3.init(coord[1], coord[2]);
    }

    void generate(color_type* span, int x, int y, unsigned len)
    {
        m_cmyka1.calc(y);
        const cmyka_calc* pc1 = &m_cmyka1;
        const cmyka_calc* pc2 = &m_cmyka2;
        if (y <= m_y2) {
            m_cmyka2.calc(y + m_cmyka2.inverse_height);
        } else {
            m_cmyka3.calc(y - m_cmyka3.inverse_height);
            pc2 = &m_cmyka3;
        }
        if (m_swap) {
            const cmyka_calc* t = pc2;
            pc2 = pc1;
            pc1 = t;
        }
        long long n = std::llabs(pc2->x_at_row - pc1->x_at_row);
        if (n <= 0)
            n = 1;
        long long base[channels], step[channels], offset[channels];
        for (int i = 0; i < channels; ++i) {
            base[i] = pc1->at_row[i];
            step[i] = (static_cast<long long>(pc2->at_row[i] - pc1->at_row[i]) * (1 << 14)) / n;
        }
        long long start = pc1->x_at_row - static_cast<long long>(x) * subpixel_scale;
        for (int i = 0; i < channels; ++i)
            offset[i] = -step[i] * start;
        n += start;
        // Beginning part: left of the first edge the values run past the
        // corners' range.
        for (; len && start > 0; --len, ++span) {
            Write(span, base, offset, true);
            Advance(offset, step);
            n -= subpixel_scale;
            start -= subpixel_scale;
        }
        for (; len && n > 0; --len, ++span) {
            Write(span, base, offset, false);
            Advance(offset, step);
            n -= subpixel_scale;
        }
        for (; len; --len, ++span) {
            Write(span, base, offset, true);
            Advance(offset, step);
        }
    }

private:
    // One edge of the triangle from its first corner to its second.
    struct cmyka_calc {
        void init(const coord_type& c1, const coord_type& c2)
        {
            start_x = c1.x - 0.5;
            start_y = c1.y - 0.5;
            width = c2.x - c1.x;
            const double dy = c2.y - c1.y;
            inverse_height = dy < 1e-5 ? 1e5 : 1.0 / dy;
            Channels(c1.color, start);
            int second[channels];
            Channels(c2.color, second);
            for (int i = 0; i < channels; ++i)
                change[i] = second[i] - start[i];
        }
        void calc(double yy)
        {
            double k = (yy - start_y) * inverse_height;
            if (!(k > 0))
                k = 0;
            if (k > 1)
                k = 1;
            for (int i = 0; i < channels; ++i)
                at_row[i] = start[i] + agg::iround(change[i] * k);
            x_at_row = Round((start_x + width * k) * subpixel_scale);
        }

        double start_x;
        double start_y;
        double width;
        double inverse_height;
        int start[channels];
        int change[channels];
        int at_row[channels];
        long long x_at_row;
    };

    static void Channels(const color_type& c, int out[channels])
    {
        out[0] = c.c;
        out[1] = c.m;
        out[2] = c.y;
        out[3] = c.k;
        out[4] = c.a;
    }
    // Positions far outside any target keep their side; within 2^40 the
    // roll-back of the interpolators (step × start) stays within 64 bits.
    static long long Round(double v)
    {
        const double limit = 1099511627776.0;
        if (!(v == v))
            return 0;
        v = v > limit ? limit : v < -limit ? -limit : v;
        return static_cast<long long>(v < 0 ? v - 0.5 : v + 0.5);
    }
    static int Bounded(double y)
    {
        const double limit = 1e9;
        if (!(y == y))
            return 0;
        return int(y > limit ? limit : y < -limit ? -limit : y);
    }
    static void Advance(long long offset[channels], const long long step[channels])
    {
        for (int i = 0; i < channels; ++i)
            offset[i] += step[i] * subpixel_scale;
    }
    static void Write(color_type* span, const long long base[channels], const long long offset[channels], bool clamp)
    {
        int v[channels];
        for (int i = 0; i < channels; ++i) {
            long long value = base[i] + (offset[i] >> 14);
            if (clamp)
                value = value < 0 ? 0 : value > 255 ? 255 : value;
            v[i] = int(value & 0xFF);
        }
        span->c = agg::int8u(v[0]);
        span->m = agg::int8u(v[1]);
        span->y = agg::int8u(v[2]);
        span->k = agg::int8u(v[3]);
        span->a = agg::int8u(v[4]);
    }

    bool m_swap = false;
    int m_y2 = 0;
    cmyka_calc m_cmyka1;
    cmyka_calc m_cmyka2;
    cmyka_calc m_cmyka3;
};

} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
