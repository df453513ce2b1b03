#pragma once
// Image span generators over samples of one component and at most 8 bits,
// read where they lie: each sample value stands for its entry in a table
// of the values' converted colours (the palette), made on the first
// request. A device pixel gets what the generators of ImageSpans.h give
// over the same samples converted pixel by pixel into the palette's
// entries: the nearest neighbour is the entry under the pixel's centre; a
// footprint sums each tap's entry by the tap's weight, which for 1-bit
// samples is the two entries by the summed weights of the taps of each
// value (the same integers). Nothing the size of the image is converted or
// held. Included only by the renderer's files.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "pdl/dal/rendering/ImageSpans.h"

namespace Talvorennick {
namespace PDL {
namespace AGG {

// Packed samples of one component (1, 2, 4 or 8 bits) as pixels of their
// palette entries of `Channels` bytes. Positions outside the grid take the
// nearest edge sample. The palette comes from `makePalette` on the first
// request for a row.
template <int Channels>
class sample_index_accessor {
public:
    enum { pix_width = Channels };

    sample_index_accessor(const DAL::Rendering::ImagePixelFormat& source,
                          std::function<const std::uint8_t*()> makePalette)
        : m_source(&source), m_make(std::move(makePalette)), m_width(int(source.width())),
          m_height(int(source.height())), m_bits(source.bits)
    {
    }

    int bits() const { return m_bits; }
    int column(int x) const { return x < 0 ? 0 : x >= m_width ? m_width - 1 : x; }
    int columns() const { return m_width; }
    int line(int y) const { return y < 0 ? 0 : y >= m_height ? m_height - 1 : y; }
    int rows_held() const { return m_height; }

    // The packed samples of row y (clamped); makes the palette first.
    const agg::int8u* sample_row(int y)
    {
        if (!m_palette)
            m_palette = m_make();
        return m_source->rows.row_ptr(line(y));
    }
    // The palette entry of sample value v (after a row was asked for).
    const agg::int8u* colour(unsigned v) const { return m_palette + v * Channels; }
    // A row's samples and the entry of column x (held to the grid) among
    // them, for runs of pixels on one row.
    const agg::int8u* row_ptr(int y) { return sample_row(y); }
    const agg::int8u* pixel_in_row(const agg::int8u* row, int x) const { return colour(sample_at(row, column(x))); }

    // Sample x (inside the grid) of a packed row of `Bits` a sample.
    template <int Bits>
    static unsigned sample(const agg::int8u* row, int x)
    {
        if (Bits == 8)
            return row[x];
        const unsigned at = unsigned(x) * Bits;
        return (row[at >> 3] >> (8 - Bits - (at & 7))) & ((1u << Bits) - 1);
    }
    unsigned sample_at(const agg::int8u* row, int x) const
    {
        switch (m_bits) {
        case 1: return sample<1>(row, x);
        case 2: return sample<2>(row, x);
        case 4: return sample<4>(row, x);
        default: return sample<8>(row, x);
        }
    }

    // AGG's accessor protocol: the pixel (x, y), then the next along the
    // row, or the first of the next row.
    const agg::int8u* span(int x, int y, unsigned)
    {
        m_x = m_x0 = x;
        m_y = y;
        m_row = sample_row(y);
        return pixel();
    }
    const agg::int8u* next_x()
    {
        ++m_x;
        return pixel();
    }
    const agg::int8u* next_y()
    {
        m_x = m_x0;
        m_row = sample_row(++m_y);
        return pixel();
    }

private:
    const agg::int8u* pixel() const { return pixel_in_row(m_row, m_x); }

    const DAL::Rendering::ImagePixelFormat* m_source;
    std::function<const std::uint8_t*()> m_make;
    const agg::int8u* m_palette = nullptr;
    int m_width;
    int m_height;
    int m_bits;
    int m_x = 0;
    int m_x0 = 0;
    int m_y = 0;
    const agg::int8u* m_row = nullptr;
};

// Resampling over a sample_index_accessor: the footprint's weighted average
// of the taps' palette entries, opaque; what span_image_resample_affine
// gives over the converted pixels.
template <class Source, class Color>
class span_image_resample_index : public span_image_resample_base<Source> {
public:
    typedef Color color_type;
    typedef span_image_resample_base<Source> base_type;
    enum { channels = color_channels<Color>::count };

