#pragma once
// Image span generators in the style of Anti-Grain Geometry: for a run of
// device pixels on one row, the colours an image gives them.
//
// - image_accessor_converter reads a source through its band cache
//   (ImageCache.h): every pixel comes converted into the target's model,
//   positions outside the source take the nearest edge pixel.
// - gray_accessor_clone reads an 8-bit mask the same way.
// - span_image_filter_*_nn sample the pixel under each device pixel's
//   centre; span_image_resample_*_affine average the footprint of a device
//   pixel through the bilinear filter (for images reduced on the device).
//   One template each serves gray, RGB and CMYK.
// - MaskedImageSpanGenerator joins an image generator and a mask generator:
//   the mask value becomes the alpha of the image pixel.
// - one_bit_footprint reads the samples of a footprint over 1-bit rows and
//   sums its taps' weights, for stencil masks and 1-bit images.
//
// Fixed point as AGG's: positions in 1/256 of a sample, filter weights in
// 1/16384. Included only by the renderer's files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <agg_dda_line.h>
#include <agg_image_filters.h>
#include <agg_span_allocator.h>
#include <agg_trans_affine.h>

#include "pdl/dal/rendering/ImageCache.h"
#include "pdl/dal/rendering/PixelFormats.h"

namespace Talvorennick {
namespace PDL {
namespace AGG {

// AGG's linear span interpolator (device pixel to sample position in 1/256,
// exact at both ends of a span, linear between), except that positions are
// held within ±kMaxPosition samples: beyond, 24.8 fixed point overflows.
// A grid side is at most that long (positions past it are clamped anyway).
class image_interpolator {
public:
    typedef agg::trans_affine trans_type;
    enum { subpixel_shift = 8, subpixel_scale = 1 << subpixel_shift };
    static const int kMaxPosition = 1 << 21;

    explicit image_interpolator(const agg::trans_affine& trans) : m_trans(&trans) {}
    const agg::trans_affine& transformer() const { return *m_trans; }

    void begin(double x, double y, unsigned len)
    {
        double tx = x, ty = y;
        m_trans->transform(&tx, &ty);
        const int x1 = Fixed(tx), y1 = Fixed(ty);
        tx = x + len;
        ty = y;
        m_trans->transform(&tx, &ty);
        const int y2 = Fixed(ty);
        m_x = agg::dda2_line_interpolator(x1, Fixed(tx), int(len));
        m_y = agg::dda2_line_interpolator(y1, y2, int(len));
        m_yConstant = y1 == y2;
        m_ends[0] = x1;
        m_ends[1] = Fixed(tx);
        m_ends[2] = y1;
        m_ends[3] = y2;
    }
    // The sample positions (in 1/256) that the span begun last starts and
    // ends at, x1, x2, y1, y2: with its length, all that its walk depends on.
    void ends(int* out) const { std::copy(m_ends, m_ends + 4, out); }
    // True when every pixel of the span begun last has the same sample y
    // (an image upright on the device).
    bool y_constant() const { return m_yConstant; }
    // The sample x of the span begun last, from its first pixel on: a copy
    // that a run whose sample y stays the same steps on its own, so that
    // the positions need not go through the interpolator's memory.
    agg::dda2_line_interpolator x_line() const { return m_x; }
    void operator++()
    {
        ++m_x;
        ++m_y;
    }
    void coordinates(int* x, int* y) const
    {
        *x = m_x.y();
        *y = m_y.y();
    }

private:
    static int Fixed(double v)
    {
        const double limit = double(kMaxPosition) * subpixel_scale;
        v *= subpixel_scale;
        if (!(v == v))
            return 0;
        return agg::iround(v < -limit ? -limit : v > limit ? limit : v);
    }

    const agg::trans_affine* m_trans;
    agg::dda2_line_interpolator m_x;
    agg::dda2_line_interpolator m_y;
    bool m_yConstant = false;
    int m_ends[4] = {0, 0, 0, 0};
};

// A source read in the target's pixels through its band cache. The first
// request chooses the cache's direction and converts its first band.
template <class PixFmtDst, class PixFmtSrc>
class image_accessor_converter {
public:
    typedef DAL::Rendering::ImageCache<PixFmtDst, PixFmtSrc> cache_type;
    enum { pix_width = PixFmtDst::pix_width };

    image_accessor_converter(const PixFmtSrc& source, cache_type& cache)
        : m_source(&source), m_cache(&cache), m_width(int(cache.width)), m_height(int(cache.height))
    {
    }

    // The pixel (x, y); runs of `len` pixels of a row follow it in the band
    // when the run lies inside the source (only its start is clamped).
    const agg::int8u* span(int x, int y, unsigned)
    {
        m_x = m_x0 = x;
        m_y = y;
        start(x, y);
        row();
        return pixel();
    }
    const agg::int8u* next_x()
    {
        ++m_x;
        return pixel();
    }
    const agg::int8u* next_y()
    {
        ++m_y;
        m_x = m_x0;
        row();
        return pixel();
    }

    // Direct reads for footprints: a column clamped into the source; row y
    // (clamped) when it lies whole in one buffer, else null; the pixel.
    int column(int x) const { return x < 0 ? 0 : x >= m_width ? m_width - 1 : x; }
    int columns() const { return m_width; }
    const agg::int8u* row_ptr(int y)
    {
        start(0, y);
        return m_cache->Row(y < 0 ? 0 : y >= m_height ? m_height - 1 : y);
    }
    const agg::int8u* pixel_ptr(int x, int y)
    {
        start(x, y);
        return m_cache->At(column(x), y < 0 ? 0 : y >= m_height ? m_height - 1 : y);
    }
    const agg::int8u* pixel_in_row(const agg::int8u* row, int x) const { return row + column(x) * pix_width; }

    // Rows that stay readable together through row_ptr: any run of this
    // many consecutive rows lies in the two bands the cache holds.
    int rows_held() const { return m_cache->wholeImage ? m_height : int(m_cache->bandSize); }

    // Set until the first request.
    bool m_first = true;

private:
    void start(int x, int y)
    {
        if (m_first) {
            m_first = false;
            m_cache->Start(x, y);
        }
    }
    // The current row, whole in one buffer when the cache holds rows.
    void row()
    {
        m_cy = m_y < 0 ? 0 : m_y >= m_height ? m_height - 1 : m_y;
        m_row = m_cache->Row(m_cy);
    }
    const agg::int8u* pixel()
    {
        const int x = m_x < 0 ? 0 : m_x >= m_width ? m_width - 1 : m_x;
        return m_row ? m_row + x * pix_width : m_cache->At(x, m_cy);
    }

