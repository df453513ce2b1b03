// Path construction (m, l, c, v, y, h, re), the clip operators (W, W*) and
// the operators that end a path object (S, s, f, f*, B, B*, b, b*, n). The
// path is kept in user space; curves are flattened when they are added.
#include <algorithm>
#include <cmath>

#include <agg_curves.h>

#include "pdl/adp/content/AllOperators.h"
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

using ADP::Content::OperatorType;

namespace {

// Curves are flattened with this approximation scale per device pixel of
// user space (at least 1.5 per user unit), so that they stay smooth at any
// zoom; the product of scale and extent is bounded, which bounds the points
// a hostile curve can make.
const double kCurveScale = 1.5;
const double kMaxCurveExtentScale = 1e6;
const double kCurveAngleTolerance = 25.0 * 3.14159265358979323846 / 180.0;
// A curve that spans fewer device pixels than this, pen included, is
// flattened by distance alone: the angle test costs an arc tangent per step
// and changes nothing that shows at that size.
const double kSmallCurvePixels = 8.0;

} // namespace

void Renderer::EndPathObject()
{
    m_Path.remove_all();
    m_PathOpen = false;
    m_ClipPending = false;
}

void Renderer::ContinueSubpath()
{
    double x, y;
    const unsigned last = m_Path.last_vertex(&x, &y);
    if (!agg::is_vertex(last))
        m_Path.move_to(m_CurrentPoint[0], m_CurrentPoint[1]);
}

void Renderer::EndSubpath()
{
    double x, y;
    if (agg::is_vertex(m_Path.last_vertex(&x, &y)))
        m_Path.end_poly(agg::path_flags_none);
}

void Renderer::ProcessOperator_m(const ADP::Content::Operator& op)
{
    if (m_ClipPending || m_InTextObject)
        return;
    if (!m_PathOpen) {
        m_Path.remove_all();
        m_PathOpen = true;
    }
    const auto& m = static_cast<const ADP::Content::Operator_m&>(op);
    m_Path.move_to(m.X, m.Y);
    m_CurrentPoint[0] = m_SubpathStart[0] = m.X;
    m_CurrentPoint[1] = m_SubpathStart[1] = m.Y;
}

void Renderer::ProcessOperator_l(const ADP::Content::Operator& op)
{
    if (!m_PathOpen)
        return;
    const auto& l = static_cast<const ADP::Content::Operator_l&>(op);
    ContinueSubpath();
    m_Path.line_to(l.X, l.Y);
    m_CurrentPoint[0] = l.X;
    m_CurrentPoint[1] = l.Y;
}

void Renderer::ProcessOperator_c(const ADP::Content::Operator& op)
{
    using namespace ADP::Content;
    if (!m_PathOpen)
        return;
    const double x0 = m_CurrentPoint[0], y0 = m_CurrentPoint[1];
    switch (op.Type) {
    case OperatorType::c: {
        const auto& c = static_cast<const Operator_c&>(op);
        AddCurve(c.X1, c.Y1, c.X2, c.Y2, c.X3, c.Y3);
        break;
    }
    case OperatorType::v: {
        const auto& v = static_cast<const Operator_v&>(op);
        AddCurve(x0, y0, v.X2, v.Y2, v.X3, v.Y3);
        break;
    }
    default: {
        const auto& y = static_cast<const Operator_y&>(op);
        AddCurve(y.X1, y.Y1, y.X3, y.Y3, y.X3, y.Y3);
        break;
    }
    }
}

void Renderer::AddCurve(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double x0 = m_CurrentPoint[0], y0 = m_CurrentPoint[1];
    ContinueSubpath();
    const double extent = std::max({std::fabs(x1 - x0), std::fabs(y1 - y0), std::fabs(x2 - x0), std::fabs(y2 - y0),
                                    std::fabs(x3 - x0), std::fabs(y3 - y0)});
    double scale = kCurveScale * std::max(1.0, m_State.m_CTM.scale());
    if (!(scale * extent <= kMaxCurveExtentScale))
        scale = extent > 0 ? kMaxCurveExtentScale / extent : kCurveScale;
    if (!(scale > 0) || !std::isfinite(scale)) {
        m_Path.line_to(x3, y3);
    } else {
        agg::curve4_div curve;
        curve.approximation_scale(scale);
        const double pixels = (extent + std::fabs(m_State.m_LineWidth)) * m_State.m_CTM.scale();
        curve.angle_tolerance(pixels < kSmallCurvePixels ? 0.0 : kCurveAngleTolerance);
        curve.cusp_limit(0);
        curve.init(x0, y0, x1, y1, x2, y2, x3, y3);
        m_Path.join_path(curve);
    }
    m_CurrentPoint[0] = x3;
    m_CurrentPoint[1] = y3;
}

void Renderer::ProcessOperator_h()
{
    if (!m_PathOpen)
        return;
    double x, y;
    if (agg::is_vertex(m_Path.last_vertex(&x, &y))) {
        m_Path.end_poly(agg::path_flags_close);
        m_CurrentPoint[0] = m_SubpathStart[0];
        m_CurrentPoint[1] = m_SubpathStart[1];
    }
}

void Renderer::ProcessOperator_re(const ADP::Content::Operator& op)
{
    if (m_ClipPending || m_InTextObject)
        return;
    if (!m_PathOpen) {
        m_Path.remove_all();
        m_PathOpen = true;
    }
    const auto& re = static_cast<const ADP::Content::Operator_re&>(op);
    m_Path.move_to(re.X, re.Y);
    m_Path.line_to(re.X + re.Width, re.Y);
    m_Path.line_to(re.X + re.Width, re.Y + re.Height);
    m_Path.line_to(re.X, re.Y + re.Height);
    m_Path.end_poly(agg::path_flags_close);
    m_CurrentPoint[0] = m_SubpathStart[0] = re.X;
    m_CurrentPoint[1] = m_SubpathStart[1] = re.Y;
}

void Renderer::ProcessOperator_W(bool evenOdd)
{
    if (!m_PathOpen)
        return;
    m_PathOpen = false;
    m_ClipPending = true;
    m_PendingClipEvenOdd = evenOdd ? 1 : 0;
}

void Renderer::ProcessOperator_n(const Options& options, bool suppressed)
{
    if (!m_PathOpen && !m_ClipPending)
        return;
    if (!suppressed && m_ClipPending && options.m_ApplyClipping)
        UpdateClippingPath(m_Path, m_PendingClipEvenOdd != 0);
    EndPathObject();
}

void Renderer::ProcessOperator_Paint(const Options& options, Core& core, const ResourcesPtr& resources, bool close,
                                     bool stroke, bool fill, bool nonZero, bool suppressed)
{
    if (!m_PathOpen && !m_ClipPending)
        return;
    double x, y;
    if (close && agg::is_vertex(m_Path.last_vertex(&x, &y)))
        m_Path.end_poly(agg::path_flags_close);
    else
        EndSubpath();
    if (!suppressed) {
        if (stroke && fill)
            StrokeAndFillPath(options, core, resources, nonZero);
        else if (stroke)
            StrokePath(options, core, resources);
        else
            FillPath(options, core, resources, nonZero);
        // The clip waits for the paint: the operators after it see it.
        if (m_ClipPending && options.m_ApplyClipping)
            UpdateClippingPath(m_Path, m_PendingClipEvenOdd != 0);
    }
    EndPathObject();
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
