// Stencil masks: one-bit images painted in the fill colour where their
// samples say so (samples of 0 under Decode [0 1], of 1 under [1 0]), placed
// on the unit square like any image, anti-aliased at their edges and clipped
// like a fill. Reduced masks are area-averaged when resampling is allowed.
// A fill with a pattern paints the pattern through the mask: the mask's
// coverage goes into the clip mask and the pattern is drawn through it.
// Inside a Type 3 glyph that is being kept, a stencil's spans are recorded
// and drawn from the record (RendererType3Cache.cpp).
#include <algorithm>
#include <cmath>
#include <cstring>

#include <agg_scanline_u.h>
#include <agg_span_allocator.h>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/dal/rendering/ClipAndRender.h"
#include "pdl/dal/rendering/ImageMaskSpans.h"
#include "pdl/dal/rendering/RendererImageSupport.h"
#include "pdl/dal/rendering/Type3Record.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

template <class Color>
struct MaskFormat;
template <>
struct MaskFormat<agg::gray8> {
    typedef AGG::pixfmt_alpha_blend_gray type;
};
template <>
struct MaskFormat<agg::rgba8> {
    typedef AGG::pixfmt_alpha_blend_rgb type;
};
template <>
struct MaskFormat<AGG::cmyka8> {
    typedef AGG::pixfmt_alpha_blend_cmyk type;
};

// One stencil drawing.
struct StencilDraw {
    const ImagePixelFormat* source;
    agg::trans_affine inverse;
    bool resample;
    std::uint16_t paintOnes;
    std::uint8_t color[5];
};

// The nearest-neighbour or the area-averaging generator of a drawing, the
// fill alpha scaling the coverage.
template <class Color>
class StencilSpanGenerator {
public:
    typedef typename MaskFormat<Color>::type Format;
    typedef AGG::image_mask_accessor<Format> Source;

    explicit StencilSpanGenerator(const StencilDraw& draw)
        : m_Rows(draw.source->rows), m_Format(m_Rows), m_Source(m_Format, *draw.source),
          m_Interpolator(draw.inverse), m_Color(AGG::color_channels<Color>::make(draw.color, 255)),
          m_NN(m_Source, m_Interpolator, m_Color, draw.paintOnes),
          m_RS(m_Source, m_Interpolator, AGG::bilinear_filter(), m_Color, draw.paintOnes), m_Resample(draw.resample),
          m_Alpha(draw.color[4])
    {
    }
    void prepare()
    {
        if (m_Resample)
            m_RS.prepare();
    }
    void generate(Color* span, int x, int y, unsigned len)
    {
        if (m_Resample)
            m_RS.generate(span, x, y, len);
        else
            m_NN.generate(span, x, y, len);
        if (m_Alpha != 255)
            for (unsigned i = 0; i < len; ++i)
                span[i].a = agg::int8u((unsigned(span[i].a) * m_Alpha + 127) / 255);
    }

private:
    AGG::row_accessor m_Rows;
    Format m_Format;
    Source m_Source;
    AGG::image_interpolator m_Interpolator;
    Color m_Color;
    AGG::span_image_mask_filter_nn<Source, Color> m_NN;
    AGG::span_image_mask_resample_affine<Source, Color> m_RS;
    bool m_Resample;
    unsigned m_Alpha;
};

template <class Pipeline>
void RenderStencil(Pipelines& pipes, Pipeline& pipeline, Rasterizer& area, agg::scanline_storage_aa8* clip,
                   const StencilDraw& draw)
{
    typedef typename Pipeline::color_type Color;
    StencilSpanGenerator<Color> generator(draw);
    agg::span_allocator<Color> allocator;
    if (pipes.m_MaskInUse)
        RenderSpansClipped(area, clip, pipeline.m_Base, allocator, generator);
    else
        RenderSpansClipped(area, clip, pipeline.m_PlainBase, allocator, generator);
}