    const PixFmtSrc* m_source;
    cache_type* m_cache;
    int m_width;
    int m_height;
    int m_x = 0;
    int m_x0 = 0;
    int m_y = 0;
    int m_cy = 0;
    const agg::int8u* m_row = nullptr;
};

// An 8-bit mask, one byte a sample; positions outside take the nearest edge
// sample.
class gray_accessor_clone {
public:
    enum { pix_width = 1 };
    explicit gray_accessor_clone(const row_accessor& rows)
        : m_rows(&rows), m_width(int(rows.width())), m_height(int(rows.height()))
    {
    }
    const agg::int8u* span(int x, int y, unsigned)
    {
        m_x = m_x0 = x;
        m_y = y;
        return pixel();
    }
    const agg::int8u* next_x()
    {
        ++m_x;
        return pixel();
    }
    const agg::int8u* next_y()
    {
        ++m_y;
        m_x = m_x0;
        return pixel();
    }

    int column(int x) const { return x < 0 ? 0 : x >= m_width ? m_width - 1 : x; }
    int columns() const { return m_width; }
    const agg::int8u* row_ptr(int y) const { return m_rows->row_ptr(y < 0 ? 0 : y >= m_height ? m_height - 1 : y); }
    int rows_held() const { return m_height; }
    const agg::int8u* pixel_ptr(int x, int y) const { return row_ptr(y) + column(x); }
    const agg::int8u* pixel_in_row(const agg::int8u* row, int x) const { return row + column(x); }

private:
    const agg::int8u* pixel() const
    {
        const int x = m_x < 0 ? 0 : m_x >= m_width ? m_width - 1 : m_x;
        const int y = m_y < 0 ? 0 : m_y >= m_height ? m_height - 1 : m_y;
        return m_rows->row_ptr(y) + x;
    }

    const row_accessor* m_rows;
    int m_width;
    int m_height;
    int m_x = 0;
    int m_x0 = 0;
    int m_y = 0;
};

// Sources whose rows can be read once for a run of pixels: row_ptr(y) (null
// when the row is not at hand) and the pixel of column x in that row, held
// to the grid as the pixel walk holds it.
template <class Source, class = void>
struct row_pixels : std::false_type {
};
template <class Source>
struct row_pixels<Source, std::void_t<decltype(std::declval<Source&>().pixel_in_row(
                              static_cast<const agg::int8u*>(nullptr), 0))> > : std::true_type {
};

// Nearest neighbour: the pixel under each device pixel's centre, opaque.
template <class Source, class Color>
class span_image_filter_nn {
public:
    typedef Color color_type;
    typedef image_interpolator interpolator_type;

    span_image_filter_nn(Source& source, interpolator_type& interpolator)
        : m_source(&source), m_interpolator(&interpolator)
    {
    }
    void prepare() {}
    void generate(color_type* span, int x, int y, unsigned len)
    {
        m_interpolator->begin(x + 0.5, y + 0.5, len);
        if constexpr (row_pixels<Source>::value) {
            if (m_interpolator->y_constant() && GenerateRow(span, len))
                return;
        }
        do {
            int ix, iy;
            m_interpolator->coordinates(&ix, &iy);
            const agg::int8u* p = m_source->span(ix >> agg::image_subpixel_shift, iy >> agg::image_subpixel_shift, 1);
            *span++ = color_channels<Color>::make(p, 255);
            ++*m_interpolator;
        } while (--len);
    }

private:
    // A span whose sample row stays the same (an upright image) reads that
    // row once, after the source was asked for the first pixel as the walk
    // above asks it; false, nothing written, when the row is not at hand.
    bool GenerateRow(color_type* span, unsigned len)
    {
        int ix, iy;
        m_interpolator->coordinates(&ix, &iy);
        m_source->span(ix >> agg::image_subpixel_shift, iy >> agg::image_subpixel_shift, 1);
        const agg::int8u* row = m_source->row_ptr(iy >> agg::image_subpixel_shift);
        if (!row)
            return false;
        agg::dda2_line_interpolator xs = m_interpolator->x_line();
        do {
            *span++ = color_channels<Color>::make(m_source->pixel_in_row(row, xs.y() >> agg::image_subpixel_shift), 255);
            ++xs;
        } while (--len);
        return true;
    }

    Source* m_source;
    interpolator_type* m_interpolator;
};

// The footprint set-up shared by the resampling generators: from the
// device-to-sample matrix the scale on each axis, limited so that the
// footprint's area stays under the scale limit, at least 1, times the blur.
#if defined(__SSE2__)
// The weights of eight taps of a footprint row, (wy × wx + 8192) >> 14 as
// the tap-by-tap walk rounds them, for weights of 0 to 1.0 (16384): from
// the high and low halves of each product, 4 × high + ((low >> 1) + 4096)
// >> 13.
inline __m128i RoundedWeights(__m128i wy, __m128i wx)
{
    const __m128i lo = _mm_mullo_epi16(wy, wx), hi = _mm_mulhi_epu16(wy, wx);
    const __m128i half = _mm_set1_epi16(agg::image_filter_scale / 4);
    return _mm_add_epi16(_mm_slli_epi16(hi, 2), _mm_srli_epi16(_mm_add_epi16(_mm_srli_epi16(lo, 1), half), 13));
}


// The first `count` (at most 64) of `weights` in 16-bit lanes, eight to a
// vector, the lanes after them 0.
inline void LaneWeights(const int* weights, int count, __m128i* out)
{
    alignas(16) std::int16_t padded[64] = {};
    for (int k = 0; k < count; ++k)
        padded[k] = std::int16_t(weights[k]);
    for (int g = 0; g < (count + 7) >> 3; ++g)
        out[g] = _mm_load_si128(reinterpret_cast<const __m128i*>(padded) + g);
}
#endif

// The samples of a footprint over rows of 1-bit samples (the first in the
// top bit of each row's first byte): columns x_lr .. x_lr + nx - 1 of up to
// kMaxRows rows, each column outside the grid taking its edge sample; and
// the sums of the taps' weights over them, each weight rounded as the
// footprint walk rounds it (weights of 0 to 1.0).
class one_bit_footprint {
public:
    // Columns that fit, with their first bit's place in its byte, in one
    // 64-bit window of a row; rows of a footprint at most.
    enum { kWindow = 57, kMaxRows = 512 };

