#pragma once
// What polygons and polylines share: the vertex list, the line endings, the
// drawing margin of the rectangle (the larger of the ending margin 7 · width
// and the cloud margin 7 · intensity · width, a width of 0 counting as 1)
// and the drawing without an appearance stream.
#include <utility>

#include "pdl/dal/annotations/ShapeEntries.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

typedef ADP::Dictionary_Annotation::PolygonAndPolyLine PolyEntries;
typedef PolyEntries& (*PolyEntry)(ADP::Dictionary_Annotation&);
typedef ADP::Dictionary_Annotation::LineEndingStyle PolyEnding;

// The vertices' entries of a new annotation: an empty or non-finite list
// fails with "PDL::ERR_WRONG_PARAM"; /Rect becomes the vertices' box.
void InitPolyShape(Annotation& annotation, PolyEntry entry, const std::vector<PDL::PointUS>& points);

double PolyMargin(const Annotation& annotation, PolyEntry entry);
PDL::RectAltUS PolyRect(const Annotation& annotation, PolyEntry entry);
void SetPolyRect(Annotation& annotation, PolyEntry entry, const PDL::RectAltUS& rect);
// `rect` grown by the farthest a mitred stroke of the border width can reach
// past a vertex.
PDL::RectAltUS PolyDrawnRect(const Annotation& annotation, const PDL::RectAltUS& rect);
// PolyDrawnRect of GetDrawnRect's area, or, drawn without an appearance
// stream, of the vertices' box when that area does not hold them.
PDL::RectAltUS PolyDrawnArea(const Annotation& annotation, PolyEntry entry, const PDL::RectAltUS& drawn,
                             const CEL::RightAnglesDegs& rotation);

// Drops /AP first, even when the styles do not change (then without /M).
void SetPolyEndings(Annotation& annotation, PolyEntry entry, PolyEnding start, PolyEnding end);
// Refuses an empty or non-finite list ("PDL::ERR_WRONG_PARAM"); drops /AP,
// keeps /Rect over the points and stamps /M.
void SetPolyPoints(Annotation& annotation, PolyEntry entry, const std::vector<PDL::PointUS>& points);
// The empty name or one of `allowed` goes to the markup base, else
// "PDL::ERR_WRONG_PARAM" with the name.
void SetPolyIntent(MarkupAnnotation& annotation, const COS::NameString& intent,
                   std::initializer_list<const COS::NameString*> allowed);

// The vertices stroked (closed back to the first for a polygon) with their
// endings; nothing painted for fewer than two.
void DrawPolyShape(const Annotation& annotation, PolyEntry entry, bool closed, Rendering::Renderer& renderer,
                   const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
