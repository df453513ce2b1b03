// Type 3 glyphs kept by the document's glyph cache. A glyph whose procedure
// begins with d1 paints in the colour of the text; when it paints nothing but
// stencil masks placed on whole pixels, it draws the same spans wherever its
// device matrix differs by whole pixels only. Its first run records them
// (RendererImageMasks.cpp) and draws them from the record; a later use with
// the same font, code, matrix and fractional origin draws the record moved,
// without running the procedure. A procedure that paints anything else, or
// that could differ from one use to the next (a graphics state, optional
// content, an XObject named in the page's resources, a warning), is kept as
// such and runs at every use, as does every d0 glyph.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include <agg_span_allocator.h>

#include "pdl/adp/content/AllOperators.h"
#include "pdl/dal/rendering/RendererImageSupport.h"
#include "pdl/dal/rendering/RendererPipelines.h"
#include "pdl/dal/rendering/Type3Record.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

using ADP::Content::OperatorType;

bool Renderer::Type3Record::Watch::BeforeOperatorProcessing(const ADP::Content::Operator& op)
{
    switch (op.Type) {
    case OperatorType::Do:
        // A stencil mask is recorded, a colour image draws nothing after d1;
        // either is the same on every page only when named by the font.
        if (!m_Record.ownResources)
            m_Record.usable = false;
        break;
    case OperatorType::sh:
    case OperatorType::TJ:
    // A graphics state may change the paint; optional content and the
    // compatibility depth may differ from one use to the next.
    case OperatorType::gs:
    case OperatorType::BDC:
    case OperatorType::BX:
    case OperatorType::EX:
        m_Record.usable = false;
        break;
    default:
        // Paths painted; n only ends a path (a clip does not cut stencils
        // after d1).
        if (op.IsPathPaintingOperator() && op.Type != OperatorType::n)
            m_Record.usable = false;
        break;
    }
    return true;
}

void Renderer::Type3Record::Watch::EnteringXObjectForm(const std::string&)
{
    m_Record.usable = false;
}

namespace {

// The device matrix of a stencil: the glyph's, then each cm of its chain, as
// the procedure's cm operators compute it.
agg::trans_affine ApplyChain(const agg::trans_affine& start, const std::vector<double>& chain)
{
    agg::trans_affine ctm = start;
    for (std::size_t i = 0; i + 5 < chain.size(); i += 6) {
        agg::trans_affine matrix(chain[i], chain[i + 1], chain[i + 2], chain[i + 3], chain[i + 4], chain[i + 5]);
        matrix.multiply(ctm);
        ctm = matrix;
    }
    return ctm;
}

} // namespace

bool Renderer::StencilOnWholePixels(const agg::trans_affine& fitted, double box[4]) const
{
    const double corners[4][2] = {{fitted.tx, fitted.ty},
                                  {fitted.tx + fitted.sx, fitted.ty + fitted.shy},
                                  {fitted.tx + fitted.shx, fitted.ty + fitted.sy},
                                  {fitted.tx + fitted.sx + fitted.shx, fitted.ty + fitted.shy + fitted.sy}};
    bool whole = (fitted.shx == 0 && fitted.shy == 0) || (fitted.sx == 0 && fitted.sy == 0);
    box[0] = box[2] = corners[0][0];
    box[1] = box[3] = corners[0][1];
    for (const auto& corner : corners) {
        whole = whole && corner[0] == std::floor(corner[0]) && corner[1] == std::floor(corner[1]);
        box[0] = std::min(box[0], corner[0]);
        box[1] = std::min(box[1], corner[1]);
        box[2] = std::max(box[2], corner[0]);
        box[3] = std::max(box[3], corner[1]);
    }
    return whole;
}

bool Renderer::StrictlyInsideAreaAndClip(const double box[4]) const
{
    return box[0] > m_DeviceArea[0] && box[2] < m_DeviceArea[2] && box[1] > m_DeviceArea[1] &&
           box[3] < m_DeviceArea[3] && (!m_State.m_HasClip || InsideRectangularClip(box[0], box[1], box[2], box[3]));
}