    // The windows of the columns in `ny` rows, each row `width` samples,
    // 0 < nx <= kWindow, 0 < ny <= kMaxRows.
    void Read(const agg::int8u* const* rows, int ny, int x_lr, int nx, int width)
    {
        m_nx = nx;
        m_ny = ny;
        const int bytesPerRow = (width + 7) >> 3;
        if (Narrow(x_lr, nx, width)) {
            const std::uint64_t all = All();
            std::uint64_t any = 0, every = all;
            for (int r = 0; r < ny; ++r) {
                const std::uint64_t bits = NarrowWindow(rows[r], x_lr, nx);
                m_bits[r] = bits;
                any |= bits;
                every &= bits;
            }
            m_any = any;
            m_every = every;
            return;
        }
        // The columns inside the grid, lo .. hi - 1, and how many lie left
        // and right of it.
        int lo = x_lr < 0 ? 0 : x_lr, hi = x_lr + nx > width ? width : x_lr + nx;
        int left = lo - x_lr, right = x_lr + nx - hi;
        if (lo >= hi) {
            lo = hi = 0;
            left = x_lr < 0 ? nx : 0;
            right = nx - left;
        }
        const int first = lo >> 3, last = (hi - 1) >> 3;
        const unsigned shift = unsigned(lo & 7);
        const std::uint64_t keep = hi > lo ? (~std::uint64_t(0) << (64 - (hi - lo))) : 0;
        const std::uint64_t leftBits = left ? ~std::uint64_t(0) << (64 - left) : 0;
        const std::uint64_t rightBits = right ? (~std::uint64_t(0) >> (nx - right)) & All() : 0;
        m_any = 0;
        m_every = All();
        for (int r = 0; r < ny; ++r) {
            const agg::int8u* row = rows[r];
            std::uint64_t bits = 0;
            if (hi > lo) {
                if (first + 8 <= bytesPerRow) {
                    std::memcpy(&bits, row + first, 8);
                    bits = __builtin_bswap64(bits);
                } else {
                    for (int b = first; b <= last; ++b)
                        bits |= std::uint64_t(row[b]) << (56 - 8 * (b - first));
                }
                bits = ((bits << shift) & keep) >> left;
            }
            if (left && (row[0] >> 7) & 1)
                bits |= leftBits;
            if (right && (row[(width - 1) >> 3] >> (7 - ((width - 1) & 7))) & 1)
                bits |= rightBits;
            m_bits[r] = bits;
            m_any |= bits;
            m_every &= bits;
        }
    }
    // Whether columns x_lr .. x_lr + nx - 1 lie inside rows of `width`
    // samples and within two bytes of each row (the common case of a
    // footprint of a few taps), for NarrowWindow.
    static bool Narrow(int x_lr, int nx, int width)
    {
        return x_lr >= 0 && x_lr + nx <= width && (x_lr >> 3) + 2 <= (width + 7) >> 3 && (x_lr & 7) + nx <= 16;
    }
    // Those columns of a row, the first in the top bit.
    static std::uint64_t NarrowWindow(const agg::int8u* row, int x_lr, int nx)
    {
        const agg::int8u* at = row + (x_lr >> 3);
        const unsigned shift = 48u + unsigned(x_lr & 7);
        return (std::uint64_t(unsigned(at[0]) << 8 | at[1]) << shift) & (~std::uint64_t(0) << (64 - nx));
    }
    // 0 when every sample read is 0, 1 when every one is 1, else -1.
    int Kind() const { return m_any == 0 ? 0 : m_every == All() ? 1 : -1; }
    // Whether the total weight of the taps is known from the axes' weights
    // alone to pass half the filter scale, so that a footprint of one kind
    // of sample averages to that sample: each tap's rounded weight is at
    // least its product less one. From the sums of the axes' weights.
    static bool PassesHalf(long sumX, int nx, long sumY, int ny)
    {
        return ((sumY * sumX) >> agg::image_filter_shift) - long(nx) * ny > agg::image_filter_scale / 2;
    }
    static long Sum(const int* weights, int count)
    {
        long sum = 0;
        for (int k = 0; k < count; ++k)
            sum += weights[k];
        return sum;
    }
    // The total weight of the taps read and the weight of those of 1.
    void Sums(const int* wx, const int* wy, long& total, long& ones) const
    {
        const int nx = m_nx, ny = m_ny;
#if defined(__SSE2__)
        const int groups = (nx + 7) >> 3;
        __m128i lanesX[8];
        LaneWeights(wx, nx, lanesX);
        const __m128i* masks = LaneMasks();
        const __m128i unit = _mm_set1_epi16(1);
        __m128i totals = _mm_setzero_si128(), sums = _mm_setzero_si128();
        for (int r = 0; r < ny; ++r) {
            const std::uint64_t bits = m_bits[r];
            const __m128i weightY = _mm_set1_epi16(std::int16_t(wy[r]));
            for (int g = 0; g < groups; ++g) {
                const __m128i w = RoundedWeights(weightY, lanesX[g]);
                totals = _mm_add_epi32(totals, _mm_madd_epi16(w, unit));
                if (bits)
                    sums = _mm_add_epi32(sums,
                                         _mm_madd_epi16(_mm_and_si128(w, masks[(bits >> (56 - 8 * g)) & 0xFF]), unit));
            }
        }
        alignas(16) std::int32_t parts[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(parts), totals);
        _mm_store_si128(reinterpret_cast<__m128i*>(parts) + 1, sums);
        total = long(parts[0]) + parts[1] + parts[2] + parts[3];
        ones = long(parts[4]) + parts[5] + parts[6] + parts[7];
#else
        total = ones = 0;
        for (int r = 0; r < ny; ++r)
            for (int k = 0; k < nx; ++k) {
                const int weight = (wy[r] * wx[k] + agg::image_filter_scale / 2) >> agg::image_filter_shift;
                total += weight;
                if ((m_bits[r] >> (63 - k)) & 1)
                    ones += weight;
            }
#endif
    }

private:
    std::uint64_t All() const { return ~std::uint64_t(0) << (64 - m_nx); }
#if defined(__SSE2__)
    // For each byte of eight samples, the lanes of its ones (the first
    // sample in the top bit) set to all ones.
    static const __m128i* LaneMasks()
    {
        struct Table {
            Table()
            {
                for (int b = 0; b < 256; ++b) {
                    alignas(16) std::int16_t lane[8];
                    for (int j = 0; j < 8; ++j)
                        lane[j] = std::int16_t((b >> (7 - j)) & 1 ? -1 : 0);
                    masks[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(lane));
                }
            }
            __m128i masks[256];
        };
        static const Table table;
        return table.masks;
    }
#endif

    int m_nx = 1;
    int m_ny = 0;
    std::uint64_t m_any = 0;
    std::uint64_t m_every = 0;
    std::uint64_t m_bits[kMaxRows];
};

// The bilinear filter of area averaging, made once for the process (the
// table is only read afterwards, by any thread).
inline const agg::image_filter_lut& bilinear_filter()
{
    static const agg::image_filter_lut filter(agg::image_filter_bilinear(), true);
    return filter;
}

template <class Source>
class span_image_resample_base {
public:
    typedef image_interpolator interpolator_type;

