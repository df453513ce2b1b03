/*
 * Computes and draws the geometry shared by annotations that are a rectangle or an ellipse inside
 * a box. The accessors in BoxShapeEntries lead to the right dictionary fields, so the same
 * functions can serve different kinds. With a cloudy border effect the stored /Rect is the inner
 * rectangle: BoxRect grows it on reading and SetBoxRect shrinks it on writing by the same margin,
 * while indents are measured against the stored one. Drawing takes the annotation's own GetRect,
 * builds a temporary operator list and hands it to DrawOperators.
 */
#include "pdl/dal/annotations/BoxShapes.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/Operators.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Where a quarter-circle Bezier control point lies from the corner of the
// circle's bounding square, as a share of the radius.
const double kCorner = 0.44771525016920644;

// Only the sums are compared, so an indent may use up the whole side: in a box 100 wide, left 60
// with right 40 passes, 60 with 41 throws. NaN would slip through both comparisons, so
// SetInnerIndentOf tests for finite values first.
void CheckIndent(const PDL::RectAltUS& rect, double left, double top, double right, double bottom)
{
    if (left + right > rect.x2 - rect.x1)
        PDL_THROW(ERR_INCONSISTENCY);
    if (top + bottom > rect.y2 - rect.y1)
        PDL_THROW(ERR_INCONSISTENCY);
}

} // namespace

PDL::RectAltUS BoxRect(const Annotation& annotation, const BoxShapeEntries& entries)
{
    // The qualified call skips the virtual override. Circle::GetRect itself calls BoxRect, so a
    // plain GetRect here would recurse without end.
    const PDL::RectAltUS stored = annotation.Annotation::GetRect();
    if (BorderEffectStyleOf(annotation, entries.effect) != BorderEffectStyle::C)
        return stored;
    return Grown(stored, CloudMargin(annotation, entries.effect));
}

void SetBoxRect(Annotation& annotation, const BoxShapeEntries& entries, const PDL::RectAltUS& rect)
{
    RequireFinite({rect.x1, rect.y1, rect.x2, rect.y2});
    if (BorderEffectStyleOf(annotation, entries.effect) != BorderEffectStyle::C) {
        annotation.Annotation::SetRect(rect);
        return;
    }
    // With intensity 1 and width 2 the margin is 14, so (0, 0, 100, 100) is stored as (14, 14, 86,
    // 86) and BoxRect gives the original back for as long as effect and width stay the same.
    annotation.Annotation::SetRect(Grown(rect, -CloudMargin(annotation, entries.effect)));
}

InnerIndent InnerIndentOf(const Annotation& annotation, const BoxShapeEntries& entries)
{
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    ADP::Memory::SwapablePtr<ADP::RectangleDiff> rd = entries.indent(*handle.operator->());
    InnerIndent indent;
    if (rd.IsEmpty())
        return indent;
    const double left = rd->m_Left.GetAsDouble(), top = rd->m_Top.GetAsDouble();
    const double right = rd->m_Right.GetAsDouble(), bottom = rd->m_Bottom.GetAsDouble();
    CheckIndent(handle->Rect, left, top, right, bottom);
    indent.bottom = bottom;
    indent.top = top;
    indent.left = left;
    indent.right = right;
    return indent;
}

void SetInnerIndentOf(Annotation& annotation, const BoxShapeEntries& entries, const InnerIndent& indent)
{
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    RequireFinite({indent.left, indent.top, indent.right, indent.bottom});
    // Both tests come before DropAppearance, so that a refused indent leaves /AP, /RD and /M
    // untouched.
    CheckIndent(handle->Rect, indent.left, indent.top, indent.right, indent.bottom);
    DropAppearance(annotation);
    handle.MarkModified();
    ADP::Memory::SwapablePtr<ADP::RectangleDiff>& rd = entries.indent(*handle.operator->());
    // An indirect /RD is left to whoever else refers to it. The typed value
    // refuses negative numbers when made from them, so they are set after.
    if (rd.IsEmpty() || rd.IsIndirect())
        rd = ADP::Memory::SwapablePtr<ADP::RectangleDiff>(new ADP::RectangleDiff());
    annotation.SetModificationDate();
    ADP::Memory::SwapablePtr<ADP::RectangleDiff>& held = entries.indent(*handle.operator->());
    held->m_Left = ADP::Number(indent.left);
    held->m_Top = ADP::Number(indent.top);
    held->m_Right = ADP::Number(indent.right);
    held->m_Bottom = ADP::Number(indent.bottom);
}

void DrawBoxShape(const Annotation& annotation, const BoxShapeEntries& entries, bool ellipse,
                  Rendering::Renderer& renderer, const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation)
{
    using namespace ADP::Content;
    const Annotation::ColorRGB stroke = annotation.GetColor();
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    const Annotation::ColorRGB fill = InteriorColorOf(entries.interior(*handle.operator->()));
    const double w = annotation.GetBorderLineWidth();
    const PDL::RectAltUS r = annotation.GetRect();
    // A stroke is centred on its path, so half the width is taken off each side to keep it inside
    // the box: (0, 0, 100, 50) with width 4 gives (2, 2, 98, 48). A border wider than the box
    // would turn the edges round; the path then collapses to a point at the origin.
    double L = r.x1 + w / 2, B = r.y1 + w / 2, R = r.x2 - w / 2, T = r.y2 - w / 2;
    if (L > R || B > T)
        L = B = R = T = 0;

    Operators operators;
    AppendShapeState(operators, stroke, fill, w, annotation.GetBorderDashPattern());
    if (!ellipse) {
        operators.push_back(new Operator_re(L, B, R - L, T - B));
    } else {
        // Each quarter is one curve, from the left middle through bottom, right and top back to
        // the start. For a path 200 wide, kx is about 44.8, so the control points on the bottom
        // edge lie 44.8 in from either corner.
        const double kx = kCorner * (R - L) / 2, ky = kCorner * (T - B) / 2;
        const double Xm = (L + R) / 2, Ym = (B + T) / 2;
        operators.push_back(new Operator_m(L, Ym));
        operators.push_back(new Operator_c(L, B + ky, L + kx, B, Xm, B));
        operators.push_back(new Operator_c(R - kx, B, R, B + ky, R, Ym));
        operators.push_back(new Operator_c(R, T - ky, R - kx, T, Xm, T));
        operators.push_back(new Operator_c(L + kx, T, L, T - ky, L, Ym));
    }
    // All three operators close the path themselves, so no separate `h` is needed. Without a
    // stroke colour the shape is filled even when the fill is none as well.
    if (stroke.none)
        operators.push_back(new Operator_f());
    else if (fill.none)
        operators.push_back(new Operator_s());
    else
        operators.push_back(new Operator_b());
    DrawOperators(annotation, renderer, operators, area, rotation);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