const StencilPlacement* Renderer::FindPlacement(const Options& options, Type3Stencil& stencil,
                                                const agg::trans_affine& fitted, StencilPlacement& scratch,
                                                std::size_t& added)
{
    const double linear[4] = {fitted.sx, fitted.shy, fitted.shx, fitted.sy};
    for (const StencilPlacement& placement : stencil.placements)
        if (placement.linear[0] == linear[0] && placement.linear[1] == linear[1] &&
            placement.linear[2] == linear[2] && placement.linear[3] == linear[3])
            return &placement;
    StencilPlacement made;
    if (!PlaceStencil(options, stencil, fitted, made))
        return nullptr;
    if (stencil.placements.size() >= Type3Glyph::kMaxPlacements) {
        scratch = std::move(made);
        return &scratch;
    }
    added += made.Bytes();
    stencil.placements.push_back(std::move(made));
    return &stencil.placements.back();
}

bool Renderer::DrawKeptType3Glyph(const Options& options, Core& core, const std::string& code,
                                  const agg::trans_affine& ctm, Type3Record& record)
{
    if (!m_Pipes || code.empty() || code.size() > 4 || m_State.m_BlendMode != 1 || m_State.m_SoftMaskData)
        return false;
    GlyphCache& cache = Glyphs(core);
    if (!cache.Enabled())
        return false;
    std::uint8_t color[5];
    PackSolidColor(false, color);
    if (color[4] == 0)
        return false;

    GlyphCache::Type3Key key;
    key.font = m_State.m_Font.GetRef();
    std::uint64_t bytes = 0;
    for (unsigned char byte : code)
        bytes = bytes << 8 | byte;
    key.code = std::uint64_t(code.size()) << 32 | bytes;
    key.options = (options.m_RenderImages ? 1u : 0u) | (options.m_RenderPaths ? 2u : 0u);

    if (Type3Glyph* kept = cache.FindType3(key)) {
        // Drawn from the cache only where the procedure's run would draw the
        // same: every stencil on whole pixels strictly inside the area drawn
        // and the clip, and no q of the procedure refused.
        if (!kept->usable || m_Nesting >= kMaxNesting || m_SavedStates.size() + kept->depth >= kMaxSavedStates)
            return false;
        const std::size_t count = kept->stencils.size();
        // Most glyphs paint one stencil: a few are placed without allocating.
        const std::size_t kLocal = 4;
        agg::trans_affine fittedLocal[kLocal];
        StencilPlacement scratchLocal[kLocal];
        const StencilPlacement* placementsLocal[kLocal];
        std::vector<agg::trans_affine> fittedMore;
        std::vector<StencilPlacement> scratchMore;
        std::vector<const StencilPlacement*> placementsMore;
        agg::trans_affine* fitted = fittedLocal;
        StencilPlacement* scratch = scratchLocal;
        const StencilPlacement** placements = placementsLocal;
        if (count > kLocal) {
            fittedMore.resize(count);
            scratchMore.resize(count);
            placementsMore.resize(count);
            fitted = fittedMore.data();
            scratch = scratchMore.data();
            placements = placementsMore.data();
        }
        std::fill(placements, placements + count, nullptr);
        std::size_t added = 0;
        bool drawable = true;
        for (std::size_t i = 0; i < count && drawable; ++i) {
            fitted[i] = GridFitted(ApplyChain(ctm, kept->stencils[i].chain));
            double box[4];
            drawable = StencilOnWholePixels(fitted[i], box) && StrictlyInsideAreaAndClip(box) &&
                       (placements[i] = FindPlacement(options, kept->stencils[i], fitted[i], scratch[i], added));
        }
        if (added)
            cache.GrewBy(added);
        if (!drawable)
            return false;
        for (std::size_t i = 0; i < count; ++i)
            DrawStencilPlacement(*placements[i], static_cast<long long>(fitted[i].tx),
                                 static_cast<long long>(fitted[i].ty), color);
        return true;
    }
    record.cache = &cache;
    record.key = key;
    record.font = m_State.m_Font;
    record.glyph.reset(new Type3Glyph);
    record.start = ctm;
    std::memcpy(record.color, color, sizeof color);
    record.buffer = m_Buffer;
    record.ownResources = !m_State.m_Font->Resources.IsEmpty();
    return false;
}

void Renderer::KeepType3Glyph(Type3Record& record)
{

    if (!record.cache || !record.keep)
        return;
    if (!record.usable) {
        record.glyph.reset(new Type3Glyph);
        record.glyph->usable = false;
    }
    record.cache->KeepType3(record.font, record.key, std::move(record.glyph));
}