    span_image_resample_base(Source& source, interpolator_type& interpolator, const agg::image_filter_lut& filter)
        : m_source(&source), m_interpolator(&interpolator), m_filter(&filter)
    {
    }
    void prepare()
    {
        const agg::trans_affine& m = m_interpolator->transformer();
        double scale_x = std::sqrt(m.sx * m.sx + m.shx * m.shx);
        double scale_y = std::sqrt(m.shy * m.shy + m.sy * m.sy);
        if (!(scale_x == scale_x) || !(scale_y == scale_y))
            scale_x = scale_y = 1;
        if (scale_x * scale_y > m_scale_limit) {
            scale_x = scale_x * m_scale_limit / (scale_x * scale_y);
            scale_y = scale_y * m_scale_limit / (scale_x * scale_y);
        }
        scale_x = Limit(scale_x) * m_blur_x;
        scale_y = Limit(scale_y) * m_blur_y;
        scale_x = scale_x < 1 ? 1 : scale_x;
        scale_y = scale_y < 1 ? 1 : scale_y;
        m_rx = agg::uround(scale_x * agg::image_subpixel_scale);
        m_rx_inv = agg::uround(1.0 / scale_x * agg::image_subpixel_scale);
        m_ry = agg::uround(scale_y * agg::image_subpixel_scale);
        m_ry_inv = agg::uround(1.0 / scale_y * agg::image_subpixel_scale);
        m_xTaps.clear();
        if (m_tapBlocks.size() > 1)
            m_tapBlocks.resize(1);
        m_tapBlockUsed = 0;
        // Weights of 0 to 1.0 let footprints be summed in 16-bit lanes; the
        // shared filter's answer is found once, not at every image.
        m_lanes = m_filter == &bilinear_filter() ? BilinearFitsLanes() : WeightsFitLanes(*m_filter);
    }

protected:
    double Limit(double scale) const { return scale < 1 ? 1 : scale > m_scale_limit ? m_scale_limit : scale; }

    // Whether every weight of the filter lies in 0 to 1.0, so that the
    // product of two and its rounding fit 16-bit lanes (RoundedWeights).
    static bool WeightsFitLanes(const agg::image_filter_lut& filter)
    {
        const agg::int16* weights = filter.weight_array();
        const int count = int(filter.diameter()) << agg::image_subpixel_shift;
        for (int i = 0; i < count; ++i)
            if (weights[i] < 0 || weights[i] > agg::image_filter_scale)
                return false;
        return true;
    }
    static bool BilinearFitsLanes()
    {
        static const bool fits = WeightsFitLanes(bilinear_filter());
        return fits;
    }

    // Samples on one axis of a footprint at most (twice the scale limit).
    enum { kMaxTaps = 512 };

    // The weights of the taps on one axis, from the footprint's start in
    // 1/256 of a sample; their number. The taps Footprint walks.
    int Taps(int start, int step, int* out) const
    {
        const int filter_scale = int(m_filter->diameter()) << agg::image_subpixel_shift;
        const agg::int16* weights = m_filter->weight_array();
        int n = 0;
        for (int h = ((agg::image_subpixel_mask - (start & agg::image_subpixel_mask)) * step) >> agg::image_subpixel_shift;
             n < kMaxTaps; h += step) {
            out[n++] = weights[h];
            if (h + step >= filter_scale)
                break;
        }
        return n;
    }

    // The taps of one axis: their weights, count and the sum of the weights.
    struct AxisTaps {
        const int* weights;
        int count;
        long sum;
    };
    // The taps of the x axis of a footprint starting at `start` (Taps with
    // the x step). They depend on nothing but where the footprint starts
    // within its first sample, so they are worked out once for each such
    // place and kept, however many there are (`scratch` serves their
    // making). The weights stay where they are until the next prepare.
    AxisTaps TapsX(int start, int* scratch)
    {
        if (m_xTaps.empty())
            m_xTaps.resize(agg::image_subpixel_scale);
        KeptTaps& kept = m_xTaps[std::size_t(start & agg::image_subpixel_mask)];
        if (kept.count == 0) {
            const int n = Taps(start, m_rx_inv, scratch);
            int* weights = KeepWeights(n);
            std::copy(scratch, scratch + n, weights);
            kept.weights = weights;
            kept.sum = one_bit_footprint::Sum(weights, n);
            kept.count = n;
        }
        return AxisTaps{kept.weights, kept.count, kept.sum};
    }

    // Calls `add(p, weight)` for every source pixel of the footprint of the
    // device pixel whose coordinates (in 1/256) the interpolator gives;
    // returns the total weight.
    template <class Add>
    int Footprint(int ix, int iy, Add&& add)
    {
        const int diameter = int(m_filter->diameter());
        const int filter_scale = diameter << agg::image_subpixel_shift;
        const int radius_x = (diameter * m_rx) >> 1;
        const int radius_y = (diameter * m_ry) >> 1;
        const int len_x = (diameter * m_rx + agg::image_subpixel_mask) >> agg::image_subpixel_shift;
        const agg::int16* weights = m_filter->weight_array();
        ix += 128 - radius_x;
        iy += 128 - radius_y;
        int total = 0;
        int y_hr = ((agg::image_subpixel_mask - (iy & agg::image_subpixel_mask)) * m_ry_inv) >> agg::image_subpixel_shift;
        const int x_hr_start =
            ((agg::image_subpixel_mask - (ix & agg::image_subpixel_mask)) * m_rx_inv) >> agg::image_subpixel_shift;
        auto p = m_source->span(ix >> agg::image_subpixel_shift, iy >> agg::image_subpixel_shift, unsigned(len_x));
        for (;;) {
            const int weight_y = weights[y_hr];
            int x_hr = x_hr_start;
            for (;;) {
                const int weight = (weight_y * weights[x_hr] + agg::image_filter_scale / 2) >> agg::image_filter_shift;
                add(p, weight);
                total += weight;
                x_hr += m_rx_inv;
                if (x_hr >= filter_scale)
                    break;
                p = m_source->next_x();
            }
            y_hr += m_ry_inv;
            if (y_hr >= filter_scale)
                break;
            p = m_source->next_y();
        }
        return total;
    }

