#pragma once
// The six target pixel formats of the renderer (gray, gray+alpha, RGB, RGBA,
// CMYK, CMYK+alpha) and the adaptor that scales every coverage by the
// renderer's one-byte clip mask, written in the style of Anti-Grain Geometry.
//
// All six share one blending rule, so that they round alike: a pixel covered
// by s (0..255) with a colour of alpha a gets α = ((s + 1)·a) >> 8; α = 255
// copies the colour (and sets an alpha byte to 255); otherwise every colour
// byte p becomes ((p << 8) + (c − p)·α) >> 8 and an alpha byte q becomes
// α + q − ((α·q + 255) >> 8). The colour bytes never look at the alpha byte,
// which only accumulates what was drawn. The adaptor combines a coverage
// with the mask byte m as (cover·m + 255) >> 8.
//
// Only the renderer's .cpp files include this header.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <agg_alpha_mask_u8.h>
#include <agg_array.h>
#include <agg_basics.h>
#include <agg_color_gray.h>
#include <agg_color_rgba.h>
#include <agg_rendering_buffer.h>

#include "pdl/dal/rendering/SpanRecord.h"

namespace Talvorennick {
namespace PDL {
namespace AGG {

typedef agg::row_accessor<agg::int8u> row_accessor;

// CMYK ink amounts (255 = full ink) and an alpha (255 = opaque).
struct cmyka8 {
    typedef agg::int8u value_type;
    typedef agg::int32u calc_type;
    typedef agg::int32 long_type;
    enum base_scale_e { base_shift = 8, base_scale = 1 << base_shift, base_mask = base_scale - 1 };

    value_type c = 0;
    value_type m = 0;
    value_type y = 0;
    value_type k = 0;
    value_type a = 0;

    cmyka8() = default;
    cmyka8(unsigned c_, unsigned m_, unsigned y_, unsigned k_, unsigned a_ = base_mask)
        : c(value_type(c_)), m(value_type(m_)), y(value_type(y_)), k(value_type(k_)), a(value_type(a_))
    {
    }
    static cmyka8 no_color() { return cmyka8(0, 0, 0, 0, 0); }
};

// Component orders of the own formats.
struct order_graya {
    enum { G = 0, A = 1 };
};
struct order_cmyka {
    enum { C = 0, M = 1, Y = 2, K = 3, A = 4 };
};

// How a colour type spreads over the colour bytes of a pixel.
template <class Color>
struct color_channels;

template <>
struct color_channels<agg::gray8> {
    enum { count = 1 };
    static void get(const agg::gray8& c, agg::int8u* out) { out[0] = c.v; }
    static agg::gray8 make(const agg::int8u* p, agg::int8u a) { return agg::gray8(p[0], a); }
    // From values of 0 to 255 held in wider integers (kept in registers,
    // where bytes stored one by one and read back together would stall).
    template <class T>
    static agg::gray8 make_values(const T* v, agg::int8u a)
    {
        return agg::gray8(agg::int8u(v[0]), a);
    }
};

template <>
struct color_channels<agg::rgba8> {
    enum { count = 3 };
    static void get(const agg::rgba8& c, agg::int8u* out)
    {
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
    }
    static agg::rgba8 make(const agg::int8u* p, agg::int8u a) { return agg::rgba8(p[0], p[1], p[2], a); }
    template <class T>
    static agg::rgba8 make_values(const T* v, agg::int8u a)
    {
        return agg::rgba8(agg::int8u(v[0]), agg::int8u(v[1]), agg::int8u(v[2]), a);
    }
};

template <>
struct color_channels<cmyka8> {
    enum { count = 4 };
    static void get(const cmyka8& c, agg::int8u* out)
    {
        out[0] = c.c;
        out[1] = c.m;
        out[2] = c.y;
        out[3] = c.k;
    }
    static cmyka8 make(const agg::int8u* p, agg::int8u a) { return cmyka8(p[0], p[1], p[2], p[3], a); }
    template <class T>
    static cmyka8 make_values(const T* v, agg::int8u a)
    {
        return cmyka8(agg::int8u(v[0]), agg::int8u(v[1]), agg::int8u(v[2]), agg::int8u(v[3]), a);
    }
};

// One pixel, `Channels` colour bytes followed by an alpha byte when
// `HasAlpha`; s is the coverage, a the colour's alpha.
template <int Channels, bool HasAlpha>
struct blender_pdl {
    enum { pix_width = Channels + (HasAlpha ? 1 : 0) };

