// Stroking, filling and clipping of the current path. A stroke is dashed and
// stroked in user space and then transformed (so a non-uniform CTM distorts
// the pen), except at width 0, which is one device pixel: transformed first,
// then stroked 1 pixel wide with butt caps and miter joins. While a clip is
// in force the device outline goes to a rasteriser that cuts it to the
// clip's box and multiplies its coverage by the clip's mask (Rasterizer.h);
// a clip is cut by a path by rasterising the path into a mask (ClipRegion.h).
// A paint whose box lies wholly outside the clip is not stroked or
// rasterised at all, and one that lies where the clip leaves every pixel as
// drawn goes to the rasteriser without the clip.
#include <algorithm>
#include <cmath>
#include <functional>

#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/rendering/RendererPipelines.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// More dashes than this along one path and the path is stroked solid: a
// hostile pattern of tiny dashes would otherwise make billions of them.
const double kMaxDashes = 200000;

bool IsPattern(const Renderer::ColorSpacePtr& space)
{
    return !space.IsEmpty() && space->Family == ADP::ColorSpace::Type::Pattern;
}

// The length of a path in its own units.
double PathLength(PathStorage& path)
{
    double length = 0, x0 = 0, y0 = 0, x, y;
    path.rewind(0);
    unsigned cmd;
    while (!agg::is_stop(cmd = path.vertex(&x, &y))) {
        if (agg::is_line_to(cmd))
            length += std::sqrt((x - x0) * (x - x0) + (y - y0) * (y - y0));
        if (agg::is_vertex(cmd)) {
            x0 = x;
            y0 = y;
        }
    }
    return length;
}

// The dashes of the graphics state; false for a solid line. An array whose
// pairs are all 0 gives no dash at all, which strokes nothing.
bool SetDashes(agg::conv_dash<PathStorage>& dash, const std::vector<double>& array, double phase, PathStorage& path)
{
    dash.remove_all_dashes();
    double period = 0;
    for (std::size_t i = 0; i < array.size(); i += 2) {
        const double on = array[i];
        const double off = i + 1 < array.size() ? std::fabs(array[i + 1]) : std::fabs(array[i]);
        if (on == 0 && off == 0)
            continue;
        const double length = on == 0 ? off * 0.001 : std::fabs(on);
        dash.add_dash(length, off);
        period += length + off;
    }
    if (period > 0 && PathLength(path) / period > kMaxDashes)
        return false;
    // The phase within one period: a huge phase would walk the pattern for long.
    if (period > 0 && std::isfinite(phase)) {
        phase = std::fmod(phase, period);
        if (phase < 0)
            phase += period;
    } else {
        phase = 0;
    }
    dash.dash_start(phase);
    return true;
}

// The box (x1, y1, x2, y2) of the points of `path`, under `matrix` as the
// rasteriser gets them when one is given (else as they are), widened by
// `margin`; false for a path without points.
bool PathBox(PathStorage& path, const agg::trans_affine* matrix, double margin, double box[4])
{
    bool any = false;
    double x, y;
    unsigned cmd;
    path.rewind(0);
    while (!agg::is_stop(cmd = path.vertex(&x, &y))) {
        if (!agg::is_vertex(cmd))
            continue;
        if (matrix) {
            matrix->transform(&x, &y);
            x = ClampDeviceCoordinate(x);
            y = ClampDeviceCoordinate(y);
        }
        if (!any) {
            box[0] = box[2] = x;
            box[1] = box[3] = y;
            any = true;
        }
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    }
    box[0] -= margin, box[1] -= margin, box[2] += margin, box[3] += margin;
    return any;
}