    Source* m_source;
    interpolator_type* m_interpolator;
    const agg::image_filter_lut* m_filter;
    // The x taps of each place within a sample: none made while count is 0.
    struct KeptTaps {
        const int* weights;
        long sum;
        int count;
    };
    std::vector<KeptTaps> m_xTaps;
    // Room for `n` (at most kMaxTaps) kept weights, in blocks that never
    // move, so that taps handed out stay valid while more are kept.
    int* KeepWeights(int n)
    {
        if (m_tapBlocks.empty() || kTapBlock - m_tapBlockUsed < n) {
            m_tapBlocks.emplace_back(new int[kTapBlock]);
            m_tapBlockUsed = 0;
        }
        int* weights = m_tapBlocks.back().get() + m_tapBlockUsed;
        m_tapBlockUsed += n;
        return weights;
    }
    static constexpr int kTapBlock = 4096;
    static_assert(kTapBlock >= int(kMaxTaps), "a block holds the taps of any footprint");
    std::vector<std::unique_ptr<int[]> > m_tapBlocks;
    int m_tapBlockUsed = 0;
    bool m_lanes = false;
    int m_rx = agg::image_subpixel_scale;
    int m_ry = agg::image_subpixel_scale;
    int m_rx_inv = agg::image_subpixel_scale;
    int m_ry_inv = agg::image_subpixel_scale;
    double m_scale_limit = 200.0;
    double m_blur_x = 1.0;
    double m_blur_y = 1.0;
};

// sums[c] += p[c] x weight for each of the N (at most 4) components,
// written out so that the sums stay in registers.
template <int N, class Sum>
inline void add_weighted(Sum* sums, const agg::int8u* p, int weight)
{
    static_assert(N >= 1 && N <= 4, "one to four components");
    sums[0] += p[0] * weight;
    if constexpr (N > 1)
        sums[1] += p[1] * weight;
    if constexpr (N > 2)
        sums[2] += p[2] * weight;
    if constexpr (N > 3)
        sums[3] += p[3] * weight;
}

// The footprint's opaque colour: each sum over the total weight, within 0
// to 255; with no weight, the last tap's colour. For sums and totals of 0
// to 2^31 - 1 the quotients come from the total's reciprocal rather than a
// division each: a quotient Q below 2^10 is read off within 2^-42 of
// itself, far less than the offset 2^-35 added; and Q is a whole number or
// lies 1 / total > 2^-31 from one, so the sum's whole part is Q's. From
// 2^10 on either gives 255.
template <class Color, class Sum>
inline Color footprint_average(const Sum* sums, Sum total, const agg::int8u* last, double reciprocal)
{
    enum { channels = color_channels<Color>::count };
    Sum values[channels];
    const Sum kLimit = Sum(0x7FFFFFFF);
    bool plain = total > 0 && total <= kLimit;
    for (int c = 0; c < channels; ++c)
        plain = plain && sums[c] >= 0 && sums[c] <= kLimit;
    if (plain) {
        const double offset = 1.0 / double(1ll << 35);
        for (int c = 0; c < channels; ++c) {
            const double q = double(sums[c]) * reciprocal + offset;
#if defined(__SSE2__)
            // Without a branch: white and black runs would mislead one.
            values[c] = Sum(_mm_cvttsd_si32(_mm_min_sd(_mm_set_sd(q), _mm_set_sd(255.0))));
#else
            values[c] = Sum(std::min(q, 255.0));
#endif
        }
    } else {
        for (int c = 0; c < channels; ++c) {
            const Sum v = total > 0 ? sums[c] / total : last[c];
            values[c] = v < 0 ? 0 : v > 255 ? 255 : v;
        }
    }
    return color_channels<Color>::make_values(values, 255);
}

// The same, the reciprocal (1.0 / total) worked out here.
template <class Color, class Sum>
inline Color footprint_average(const Sum* sums, Sum total, const agg::int8u* last)
{
    return footprint_average<Color>(sums, total, last, total > 0 ? 1.0 / double(total) : 0.0);
}

// Sources whose rows hold pixels of N bytes and tell their width.
template <class Source, int N, class = void>
struct sized_rows : std::false_type {
};
template <class Source, int N>
struct sized_rows<Source, N, std::void_t<decltype(Source::pix_width), decltype(std::declval<const Source&>().columns())> >
    : std::integral_constant<bool, Source::pix_width == N> {
};

// Resampling: the footprint's weighted average per component, opaque.
// Sums fit an int: scales of product <= 200 weigh a footprint at most 5,423,872, and 255 x that + 8192 < 2^31.
template <class Source, class Color>
class span_image_resample_affine : public span_image_resample_base<Source> {
public:
    typedef Color color_type;
    typedef span_image_resample_base<Source> base_type;
    enum { channels = color_channels<Color>::count };

    span_image_resample_affine(Source& source, typename base_type::interpolator_type& interpolator,
                               const agg::image_filter_lut& filter)
        : base_type(source, interpolator, filter)
    {
    }
    void prepare()
    {
        base_type::prepare();
#if defined(__SSE2__)
        m_narrow.clear();
#endif
    }
    // The footprint's weights are worked out once per axis and its samples
    // read by rows, which gives what the sample-by-sample walk of the
    // footprint gives. Along a span whose sample row stays the same (an
    // upright image), the footprint's rows and their weights are those of
    // its first pixel: they are looked up once for the span.
    void generate(color_type* span, int x, int y, unsigned len)
    {
        const int diameter = int(this->m_filter->diameter());
        const int radius_y = (diameter * this->m_ry) >> 1;
        Source& source = *this->m_source;
        this->m_interpolator->begin(x + 0.5, y + 0.5, len);
        if (this->m_interpolator->y_constant()) {
            int ix, iy;
            this->m_interpolator->coordinates(&ix, &iy);
            iy += 128 - radius_y;
            const int y_lr = iy >> agg::image_subpixel_shift;
            const int ny = this->Taps(iy, this->m_ry_inv, m_weightsY);
            bool held = ny <= source.rows_held();
            for (int r = 0; r < ny && held; ++r)
                held = (m_rows[r] = source.row_ptr(y_lr + r)) != nullptr;
            if (held) {
                GenerateRows(span, len, ny);
                return;
            }
        }
        GenerateAny(span, len);
    }

private:
    static void Store(color_type*& span, const int* sums, int total, const agg::int8u* last)
    {
        *span++ = footprint_average<Color>(sums, total, last);
    }