// Scales every byte of the clip mask under the area by the stencil's
// coverage there.
void MultiplyIntoMask(Rasterizer& area, std::vector<std::uint8_t>& mask, std::uint32_t width, std::uint32_t height,
                      const StencilDraw& draw)
{
    StencilSpanGenerator<agg::gray8> generator(draw);
    generator.prepare();
    agg::span_allocator<agg::gray8> allocator;
    agg::scanline32_u8 scanline;
    if (!area.rewind_scanlines())
        return;
    scanline.reset(area.min_x(), area.max_x());
    while (area.sweep_scanline(scanline)) {
        const int y = scanline.y();
        if (y < 0 || y >= int(height))
            continue;
        auto span = scanline.begin();
        for (unsigned n = scanline.num_spans(); n > 0; --n, ++span) {
            const int x0 = std::max(0, int(span->x)), x1 = std::min(int(width), int(span->x) + int(span->len));
            if (x0 >= x1)
                continue;
            agg::gray8* coverage = allocator.allocate(unsigned(x1 - x0));
            generator.generate(coverage, x0, y, unsigned(x1 - x0));
            std::uint8_t* row = mask.data() + std::size_t(y) * width;
            for (int x = x0; x < x1; ++x)
                row[x] = std::uint8_t((unsigned(row[x]) * coverage[x - x0].a + 127) / 255);
        }
    }
}

// Gives the clip mask back to 255 on every way out of a pattern paint.
class ClipMaskReset {
public:
    explicit ClipMaskReset(Pipelines& pipes) : m_Pipes(pipes) {}
    ~ClipMaskReset()
    {
        if (m_Pipes.m_MaskInUse)
            m_Pipes.FillClipMask();
    }

private:
    Pipelines& m_Pipes;
};

} // namespace

void Renderer::DrawImageMask(const Options& options, Core& core, const ResourcesPtr& resources, std::uint32_t width,
                             std::uint32_t height, const std::uint8_t* samples, std::size_t samplesSize,
                             const std::vector<double>& decode)
{
    StencilDraw draw;
    draw.paintOnes = 0;
    if (!decode.empty()) {
        if (decode.size() >= 2 && decode[0] == 1 && decode[1] == 0)
            draw.paintOnes = 255;
        else if (!(decode.size() >= 2 && decode[0] == 0 && decode[1] == 1))
            PDL_THROW(ERR_PDF_SYNTAX);
    }
    CheckTargetModel();
    std::uint64_t needed = 0;
    if (!CheckImageGrid(width, height, 1, 1, needed)) {
        if (m_Type3Record)
            m_Type3Record->usable = false;
        return;
    }
    std::string padded;
    if (samplesSize < needed) {
        // Padded with a warning: not recorded, so that every use warns.
        if (m_Type3Record)
            m_Type3Record->usable = false;
        const std::string data(reinterpret_cast<const char*>(samples), samplesSize);
        const std::string* full = GridData(data, needed, padded);
        if (!full)
            return;
        samples = reinterpret_cast<const std::uint8_t*>(full->data());
        samplesSize = full->size();
    }
    const agg::trans_affine fitted = GridFitted(m_State.m_CTM);
    const agg::trans_affine matrix = ImageMatrix(width, height, fitted);
    if (!InvertImageMatrix(matrix, draw.inverse)) {
        if (m_Type3Record)
            m_Type3Record->usable = false;
        return;
    }
    double rx, ry;
    SampleScales(draw.inverse, rx, ry);
    draw.resample = options.m_ResampleImages && (rx > 1.125 || ry > 1.125);
    const ImagePixelFormat source(samples, samplesSize, width, height, std::int32_t((std::uint64_t(width) + 7) / 8),
                                  1, 1);
    draw.source = &source;
    PackSolidColor(false, draw.color);
    if (draw.color[4] == 0)
        return;
    Rasterizer area;
    AddImageOutline(area, m_DeviceArea, width, height, matrix);

    const ColorSpacePtr& fill = m_State.m_FillColorSpace;
    const bool pattern = !fill.IsEmpty() && fill->Family == ADP::ColorSpace::Type::Pattern && !m_InPatternCell &&
                         !m_ColorOpsIgnored &&
                         (!m_State.m_FillTilingPattern.IsEmpty() || !m_State.m_FillShadingPattern.IsEmpty());
    if (!pattern) {
        if (m_Type3Record && m_Type3Record->usable) {
            RecordStencil(options, width, height, samples, samplesSize, draw.paintOnes != 0, fitted, draw.color);
            if (m_Type3Record->usable)
                return;
        }
        // The clip in force cuts the stencils of a d1 glyph as any other;
        // an uncoloured pattern's cell is not cut.
        agg::scanline_storage_aa8* clip =
            m_UncolouredPattern || !m_State.m_HasClip ? nullptr : &m_Pipes->ClipScanlines(m_State);
        Pipelines& pipes = *m_Pipes;
        pipes.Visit(static_cast<int>(TargetFormat()),
                    [&](auto& pipeline) { RenderStencil(pipes, pipeline, area, clip, draw); });
        return;
    }

    // The pattern through the mask: the unit square as the fill's area (a
    // tiling pattern keeps it in the clip mask), the mask's coverage
    // multiplied into the clip mask, then the pattern's paint.
    Pipelines& pipes = *m_Pipes;
    const ClipMaskReset reset(pipes);
    PathStorage square;
    square.move_to(0, 0);
    square.line_to(1, 0);
    square.line_to(1, 1);
    square.line_to(0, 1);
    square.end_poly(agg::path_flags_close);
    Rasterizer& fillArea = pipes.m_FillRasterizer;
    fillArea.reset();
    fillArea.filling_rule(agg::fill_non_zero);
    // The square placed as the mask is, on whole pixels when upright.
    const agg::trans_affine ctm = m_State.m_CTM;
    m_State.m_CTM = GridFitted(ctm);
    try {
        ClipPathF(options, square, fillArea, true);
    } catch (...) {
        m_State.m_CTM = ctm;
        throw;
    }
    m_State.m_CTM = ctm;
    // The stencil's colour is no longer the paint's: full coverage is 255.
    std::fill(draw.color, draw.color + 5, std::uint8_t(255));
    MultiplyIntoMask(area, pipes.ClipMask(), m_Width, m_Height, draw);
    pipes.m_MaskInUse = true;
    if (!m_State.m_FillTilingPattern.IsEmpty())
        DrawPatternType1(options, core, resources, m_State.m_FillTilingPattern, m_State.m_FillColorSpace);
    else
        DrawPatternType2(options, core, m_State.m_FillShadingPattern, fillArea, false);
}

