#pragma once
// Stencil masks as spans of one colour: a one-bit mask read in place
// (image_mask_accessor), and generators whose alpha is the mask's coverage,
// by nearest neighbour (255 or 0) or by area averaging through the bilinear
// filter (the fraction of painted samples in a device pixel's footprint).
// `m_paint_ones` chooses the painted samples: 0 paints samples of 0
// (Decode [0 1]), any other value samples of 1 (Decode [1 0]). The colour's
// own alpha never reaches the output. Included only by the renderer's files.
#include <cstdint>

#include "pdl/dal/rendering/ImageCache.h"
#include "pdl/dal/rendering/ImageSpans.h"

namespace Talvorennick {
namespace PDL {
namespace AGG {

// The samples (0 or 1) of a one-bit mask, the first in the top bit of each
// row's first byte; positions outside take the nearest edge sample. PixFmt
// (a target format without alpha) gives the colour type only.
template <class PixFmt, class ImageFormat = DAL::Rendering::ImagePixelFormat>
class image_mask_accessor {
public:
    typedef typename PixFmt::color_type color_type;

    image_mask_accessor(PixFmt& pixf, const ImageFormat& image)
        : m_pixf(&pixf), m_image(&image), m_width(int(image.width())), m_height(int(image.height()))
    {
    }
    int span(int x, int y, unsigned)
    {
        m_x = m_x0 = x;
        m_y = y;
        return sample();
    }
    int next_x()
    {
        ++m_x;
        return sample();
    }
    int next_y()
    {
        ++m_y;
        m_x = m_x0;
        return sample();
    }

    // The row of `y` and the column of `x`, each held to the nearest edge,
    // as the walk above reads them.
    const agg::int8u* row_at(int y) const
    {
        return m_image->rows.row_ptr(y < 0 ? 0 : y >= m_height ? m_height - 1 : y);
    }
    int column_at(int x) const { return x < 0 ? 0 : x >= m_width ? m_width - 1 : x; }
    int columns() const { return m_width; }

private:
    int sample() const
    {
        const int x = m_x < 0 ? 0 : m_x >= m_width ? m_width - 1 : m_x;
        const int y = m_y < 0 ? 0 : m_y >= m_height ? m_height - 1 : m_y;
        return (m_image->rows.row_ptr(y)[x >> 3] >> (7 - (x & 7))) & 1;
    }

    PixFmt* m_pixf;
    const ImageFormat* m_image;
    int m_width;
    int m_height;
    int m_x = 0;
    int m_x0 = 0;
    int m_y = 0;
};

template <class Source, class Color>
class span_image_mask_filter_nn {
public:
    typedef Color color_type;
    typedef image_interpolator interpolator_type;

    span_image_mask_filter_nn(Source& source, interpolator_type& interpolator, const Color& color,
                              std::uint16_t paintOnes)
        : m_source(&source), m_interpolator(&interpolator), m_color(color), m_paint_ones(paintOnes)
    {
    }
    void prepare() {}
    void generate(color_type* span, int x, int y, unsigned len)
    {
        agg::int8u components[5];
        color_channels<Color>::get(m_color, components);
        const int painted = m_paint_ones ? 1 : 0;
        m_interpolator->begin(x + 0.5, y + 0.5, len);
        do {
            int ix, iy;
            m_interpolator->coordinates(&ix, &iy);
            const int s = m_source->span(ix >> agg::image_subpixel_shift, iy >> agg::image_subpixel_shift, 1);
            *span++ = color_channels<Color>::make(components, s == painted ? 255 : 0);
            ++*m_interpolator;
        } while (--len);
    }

    Source* m_source;
    interpolator_type* m_interpolator;
    Color m_color;
    std::uint16_t m_paint_ones;
};

template <class Source, class Color>
class span_image_mask_resample_affine : public span_image_resample_base<Source> {
public:
    typedef Color color_type;
    typedef span_image_resample_base<Source> base_type;