    // The span's pixels over the ny rows in m_rows, weighted by m_weightsY.
    void GenerateRows(color_type* span, unsigned len, int ny)
    {
        const int diameter = int(this->m_filter->diameter());
        const int radius_x = (diameter * this->m_rx) >> 1;
        Source& source = *this->m_source;
        agg::dda2_line_interpolator xs = this->m_interpolator->x_line();
#if defined(__SSE2__)
        constexpr bool laned = (channels == 3 || channels == 1) && sized_rows<Source, channels>::value;
        // Footprints narrower than the lanes' least (a footprint spans at
        // most one sample more than its width) are summed tap by tap, with
        // no lookup a pixel.
        const int widest = ((diameter * this->m_rx + agg::image_subpixel_mask) >> agg::image_subpixel_shift) + 1;
        const bool laneSpan = laned && this->m_lanes && widest >= kMinLaneTaps;
        if (laneSpan)
            NewSpan();
        // Narrower ones, in one group of lanes, weigh their taps as they go;
        // a long span keeps the weights of each place within a sample.
        const bool narrowSpan = laned && this->m_lanes && widest < kMinLaneTaps;
        const bool keepNarrow = narrowSpan && len >= kKeepNarrowSpan;
        if (keepNarrow)
            NewStamp(m_narrowPhases, m_narrowSpan);
#endif
        for (; len; --len, ++xs) {
            const int ix = xs.y() + 128 - radius_x;
            const int x_lr = ix >> agg::image_subpixel_shift;
#if defined(__SSE2__)
            if constexpr (laned) {
                // Footprints of RGB or gray pixels are summed in 32-bit lanes
                // through the weights of their place within a sample, made
                // once for the span.
                if (laneSpan) {
                    const PhaseLanes& lanes = Lanes(ix, ny);
                    if (lanes.usable && x_lr >= 0 && LanesFit(lanes, x_lr, source.columns())) {
                        int sums[channels];
                        SumLanes(lanes, x_lr, ny, sums);
                        Store(span, sums, lanes.total, m_rows[ny - 1] + (x_lr + lanes.nx - 1) * channels);
                        continue;
                    }
                }
                // A narrow footprint, or one of a wider span's places that
                // the lanes leave out.
                if ((narrowSpan || laneSpan) && x_lr >= 0 && NarrowFits(x_lr, source.columns())) {
                    const NarrowTaps& taps = Narrow(ix);
                    if (taps.usable) {
                        int sums[channels];
                        const agg::int8u* last = m_rows[ny - 1] + (x_lr + taps.nx - 1) * channels;
                        if (keepNarrow) {
                            const NarrowPhase& phase = KeptNarrow(ix, taps, ny);
                            SumKeptNarrow(phase, taps, x_lr, ny, sums);
                            *span++ = footprint_average<Color>(sums, phase.total, last, phase.reciprocal);
                            continue;
                        }
                        const int total = SumNarrow(taps, x_lr, ny, sums);
                        Store(span, sums, total, last);
                        continue;
                    }
                }
            }
#endif
            const typename base_type::AxisTaps tx = this->TapsX(ix, m_weightsX);
            const int nx = tx.count;
            const int* weightsX = tx.weights;
            // Sums apart from the lanes' ones, which are passed by address,
            // so that these stay in registers.
            int sums[channels];
            for (int c = 0; c < channels; ++c)
                sums[c] = agg::image_filter_scale / 2;
            int total = 0;
            for (int k = 0; k < nx; ++k)
                m_offsets[k] = source.column(x_lr + k) * channels;
            for (int r = 0; r < ny; ++r) {
                const agg::int8u* row = m_rows[r];
                const int weight_y = m_weightsY[r];
                for (int k = 0; k < nx; ++k) {
                    const int weight = (weight_y * weightsX[k] + agg::image_filter_scale / 2) >> agg::image_filter_shift;
                    add_weighted<channels>(sums, row + m_offsets[k], weight);
                    total += weight;
                }
            }
            Store(span, sums, total, m_rows[ny - 1] + m_offsets[nx - 1]);
        }
    }

    // Any span: each pixel's footprint rows looked up as they are read.
    void GenerateAny(color_type* span, unsigned len)
    {
        const int diameter = int(this->m_filter->diameter());
        const int radius_x = (diameter * this->m_rx) >> 1;
        const int radius_y = (diameter * this->m_ry) >> 1;
        Source& source = *this->m_source;
        do {
            int ix, iy;
            this->m_interpolator->coordinates(&ix, &iy);
            ix += 128 - radius_x;
            iy += 128 - radius_y;
            const int x_lr = ix >> agg::image_subpixel_shift, y_lr = iy >> agg::image_subpixel_shift;
            const typename base_type::AxisTaps tx = this->TapsX(ix, m_weightsX);
            const int nx = tx.count;
            const int* weightsX = tx.weights;
            const int ny = this->Taps(iy, this->m_ry_inv, m_weightsY);
            for (int k = 0; k < nx; ++k)
                m_columns[k] = source.column(x_lr + k);
            int sums[channels];
            for (int c = 0; c < channels; ++c)
                sums[c] = agg::image_filter_scale / 2;
            int total = 0;
            const agg::int8u* last = nullptr;
            for (int r = 0; r < ny; ++r) {
                const agg::int8u* row = source.row_ptr(y_lr + r);
                for (int k = 0; k < nx; ++k) {
                    const int weight =
                        (m_weightsY[r] * weightsX[k] + agg::image_filter_scale / 2) >> agg::image_filter_shift;
                    last = row ? row + m_columns[k] * channels : source.pixel_ptr(m_columns[k], y_lr + r);
                    add_weighted<channels>(sums, last, weight);
                    total += weight;
                }
            }
            Store(span, sums, total, last);
            ++*this->m_interpolator;
        } while (--len);
    }

#if defined(__SSE2__)
    // The rounded weights of the taps of a footprint that starts at one place
    // within a sample, over the rows of the span begun last (m_weightsY), in
    // the lanes SumLanes multiplies the samples by: for each row and each
    // group of taps (four pixels of three bytes, or eight of one), the
    // weights of the components that the group's bytes hold, in order; and
    // their total. Made at the first pixel of the span at that place.
    struct Lane {
        __m128i v;
    };
    struct PhaseLanes {
        unsigned span = 0;
        bool usable = false;
        int nx = 0;
        int groups = 0;
        int total = 0;
        std::vector<Lane> weights;
    };

    // A new span's stamp for entries kept for each place within a sample:
    // entries of another stamp are made again at their first use.
    template <class Phase>
    static void NewStamp(std::vector<Phase>& phases, unsigned& stamp)
    {
        if (phases.empty())
            phases.resize(agg::image_subpixel_scale);
        if (++stamp == 0) {
            for (Phase& phase : phases)
                phase.span = 0;
            stamp = 1;
        }
    }
    void NewSpan() { NewStamp(m_phases, m_span); }

    // Whether the group loads of a footprint from column x_lr, and the bytes
    // of the next pixel and a third after an RGB one, lie inside rows of
    // `width` pixels.
    static bool LanesFit(const PhaseLanes& lanes, int x_lr, int width)
    {
        if (channels == 3)
            return (x_lr + 4 * lanes.groups) * 3 + 4 <= width * 3;
        return x_lr + 8 * lanes.groups <= width;
    }

    // The lanes of the footprint's place within a sample for this span.
    // Footprints of fewer taps cost less tap by tap; more than 64 taps
    // across, or 500 in all (sums of 255 × 16384 each, within an int), are
    // not laned.
    const PhaseLanes& Lanes(int ix, int ny)
    {
        PhaseLanes& lanes = m_phases[std::size_t(ix & agg::image_subpixel_mask)];
        if (lanes.span == m_span)
            return lanes;
        lanes.span = m_span;
        const typename base_type::AxisTaps tx = this->TapsX(ix, m_weightsX);
        const int nx = tx.count;
        lanes.nx = nx;
        lanes.usable = nx >= kMinLaneTaps && nx <= 64 && nx * ny <= 500;
        if (!lanes.usable)
            return lanes;
        const int quads = (nx + 3) >> 2, octets = (nx + 7) >> 3;
        lanes.groups = channels == 3 ? quads : octets;
        __m128i wx[8];
        LaneWeights(tx.weights, nx, wx);
        const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(1);
        __m128i totals = zero;
        lanes.weights.clear();
        for (int r = 0; r < ny; ++r) {
            const __m128i wy = _mm_set1_epi16(std::int16_t(m_weightsY[r]));
            for (int g = 0; g < octets; ++g) {
                const __m128i w = RoundedWeights(wy, wx[g]);
                totals = _mm_add_epi32(totals, _mm_madd_epi16(w, ones));
                if (channels == 1) {
                    lanes.weights.push_back(Lane{w});
                    continue;
                }
                // Lanes of four pixels' components: r g b r, g b r g, b r g b.
                const __m128i halves[2] = {_mm_unpacklo_epi16(w, zero), _mm_unpackhi_epi16(w, zero)};
                for (int q = 2 * g; q < 2 * g + 2 && q < quads; ++q) {
                    const __m128i w4 = halves[q & 1];
                    lanes.weights.push_back(Lane{_mm_shuffle_epi32(w4, _MM_SHUFFLE(1, 0, 0, 0))});
                    lanes.weights.push_back(Lane{_mm_shuffle_epi32(w4, _MM_SHUFFLE(2, 2, 1, 1))});
                    lanes.weights.push_back(Lane{_mm_shuffle_epi32(w4, _MM_SHUFFLE(3, 3, 3, 2))});
                }
            }
        }
        alignas(16) std::int32_t parts[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(parts), totals);
        lanes.total = parts[0] + parts[1] + parts[2] + parts[3];
        return lanes;
    }