    static AGG_INLINE void blend_pix(agg::int8u* p, const agg::int8u* c, unsigned a, unsigned s)
    {
        if (a == 0)
            return;
        const unsigned alpha = ((s + 1) * a) >> 8;
        if (alpha == 255) {
            for (int i = 0; i < Channels; ++i)
                p[i] = c[i];
            if (HasAlpha)
                p[Channels] = 255;
            return;
        }
        if (alpha == 0)
            return;
        for (int i = 0; i < Channels; ++i) {
            const int q = p[i];
            p[i] = agg::int8u(((q << 8) + (int(c[i]) - q) * int(alpha)) >> 8);
        }
        if (HasAlpha) {
            const unsigned q = p[Channels];
            p[Channels] = agg::int8u(alpha + q - ((alpha * q + 255) >> 8));
        }
    }
};

// The pixel format over a row accessor of any signed stride.
template <class Color, bool HasAlpha>
class pixfmt_pdl {
public:
    typedef Color color_type;
    typedef row_accessor rbuf_type;
    typedef typename rbuf_type::row_data row_data;
    typedef agg::int8u cover_type;
    enum { channels = color_channels<Color>::count, has_alpha = HasAlpha };
    typedef blender_pdl<channels, HasAlpha> blender_type;
    enum { pix_width = blender_type::pix_width };

    explicit pixfmt_pdl(rbuf_type& rb) : m_rbuf(&rb) {}
    void attach(rbuf_type& rb) { m_rbuf = &rb; }

    unsigned width() const { return m_rbuf->width(); }
    unsigned height() const { return m_rbuf->height(); }
    int stride() const { return m_rbuf->stride(); }

    agg::int8u* pix_ptr(int x, int y) { return m_rbuf->row_ptr(y) + x * pix_width; }

    color_type pixel(int x, int y) const
    {
        const agg::int8u* p = m_rbuf->row_ptr(y) + x * pix_width;
        return color_channels<Color>::make(p, HasAlpha ? p[channels] : agg::int8u(255));
    }

    void blend_pixel(int x, int y, const color_type& c, cover_type cover)
    {
        agg::int8u comps[channels];
        color_channels<Color>::get(c, comps);
        blender_type::blend_pix(pix_ptr(x, y), comps, c.a, cover);
    }

    // A full-coverage run: the cover byte is not used.
    void blend_hline(int x, int y, unsigned len, const color_type& c, cover_type)
    {
        if (c.a == 0)
            return;
        agg::int8u comps[channels];
        color_channels<Color>::get(c, comps);
        agg::int8u* p = pix_ptr(x, y);
        for (unsigned i = 0; i < len; ++i, p += pix_width)
            blender_type::blend_pix(p, comps, c.a, 255);
    }

    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const cover_type* covers)
    {
        if (c.a == 0)
            return;
        agg::int8u comps[channels];
        color_channels<Color>::get(c, comps);
        agg::int8u* p = pix_ptr(x, y);
        if (c.a != 255) {
            for (unsigned i = 0; i < len; ++i, p += pix_width)
                blender_type::blend_pix(p, comps, c.a, covers[i]);
            return;
        }
        for (unsigned i = 0; i < len; ++i, p += pix_width)
            blend_opaque_pix(p, comps, covers[i]);
    }

    // One pixel of an opaque colour under cover s: ((s + 1)·255) >> 8 is s
    // itself, so the cover is the alpha; an uncovered pixel stays.
    static void blend_opaque_pix(agg::int8u* p, const agg::int8u* comps, unsigned s)
    {
        if (s == 0)
            return;
        if (s == 255) {
            for (int k = 0; k < channels; ++k)
                p[k] = comps[k];
            if (HasAlpha)
                p[channels] = 255;
            return;
        }
        for (int k = 0; k < channels; ++k) {
            const int q = p[k];
            p[k] = agg::int8u(((q << 8) + (int(comps[k]) - q) * int(s)) >> 8);
        }
        if (HasAlpha) {
            const unsigned q = p[channels];
            p[channels] = agg::int8u(s + q - ((s * q + 255) >> 8));
        }
    }

