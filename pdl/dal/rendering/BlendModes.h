#pragma once
// Compositing under the blend modes of PDF, in 32-bit floating point, in the
// style of Anti-Grain Geometry: one source pixel (colour bytes, an alpha and
// a coverage) onto one target pixel with a compositing-operation code.
//
// Codes: 1 Normal, 3 plain source-over, 14 Multiply, 15 Screen, 16 Overlay,
// 17 Darken, 18 Lighten, 19 ColorDodge, 20 ColorBurn, 21 HardLight,
// 22 SoftLight, 23 Difference, 24 Exclusion, 25 Hue, 26 Saturation,
// 27 Color, 28 Luminosity.
//
// With Cs, Cb the source and backdrop components and αs, αb the alphas, all
// on 0..1 (every division by 255 is a division by 255.0f): F = (1 − αs)·αb,
// G = (1 − αb)·αs, o = αs·αb, αr = min(1, (αb + αs) − o) and each component
// becomes (B·o + (Cs·G + Cb·F)) / αr, clamped to 0..1 and truncated to a
// byte; αr 0 writes 255 in every colour byte and 0 in the alpha. A target
// without alpha takes αb = 1 and makes no division. Code 3 uses B = 0 and
// G = αs. CMYK components are blended as stored ink amounts; the
// non-separable modes work on their complements (K from the backdrop for
// Hue, Saturation and Color, from the source for Luminosity).
//
// Only the renderer's .cpp files include this header.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Talvorennick {
namespace PDL {
namespace AGG {

enum comp_op_code : unsigned {
    comp_op_normal = 1,
    comp_op_src_over = 3,
    comp_op_multiply = 14,
    comp_op_screen = 15,
    comp_op_overlay = 16,
    comp_op_darken = 17,
    comp_op_lighten = 18,
    comp_op_color_dodge = 19,
    comp_op_color_burn = 20,
    comp_op_hard_light = 21,
    comp_op_soft_light = 22,
    comp_op_difference = 23,
    comp_op_exclusion = 24,
    comp_op_hue = 25,
    comp_op_saturation = 26,
    comp_op_color = 27,
    comp_op_luminosity = 28
};

inline bool comp_op_is_non_separable(unsigned op)
{
    return op >= comp_op_hue && op <= comp_op_luminosity;
}

inline float comp_op_clamp(float v)
{
    return std::max(0.0f, std::min(v, 1.0f));
}

// A colour byte premultiplied by alpha a (1 to 255) back to its plain
// value, min(255, (v x 255 + a / 2) / a): the quotient by a multiplication
// by ceil(2^32 / a), exact for numerators below 2^16 (its error stays under
// 2^-16, while a quotient's fraction is at most 1 - 1/a).
inline std::uint8_t comp_op_unpremultiply(unsigned v, unsigned a)
{
    struct Table {
        Table()
        {
            for (std::uint64_t d = 1; d < 256; ++d)
                factors[d] = ((std::uint64_t(1) << 32) + d - 1) / d;
        }
        // 2^32 itself for an alpha of 1.
        std::uint64_t factors[256] = {};
    };
    static const Table table;
    const std::uint64_t n = (v & 255) * 255u + (a & 255) / 2;
    return std::uint8_t(std::min<std::uint64_t>(255, (n * table.factors[a & 255]) >> 32));
}

// float(i) / 255.0f for every byte i, as the division gives it, so that
// compositing looks the quotients up rather than dividing.
inline const float* comp_op_unit_bytes()
{
    struct Table {
        Table()
        {
            for (int i = 0; i < 256; ++i)
                values[i] = float(i) / 255.0f;
        }
        float values[256];
    };
    static const Table table;
    return table.values;
}

// B(Cb, Cs) of a separable mode (Normal for any other code).
inline float blend_separable(unsigned op, float cb, float cs)
{
    switch (op) {
    case comp_op_multiply: return cb * cs;
    case comp_op_screen: return 1.0f - (1.0f - cs) * (1.0f - cb);
    case comp_op_overlay: return cb <= 0.5f ? (cs + cs) * cb : 1.0f + (1.0f - cs) * ((1.0f - cb) * -2.0f);
    case comp_op_darken: return std::min(cb, cs);
    case comp_op_lighten: return std::max(cb, cs);
    case comp_op_color_dodge: return cs < 1.0f ? std::min(1.0f, cb / (1.0f - cs)) : 1.0f;
    case comp_op_color_burn: return cs > 0.0f ? 1.0f - std::min(1.0f, (1.0f - cb) / cs) : 0.0f;
    case comp_op_hard_light:
        return cs <= 0.5f ? (cs + cs) * cb : comp_op_clamp(1.0f + (1.0f - cb) * -2.0f * (1.0f - cs));
    case comp_op_soft_light: {
        if (cs <= 0.5f)
            return cb - (1.0f - cb) * ((1.0f - (cs + cs)) * cb);
        const float d = cb <= 0.25f ? ((16.0f * cb - 12.0f) * cb + 4.0f) * cb : std::sqrt(cb);
        return comp_op_clamp((d - cb) * ((cs + cs) - 1.0f) + cb);
    }
    case comp_op_difference: return std::fabs(cb - cs);
    case comp_op_exclusion: return comp_op_clamp((cb + cs) + (-2.0f * cb) * cs);
    default: return cs;
    }
}

// The non-separable modes on three additive components.
struct blend_non_separable {
    static float lum(const float* c) { return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]; }
    static void clip_color(float* c)
    {
        const float l = lum(c);
        const float n = std::min({c[0], c[1], c[2]});
        const float x = std::max({c[0], c[1], c[2]});
        for (int i = 0; i < 3; ++i) {
            if (n < 0.0f && l - n > 0.0f)
                c[i] = l + (c[i] - l) * l / (l - n);
            if (x > 1.0f && x - l > 0.0f)
                c[i] = l + (c[i] - l) * (1.0f - l) / (x - l);
        }
    }
    static void set_lum(float* c, float l)
    {
        const float d = l - lum(c);
        for (int i = 0; i < 3; ++i)
            c[i] += d;
        clip_color(c);
    }
    static float sat(const float* c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }
    static void set_sat(float* c, float s)
    {
        int lo = 0, hi = 0;
        for (int i = 1; i < 3; ++i) {
            if (c[i] < c[lo])
                lo = i;
            if (c[i] > c[hi])
                hi = i;
        }
        if (lo == hi) {
            c[0] = c[1] = c[2] = 0.0f;
            return;
        }
        const int mid = 3 - lo - hi;
        c[mid] = (c[mid] - c[lo]) * s / (c[hi] - c[lo]);
        c[hi] = s;
        c[lo] = 0.0f;
    }
    // out = B(cb, cs) for the three components.
    static void blend(unsigned op, const float* cb, const float* cs, float* out)
    {
        for (int i = 0; i < 3; ++i)
            out[i] = op == comp_op_saturation || op == comp_op_luminosity ? cb[i] : cs[i];
        switch (op) {
        case comp_op_hue: set_sat(out, sat(cb)); set_lum(out, lum(cb)); break;
        case comp_op_saturation: set_sat(out, sat(cs)); set_lum(out, lum(cb)); break;
        case comp_op_color: set_lum(out, lum(cb)); break;
        default: set_lum(out, lum(cs)); break;
        }
    }
};

// Channels colour bytes followed by an alpha byte when HasAlpha; Cmyk marks
// ink amounts (for the non-separable modes).
template <int Channels, bool HasAlpha, bool Cmyk = false>
struct comp_op_adaptor_f {
    enum { pix_width = Channels + (HasAlpha ? 1 : 0), channels = Channels, has_alpha = HasAlpha };

