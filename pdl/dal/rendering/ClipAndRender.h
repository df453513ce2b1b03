#pragma once
// Renderer::ClipAndRender: an area whose colours come from a span generator
// (image samples, glyph coverage, stencil masks), limited to the clip in
// force. A rectangle and the area are combined on anti-aliased scanlines,
// the rectangle's scanlines made once per clip (its version) and kept while
// it is in force; a clip's coverage mask multiplies the area's coverage as
// it is swept, unless the area lies wholly outside it or where it is full.
// Included by the drawing files that use it.
#include <agg_renderer_scanline.h>
#include <agg_scanline_boolean_algebra.h>
#include <agg_scanline_storage_aa.h>
#include <agg_scanline_u.h>

#include "pdl/dal/rendering/RendererPipelines.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// Renders the area's spans through the generator, intersected with `clip`
// (scanlines of the clip path) unless it is null. The generator is prepared
// once, and not at all when nothing is left to paint.
template <class BaseRenderer, class SpanAllocator, class SpanGenerator>
void RenderSpansClipped(Rasterizer& area, agg::scanline_storage_aa8* clip, BaseRenderer& base,
                        SpanAllocator& allocator, SpanGenerator& generator)
{
    agg::scanline32_u8 scanline;
    if (!clip) {
        agg::render_scanlines_aa(area, scanline, base, allocator, generator);
        return;
    }
    agg::scanline32_u8 first, second;
    agg::scanline_storage_aa8 storage;
    agg::sbool_intersect_shapes_aa(area, *clip, first, second, scanline, storage);
    if (!storage.rewind_scanlines())
        return;
    scanline.reset(storage.min_x(), storage.max_x());
    generator.prepare();
    while (storage.sweep_scanline(scanline))
        agg::render_scanline_aa(scanline, base, allocator, generator);
}

template <class BaseRenderer, class SpanAllocator, class SpanGenerator>
void Renderer::ClipAndRender(Rasterizer& area, BaseRenderer& base, SpanAllocator& allocator,
                             SpanGenerator& generator)
{
    if (!m_State.m_HasClip || m_State.m_Clip.IsRectangle()) {
        agg::scanline_storage_aa8* clip = !m_State.m_HasClip ? nullptr : &m_Pipes->ClipScanlines(m_State);
        RenderSpansClipped(area, clip, base, allocator, generator);
        return;
    }
    // An area outside the mask paints nothing; one where the mask is full
    // is painted as it is.
    if (area.rewind_scanlines()) {
        const double box[4] = {double(area.min_x()), double(area.min_y()), double(area.max_x()) + 1,
                               double(area.max_y()) + 1};
        switch (m_State.m_Clip.Meet(box)) {
        case ClipRegion::Meeting::Outside:
            return;
        case ClipRegion::Meeting::Inside:
            RenderSpansClipped(area, nullptr, base, allocator, generator);
            return;
        default:
            break;
        }
    }
    area.SetMask(m_State.m_Clip.Mask());
    RenderSpansClipped(area, nullptr, base, allocator, generator);
    area.SetMask(nullptr);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