    // The rows of a coverage image in one opaque colour, its first row on
    // row y and each next one on the row below (y - 1): for each row what
    // blend_solid_hspan does, in one loop that passes over eight uncovered
    // pixels at a time. `stride` separates the rows of `covers`.
    // RGB targets blend eight pixels at a time in 16-bit lanes, and the last
    // one to seven pixels of a row too where the target's row holds eight
    // from the first of them (six for five or fewer): the others are read
    // and blended under a cover of 0, and only the pixels of the run are
    // written. Most glyphs of text at 72 dpi are narrower than eight.
    void blend_opaque_rows_down(int x, int y, unsigned len, unsigned rows, const color_type& c,
                                const cover_type* covers, std::size_t stride)
    {
        agg::int8u comps[channels];
        color_channels<Color>::get(c, comps);
        agg::int8u* row = pix_ptr(x, y);
        const int step = m_rbuf->stride();
#if defined(__SSE2__)
        constexpr bool laned = pix_width == 3;
        __m128i colour[3];
        if constexpr (laned) {
            const short c0 = comps[0], c1 = comps[1], c2 = comps[2];
            colour[0] = _mm_setr_epi16(c0, c1, c2, c0, c1, c2, c0, c1);
            colour[1] = _mm_setr_epi16(c2, c0, c1, c2, c0, c1, c2, c0);
            colour[2] = _mm_setr_epi16(c1, c2, c0, c1, c2, c0, c1, c2);
        }
        // Pixels from x to the end of the target's row.
        const unsigned room = width() - unsigned(x);
        if constexpr (laned) {
            if (len < 8 && tail_fits(len, room)) {
                for (unsigned r = 0; r < rows; ++r, row -= step, covers += stride)
                    blend_opaque_tail(row, len, colour, covers, r + 1 < rows ? stride : 0);
                return;
            }
        }
#endif
        for (unsigned r = 0; r < rows; ++r, row -= step, covers += stride) {
            agg::int8u* p = row;
            for (unsigned i = 0; i < len; ++i, p += pix_width) {
                if (len - i >= 8) {
                    std::uint64_t eight;
                    std::memcpy(&eight, covers + i, sizeof eight);
                    if (eight == 0) {
                        i += 7;
                        p += 7 * pix_width;
                        continue;
                    }
#if defined(__SSE2__)
                    if constexpr (laned) {
                        blend_opaque_eight(p, colour, covers + i);
                        i += 7;
                        p += 7 * pix_width;
                        continue;
                    }
#endif
                }
#if defined(__SSE2__)
                else if (laned && tail_fits(len - i, room - i)) {
                    blend_opaque_tail(p, len - i, colour, covers + i, r + 1 < rows ? stride : 0);
                    break;
                }
#endif
                blend_opaque_pix(p, comps, covers[i]);
            }
        }
    }

#if defined(__SSE2__)
    // Whether the target's row holds what the lanes read for the last n (1
    // to 7) pixels of a run, `room` pixels from the first of them.
    static bool tail_fits(unsigned n, unsigned room) { return room >= (n <= 5 ? 6u : 8u); }

    // The last n (1 to 7) pixels of a run from p under their covers (`more`
    // as first_covers takes it), where tail_fits: in lanes, only the n
    // pixels written. Inlined at both callers: called, it costs the text
    // pages' glyph blend a fifth more instructions.
    [[gnu::always_inline]] static void blend_opaque_tail(agg::int8u* p, unsigned n, const __m128i* colour, const cover_type* covers,
                                  std::size_t more)
    {
        const std::uint64_t eight = first_covers(covers, n, more);
        if (eight == 0)
            return;
        if (n <= 5)
            blend_opaque_five(p, n, colour, eight);
        else
            blend_opaque_first(p, n, colour, eight);
    }