// The device box of a stroke `width` user units wide: the path's box in
// user space, widened by the farthest a join or cap reaches, under `matrix`.
bool StrokeBox(PathStorage& path, const agg::trans_affine& matrix, double width, std::int32_t join,
               double miterLimit, double box[4])
{
    double user[4];
    if (!PathBox(path, nullptr, 0, user))
        return false;
    // Round and bevel joins and every cap stay within 1.5 half widths; a
    // miter join within the miter limit's.
    double reach = 1.5;
    if (join != 1 && join != 2)
        reach = std::max(reach, std::fabs(miterLimit));
    const double e = std::fabs(width) / 2 * reach;
    if (!std::isfinite(e) || !std::isfinite(user[0]) || !std::isfinite(user[1]) || !std::isfinite(user[2]) ||
        !std::isfinite(user[3]))
        return false;
    const double corners[4][2] = {
        {user[0] - e, user[1] - e}, {user[2] + e, user[1] - e}, {user[2] + e, user[3] + e}, {user[0] - e, user[3] + e}};
    for (int i = 0; i < 4; ++i) {
        double x = corners[i][0], y = corners[i][1];
        matrix.transform(&x, &y);
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        x = ClampDeviceCoordinate(x);
        y = ClampDeviceCoordinate(y);
        if (i == 0) {
            box[0] = box[2] = x;
            box[1] = box[3] = y;
        }
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    }
    return true;
}

// A path of no vertices.
class EmptySource : public VertexSource {
public:
    void rewind(unsigned) override {}
    unsigned vertex(double*, double*) override { return agg::path_cmd_stop; }
};

template <class Stroke>
void SetStrokeStyle(Stroke& stroke, std::int32_t cap, std::int32_t join, double miterLimit, double width)
{
    // Beyond the miter limit PDF bevels the join.
    stroke.line_join(join == 1 ? agg::round_join : join == 2 ? agg::bevel_join : agg::miter_join_revert);
    stroke.line_cap(cap == 1 ? agg::round_cap : cap == 2 ? agg::square_cap : agg::butt_cap);
    stroke.miter_limit(miterLimit);
    stroke.width(width);
}

} // namespace

double Renderer::StrokeWidth(const Options& options) const
{
    const double w = m_State.m_LineWidth;
    if (!options.m_MinLineWidth)
        return w;
    const double s = m_State.m_CTM.scale();
    const double r = std::min(m_PixelsPerUnitX, m_PixelsPerUnitY);
    double m;
    if (r <= 0.2)
        m = 0.6;
    else if (r <= 0.5)
        m = 2 * r + 0.2;
    else if (r <= 1)
        m = 1.8 - 1.2 * r;
    else if (r <= 2)
        m = 0.86 - 0.26 * r;
    else if (r <= 3)
        m = 0.54 - 0.1 * r;
    else
        m = 0.36 - 0.04 * r;
    if (s != 0)
        return std::max({0.0, m, w * s}) / s;
    return std::max({0.0, m, w});
}

bool Renderer::ApplyClip(Rasterizer& rasterizer, const double* box)
{
    if (!m_State.m_HasClip)
        return true;
    const ClipRegion& clip = m_State.m_Clip;
    switch (box ? clip.Meet(box) : clip.IsEmpty() ? ClipRegion::Meeting::Outside : ClipRegion::Meeting::Partial) {
    case ClipRegion::Meeting::Outside:
        return false;
    case ClipRegion::Meeting::Inside:
        return true;
    default:
        rasterizer.ClipTo(clip.Box(), clip.Mask());
        return true;
    }
}

// The device outline of a stroke (or of a fill area, without the stroker)
// into the rasterizer through the clip; nothing of it when the clip leaves
// nothing (the paint still sets the rasterizer up, a tiling pattern's area
// included).
template <class Source>
static void AddThroughClip(Source& source, bool clipped, const std::function<void(VertexSource&)>& set)
{
    if (!clipped) {
        EmptySource none;
        set(none);
        return;
    }
    ClampedVertexSource<Source> clamped(source);
    set(clamped);
}