    span_image_resample_index(Source& source, typename base_type::interpolator_type& interpolator,
                              const agg::image_filter_lut& filter)
        : base_type(source, interpolator, filter)
    {
    }
    void generate(color_type* span, int x, int y, unsigned len)
    {
        switch (this->m_source->bits()) {
        case 1: Generate<1>(span, x, y, len); break;
        case 2: Generate<2>(span, x, y, len); break;
        case 4: Generate<4>(span, x, y, len); break;
        default: Generate<8>(span, x, y, len); break;
        }
    }

private:
    typedef typename base_type::AxisTaps AxisTaps;

    // Along a span whose sample row stays the same (an upright image) the
    // footprint's rows and their weights are those of its first pixel.
    template <int Bits>
    void Generate(color_type* span, int x, int y, unsigned len)
    {
        const int diameter = int(this->m_filter->diameter());
        const int radius_x = (diameter * this->m_rx) >> 1;
        const int radius_y = (diameter * this->m_ry) >> 1;
        Source& source = *this->m_source;
        this->m_interpolator->begin(x + 0.5, y + 0.5, len);
        const bool upright = this->m_interpolator->y_constant();
        // An upright span steps its sample x alone.
        agg::dda2_line_interpolator xs = this->m_interpolator->x_line();
        AxisTaps ty{m_weightsY, 0, 0};
        do {
            int ix = 0, iy = 0;
            if (!upright || ty.count == 0)
                this->m_interpolator->coordinates(&ix, &iy);
            if (upright)
                ix = xs.y();
            if (!upright || ty.count == 0) {
                iy += 128 - radius_y;
                const int y_lr = iy >> agg::image_subpixel_shift;
                ty.count = this->Taps(iy, this->m_ry_inv, m_weightsY);
                ty.sum = one_bit_footprint::Sum(m_weightsY, ty.count);
                for (int r = 0; r < ty.count; ++r)
                    m_rows[r] = source.sample_row(y_lr + r);
                if (Bits == 1 && upright)
                    Summarise(ty.count, xs, len, radius_x);
            }
            ix += 128 - radius_x;
            const AxisTaps tx = this->TapsX(ix, m_weightsX);
            const int x_lr = ix >> agg::image_subpixel_shift;
            int kind = -1;
            if (Bits == 1 && upright && one_bit_footprint::Narrow(x_lr, tx.count, source.columns()))
                kind = SummaryKind(x_lr, tx.count);
            if (kind >= 0 && one_bit_footprint::PassesHalf(tx.sum, tx.count, ty.sum, ty.count))
                *span = color_channels<Color>::make(source.colour(unsigned(kind)), 255);
            else if (Bits == 1 && this->m_lanes && tx.count <= one_bit_footprint::kWindow)
                *span = TwoColours(x_lr, tx, ty);
            else
                *span = AnyColours<Bits>(x_lr, tx, ty);
            ++span;
            if (upright)
                ++xs;
            else
                ++*this->m_interpolator;
        } while (--len);
    }