    // The first n (1 to 7) covers in the low bytes, the others zero; `more`,
    // the covers that follow in memory (the next row's), lets eight be read
    // at once when with them there are eight.
    static std::uint64_t first_covers(const cover_type* covers, unsigned n, std::size_t more)
    {
        std::uint64_t eight = 0;
        if (n + more >= 8) {
            std::memcpy(&eight, covers, sizeof eight);
            return eight & ((std::uint64_t(1) << (8 * n)) - 1);
        }
        for (unsigned k = 0; k < n; ++k)
            eight |= std::uint64_t(covers[k]) << (8 * k);
        return eight;
    }

    // blend_opaque_pix on eight RGB pixels: with a cover of 255 taken as
    // 256, (p·(256 − s) + c·s) >> 8 is ((p << 8) + (c − p)·s) >> 8 for a
    // partial cover, p for none and c for a full one; every product and sum
    // stays within 16 bits. `colour` holds the colour bytes of the 24 in
    // order, as 16-bit lanes; `pixels` the bytes, sixteen to a lane set,
    // replaced by the blended ones (the last set's low half only); `eight`
    // the covers in its low half. With two sets, the first sixteen bytes.
    template <int Sets>
    static void blend_opaque_lanes(__m128i* pixels, const __m128i* colour, __m128i eight)
    {
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
        __m128i s = _mm_unpacklo_epi8(eight, zero);
        s = _mm_sub_epi16(s, _mm_cmpeq_epi16(s, _mm_set1_epi16(255)));
        // Each byte's cover: s0 s0 s0 s1 s1 s1 s2 s2 | s2 s3 s3 s3 s4 s4 s4 s5 | s5 s5 s6 s6 s6 s7 s7 s7.
        __m128i spread[3];
        spread[0] = _mm_unpacklo_epi64(_mm_shufflelo_epi16(s, _MM_SHUFFLE(1, 0, 0, 0)),
                                       _mm_shufflelo_epi16(s, _MM_SHUFFLE(2, 2, 1, 1)));
        spread[1] = _mm_castpd_si128(_mm_move_sd(_mm_castsi128_pd(_mm_shufflehi_epi16(s, _MM_SHUFFLE(1, 0, 0, 0))),
                                                 _mm_castsi128_pd(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 2)))));
        if (Sets == 3)
            spread[2] = _mm_unpackhi_epi64(_mm_shufflehi_epi16(s, _MM_SHUFFLE(2, 2, 1, 1)),
                                           _mm_shufflehi_epi16(s, _MM_SHUFFLE(3, 3, 3, 2)));
        __m128i q[3] = {_mm_unpacklo_epi8(pixels[0], zero), _mm_unpackhi_epi8(pixels[0], zero), zero};
        if (Sets == 3)
            q[2] = _mm_unpacklo_epi8(pixels[1], zero);
        __m128i out[3];
        for (int k = 0; k < Sets; ++k)
            out[k] = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(q[k], _mm_sub_epi16(full, spread[k])),
                                                  _mm_mullo_epi16(colour[k], spread[k])),
                                    8);
        pixels[0] = _mm_packus_epi16(out[0], out[1]);
        if (Sets == 3)
            pixels[1] = _mm_packus_epi16(out[2], out[2]);
    }

    static void blend_opaque_eight(agg::int8u* p, const __m128i* colour, const cover_type* covers)
    {
        __m128i pixels[2] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16))};
        blend_opaque_lanes<3>(pixels, colour, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(covers)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), pixels[0]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 16), pixels[1]);
    }

    // The first n (1 to 7) of eight RGB pixels, all eight in the row, under
    // the covers of the low bytes of `eight` (the others 0): only the n
    // pixels are written.
    static void blend_opaque_first(agg::int8u* p, unsigned n, const __m128i* colour, std::uint64_t eight)
    {
        __m128i pixels[2] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16))};
        blend_opaque_lanes<3>(pixels, colour, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&eight)));
        alignas(16) agg::int8u out[24];
        _mm_store_si128(reinterpret_cast<__m128i*>(out), pixels[0]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), pixels[1]);
        store_first(p, n, out);
    }

    // The same for n of 1 to 5, the row holding the sixteen bytes from p.
    static void blend_opaque_five(agg::int8u* p, unsigned n, const __m128i* colour, std::uint64_t eight)
    {
        __m128i pixels[1] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
        blend_opaque_lanes<2>(pixels, colour, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&eight)));
        alignas(16) agg::int8u out[24];
        _mm_store_si128(reinterpret_cast<__m128i*>(out), pixels[0]);
        store_first(p, n, out);
    }

    // The first n (1 to 7) pixels of `out` to p: two copies of sizes the
    // compiler knows, the first from the run's start, the second ending
    // where it ends.
    static void store_first(agg::int8u* p, unsigned n, const agg::int8u* out)
    {
        const unsigned bytes = 3 * n;
        if (bytes >= 16) {
            std::memcpy(p, out, 16);
            std::memcpy(p + bytes - 8, out + bytes - 8, 8);
        } else if (bytes >= 8) {
            std::memcpy(p, out, 8);
            std::memcpy(p + bytes - 8, out + bytes - 8, 8);
        } else if (bytes >= 4) {
            std::memcpy(p, out, 4);
            std::memcpy(p + bytes - 4, out + bytes - 4, 4);
        } else {
            std::memcpy(p, out, 2);
            std::memcpy(p + bytes - 2, out + bytes - 2, 2);
        }
    }