void Renderer::ClipPathS(const Options& options, PathStorage& path, Rasterizer& rasterizer)
{
    const GraphicsState& state = m_State;
    const std::function<void(VertexSource&)> set = [&](VertexSource& source) {
        SetRasterizer(rasterizer, state.m_StrokeTilingPattern, state.m_StrokeColorSpace, source);
    };
    agg::trans_affine ctm = state.m_CTM;
    const double width = state.m_LineWidth == 0 ? 0 : StrokeWidth(options);
    bool clipped = true;
    if (state.m_HasClip) {
        // A device pixel wide, a stroke of width 0 reaches 2 pixels at a
        // miter join (the stroker's limit of 4).
        double box[4];
        const bool known = state.m_LineWidth == 0
                               ? PathBox(path, &ctm, 2.5, box)
                               : StrokeBox(path, ctm, width, state.m_LineJoin, state.m_MiterLimit, box);
        clipped = ApplyClip(rasterizer, known ? box : nullptr);
    }
    agg::conv_dash<PathStorage> dash(path);
    const bool dashed = !state.m_DashArray.empty() && SetDashes(dash, state.m_DashArray, state.m_DashPhase, path);
    if (state.m_LineWidth == 0) {
        if (dashed) {
            agg::conv_transform<agg::conv_dash<PathStorage> > device(dash, ctm);
            agg::conv_stroke<agg::conv_transform<agg::conv_dash<PathStorage> > > stroke(device);
            stroke.width(1.0);
            AddThroughClip(stroke, clipped, set);
        } else {
            agg::conv_transform<PathStorage> device(path, ctm);
            agg::conv_stroke<agg::conv_transform<PathStorage> > stroke(device);
            stroke.width(1.0);
            AddThroughClip(stroke, clipped, set);
        }
        return;
    }
    if (dashed) {
        agg::conv_stroke<agg::conv_dash<PathStorage> > stroke(dash);
        SetStrokeStyle(stroke, state.m_LineCap, state.m_LineJoin, state.m_MiterLimit, width);
        agg::conv_transform<agg::conv_stroke<agg::conv_dash<PathStorage> > > device(stroke, ctm);
        AddThroughClip(device, clipped, set);
    } else {
        agg::conv_stroke<PathStorage> stroke(path);
        SetStrokeStyle(stroke, state.m_LineCap, state.m_LineJoin, state.m_MiterLimit, width);
        agg::conv_transform<agg::conv_stroke<PathStorage> > device(stroke, ctm);
        AddThroughClip(device, clipped, set);
    }
}

void Renderer::ClipPathF(const Options& options, PathStorage& path, Rasterizer& rasterizer, bool nonZero)
{
    const GraphicsState& state = m_State;
    const std::function<void(VertexSource&)> set = [&](VertexSource& source) {
        SetRasterizer(rasterizer, state.m_FillTilingPattern, state.m_FillColorSpace, source);
    };
    agg::trans_affine ctm = state.m_CTM;
    bool clipped = true;
    if (state.m_HasClip) {
        double box[4];
        clipped = ApplyClip(rasterizer, PathBox(path, &ctm, 0, box) ? box : nullptr);
    }
    agg::conv_transform<PathStorage> device(path, ctm);
    AddThroughClip(device, clipped, set);
}

void Renderer::SetRasterizer(Rasterizer& rasterizer, const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>& tiling,
                             const ColorSpacePtr& colorSpace, VertexSource& source)
{
    VertexSourceRef ref(source);
    rasterizer.add_path(ref, 0);
    // A tiling pattern keeps the area for its cells (pattern paint).
    if (!tiling.IsEmpty() && IsPattern(colorSpace))
        KeepPatternArea(rasterizer);
}

void Renderer::RenderSolid(Rasterizer& rasterizer, bool stroke)
{
    if ((m_State.m_BlendMode != 1 || m_State.m_SoftMaskData) && RenderSolidBlended(rasterizer, stroke))
        return;
    std::uint8_t bytes[5];
    PackSolidColor(stroke, bytes);
    Pipelines& pipes = *m_Pipes;
    pipes.Visit(static_cast<int>(TargetFormat()),
                [&](auto& pipeline) { RenderSolidColor(pipes, pipeline, rasterizer, bytes); });
}

