#pragma once
// The anti-aliased rasteriser of every drawing (AGG's, with integer clipping
// to a box, 24.8 fixed point) that applies the clip in force: what a paint
// adds is cut to the clip's box (ClipTo), and while a coverage mask is set
// every swept pixel's coverage is multiplied by the mask's, pixels left with
// none dropped. reset() gives back the area drawn as the box and drops the
// mask. Included by the renderer's own files.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <agg_rasterizer_scanline_aa.h>
#include <agg_scanline_u.h>

#include "pdl/dal/rendering/ClipRegion.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

class Rasterizer : public agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip<agg::ras_conv_int> > {
public:
    typedef agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip<agg::ras_conv_int> > base_type;

    // The area every path is cut to, now and after each reset(); empties the
    // cells.
    void SetArea(double x1, double y1, double x2, double y2)
    {
        m_Area[0] = x1, m_Area[1] = y1, m_Area[2] = x2, m_Area[3] = y2;
        m_HasArea = true;
        m_Cut = false;
        clip_box(x1, y1, x2, y2);
    }
    // Cells emptied, the mask dropped, the area back as the box.
    void reset()
    {
        m_Mask.reset();
        m_Nothing = false;
        if (m_Cut) {
            m_Cut = false;
            if (m_HasArea)
                clip_box(m_Area[0], m_Area[1], m_Area[2], m_Area[3]);
            else
                reset_clipping();
        }
        base_type::reset();
    }
    // What is added from now on is cut to `box` (within the area) and swept
    // through `mask` when one is given; empties the cells. A box without
    // pixels lets nothing through.
    void ClipTo(const double box[4], std::shared_ptr<const CoverageMask> mask)
    {
        double x1 = box[0], y1 = box[1], x2 = box[2], y2 = box[3];
        if (m_HasArea) {
            x1 = std::max(x1, m_Area[0]), y1 = std::max(y1, m_Area[1]);
            x2 = std::min(x2, m_Area[2]), y2 = std::min(y2, m_Area[3]);
        }
        m_Cut = true;
        m_Nothing = !(x1 < x2 && y1 < y2);
        if (m_Nothing)
            x2 = x1, y2 = y1;
        clip_box(x1, y1, x2, y2);
        m_Mask = std::move(mask);
    }
    // Coverage swept from now on is multiplied by `mask`; the cells stay.
    void SetMask(std::shared_ptr<const CoverageMask> mask) { m_Mask = std::move(mask); }
    const CoverageMask* Mask() const { return m_Mask.get(); }

    bool rewind_scanlines()
    {
        if (m_Nothing && m_Cut)
            return false;
        if (!base_type::rewind_scanlines())
            return false;
        if (!m_Mask)
            return true;
        const int* b = m_Mask->Bounds();
        if (!(b[0] < b[2] && b[1] < b[3]) || max_x() < b[0] || min_x() >= b[2] || max_y() < b[1] ||
            min_y() >= b[3])
            return false;
        // Rows above the mask are never swept.
        if (min_y() < b[1] && !navigate_scanline(b[1]))
            return false;
        m_Line.reset(min_x(), max_x());
        m_Products.resize(std::size_t(max_x() - min_x() + 1));
        return true;
    }

    template <class Scanline>
    bool sweep_scanline(Scanline& sl)
    {
        if (!m_Mask)
            return base_type::sweep_scanline(sl);
        const CoverageMask& mask = *m_Mask;
        const int* b = mask.Bounds();
        const int first = min_x();
        for (;;) {
            if (!base_type::sweep_scanline(m_Line))
                return false;
            const int y = m_Line.y();
            if (y >= b[3])
                return false;
            if (y < b[1])
                continue;
            const std::uint8_t* row = mask.Row(y);
            sl.reset_spans();
            unsigned spans = m_Line.num_spans();
            for (auto span = m_Line.begin(); spans > 0; --spans, ++span) {
                const int x1 = std::max(int(span->x), b[0]), x2 = std::min(int(span->x) + int(span->len), b[2]);
                if (x1 >= x2)
                    continue;
                const std::uint8_t* covers = span->covers + (x1 - span->x);
                std::uint8_t* products = m_Products.data() + (x1 - first);
                const std::uint8_t* masks = row + (x1 - mask.X0());
                // Runs of some coverage go to the scanline: the whole span
                // when no pixel lost all.
                if (!Multiply(covers, masks, x2 - x1, products)) {
                    sl.add_cells(x1, unsigned(x2 - x1), products);
                    continue;
                }
                for (int x = x1; x < x2;) {
                    while (x < x2 && products[x - x1] == 0)
                        ++x;
                    const int start = x;
                    while (x < x2 && products[x - x1] != 0)
                        ++x;
                    if (x > start)
                        sl.add_cells(start, unsigned(x - start), products + (start - x1));
                }
            }
            if (sl.num_spans()) {
                sl.finalize(y);
                return true;
            }
        }
    }

private:
    // products[i] = MultiplyCoverage(covers[i], masks[i]) for the n pixels;
    // whether any product is 0.
    static bool Multiply(const std::uint8_t* covers, const std::uint8_t* masks, int n, std::uint8_t* products)
    {
        int i = 0;
        bool none = false;
#if defined(__SSE2__)
        // Eight at a time in 16-bit lanes: a × b + 128 and its sum with its
        // high byte stay below 2^16.
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
        __m128i nones = zero;
        for (; i + 8 <= n; i += 8) {
            const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(covers + i)), zero);
            const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(masks + i)), zero);
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), half);
            const __m128i p = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            nones = _mm_or_si128(nones, _mm_cmpeq_epi16(p, zero));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(products + i), _mm_packus_epi16(p, zero));
        }
        none = _mm_movemask_epi8(nones) != 0;
#endif
        for (; i < n; ++i) {
            const unsigned product = MultiplyCoverage(covers[i], masks[i]);
            products[i] = std::uint8_t(product);
            none = none || product == 0;
        }
        return none;
    }

    std::shared_ptr<const CoverageMask> m_Mask;
    agg::scanline32_u8 m_Line;
    std::vector<std::uint8_t> m_Products;
    double m_Area[4] = {0, 0, 0, 0};
    bool m_HasArea = false;
    // The box is the clip's, not the area's.
    bool m_Cut = false;
    // The clip's box holds no pixel.
    bool m_Nothing = false;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