#endif

    void blend_color_hspan(int x, int y, unsigned len, const color_type* colors, const cover_type* covers,
                           cover_type cover)
    {
        agg::int8u* p = pix_ptr(x, y);
        agg::int8u comps[channels];
        for (unsigned i = 0; i < len; ++i, p += pix_width) {
            color_channels<Color>::get(colors[i], comps);
            blender_type::blend_pix(p, comps, colors[i].a, covers ? covers[i] : cover);
        }
    }

    // Pixels of one colour (its channel bytes `comps`) whose alphas vary:
    // pixel i is blended as blend_color_hspan blends the colour with alpha
    // alphas[i] under cover covers[i], without a colour made for each.
    void blend_alpha_hspan(int x, int y, unsigned len, const agg::int8u* comps, const agg::int8u* alphas,
                           const cover_type* covers)
    {
        agg::int8u* p = pix_ptr(x, y);
        for (unsigned i = 0; i < len; ++i, p += pix_width)
            blender_type::blend_pix(p, comps, alphas[i], covers[i]);
    }

    // Used by renderer_base::blend_vline and the span generators that run
    // down a column.
    void blend_solid_vspan(int x, int y, unsigned len, const color_type& c, const cover_type* covers)
    {
        agg::int8u comps[channels];
        color_channels<Color>::get(c, comps);
        for (unsigned i = 0; i < len; ++i)
            blender_type::blend_pix(pix_ptr(x, y + int(i)), comps, c.a, covers[i]);
    }

private:
    rbuf_type* m_rbuf;
};

typedef pixfmt_pdl<agg::gray8, false> pixfmt_alpha_blend_gray;
typedef pixfmt_pdl<agg::gray8, true> pixfmt_alpha_blend_graya;
typedef pixfmt_pdl<agg::rgba8, false> pixfmt_alpha_blend_rgb;
typedef pixfmt_pdl<agg::rgba8, true> pixfmt_alpha_blend_rgba;
typedef pixfmt_pdl<cmyka8, false> pixfmt_alpha_blend_cmyk;
typedef pixfmt_pdl<cmyka8, true> pixfmt_alpha_blend_cmyka;

// The renderer's clip mask: one byte per target pixel, no bounds check (every
// run reaching it has been clipped to the target by renderer_base). Spans
// are combined as AGG combines them, (255 + cover × mask) / 256, eight
// pixels at a time where SSE2 is there.
class clip_mask : public agg::amask_no_clip_u8<1, 0, agg::one_component_mask_u8> {
public:
    typedef agg::amask_no_clip_u8<1, 0, agg::one_component_mask_u8> base_type;

    explicit clip_mask(agg::rendering_buffer& rows) : base_type(rows), m_rows(&rows) {}
    void attach(agg::rendering_buffer& rows)
    {
        base_type::attach(rows);
        m_rows = &rows;
    }