void Renderer::StrokePath(const Options& options, Core& core, const ResourcesPtr& resources)
{
    CheckTargetModel();
    Rasterizer& rasterizer = m_Pipes->m_StrokeRasterizer;
    rasterizer.reset();
    rasterizer.filling_rule(agg::fill_non_zero);
    ClipPathS(options, m_Path, rasterizer);
    if (!IsPattern(m_State.m_StrokeColorSpace))
        RenderSolid(rasterizer, true);
    else if (!m_State.m_StrokeTilingPattern.IsEmpty())
        DrawPatternType1(options, core, resources, m_State.m_StrokeTilingPattern, m_State.m_StrokeColorSpace);
    else if (!m_State.m_StrokeShadingPattern.IsEmpty())
        DrawPatternType2(options, core, m_State.m_StrokeShadingPattern, rasterizer, true);
}

void Renderer::FillPath(const Options& options, Core& core, const ResourcesPtr& resources, bool nonZero)
{
    CheckTargetModel();
    Rasterizer& rasterizer = m_Pipes->m_FillRasterizer;
    rasterizer.reset();
    rasterizer.filling_rule(nonZero ? agg::fill_non_zero : agg::fill_even_odd);
    ClipPathF(options, m_Path, rasterizer, nonZero);
    if (!IsPattern(m_State.m_FillColorSpace))
        RenderSolid(rasterizer, false);
    else if (!m_State.m_FillTilingPattern.IsEmpty())
        DrawPatternType1(options, core, resources, m_State.m_FillTilingPattern, m_State.m_FillColorSpace);
    else if (!m_State.m_FillShadingPattern.IsEmpty())
        DrawPatternType2(options, core, m_State.m_FillShadingPattern, rasterizer, false);
}

void Renderer::StrokeAndFillPath(const Options& options, Core& core, const ResourcesPtr& resources, bool nonZero)
{
    CheckTargetModel();
    if (IsPattern(m_State.m_FillColorSpace) || IsPattern(m_State.m_StrokeColorSpace)) {
        StrokeAndFillPathWithPattern(options, core, resources, nonZero);
        return;
    }
    // The fill is painted whole before the stroke, which covers the inner
    // half of its width.
    Rasterizer& fill = m_Pipes->m_FillRasterizer;
    fill.reset();
    fill.filling_rule(nonZero ? agg::fill_non_zero : agg::fill_even_odd);
    ClipPathF(options, m_Path, fill, nonZero);
    RenderSolid(fill, false);
    Rasterizer& stroke = m_Pipes->m_StrokeRasterizer;
    stroke.reset();
    stroke.filling_rule(agg::fill_non_zero);
    ClipPathS(options, m_Path, stroke);
    RenderSolid(stroke, true);
}

void Renderer::UpdateClippingPath(PathStorage& path, bool evenOdd)
{
    agg::conv_transform<PathStorage> device(path, m_State.m_CTM);
    ClampedVertexSource<agg::conv_transform<PathStorage> > clamped(device);
    CutClip(clamped, evenOdd);
}

void Renderer::CutClip(VertexSource& device, bool evenOdd)
{
    m_State.m_HasClip = true;
    m_State.m_ClipVersion = ++m_ClipVersions;
    if (!m_Pipes)
        return;
    // Only pixels that can be drawn need a mask.
    const double limit[4] = {std::max(0.0, m_DeviceArea[0]), std::max(0.0, m_DeviceArea[1]),
                             std::min(double(m_Width), m_DeviceArea[2]), std::min(double(m_Height), m_DeviceArea[3])};
    if (!m_State.m_Clip.Intersect(device, evenOdd, limit, m_Pipes->m_ClipRasterizer, m_ClipMasks) &&
        !m_ClipMaskWarned) {
        m_ClipMaskWarned = true;
        COS::ReportWarning(CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ERR_NOT_ENOUGH_RESOURCES)),
                                       __PRETTY_FUNCTION__, __LINE__,
                                       static_cast<unsigned long long>(m_ClipMasks->limit)));
    }
}

void Renderer::SetClipMaskLimit(std::size_t bytes)
{
    m_ClipMasks->limit = bytes;
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