    span_image_mask_resample_affine(Source& source, typename base_type::interpolator_type& interpolator,
                                    const agg::image_filter_lut& filter, const Color& color, std::uint16_t paintOnes)
        : base_type(source, interpolator, filter), m_color(color), m_paint_ones(paintOnes)
    {
    }
    void generate(color_type* span, int x, int y, unsigned len)
    {
        agg::int8u components[5];
        color_channels<Color>::get(m_color, components);
        this->m_interpolator->begin(x + 0.5, y + 0.5, len);
        if (this->m_interpolator->y_constant()) {
            GenerateRows(span, len, components);
            return;
        }
        do {
            int ix, iy;
            this->m_interpolator->coordinates(&ix, &iy);
            long fg = agg::image_filter_scale / 2;
            int last = 0;
            const int total = this->Footprint(ix, iy, [&](int s, int weight) {
                fg += long(s) * 255 * weight;
                last = s;
            });
            long a = total > 0 ? fg / total : last * 255;
            a = a < 0 ? 0 : a > 255 ? 255 : a;
            *span++ = color_channels<Color>::make(components, agg::int8u(m_paint_ones ? a : 255 - a));
            ++*this->m_interpolator;
        } while (--len);
    }

    Color m_color;
    std::uint16_t m_paint_ones;

private:
    // A span whose sample row stays the same (an upright mask): the
    // footprint's rows and their weights are those of its first pixel,
    // looked up once, and each pixel's columns once; the sums are those of
    // the walk above, tap by tap.
    void GenerateRows(color_type* span, unsigned len, const agg::int8u* components)
    {
        const int diameter = int(this->m_filter->diameter());
        const int radius_x = (diameter * this->m_rx) >> 1;
        const int radius_y = (diameter * this->m_ry) >> 1;
        Source& source = *this->m_source;
        int ix, iy;
        this->m_interpolator->coordinates(&ix, &iy);
        iy += 128 - radius_y;
        const int y_lr = iy >> agg::image_subpixel_shift;
        const int ny = this->Taps(iy, this->m_ry_inv, m_weightsY);
        const long sumY = one_bit_footprint::Sum(m_weightsY, ny);
        for (int r = 0; r < ny; ++r)
            m_rows[r] = source.row_at(y_lr + r);
        agg::dda2_line_interpolator xs = this->m_interpolator->x_line();
        for (; len; --len, ++xs) {
            ix = xs.y() + 128 - radius_x;
            const int x_lr = ix >> agg::image_subpixel_shift;
            const typename base_type::AxisTaps tx = this->TapsX(ix, m_weightsX);
            const int* const weightsX = tx.weights;
            const int nx = tx.count;
            // The sums of a footprint are taken eight taps at a time in 16-bit
            // lanes.
            if (this->m_lanes && nx <= kWindow) {
                *span++ = color_channels<Color>::make(
                    components, SumWindow(x_lr, weightsX, nx, tx.sum, ny, sumY, source.columns()));
                continue;
            }
            for (int k = 0; k < nx; ++k) {
                const int column = source.column_at(x_lr + k);
                m_bytes[k] = column >> 3;
                m_shifts[k] = 7 - (column & 7);
            }
            // Columns wholly inside the mask are one run of bits of each row:
            // a row whose run is all 0 or all 1 adds its weights alone.
            const bool inside = x_lr >= 0 && x_lr + nx <= source.columns();
            const int lastByte = (x_lr + nx - 1) >> 3;
            const unsigned firstMask = 0xFFu >> (x_lr & 7), lastMask = (0xFFu << (7 - ((x_lr + nx - 1) & 7))) & 0xFFu;
            long fg = agg::image_filter_scale / 2;
            int total = 0;
            for (int r = 0; r < ny; ++r) {
                const agg::int8u* row = m_rows[r];
                const int weight_y = m_weightsY[r];
                bool any = true, all = false;
                if (inside) {
                    any = false;
                    all = true;
                    for (int b = x_lr >> 3; b <= lastByte; ++b) {
                        const unsigned mask = (b == x_lr >> 3 ? firstMask : 0xFFu) & (b == lastByte ? lastMask : 0xFFu);
                        const unsigned bits = row[b] & mask;
                        any = any || bits != 0;
                        all = all && bits == mask;
                    }
                }
                long painted = 0;
                if (!any || all) {
                    int sum = 0;
                    for (int k = 0; k < nx; ++k)
                        sum += (weight_y * weightsX[k] + agg::image_filter_scale / 2) >> agg::image_filter_shift;
                    total += sum;
                    painted = all ? sum : 0;
                } else {
                    for (int k = 0; k < nx; ++k) {
                        const int weight =
                            (weight_y * weightsX[k] + agg::image_filter_scale / 2) >> agg::image_filter_shift;
                        total += weight;
                        if ((row[m_bytes[k]] >> m_shifts[k]) & 1)
                            painted += weight;
                    }
                }
                fg += painted * 255;
            }
            const int last = (m_rows[ny - 1][m_bytes[nx - 1]] >> m_shifts[nx - 1]) & 1;
            long a = total > 0 ? fg / total : last * 255;
            a = a < 0 ? 0 : a > 255 ? 255 : a;
            *span++ = color_channels<Color>::make(components, agg::int8u(m_paint_ones ? a : 255 - a));
        }
    }