    // B for every component of one pixel.
    static void blend_components(unsigned op, const float* cb, const float* cs, float* b)
    {
        if (op == comp_op_normal) {
            for (int i = 0; i < Channels; ++i)
                b[i] = cs[i];
            return;
        }
        if (!comp_op_is_non_separable(op)) {
            for (int i = 0; i < Channels; ++i)
                b[i] = blend_separable(op, cb[i], cs[i]);
            return;
        }
        if (Channels == 1) {
            b[0] = op == comp_op_luminosity ? cs[0] : cb[0];
            return;
        }
        float rb[3], rs[3], rr[3];
        for (int i = 0; i < 3; ++i) {
            rb[i] = Cmyk ? 1.0f - cb[i] : cb[i];
            rs[i] = Cmyk ? 1.0f - cs[i] : cs[i];
        }
        blend_non_separable::blend(op, rb, rs, rr);
        for (int i = 0; i < 3; ++i)
            b[i] = Cmyk ? 1.0f - rr[i] : rr[i];
        if (Channels == 4)
            b[3] = op == comp_op_luminosity ? cs[3] : cb[3];
    }

    static void blend_pix(unsigned op, std::uint8_t* p, const std::uint8_t* c, unsigned alpha, unsigned cover)
    {
        const float* unit = comp_op_unit_bytes();
        float cs[4], cb[4], b[4];
        for (int i = 0; i < Channels; ++i) {
            cs[i] = unit[c[i]];
            cb[i] = unit[p[i]];
        }
        const float as = (alpha < 256 ? unit[alpha] : float(alpha) / 255.0f) *
                         (cover < 256 ? unit[cover] : float(cover) / 255.0f);
#if defined(__SSE2__)
        if (!HasAlpha && Channels >= 3 && (op == comp_op_normal || op == comp_op_src_over)) {
            BlendNormalLanes(op, p, cs, cb, as);
            return;
        }
#endif
        if (op == comp_op_src_over)
            for (int i = 0; i < Channels; ++i)
                b[i] = 0.0f;
        else
            blend_components(op, cb, cs, b);
        if (!HasAlpha) {
            const float f = 1.0f - as;
            const float g = op == comp_op_src_over ? as : 0.0f;
            for (int i = 0; i < Channels; ++i)
                p[i] = std::uint8_t(comp_op_clamp(b[i] * as + (cs[i] * g + cb[i] * f)) * 255.0f);
            return;
        }
        const float ab = unit[p[Channels]];
        const float f = (1.0f - as) * ab;
        float g = (1.0f - ab) * as;
        const float o = as * ab;
        float ar = (ab + as) - o;
        if (ar > 1.0f)
            ar = 1.0f;
        if (ar == 0.0f) {
            for (int i = 0; i < Channels; ++i)
                p[i] = 255;
            p[Channels] = 0;
            return;
        }
        if (op == comp_op_src_over)
            g = as;
        for (int i = 0; i < Channels; ++i) {
            float v = (b[i] * o + (cs[i] * g + cb[i] * f)) / ar;
            p[i] = std::uint8_t(comp_op_clamp(v) * 255.0f);
        }
        p[Channels] = std::uint8_t(ar * 255.0f);
    }

private:
#if defined(__SSE2__)
    // Normal (B = Cs) or plain source-over (B = 0) onto a target without
    // alpha, the components in the lanes of one vector: each lane takes the
    // operations of the component loop of blend_pix in the same order, so
    // that every byte is the one that loop writes.
    static void BlendNormalLanes(unsigned op, std::uint8_t* p, const float* cs, const float* cb, float as)
    {
        const __m128 s = _mm_setr_ps(cs[0], cs[1], cs[2], Channels > 3 ? cs[3] : 0.0f);
        const __m128 d = _mm_setr_ps(cb[0], cb[1], cb[2], Channels > 3 ? cb[3] : 0.0f);
        const __m128 b = op == comp_op_normal ? s : _mm_setzero_ps();
        const __m128 a = _mm_set1_ps(as);
        const __m128 f = _mm_set1_ps(1.0f - as);
        const __m128 g = _mm_set1_ps(op == comp_op_src_over ? as : 0.0f);
        __m128 v = _mm_add_ps(_mm_mul_ps(b, a), _mm_add_ps(_mm_mul_ps(s, g), _mm_mul_ps(d, f)));
        v = _mm_max_ps(_mm_setzero_ps(), _mm_min_ps(v, _mm_set1_ps(1.0f)));
        alignas(16) std::int32_t bytes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(255.0f))));
        for (int i = 0; i < Channels; ++i)
            p[i] = std::uint8_t(bytes[i]);
    }
