#pragma once
// The drawing machinery of a renderer, built once over the target: for each
// of the six pixel formats the format, its view through the clip mask and
// the base renderers over both; the clip mask; the three rasterisers; the
// glyph engine with its cache; and the scanlines of the clip in force.
// Included only by the renderer's own files.
#include <cstdint>

#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_storage_aa.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/rendering/FontEngine.h"
#include "pdl/dal/rendering/GlyphCache.h"
#include "pdl/dal/rendering/PixelFormats.h"
#include "pdl/dal/rendering/Rasterizer.h"
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Stream_Pattern_Type1;
class Stream_XObject_Form;
}
namespace DAL {
namespace Rendering {

template <class PixFmt>
struct FormatPipeline {
    typedef PixFmt pixfmt_type;
    typedef typename PixFmt::color_type color_type;
    typedef AGG::pixfmt_amask_adaptor<PixFmt> masked_type;
    // Through the clip mask.
    typedef agg::renderer_base<masked_type> base_type;
    // Straight onto the format, while every mask byte is 255 (which would
    // leave every coverage as it is).
    typedef agg::renderer_base<PixFmt> plain_base_type;

    FormatPipeline(AGG::row_accessor& rows, const AGG::clip_mask& mask)
        : m_Pixfmt(rows), m_Masked(m_Pixfmt, mask), m_Base(m_Masked), m_PlainBase(m_Pixfmt)
    {
    }
    // After the rows were attached anew (an offscreen buffer of the same size).
    void Reset()
    {
        m_Base.reset_clipping(true);
        m_PlainBase.reset_clipping(true);
    }

    // A colour of this format from component bytes and an alpha.
    static color_type MakeColor(const std::uint8_t bytes[5]);

    PixFmt m_Pixfmt;
    masked_type m_Masked;
    base_type m_Base;
    plain_base_type m_PlainBase;
    // Colours of spans drawn from records (kept Type 3 glyphs), reused.
    agg::span_allocator<color_type> m_Spans;
};

template <>
inline agg::gray8 FormatPipeline<AGG::pixfmt_alpha_blend_gray>::MakeColor(const std::uint8_t b[5])
{
    return agg::gray8(b[0], b[4]);
}
template <>
inline agg::gray8 FormatPipeline<AGG::pixfmt_alpha_blend_graya>::MakeColor(const std::uint8_t b[5])
{
    return agg::gray8(b[0], b[4]);
}
template <>
inline agg::rgba8 FormatPipeline<AGG::pixfmt_alpha_blend_rgb>::MakeColor(const std::uint8_t b[5])
{
    return agg::rgba8(b[0], b[1], b[2], b[4]);
}
template <>
inline agg::rgba8 FormatPipeline<AGG::pixfmt_alpha_blend_rgba>::MakeColor(const std::uint8_t b[5])
{
    return agg::rgba8(b[0], b[1], b[2], b[4]);
}
template <>
inline AGG::cmyka8 FormatPipeline<AGG::pixfmt_alpha_blend_cmyk>::MakeColor(const std::uint8_t b[5])
{
    return AGG::cmyka8(b[0], b[1], b[2], b[3], b[4]);
}
template <>
inline AGG::cmyka8 FormatPipeline<AGG::pixfmt_alpha_blend_cmyka>::MakeColor(const std::uint8_t b[5])
{
    return AGG::cmyka8(b[0], b[1], b[2], b[3], b[4]);
}

struct Pipelines {
    Pipelines(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, std::int32_t stride);

    // Calls f with the pipeline of the format.
    template <class F>
    void Visit(int format, F&& f)
    {
        switch (format) {
        case 0: f(m_Gray); break;
        case 1: f(m_GrayA); break;
        case 2: f(m_RGB); break;
        case 3: f(m_RGBA); break;
        case 4: f(m_CMYK); break;
        default: f(m_CMYKA); break;
        }
    }
    // Attaches the target rows to another buffer of the same size.
    void AttachTarget(std::uint8_t* buffer, std::int32_t stride);
    // Attaches the target rows to a buffer that holds only `region` (x0, y0,
    // x1, y1, half-open) of the target: rows `rowBytes` apart, row y0 first.
    void AttachRegion(std::uint8_t* rows, std::int32_t rowBytes, unsigned bpp, const std::int32_t region[4]);
    // Puts back rows as row_accessor::buf() and stride() gave them, drawing
    // limited to `region`.
    void Reattach(std::uint8_t* buf, int stride, const std::int32_t region[4]);
    // Limits every pipeline's drawing to `region` (x0, y0, x1, y1, half-open).
    void ClipAll(const std::int32_t region[4]);
    // The scanlines of `state`'s clip (its rectangle, or its mask's
    // coverage), made in m_ClipRasterizer once per clip version.
    agg::scanline_storage_aa8& ClipScanlines(const Renderer::GraphicsState& state);