    void combine_hspan(int x, int y, cover_type* dst, int num_pix) const
    {
        const agg::int8u* mask = m_rows->row_ptr(y) + x;
        int i = 0;
#if defined(__SSE2__)
        // 255 + cover × mask stays below 2^16.
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(cover_full);
        for (; i + 8 <= num_pix; i += 8) {
            const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), zero);
            const __m128i m = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + i)), zero);
            const __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, m), full), cover_shift);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(v, zero));
        }
#endif
        for (; i < num_pix; ++i)
            dst[i] = cover_type((cover_full + unsigned(dst[i]) * mask[i]) >> cover_shift);
    }

private:
    agg::rendering_buffer* m_rows;
};

// A pixel format seen through the clip mask.
template <class PixFmt, class AlphaMask = clip_mask>
class pixfmt_amask_adaptor {
public:
    typedef PixFmt pixfmt_type;
    typedef typename pixfmt_type::color_type color_type;
    typedef typename pixfmt_type::row_data row_data;
    typedef AlphaMask amask_type;
    typedef agg::int8u cover_type;

    pixfmt_amask_adaptor(pixfmt_type& pixf, const amask_type& mask) : m_pixf(&pixf), m_mask(&mask) {}

    unsigned width() const { return m_pixf->width(); }
    unsigned height() const { return m_pixf->height(); }
    color_type pixel(int x, int y) const { return m_pixf->pixel(x, y); }

    // While a record is given, spans go there, before the mask, instead of
    // being drawn.
    void record_into(span_record<color_type>* record) { m_record = record; }

    void blend_pixel(int x, int y, const color_type& c, cover_type cover)
    {
        if (m_record)
            return m_record->add_pixel(x, y, c, cover);
        m_pixf->blend_pixel(x, y, c, m_mask->combine_pixel(x, y, cover));
    }

    void blend_hline(int x, int y, unsigned len, const color_type& c, cover_type cover)
    {
        if (m_record)
            return m_record->add_hline(x, y, len, c, cover);
        realloc_span(len);
        m_mask->fill_hspan(x, y, &m_span[0], int(len));
        m_pixf->blend_solid_hspan(x, y, len, c, &m_span[0]);
    }

    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const cover_type* covers)
    {
        if (m_record)
            return m_record->add_solid_hspan(x, y, len, c, covers);
        realloc_span(len);
        std::memcpy(&m_span[0], covers, len);
        m_mask->combine_hspan(x, y, &m_span[0], int(len));
        m_pixf->blend_solid_hspan(x, y, len, c, &m_span[0]);
    }

    void blend_solid_vspan(int x, int y, unsigned len, const color_type& c, const cover_type* covers)
    {
        if (m_record)
            return m_record->add_solid_vspan(x, y, len, c, covers);
        realloc_span(len);
        std::memcpy(&m_span[0], covers, len);
        m_mask->combine_vspan(x, y, &m_span[0], int(len));
        m_pixf->blend_solid_vspan(x, y, len, c, &m_span[0]);
    }

    // Without coverage bytes a constant cover of 0 stands for full coverage:
    // the mask alone applies.
    void blend_color_hspan(int x, int y, unsigned len, const color_type* colors, const cover_type* covers,
                           cover_type cover = agg::cover_full)
    {
        if (m_record)
            return m_record->add_color_hspan(x, y, len, colors, covers, cover);
        realloc_span(len);
        if (covers) {
            std::memcpy(&m_span[0], covers, len);
            m_mask->combine_hspan(x, y, &m_span[0], int(len));
        } else if (cover != 0) {
            std::memset(&m_span[0], cover, len);
            m_mask->combine_hspan(x, y, &m_span[0], int(len));
        } else {
            m_mask->fill_hspan(x, y, &m_span[0], int(len));
        }
        m_pixf->blend_color_hspan(x, y, len, colors, &m_span[0], 0);
    }

    // The span's allocated size, for tests: it grows to len + 256.
    unsigned span_size() const { return m_span.size(); }

private:
    void realloc_span(unsigned len)
    {
        if (len > m_span.size())
            m_span.resize(len + 256);
    }

    pixfmt_type* m_pixf;
    const amask_type* m_mask;
    agg::pod_array<cover_type> m_span;
    span_record<color_type>* m_record = nullptr;
};

} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