    // The weighted sums of the footprint from column x_lr over the rows of
    // m_rows, each from half the filter scale, as GenerateRows sums them tap
    // by tap.
    void SumLanes(const PhaseLanes& lanes, int x_lr, int ny, int* sums) const
    {
        const __m128i zero = _mm_setzero_si128();
        const Lane* w = lanes.weights.data();
        const int groups = lanes.groups;
        if (channels == 1) {
            __m128i acc = zero;
            for (int r = 0; r < ny; ++r) {
                const agg::int8u* row = m_rows[r] + x_lr;
                for (int g = 0; g < groups; ++g, ++w) {
                    const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 8 * g));
                    acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi8(p, zero), w->v));
                }
            }
            alignas(16) std::int32_t lane[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lane), acc);
            sums[0] = agg::image_filter_scale / 2 + lane[0] + lane[1] + lane[2] + lane[3];
            return;
        }
        __m128i acc0 = zero, acc1 = zero, acc2 = zero;
        for (int r = 0; r < ny; ++r) {
            const agg::int8u* row = m_rows[r] + x_lr * 3;
            for (int q = 0; q < groups; ++q, w += 3) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 12 * q));
                const __m128i p16lo = _mm_unpacklo_epi8(p, zero), p16hi = _mm_unpackhi_epi8(p, zero);
                acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(_mm_unpacklo_epi16(p16lo, zero), w[0].v));
                acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(_mm_unpackhi_epi16(p16lo, zero), w[1].v));
                acc2 = _mm_add_epi32(acc2, _mm_madd_epi16(_mm_unpacklo_epi16(p16hi, zero), w[2].v));
            }
        }
        alignas(16) std::int32_t lanes3[12];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes3), acc0);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes3) + 1, acc1);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes3) + 2, acc2);
        sums[0] = agg::image_filter_scale / 2 + lanes3[0] + lanes3[3] + lanes3[6] + lanes3[9];
        sums[1] = agg::image_filter_scale / 2 + lanes3[1] + lanes3[4] + lanes3[7] + lanes3[10];
        sums[2] = agg::image_filter_scale / 2 + lanes3[2] + lanes3[5] + lanes3[8] + lanes3[11];
    }

    // The x weights of a footprint that starts at one place within a
    // sample, in the first lanes of one vector (the others 0), their count,
    // and whether they fit (three RGB taps, eight gray ones): made at the
    // place's first use after a prepare.
    struct NarrowTaps {
        __m128i weights;
        int nx = 0;
        bool usable = false;
    };

    const NarrowTaps& Narrow(int ix)
    {
        if (m_narrow.empty())
            m_narrow.resize(agg::image_subpixel_scale);
        NarrowTaps& taps = m_narrow[std::size_t(ix & agg::image_subpixel_mask)];
        if (taps.nx == 0) {
            const typename base_type::AxisTaps tx = this->TapsX(ix, m_weightsX);
            taps.nx = tx.count;
            taps.usable = tx.count <= (channels == 3 ? 3 : 8);
            alignas(16) std::int16_t padded[8] = {};
            for (int k = 0; taps.usable && k < tx.count; ++k)
                padded[k] = std::int16_t(tx.weights[k]);
            taps.weights = _mm_load_si128(reinterpret_cast<const __m128i*>(padded));
        }
        return taps;
    }

    // Whether the 10 bytes from an RGB footprint's first pixel, or the 8
    // from a gray one's, lie inside rows of `width` pixels.
    static bool NarrowFits(int x_lr, int width)
    {
        return channels == 3 ? x_lr * 3 + 10 <= width * 3 : x_lr + 8 <= width;
    }

    // The RGB pixels at p and p + 3 in 16-bit lanes, r r g g b b, then the
    // bytes after each (four bytes read from each pixel).
    static __m128i TapPair(const agg::int8u* p)
    {
        const __m128i zero = _mm_setzero_si128();
        std::int32_t first, second;
        std::memcpy(&first, p, 4);
        std::memcpy(&second, p + 3, 4);
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(first), zero),
                                  _mm_unpacklo_epi8(_mm_cvtsi32_si128(second), zero));
    }
    // The RGB pixel at p the same way, each component beside a 0.
    static __m128i TapAlone(const agg::int8u* p)
    {
        const __m128i zero = _mm_setzero_si128();
        std::int32_t bytes;
        std::memcpy(&bytes, p, 4);
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
    }

    // The weighted sums of the footprint from column x_lr over the rows of
    // m_rows, each from half the filter scale, and the total weight: each
    // tap's weight rounded from the product of its axes' weights, as
    // GenerateRows sums them tap by tap.
    int SumNarrow(const NarrowTaps& taps, int x_lr, int ny, int* sums) const
    {
        const __m128i zero = _mm_setzero_si128();
        if (channels == 1) {
            const __m128i ones = _mm_set1_epi16(1);
            __m128i acc = zero, totals = zero;
            for (int r = 0; r < ny; ++r) {
                const __m128i w = RoundedWeights(_mm_set1_epi16(std::int16_t(m_weightsY[r])), taps.weights);
                totals = _mm_add_epi32(totals, _mm_madd_epi16(w, ones));
                const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m_rows[r] + x_lr));
                acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi8(p, zero), w));
            }
            alignas(16) std::int32_t lanes[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes) + 1, totals);
            sums[0] = agg::image_filter_scale / 2 + lanes[0] + lanes[1] + lanes[2] + lanes[3];
            return lanes[4] + lanes[5] + lanes[6] + lanes[7];
        }
        // The components of two taps side by side, r r g g b b 1 1 (TapPair),
        // against their weights w0 w1 repeated: each madd lane sums one
        // component of both taps, the last their weight. A third tap pairs
        // with 0 (TapAlone).
        const __m128i colours = _mm_setr_epi16(-1, -1, -1, -1, -1, -1, 0, 0);
        const __m128i unitTwo = _mm_setr_epi16(0, 0, 0, 0, 0, 0, 1, 1);
        const __m128i unitOne = _mm_setr_epi16(0, 0, 0, 0, 0, 0, 1, 0);
        const bool third = taps.nx > 2;
        __m128i acc = zero;
        for (int r = 0; r < ny; ++r) {
            const __m128i w = RoundedWeights(_mm_set1_epi16(std::int16_t(m_weightsY[r])), taps.weights);
            const agg::int8u* p = m_rows[r] + x_lr * 3;
            acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_or_si128(_mm_and_si128(TapPair(p), colours), unitTwo),
                                                    _mm_shuffle_epi32(w, _MM_SHUFFLE(0, 0, 0, 0))));
            if (third)
                acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_or_si128(_mm_and_si128(TapAlone(p + 6), colours), unitOne),
                                                        _mm_shuffle_epi32(w, _MM_SHUFFLE(1, 1, 1, 1))));
        }
        alignas(16) std::int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
        sums[0] = agg::image_filter_scale / 2 + lanes[0];
        sums[1] = agg::image_filter_scale / 2 + lanes[1];
        sums[2] = agg::image_filter_scale / 2 + lanes[2];
        return lanes[3];
    }

    // The rounded weights of a narrow footprint's taps that starts at one
    // place within a sample, over the rows of the span begun last, in the
    // lanes SumKeptNarrow multiplies by (a gray row's weights; an RGB row's
    // first two taps' pair and, for three taps, the third's), their total
    // and its reciprocal. Made at the first pixel of the span at that place.
    struct NarrowPhase {
        unsigned span = 0;
        int total = 0;
        double reciprocal = 0;
        std::vector<Lane> weights;
    };

    const NarrowPhase& KeptNarrow(int ix, const NarrowTaps& taps, int ny)
    {
        NarrowPhase& phase = m_narrowPhases[std::size_t(ix & agg::image_subpixel_mask)];
        if (phase.span == m_narrowSpan)
            return phase;
        phase.span = m_narrowSpan;
        phase.weights.clear();
        const __m128i ones = _mm_set1_epi16(1);
        __m128i totals = _mm_setzero_si128();
        for (int r = 0; r < ny; ++r) {
            const __m128i w = RoundedWeights(_mm_set1_epi16(std::int16_t(m_weightsY[r])), taps.weights);
            totals = _mm_add_epi32(totals, _mm_madd_epi16(w, ones));
            if (channels == 1) {
                phase.weights.push_back(Lane{w});
                continue;
            }
            phase.weights.push_back(Lane{_mm_shuffle_epi32(w, _MM_SHUFFLE(0, 0, 0, 0))});
            if (taps.nx > 2)
                phase.weights.push_back(Lane{_mm_shuffle_epi32(w, _MM_SHUFFLE(1, 1, 1, 1))});
        }
        alignas(16) std::int32_t parts[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(parts), totals);
        phase.total = parts[0] + parts[1] + parts[2] + parts[3];
        phase.reciprocal = phase.total > 0 ? 1.0 / double(phase.total) : 0.0;
        return phase;
    }

    // SumNarrow's sums through the weights kept for the footprint's place.
    void SumKeptNarrow(const NarrowPhase& phase, const NarrowTaps& taps, int x_lr, int ny, int* sums) const
    {
        const __m128i zero = _mm_setzero_si128();
        const Lane* w = phase.weights.data();
        __m128i acc = zero;
        if (channels == 1) {
            for (int r = 0; r < ny; ++r, ++w) {
                const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m_rows[r] + x_lr));
                acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi8(p, zero), w->v));
            }
            alignas(16) std::int32_t lanes[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
            sums[0] = agg::image_filter_scale / 2 + lanes[0] + lanes[1] + lanes[2] + lanes[3];
            return;
        }
        // As SumNarrow pairs the taps; the fourth lane is not read.
        const bool third = taps.nx > 2;
        for (int r = 0; r < ny; ++r) {
            const agg::int8u* p = m_rows[r] + x_lr * 3;
            acc = _mm_add_epi32(acc, _mm_madd_epi16(TapPair(p), (w++)->v));
            if (third)
                acc = _mm_add_epi32(acc, _mm_madd_epi16(TapAlone(p + 6), (w++)->v));
        }
        alignas(16) std::int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
        sums[0] = agg::image_filter_scale / 2 + lanes[0];
        sums[1] = agg::image_filter_scale / 2 + lanes[1];
        sums[2] = agg::image_filter_scale / 2 + lanes[2];
    }

    std::vector<PhaseLanes> m_phases;
    unsigned m_span = 0;
    std::vector<NarrowTaps> m_narrow;
    std::vector<NarrowPhase> m_narrowPhases;
    unsigned m_narrowSpan = 0;
