/*
 * Translates lengths, points and colours between the C interface and the document layer. The user
 * unit of the page is the one factor for lengths, and the overloads that take an annotation or a
 * page only fetch it or the page and pass the work on. Segments, points and quadrilaterals are
 * tested after the division and refused by a throw, so callers should convert before they change
 * the document.
 */
#include "qvt/AnnotConverters.h"

#include <cmath>
#include <vector>

#include "pdl/dal/Page.h"
#include "qvt/Converters.h"
#include "qvt/Frame.h"
#include "qvt/PageUnits.h"

namespace Talvorennick {
namespace QVT {

namespace DAL = PDL::DAL;

// Border styles cross the C interface as plain ints through static_cast, and IsBorderStyle takes U
// as its upper bound. Reordering the enumerators would silently change the meaning of callers'
// numbers, so it stops the build here.
static_assert(static_cast<int>(DAL::Annotation::BorderStyle::S) == 0 &&
                  static_cast<int>(DAL::Annotation::BorderStyle::D) == 1 &&
                  static_cast<int>(DAL::Annotation::BorderStyle::B) == 2 &&
                  static_cast<int>(DAL::Annotation::BorderStyle::I) == 3 &&
                  static_cast<int>(DAL::Annotation::BorderStyle::U) == 4,
              "the public border style numbers");

double UserUnitOf(const DAL::Annotation& annotation)
{
    return annotation.GetPage()->GetUserUnit();
}

PDL::RectAltUS ToUserSpace(const DAL::Annotation& annotation, double xa, double ya, double xb, double yb)
{
    return ToUserSpace(*annotation.GetPage(), xa, ya, xb, yb);
}

PDL::RectAltUS FromUserSpace(const DAL::Annotation& annotation, PDL::RectAltUS rect)
{
    return FromUserSpace(*annotation.GetPage(), rect);
}

PDL::SegmentUS ToUserSpaceSegment(const DAL::Page& page, double x1, double y1, double x2, double y2)
{
    PDL::SegmentUS segment(x1, y1, x2, y2);
    const double factor = 1.0 / page.GetUserUnit();
    segment.Scale(factor, factor);
    // One test after scaling covers both cases: NaN or infinity stays non-finite, and a finite
    // 1e308 overflows with a user unit of 0.1. The error carries the caller's numbers, not the
    // scaled ones.
    if (!std::isfinite(segment.x1) || !std::isfinite(segment.y1) || !std::isfinite(segment.x2) ||
        !std::isfinite(segment.y2))
        QVT_THROW(ErrorCode::wrongParam, x1, y1, x2, y2);
    return segment;
}

std::vector<PDL::PointUS> ToUserSpacePoints(const QVTPoint* points, int count, double unit)
{
    std::vector<PDL::PointUS> list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const PDL::PointUS point(points[i].x / unit, points[i].y / unit);
        // Refused before anything changes: a file cannot hold the value.
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            QVT_THROW(ErrorCode::wrongParam, i, points[i].x, points[i].y);
        list.push_back(point);
    }
    return list;
}

// Writes points.size() elements and does not know the size of the array. An empty list writes
// nothing.
void FromUserSpacePoints(const std::vector<PDL::PointUS>& points, double unit, QVTPoint* out)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        out[i].x = points[i].x * unit;
        out[i].y = points[i].y * unit;
    }
}

std::vector<PDL::PointUS> ToUserSpacePoints(const DAL::Page& page, const QVTPoint* points, int count)
{
    return ToUserSpacePoints(points, count, page.GetUserUnit());
}

DAL::QuadPointsUS ToUserSpaceQuads(const DAL::Page& page, const QVTQuadrilateral* quads, int count)
{
    DAL::QuadPointsUS converted = Convert(quads, count, page.GetUserUnit());
    // The division is already done in Convert, so a coordinate that overflowed there is caught as
    // well. The error names the quadrilateral, counted from 0, not the corner.
    for (std::size_t i = 0; i < converted.size(); ++i)
        for (const PDL::PointUS& point : converted[i])
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                QVT_THROW(ErrorCode::wrongParam, i);
    return converted;
}

DAL::Annotation::ColorRGB ToColorRGB(double red, double green, double blue, QVTBool noColor)
{
    DAL::Annotation::ColorRGB color(std::vector<double>{red, green, blue});
    // The components stay in the object even when the flag is set. FromColorRGB looks at the flag
    // first and then reports zeros.
    color.none = noColor != 0;
    return color;
}

void FromColorRGB(const DAL::Annotation::ColorRGB& color, double* red, double* green, double* blue,
                  QVTBool* noColor)
{
    *red = color.none ? 0.0 : color.red / 255.0;
    *green = color.none ? 0.0 : color.green / 255.0;
    *blue = color.none ? 0.0 : color.blue / 255.0;
    *noColor = color.none ? 1 : 0;
}

} // namespace QVT
} // namespace Talvorennick
