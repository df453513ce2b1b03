/*
 * Works on whichever vertex entry group a PolyEntry function picks out of the annotation
 * dictionary, so the same code serves different shapes. The stored /Rect and the rectangle shown
 * to callers differ by PolyMargin: PolyRect adds it on reading and SetPolyRect takes it off on
 * writing. The setters for points and endings drop the appearance, mark the handle, write the
 * entry and stamp the date last. Drawing turns the entries into content operators and hands them
 * to DrawOperators.
 */
#include "pdl/dal/annotations/PolyShapes.h"

#include <algorithm>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/annotations/Line.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Even a const annotation yields a writable entry group here, so code that writes through it must
// mark the handle modified itself.
PolyEntries& PolyShapeEntries(const Annotation& annotation, PolyEntry entry)
{
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    return entry(*handle.operator->());
}

} // namespace

void InitPolyShape(Annotation& annotation, PolyEntry entry, const std::vector<PDL::PointUS>& points)
{
    // Both checks run before the first write, so a refused list leaves /Rect and the vertices as
    // they were.
    if (points.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    RequireFinite(points);
    // A new object is saved whole: no modification step.
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    // The bare box is stored, without the margin: (10, 10) and (50, 30) give 10, 10, 50, 30, and
    // PolyRect adds the margin on each read.
    handle->Rect = BoundingBox(points);
    entry(*handle.operator->()).Vertices = points;
}

double PolyMargin(const Annotation& annotation, PolyEntry entry)
{
    const PolyEntries& shape = PolyShapeEntries(annotation, entry);
    // One ending is enough, at either end. With width 2, an ending and a cloudy border of
    // intensity 1.5 the candidates are 14 and 21; they are not added, so the margin is 21.
    const bool ending = shape.LE[0] != PolyEnding::None || shape.LE[1] != PolyEnding::None;
    const double endings = ending ? 7 * MarginWidth(annotation) : 0;
    return std::max(endings, CloudMargin(annotation, shape.BE));
}

PDL::RectAltUS PolyRect(const Annotation& annotation, PolyEntry entry)
{
    // The qualified call reads the stored /Rect. Polygon::GetRect overrides GetRect and calls this
    // function, so a virtual call would recurse without end.
    return Grown(annotation.Annotation::GetRect(), PolyMargin(annotation, entry));
}

PDL::RectAltUS PolyDrawnRect(const Annotation& annotation, const PDL::RectAltUS& rect)
{
    const double kMiterLimit = 10;
    // The miter limit bounds miter length against full width, and half of that lies on each side
    // of the vertex: width 2 gives 10 units, width 0 counts as 1 and gives 5.
    return Grown(rect, kMiterLimit * MarginWidth(annotation) / 2);
}

PDL::RectAltUS PolyDrawnArea(const Annotation& annotation, PolyEntry entry, const PDL::RectAltUS& drawn,
                             const CEL::RightAnglesDegs& rotation)
{
    const PDL::RectAltUS area = PolyDrawnRect(annotation, drawn);
    if (!annotation.DrawnWithoutAppearance())
        return area;
    // The vertices' box grows twice, here by the ending or cloud margin and below by the miter
    // reach: with width 1 and an ending that is 7 + 5 = 12 on each side.
    const PDL::RectAltUS points =
        Grown(BoundingBox(PolyShapeEntries(annotation, entry).Vertices), PolyMargin(annotation, entry));
    return annotation.CoverGeometry(area, PolyDrawnRect(annotation, points), rotation);
}

void SetPolyRect(Annotation& annotation, PolyEntry entry, const PDL::RectAltUS& rect)
{
    RequireFinite({rect.x1, rect.y1, rect.x2, rect.y2});
    // The negative margin shrinks: 0, 0, 100, 50 with margin 7 is stored as 7, 7, 93, 43, and
    // PolyRect gives the original back. A rectangle only 10 high would invert, so Grown collapses
    // it and the round trip is lost.
    annotation.Annotation::SetRect(Grown(rect, -PolyMargin(annotation, entry)));
}

void SetPolyEndings(Annotation& annotation, PolyEntry entry, PolyEnding start, PolyEnding end)
{
    DropAppearance(annotation);
    const ADP::Dictionary_Annotation::LineEndings endings = {{start, end}};
    if (PolyShapeEntries(annotation, entry).LE == endings)
        return;
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    handle.MarkModified();
    entry(*handle.operator->()).LE = endings;
    annotation.SetModificationDate();
}

void SetPolyPoints(Annotation& annotation, PolyEntry entry, const std::vector<PDL::PointUS>& points)
{
    // An empty /Vertices would make the annotation unreadable.
    if (points.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    RequireFinite(points);
    DropAppearance(annotation);
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    handle.MarkModified();
    entry(*handle.operator->()).Vertices = points;
    // /Rect can only grow here; vertices moved inward keep the older, larger rectangle.
    CoverPoints(annotation, points);
    annotation.SetModificationDate();
}

void SetPolyIntent(MarkupAnnotation& annotation, const COS::NameString& intent,
                   std::initializer_list<const COS::NameString*> allowed)
{
    // The list holds pointers, but the names themselves are compared. The empty name skips the
    // search.
    if (!intent.empty() &&
        std::none_of(allowed.begin(), allowed.end(), [&](const COS::NameString* name) { return *name == intent; }))
        PDL_THROW(ERR_WRONG_PARAM, COS::NameConvert(intent));
    // Qualified because Polygon::SetIntent overrides this method and leads here; a virtual call
    // would loop.
    annotation.MarkupAnnotation::SetIntent(intent);
}

void DrawPolyShape(const Annotation& annotation, PolyEntry entry, bool closed, Rendering::Renderer& renderer,
                   const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation)
{
    using namespace ADP::Content;
    const PolyEntries& shape = PolyShapeEntries(annotation, entry);
    const std::vector<PDL::PointUS> points = shape.Vertices;
    const ADP::Dictionary_Annotation::LineEndings endings = shape.LE;
    const Annotation::ColorRGB stroke = annotation.GetColor(), fill = InteriorColorOf(shape.IC);
    const double w = annotation.GetBorderLineWidth();
    Operators operators;
    AppendShapeState(operators, stroke, fill, w, annotation.GetBorderDashPattern());
    const std::size_t n = points.size();
    // Also guards points[1] and points[n - 2] below. With fewer than two vertices only the state
    // operators are run.
    if (n >= 2) {
        operators.push_back(new Operator_m(points[0].x, points[0].y));
        for (std::size_t i = 1; i < n; ++i)
            operators.push_back(new Operator_l(points[i].x, points[i].y));
        // "s" closes the path and strokes it, "S" strokes it open. Neither fills, so the fill
        // colour matters only to the endings.
        operators.push_back(closed ? static_cast<Operator*>(new Operator_s()) : new Operator_S());
        // Endings scale with the width and would vanish at 0, so 0 counts as 1 here; the outline
        // itself keeps the real width.
        const double size = w == 0 ? 1.0 : w;
        const auto at = [&](std::size_t i) { return PDL::PointC(points[i].x, points[i].y); };
        // The neighbouring vertex goes first and the end vertex second. With two vertices the
        // calls get (1, 0) and (0, 1), the same segment seen from both ends.
        Line::CreateLEOps(at(1), at(0), endings[0], stroke, fill, size, operators);
        Line::CreateLEOps(at(n - 2), at(n - 1), endings[1], stroke, fill, size, operators);
    }
    DrawOperators(annotation, renderer, operators, area, rotation);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