#endif
};

struct comp_op_adaptor_gray_f : comp_op_adaptor_f<1, false> {
    static void blend_pix(unsigned op, std::uint8_t* p, unsigned v, unsigned alpha, unsigned cover)
    {
        const std::uint8_t c[1] = {std::uint8_t(v)};
        comp_op_adaptor_f<1, false>::blend_pix(op, p, c, alpha, cover);
    }
};
struct comp_op_adaptor_graya_f : comp_op_adaptor_f<1, true> {
    static void blend_pix(unsigned op, std::uint8_t* p, unsigned v, unsigned alpha, unsigned cover)
    {
        const std::uint8_t c[1] = {std::uint8_t(v)};
        comp_op_adaptor_f<1, true>::blend_pix(op, p, c, alpha, cover);
    }
};
struct comp_op_adaptor_rgb_f : comp_op_adaptor_f<3, false> {
    static void blend_pix(unsigned op, std::uint8_t* p, unsigned r, unsigned g, unsigned b, unsigned alpha,
                          unsigned cover)
    {
        const std::uint8_t c[3] = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
        comp_op_adaptor_f<3, false>::blend_pix(op, p, c, alpha, cover);
    }
};
struct comp_op_adaptor_rgba_f : comp_op_adaptor_f<3, true> {
    static void blend_pix(unsigned op, std::uint8_t* p, unsigned r, unsigned g, unsigned b, unsigned alpha,
                          unsigned cover)
    {
        const std::uint8_t c[3] = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
        comp_op_adaptor_f<3, true>::blend_pix(op, p, c, alpha, cover);
    }
};
struct comp_op_adaptor_cmyk_f : comp_op_adaptor_f<4, false, true> {
    static void blend_pix(unsigned op, std::uint8_t* p, unsigned c, unsigned m, unsigned y, unsigned k,
                          unsigned alpha, unsigned cover)
    {
        const std::uint8_t s[4] = {std::uint8_t(c), std::uint8_t(m), std::uint8_t(y), std::uint8_t(k)};
        comp_op_adaptor_f<4, false, true>::blend_pix(op, p, s, alpha, cover);
    }
};
struct comp_op_adaptor_cmyka_f : comp_op_adaptor_f<4, true, true> {
    static void blend_pix(unsigned op, std::uint8_t* p, unsigned c, unsigned m, unsigned y, unsigned k,
                          unsigned alpha, unsigned cover)
    {
        const std::uint8_t s[4] = {std::uint8_t(c), std::uint8_t(m), std::uint8_t(y), std::uint8_t(k)};
        comp_op_adaptor_f<4, true, true>::blend_pix(op, p, s, alpha, cover);
    }
};