    enum { kWindow = one_bit_footprint::kWindow };

    // The alpha of the footprint of columns x_lr .. x_lr + nx - 1 of the
    // rows in m_rows, its tap weights in weightsX and m_weightsY (summing to
    // sumX and sumY): the sums
    // of the walk above, each tap's weight rounded as there, columns outside
    // the mask taking its edge samples.
    agg::int8u SumWindow(int x_lr, const int* weightsX, int nx, long sumX, int ny, long sumY, int width)
    {
        m_window.Read(m_rows, ny, x_lr, nx, width);
        // A footprint of one kind of sample: the average is 0 or 255 once the
        // total weight is known to pass 8192 (all of it painted gives 255 for
        // any positive total).
        const int kind = m_window.Kind();
        if (kind >= 0 && one_bit_footprint::PassesHalf(sumX, nx, sumY, ny)) {
            const long a = kind ? 255 : 0;
            return agg::int8u(m_paint_ones ? a : 255 - a);
        }
        long painted = 0, total = 0;
        m_window.Sums(weightsX, m_weightsY, total, painted);
        long a;
        if (total > 0) {
            a = (agg::image_filter_scale / 2 + painted * 255) / total;
        } else {
            const int column = x_lr + nx - 1 < 0 ? 0 : x_lr + nx - 1 >= width ? width - 1 : x_lr + nx - 1;
            a = ((m_rows[ny - 1][column >> 3] >> (7 - (column & 7))) & 1) * 255;
        }
        a = a < 0 ? 0 : a > 255 ? 255 : a;
        return agg::int8u(m_paint_ones ? a : 255 - a);
    }

    one_bit_footprint m_window;
    int m_weightsX[base_type::kMaxTaps];
    int m_weightsY[base_type::kMaxTaps];
    int m_bytes[base_type::kMaxTaps];
    int m_shifts[base_type::kMaxTaps];
    const agg::int8u* m_rows[base_type::kMaxTaps];
};

template <class Source>
using span_image_mask_filter_gray_nn = span_image_mask_filter_nn<Source, agg::gray8>;
template <class Source>
using span_image_mask_filter_rgb_nn = span_image_mask_filter_nn<Source, agg::rgba8>;
template <class Source>
using span_image_mask_filter_cmyk_nn = span_image_mask_filter_nn<Source, cmyka8>;
template <class Source>
using span_image_mask_resample_gray_affine = span_image_mask_resample_affine<Source, agg::gray8>;
template <class Source>
using span_image_mask_resample_rgb_affine = span_image_mask_resample_affine<Source, agg::rgba8>;
template <class Source>
using span_image_mask_resample_cmyk_affine = span_image_mask_resample_affine<Source, cmyka8>;

} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
