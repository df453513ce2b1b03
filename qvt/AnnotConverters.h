#pragma once
// Conversions shared by the annotation functions of the C interface:
// coordinates and lengths by the user unit of the annotation's page (values
// passed in are divided by it, values read multiplied), colours between
// three doubles and bytes, and the border style number.
#include <vector>

#include "CEL/Geometry.h"
#include "pdl/dal/QuadPoints.h"
#include "pdl/dal/annotations/Annotation.h"
#include "qvt/include/qvt.h"

namespace Talvorennick {
namespace QVT {

// The user unit of the page the annotation lies on (1 for a page whose
// /UserUnit is not a positive number).
double UserUnitOf(const PDL::DAL::Annotation& annotation);

// Two opposite corners in either order, put in order and divided by the
// user unit of the annotation's page. A value that is not finite, before or
// after: "QVT::ErrorCode::wrongParam" with the four values.
PDL::RectAltUS ToUserSpace(const PDL::DAL::Annotation& annotation, double xa, double ya, double xb, double yb);
// A user-space rectangle multiplied by the user unit of the annotation's page.
PDL::RectAltUS FromUserSpace(const PDL::DAL::Annotation& annotation, PDL::RectAltUS rect);
// Start and end point, kept in order, divided by the page's user unit; not
// finite: "QVT::ErrorCode::wrongParam" with the four values.
PDL::SegmentUS ToUserSpaceSegment(const PDL::DAL::Page& page, double x1, double y1, double x2, double y2);
// Point lists (vertices, ink paths): `count` caller points, each divided by
// the unit; a value that is not finite, before or after: "QVT::ErrorCode::
// wrongParam" with the point's index, x and y. The count is checked by the
// caller.
std::vector<PDL::PointUS> ToUserSpacePoints(const QVTPoint* points, int count, double unit);
// The same with the user unit of the page.
std::vector<PDL::PointUS> ToUserSpacePoints(const PDL::DAL::Page& page, const QVTPoint* points, int count);
// Every point multiplied by the unit into the caller's array (room for all).
void FromUserSpacePoints(const std::vector<PDL::PointUS>& points, double unit, QVTPoint* out);
// The caller's quadrilaterals, each coordinate divided by the page's user
// unit, in order (array and count already checked); a value that is not
// finite, before or after: "QVT::ErrorCode::wrongParam" with the index of its
// quadrilateral.
PDL::DAL::QuadPointsUS ToUserSpaceQuads(const PDL::DAL::Page& page, const QVTQuadrilateral* quads, int count);

// A colour component the interface accepts: 0 to 1 (NaN is not).
inline bool IsColorComponent(double component)
{
    return component >= 0 && component <= 1;
}
// Components already checked; each becomes round(c * 255), halves away from
// zero. A non-zero `noColor` gives no colour.
PDL::DAL::Annotation::ColorRGB ToColorRGB(double red, double green, double blue, QVTBool noColor);
// byte / 255 each, and 1 for no colour (the components then 0).
void FromColorRGB(const PDL::DAL::Annotation::ColorRGB& color, double* red, double* green, double* blue,
                  QVTBool* noColor);

// 0 solid, 1 dashed, 2 beveled, 3 inset, 4 underline.
inline bool IsBorderStyle(int style)
{
    return style >= 0 && style <= static_cast<int>(PDL::DAL::Annotation::BorderStyle::U);
}

} // namespace QVT
} // namespace Talvorennick