#endif

    // Spans of at least this many pixels keep a narrow footprint's weights
    // for each place within a sample: shorter ones meet few places twice.
    enum { kMinLaneTaps = 4, kKeepNarrowSpan = 256 };
    int m_weightsX[base_type::kMaxTaps];
    int m_weightsY[base_type::kMaxTaps];
    int m_columns[base_type::kMaxTaps];
    int m_offsets[base_type::kMaxTaps];
    const agg::int8u* m_rows[base_type::kMaxTaps];
};

template <class Source>
using span_image_filter_gray_nn = span_image_filter_nn<Source, agg::gray8>;
template <class Source>
using span_image_filter_rgb_nn = span_image_filter_nn<Source, agg::rgba8>;
template <class Source>
using span_image_filter_cmyk_nn = span_image_filter_nn<Source, cmyka8>;
template <class Source>
using span_image_resample_gray_affine = span_image_resample_affine<Source, agg::gray8>;
template <class Source>
using span_image_resample_rgb_affine = span_image_resample_affine<Source, agg::rgba8>;
template <class Source>
using span_image_resample_cmyk_affine = span_image_resample_affine<Source, cmyka8>;

} // namespace AGG

namespace DAL {
namespace Rendering {

// An image generator and a gray mask generator over the same device pixels:
// each image pixel takes the mask value as its alpha (replaced, not
// multiplied). None of the three is owned.
template <class ImageGenerator, class MaskGenerator>
class MaskedImageSpanGenerator {
public:
    MaskedImageSpanGenerator(ImageGenerator& image, MaskGenerator& mask, agg::span_allocator<agg::gray8>& allocator)
        : m_image(&image), m_mask(&mask), m_allocator(&allocator)
    {
    }
    void prepare()
    {
        m_image->prepare();
        m_mask->prepare();
    }
    template <class Color>
    void generate(Color* span, int x, int y, unsigned len)
    {
        m_image->generate(span, x, y, len);
        agg::gray8* mask = m_allocator->allocate(len);
        m_mask->generate(mask, x, y, len);
        for (unsigned i = 0; i < len; ++i)
            span[i].a = mask[i].v;
    }

private:
    ImageGenerator* m_image;
    MaskGenerator* m_mask;
    agg::span_allocator<agg::gray8>* m_allocator;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
