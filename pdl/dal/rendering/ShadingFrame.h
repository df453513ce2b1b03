#pragma once
// The frame of a shading's drawing (Renderer::DrawShading): what every
// shading type's branch works with, and the one way the branches of the
// types painted by spans reach the target.
//
// A branch is a function template over the target's base renderer, made
// once for each of the six pixel formats (QVT_SHADING_PIXEL_FORMATS) in the
// branch's own file. It reads the shading through the frame's handle, maps
// its geometry through the frame's matrix (shading space to device pixels),
// converts its colours from the frame's colour space into the target colour
// space, and paints within the paint area, cut to the BBox when there is
// one. Included only by the renderer's shading files.
#include <utility>

#include <agg_renderer_scanline.h>
#include <agg_scanline_boolean_algebra.h>
#include <agg_scanline_storage_aa.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_solid.h>
#include <agg_span_gouraud_gray.h>
#include <agg_span_gouraud_rgba.h>
#include <agg_trans_affine.h>

#include "pdl/adp/graphics/Shading.h"
#include "pdl/dal/rendering/RendererPipelines.h"
#include "pdl/dal/rendering/SpanGouraudCmyka.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

struct ImageStore;

typedef ADP::Memory::SwapablePtr<ADP::Function> FunctionPtr;
// A shading's /Function: one function (first), or else an array of
// functions (second), one per colour component; both empty without one.
typedef std::pair<FunctionPtr, ADP::Shading::A_Function::Ptr> ShadingFunction;

// The six target pixel formats, for the instances of the branches.
#define QVT_SHADING_PIXEL_FORMATS(X)  \
    X(AGG::pixfmt_alpha_blend_gray)   \
    X(AGG::pixfmt_alpha_blend_graya)  \
    X(AGG::pixfmt_alpha_blend_rgb)    \
    X(AGG::pixfmt_alpha_blend_rgba)   \
    X(AGG::pixfmt_alpha_blend_cmyk)   \
    X(AGG::pixfmt_alpha_blend_cmyka)

// The Gouraud span of triangle meshes for a colour type.
template <class Color>
struct GouraudSpan;
template <>
struct GouraudSpan<agg::gray8> {
    typedef agg::span_gouraud_gray<agg::gray8> type;
};
template <>
struct GouraudSpan<agg::rgba8> {
    typedef agg::span_gouraud_rgba<agg::rgba8> type;
};
template <>
struct GouraudSpan<AGG::cmyka8> {
    typedef AGG::span_gouraud_cmyka<AGG::cmyka8> type;
};

template <class BaseRenderer>
struct ShadingFrame {
    typedef BaseRenderer base_type;
    typedef typename BaseRenderer::color_type color_type;

    const Renderer::Options& options;
    Core& core;
    ADP::ShadingPtr shading;
    // The shading's colour space, a Device space mapped to the content's
    // Default space where the caller asked for it.
    Renderer::ColorSpacePtr colorSpace;
    ShadingFunction function;
    // Shading space to device pixels: the current transformation matrix.
    agg::trans_affine matrix;
    ColorSpace target;
    // The region that may be painted, in device pixels; swept, never changed.
    Rasterizer& area;
    // The BBox in device pixels; null when the shading has none.
    Rasterizer* bbox;
    BaseRenderer& base;
    // The area drawn (xmin, ymin, xmax, ymax), which bounds every rasteriser.
    const double* deviceArea;
    // Device pixels per user-space unit.
    double deviceScale;
    // Where converted ramps are kept for the drawing's other shadings; may
    // be null.
    ImageStore* ramps;
    // A shading pattern's Background: the target's components and alpha,
    // painted where the shading does not reach; null for sh or without one.
    const std::uint8_t* background = nullptr;

    // A rasteriser of the frame's own (non-zero, bounded by the area drawn).
    void Prepare(Rasterizer& rasterizer) const
    {
        rasterizer.reset();
        rasterizer.filling_rule(agg::fill_non_zero);
        rasterizer.clip_box(deviceArea[0], deviceArea[1], deviceArea[2], deviceArea[3]);
    }
};

// Renders the spans of `generator` over the paint area, intersected with the
// BBox and with `extra` where they are given; where shapes overlap in part,
// the pixel's coverage is the product of their coverages.
template <class Base, class Allocator, class Generator>
void PaintShadingSpans(ShadingFrame<Base>& frame, Allocator& allocator, Generator& generator,
                       Rasterizer* extra = nullptr)
{
    agg::renderer_scanline_aa<Base, Allocator, Generator> renderer(frame.base, allocator, generator);
    agg::scanline32_u8 scanline, first, second;
    Rasterizer* cut = frame.bbox ? frame.bbox : extra;
    Rasterizer* more = frame.bbox ? extra : nullptr;
    if (!cut) {
        agg::render_scanlines(frame.area, scanline, renderer);
    } else if (!more) {
        agg::sbool_intersect_shapes_aa(frame.area, *cut, first, second, scanline, renderer);
    } else {
        agg::scanline_storage_aa8 storage;
        agg::sbool_intersect_shapes_aa(frame.area, *cut, first, second, scanline, storage);
        agg::sbool_intersect_shapes_aa(storage, *more, first, second, scanline, renderer);
    }
}

// Fills the paint area, cut to the BBox, with the frame's background, when
// there is one: for the shadings whose colours do not reach beyond their
// geometry (a function's domain, a mesh), painted before them. At pixels
// the paint covers in part the shading's edge is then laid over a partly
// covered background.
template <class Base>
void PaintBackground(ShadingFrame<Base>& frame)
{
    if (!frame.background)
        return;
    typedef typename Base::color_type color_type;
    agg::span_solid<color_type> generator;
    generator.color(AGG::color_channels<color_type>::make(frame.background, 255));
    agg::span_allocator<color_type> allocator;
    PaintShadingSpans(frame, allocator, generator);
}

// The branches, one per kind of shading, each made for the six formats.
template <class Base>
void PaintFunctionBased(ShadingFrame<Base>& frame);
template <class Base>
void PaintAxial(ShadingFrame<Base>& frame);
template <class Base>
void PaintRadial(ShadingFrame<Base>& frame);
template <class Base>
void PaintFreeForm(ShadingFrame<Base>& frame);
template <class Base>
void PaintLattice(ShadingFrame<Base>& frame);
template <class Base>
void PaintPatches(ShadingFrame<Base>& frame);

#define QVT_SHADING_BRANCH_DECLARE(Format)                                                      \
    extern template void PaintFunctionBased(ShadingFrame<FormatPipeline<Format>::base_type>&); \
    extern template void PaintAxial(ShadingFrame<FormatPipeline<Format>::base_type>&);         \
    extern template void PaintRadial(ShadingFrame<FormatPipeline<Format>::base_type>&);        \
    extern template void PaintFreeForm(ShadingFrame<FormatPipeline<Format>::base_type>&);      \
    extern template void PaintLattice(ShadingFrame<FormatPipeline<Format>::base_type>&);       \
    extern template void PaintPatches(ShadingFrame<FormatPipeline<Format>::base_type>&);
QVT_SHADING_PIXEL_FORMATS(QVT_SHADING_BRANCH_DECLARE)
#undef QVT_SHADING_BRANCH_DECLARE

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