bool Renderer::PlaceStencil(const Options& options, const Type3Stencil& stencil, const agg::trans_affine& fitted,
                            StencilPlacement& out)
{
    // The drawing DrawImageMask sets up, its spans kept instead of drawn.
    StencilDraw draw;
    draw.paintOnes = stencil.paintOnes ? 255 : 0;
    const agg::trans_affine matrix = ImageMatrix(stencil.width, stencil.height, fitted);
    if (!InvertImageMatrix(matrix, draw.inverse))
        return false;
    double rx, ry;
    SampleScales(draw.inverse, rx, ry);
    draw.resample = options.m_ResampleImages && (rx > 1.125 || ry > 1.125);
    const ImagePixelFormat source(reinterpret_cast<const std::uint8_t*>(stencil.samples.data()),
                                  stencil.samples.size(), stencil.width, stencil.height,
                                  std::int32_t((std::uint64_t(stencil.width) + 7) / 8), 1, 1);
    draw.source = &source;
    // The coverage before the fill alpha, which the drawing applies.
    std::fill(draw.color, draw.color + 5, std::uint8_t(255));
    Rasterizer area;
    AddImageOutline(area, m_DeviceArea, stencil.width, stencil.height, matrix);

    out = StencilPlacement();
    const long long originX = static_cast<long long>(fitted.tx), originY = static_cast<long long>(fitted.ty);
    out.linear[0] = fitted.sx;
    out.linear[1] = fitted.shy;
    out.linear[2] = fitted.shx;
    out.linear[3] = fitted.sy;
    double box[4];
    StencilOnWholePixels(fitted, box);
    out.box[0] = int(box[0] - originX);
    out.box[1] = int(box[1] - originY);
    out.box[2] = int(box[2] - originX);
    out.box[3] = int(box[3] - originY);
    // The spans as render_scanlines_aa makes them.
    StencilSpanGenerator<agg::gray8> generator(draw);
    agg::span_allocator<agg::gray8> allocator;
    agg::scanline32_u8 scanline;
    if (!area.rewind_scanlines())
        return true;
    scanline.reset(area.min_x(), area.max_x());
    generator.prepare();
    while (area.sweep_scanline(scanline)) {
        const int y = scanline.y();
        auto span = scanline.begin();
        for (unsigned n = scanline.num_spans(); n > 0; --n, ++span) {
            const unsigned length = unsigned(span->len < 0 ? -span->len : span->len);
            agg::gray8* colors = allocator.allocate(length);
            generator.generate(colors, span->x, y, length);
            out.spans.push_back(
                StencilPlacement::Span{int(span->x - originX), int(y - originY), length, out.covers.size()});
            out.covers.insert(out.covers.end(), span->covers, span->covers + length);
            for (unsigned i = 0; i < length; ++i)
                out.coverage.push_back(colors[i].a);
        }
    }
    return true;
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