void Renderer::RecordStencil(const Options& options, std::uint32_t width, std::uint32_t height,
                             const std::uint8_t* samples, std::size_t samplesSize, bool paintOnes,
                             const agg::trans_affine& fitted, const std::uint8_t color[5])
{
    Type3Record& record = *m_Type3Record;
    double box[4];
    const bool whole = StencilOnWholePixels(fitted, box);
    const agg::trans_affine placed = ApplyChain(record.start, record.chain);
    const bool sameMatrix = placed.sx == m_State.m_CTM.sx && placed.shy == m_State.m_CTM.shy &&
                            placed.shx == m_State.m_CTM.shx && placed.sy == m_State.m_CTM.sy &&
                            placed.tx == m_State.m_CTM.tx && placed.ty == m_State.m_CTM.ty;
    const bool samePaint = std::memcmp(color, record.color, sizeof record.color) == 0 && m_State.m_BlendMode == 1 &&
                           !m_State.m_SoftMaskData && m_Buffer == record.buffer && !m_ClipPending;
    const bool inside = StrictlyInsideAreaAndClip(box);
    record.usable = whole && sameMatrix && samePaint && inside;
    record.keep = record.keep && (!whole || !sameMatrix || !samePaint || inside);
    if (!record.usable)
        return;
    Type3Glyph& glyph = *record.glyph;
    glyph.stencils.emplace_back();
    Type3Stencil& stencil = glyph.stencils.back();
    stencil.chain = record.chain;
    stencil.width = width;
    stencil.height = height;
    stencil.paintOnes = paintOnes;
    stencil.samples.assign(reinterpret_cast<const char*>(samples), samplesSize);
    StencilPlacement scratch;
    std::size_t added = 0;
    const StencilPlacement* placement = FindPlacement(options, stencil, fitted, scratch, added);
    if (!placement) {
        record.usable = false;
        return;
    }
    DrawStencilPlacement(*placement, static_cast<long long>(fitted.tx), static_cast<long long>(fitted.ty), color);
}

void Renderer::DrawStencilPlacement(const StencilPlacement& placement, long long originX, long long originY,
                                    const std::uint8_t color[5])
{
    // What render_scanline_aa does with the stencil's generator, from the
    // placement: each span's colours are the paint with the mask's coverage
    // as alpha (times the fill alpha), blended with the rasteriser's covers.
    Pipelines& pipes = *m_Pipes;
    pipes.Visit(static_cast<int>(TargetFormat()), [&](auto& pipeline) {
        typedef typename std::decay<decltype(pipeline)>::type pipeline_type;
        typedef typename pipeline_type::color_type color_type;
        const unsigned alpha = color[4];
        if (alpha == 255 && !pipes.m_MaskInUse) {
            // The mask's coverage is each pixel's alpha: blended straight
            // into the pixels, clipped as renderer_base clips a span.
            auto& base = pipeline.m_PlainBase;
            agg::int8u comps[AGG::color_channels<color_type>::count];
            AGG::color_channels<color_type>::get(AGG::color_channels<color_type>::make(color, 255), comps);
            for (const StencilPlacement::Span& span : placement.spans) {
                int x = int(span.x + originX), len = int(span.length);
                const int y = int(span.y + originY);
                if (y > base.ymax() || y < base.ymin())
                    continue;
                const std::uint8_t* coverage = &placement.coverage[span.at];
                const std::uint8_t* covers = &placement.covers[span.at];
                if (x < base.xmin()) {
                    const int d = base.xmin() - x;
                    len -= d;
                    if (len <= 0)
                        continue;
                    coverage += d;
                    covers += d;
                    x = base.xmin();
                }
                if (x + len > base.xmax()) {
                    len = base.xmax() - x + 1;
                    if (len <= 0)
                        continue;
                }
                base.ren().blend_alpha_hspan(x, y, unsigned(len), comps, coverage, covers);
            }
            return;
        }
        for (const StencilPlacement::Span& span : placement.spans) {
            color_type* colors = pipeline.m_Spans.allocate(span.length);
            const std::uint8_t* coverage = &placement.coverage[span.at];
            for (unsigned i = 0; i < span.length; ++i) {
                const unsigned a = alpha == 255 ? coverage[i] : (unsigned(coverage[i]) * alpha + 127) / 255;
                colors[i] = AGG::color_channels<color_type>::make(color, agg::int8u(a));
            }
            const int x = int(span.x + originX), y = int(span.y + originY);
            const std::uint8_t* covers = &placement.covers[span.at];
            if (pipes.m_MaskInUse)
                pipeline.m_Base.blend_color_hspan(x, y, int(span.length), colors, covers, *covers);
            else
                pipeline.m_PlainBase.blend_color_hspan(x, y, int(span.length), colors, covers, *covers);
        }
    });
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