// Normal or plain source-over of a row of `count` source pixels of three
// colour bytes (`sbpp` 3) or three and an alpha byte (`sbpp` 4) onto pixels
// of three colour bytes without alpha, pixel i at coverage covers[i]: each
// target pixel gets the bytes comp_op_adaptor_f<3, false>::blend_pix gives
// it, and one of no alpha or no coverage stays as it is. `premultiplied`
// (with `sbpp` 4): the source's colour bytes are premultiplied by its alpha
// and are brought back to plain ones first, as comp_op_unpremultiply does.
inline void comp_op_blend_rgb_row(unsigned op, std::uint8_t* target, const std::uint8_t* source, unsigned sbpp,
                                  bool premultiplied, const std::uint8_t* covers, unsigned count)
{
#if defined(__SSE2__)
    if (op == comp_op_normal || op == comp_op_src_over) {
        // The lanes of BlendNormalLanes, with the same operations in the
        // same order, filled from the byte table.
        const float* unit = comp_op_unit_bytes();
        const __m128 scale = _mm_set1_ps(255.0f), one = _mm_set1_ps(1.0f), none = _mm_setzero_ps();
        const __m128i zero = _mm_setzero_si128();
        const bool normal = op == comp_op_normal, unpremultiply = premultiplied && sbpp == 4;
        for (unsigned i = 0; i < count; ++i, target += 3, source += sbpp) {
            const unsigned alpha = sbpp == 4 ? source[3] : 255u, cover = covers[i];
            if (alpha == 0 || cover == 0)
                continue;
            const float as = unit[alpha] * unit[cover];
            unsigned c0 = source[0], c1 = source[1], c2 = source[2];
            if (unpremultiply && alpha != 255) {
                c0 = comp_op_unpremultiply(c0, alpha);
                c1 = comp_op_unpremultiply(c1, alpha);
                c2 = comp_op_unpremultiply(c2, alpha);
            }
            const __m128 cs = _mm_setr_ps(unit[c0], unit[c1], unit[c2], 0.0f);
            const __m128 cb = _mm_setr_ps(unit[target[0]], unit[target[1]], unit[target[2]], 0.0f);
            const __m128 b = normal ? cs : none;
            const __m128 a = _mm_set1_ps(as);
            const __m128 f = _mm_set1_ps(1.0f - as);
            const __m128 g = normal ? none : a;
            __m128 v = _mm_add_ps(_mm_mul_ps(b, a), _mm_add_ps(_mm_mul_ps(cs, g), _mm_mul_ps(cb, f)));
            v = _mm_max_ps(none, _mm_min_ps(v, one));
            const __m128i bytes = _mm_cvttps_epi32(_mm_mul_ps(v, scale));
            const std::uint32_t out =
                std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(bytes, zero), zero)));
            std::memcpy(target, &out, 3);
        }
        return;
    }
#endif
    for (unsigned i = 0; i < count; ++i, target += 3, source += sbpp) {
        const unsigned alpha = sbpp == 4 ? source[3] : 255u;
        if (alpha == 0 || covers[i] == 0)
            continue;
        std::uint8_t c[3] = {source[0], source[1], source[2]};
        if (premultiplied && sbpp == 4 && alpha != 255)
            for (std::uint8_t& v : c)
                v = comp_op_unpremultiply(v, alpha);
        comp_op_adaptor_f<3, false>::blend_pix(op, target, c, alpha, covers[i]);
    }
}

// Calls f with the adaptor of a pixel layout: `channels` 1, 3 or 4 colour
// bytes, with or without an alpha byte.
template <class F>
void visit_comp_op_adaptor(unsigned channels, bool alpha, F&& f)
{
    if (channels == 1) {
        if (alpha)
            f(comp_op_adaptor_f<1, true>());
        else
            f(comp_op_adaptor_f<1, false>());
    } else if (channels == 3) {
        if (alpha)
            f(comp_op_adaptor_f<3, true>());
        else
            f(comp_op_adaptor_f<3, false>());
    } else {
        if (alpha)
            f(comp_op_adaptor_f<4, true, true>());
        else
            f(comp_op_adaptor_f<4, false, true>());
    }
}

} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