    // The clip mask, every byte 255, made on first use: drawing reads it only
    // while m_MaskInUse is set. Set that when the mask is given anything but
    // 255 (a tiling pattern's area), and fill it with 255 again afterwards
    // (FillClipMask, or GiveBackAreaMask).
    std::vector<std::uint8_t>& ClipMask();
    // The clip mask with every byte 0, for a tiling pattern's area: after an
    // area given back by GiveBackAreaMask only the bytes of its bounds are
    // cleared, not the whole mask.
    std::vector<std::uint8_t>& ZeroedClipMask();
    // Every byte of the mask 255 again, the mask no longer in use.
    void FillClipMask();
    // Ends the use of a mask that holds 0 outside m_AreaBounds (an area's,
    // m_AreaMask set): the next ClipMask fills it with 255, the next
    // ZeroedClipMask clears the bounds alone. Pattern after pattern then
    // costs the bounds of their areas, not the page.
    void GiveBackAreaMask();

    std::uint32_t m_Width;
    std::uint32_t m_Height;
    AGG::row_accessor m_TargetRows;
    std::vector<std::uint8_t> m_ClipMaskBuffer;
    AGG::row_accessor m_ClipMaskRows;
    AGG::clip_mask m_ClipMask;
    bool m_MaskInUse = false;
    // Whether the mask in use holds 0 outside m_AreaBounds (x0, y0, x1, y1,
    // inclusive; empty when x0 > x1 or y0 > y1): a pattern's area as
    // KeepPatternArea made it, only stencils multiplied into it since.
    bool m_AreaMask = false;
    int m_AreaBounds[4] = {0, 0, -1, -1};
    // Whether the mask, not in use, holds 0 outside m_AreaBounds and is yet
    // to be filled with 255.
    bool m_AreaGivenBack = false;

    FormatPipeline<AGG::pixfmt_alpha_blend_gray> m_Gray;
    FormatPipeline<AGG::pixfmt_alpha_blend_graya> m_GrayA;
    FormatPipeline<AGG::pixfmt_alpha_blend_rgb> m_RGB;
    FormatPipeline<AGG::pixfmt_alpha_blend_rgba> m_RGBA;
    FormatPipeline<AGG::pixfmt_alpha_blend_cmyk> m_CMYK;
    FormatPipeline<AGG::pixfmt_alpha_blend_cmyka> m_CMYKA;

    Rasterizer m_StrokeRasterizer;
    Rasterizer m_FillRasterizer;
    Rasterizer m_ClipRasterizer;

    AGG::font_engine_freetype_base_pdl m_FontEngine;
    // Used only while the renderer draws without the document's cache.
    GlyphCache m_Glyphs;

    agg::scanline_storage_aa8 m_ClipScanlines;
    std::uint64_t m_ClipScanlinesVersion = 0;
    bool m_ClipScanlinesValid = false;
};

// A parsed form content kept by the renderer; the handle keeps the form's
// record, and with it the key, alive.
struct Renderer::FormEntry {
    ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> m_Form;
    boost::shared_ptr<const ADP::Content::Operators> m_Operators;
};

// The same for the cell of a tiling pattern.
struct Renderer::PatternEntry {
    ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1> m_Pattern;
    boost::shared_ptr<const ADP::Content::Operators> m_Operators;
};

// Sweeps `rasterizer` in one colour. Goes through the renderer object, not
// agg::render_scanlines_aa_solid, which does not compile with the 32-bit
// scanlines (16-bit ones wrap on targets wider than 32,767 pixels).
template <class Rasterizer_, class Scanline, class Base, class Color>
void RenderScanlinesSolid(Rasterizer_& rasterizer, Scanline& scanline, Base& base, const Color& color)
{
    agg::renderer_scanline_aa_solid<Base> renderer(base);
    renderer.color(color);
    agg::render_scanlines(rasterizer, scanline, renderer);
}

// Renders `rasterizer` with one colour into the target, through the clip
// mask while it is in use.
template <class Pipeline>
void RenderSolidColor(Pipelines& pipes, Pipeline& pipeline, Rasterizer& rasterizer, const std::uint8_t bytes[5])
{
    agg::scanline32_u8 scanline;
    const typename Pipeline::color_type color = Pipeline::MakeColor(bytes);
    if (pipes.m_MaskInUse)
        RenderScanlinesSolid(rasterizer, scanline, pipeline.m_Base, color);
    else
        RenderScanlinesSolid(rasterizer, scanline, pipeline.m_PlainBase, color);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