    // Every bit of the rows in m_rows or-ed and and-ed across them, so that
    // whether a footprint of an upright span holds one kind of sample is
    // read from two rows rather than from each.
    // Only the bytes that the span's footprints begin in, and the byte after
    // each, are summarised (a span may show a small part of a long row).
    void Summarise(int ny, agg::dda2_line_interpolator xs, unsigned len, int radius_x)
    {
        const int bytes = (this->m_source->columns() + 7) >> 3;
        const int first = (xs.y() + 128 - radius_x) >> agg::image_subpixel_shift;
        for (unsigned i = 1; i < len; ++i)
            ++xs;
        const int last = (xs.y() + 128 - radius_x) >> agg::image_subpixel_shift;
        const int from = std::max(0, std::min(first, last) >> 3);
        const int to = std::min(bytes - 1, (std::max(first, last) >> 3) + 1);
        m_any.resize(std::size_t(bytes));
        m_every.resize(std::size_t(bytes));
        for (int i = from; i <= to; ++i)
            m_any[std::size_t(i)] = m_every[std::size_t(i)] = m_rows[0][i];
        for (int r = 1; r < ny; ++r) {
            const agg::int8u* row = m_rows[r];
            for (int i = from; i <= to; ++i) {
                m_any[std::size_t(i)] = agg::int8u(m_any[std::size_t(i)] | row[i]);
                m_every[std::size_t(i)] = agg::int8u(m_every[std::size_t(i)] & row[i]);
            }
        }
    }
    // 0 when every sample of the footprint's columns (Narrow) in the rows
    // summarised is 0, 1 when every one is 1, else -1.
    int SummaryKind(int x_lr, int nx) const
    {
        if (one_bit_footprint::NarrowWindow(m_any.data(), x_lr, nx) == 0)
            return 0;
        return one_bit_footprint::NarrowWindow(m_every.data(), x_lr, nx) == ~std::uint64_t(0) << (64 - nx) ? 1 : -1;
    }

    // The average of the footprint of 1-bit samples at columns x_lr .. of
    // the rows in m_rows: the entries of 0 and of 1 by the summed weights of
    // their taps.
    color_type TwoColours(int x_lr, const AxisTaps& tx, const AxisTaps& ty)
    {
        Source& source = *this->m_source;
        m_window.Read(m_rows, ty.count, x_lr, tx.count, source.columns());
        // Samples of one value average to its entry once the total weight
        // passes 8192: (8192 + total x entry) / total.
        const int kind = m_window.Kind();
        if (kind >= 0 && one_bit_footprint::PassesHalf(tx.sum, tx.count, ty.sum, ty.count))
            return color_channels<Color>::make(source.colour(unsigned(kind)), 255);
        long total = 0, ones = 0;
        m_window.Sums(tx.weights, ty.weights, total, ones);
        const agg::int8u* zero = source.colour(0);
        const agg::int8u* one = source.colour(1);
        long sums[channels];
        for (int c = 0; c < channels; ++c)
            sums[c] = agg::image_filter_scale / 2 + (total - ones) * zero[c] + ones * one[c];
        const int column = source.column(x_lr + tx.count - 1);
        return footprint_average<Color>(sums, total,
                                        source.colour(Source::template sample<1>(m_rows[ty.count - 1], column)));
    }

    // The average of any footprint, tap by tap.
    template <int Bits>
    color_type AnyColours(int x_lr, const AxisTaps& tx, const AxisTaps& ty)
    {
        Source& source = *this->m_source;
        const int nx = tx.count, ny = ty.count;
        for (int k = 0; k < nx; ++k)
            m_columns[k] = source.column(x_lr + k);
        long sums[channels];
        for (int c = 0; c < channels; ++c)
            sums[c] = agg::image_filter_scale / 2;
        long total = 0;
        for (int r = 0; r < ny; ++r) {
            const agg::int8u* row = m_rows[r];
            const int weight_y = ty.weights[r];
            for (int k = 0; k < nx; ++k) {
                const int weight = (weight_y * tx.weights[k] + agg::image_filter_scale / 2) >> agg::image_filter_shift;
                add_weighted<channels>(sums, source.colour(Source::template sample<Bits>(row, m_columns[k])), weight);
                total += weight;
            }
        }
        return footprint_average<Color>(
            sums, total, source.colour(Source::template sample<Bits>(m_rows[ny - 1], m_columns[nx - 1])));
    }

    std::vector<agg::int8u> m_any;
    std::vector<agg::int8u> m_every;
    one_bit_footprint m_window;
    int m_weightsX[base_type::kMaxTaps];
    int m_weightsY[base_type::kMaxTaps];
    int m_columns[base_type::kMaxTaps];
    const agg::int8u* m_rows[base_type::kMaxTaps];
};

} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
