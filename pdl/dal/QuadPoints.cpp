/*
 * Stateless loops over every point of a list of quadrilaterals, giving bounds, containment,
 * equality and a finite check; only the bounds refuse an empty list.
 */
#include "pdl/dal/QuadPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

PDL::RectAltUS QuadPointsBounds(const QuadPointsUS& quads)
{
    if (quads.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const double big = std::numeric_limits<double>::max();
    double x1 = big, y1 = big, x2 = -big, y2 = -big;
    // The running value stands first in min and max, so a NaN coordinate compares false and leaves
    // that bound unchanged.
    for (const auto& quad : quads)
        for (const PDL::PointUS& point : quad) {
            x1 = std::min(x1, point.x);
            y1 = std::min(y1, point.y);
            x2 = std::max(x2, point.x);
            y2 = std::max(y2, point.y);
        }
    // The corners set one by one: the four-number constructor orders them.
    PDL::RectAltUS box;
    box.x1 = x1;
    box.y1 = y1;
    box.x2 = x2;
    box.y2 = y2;
    return box;
}

// An empty list counts as inside. The test is negated so that a NaN coordinate counts as outside;
// a `rect` with x1 > x2 or y1 > y2 holds no point.
bool QuadPointsInside(const PDL::RectAltUS& rect, const QuadPointsUS& quads)
{
    for (const auto& quad : quads)
        for (const PDL::PointUS& point : quad)
            if (!(rect.x1 <= point.x && point.x <= rect.x2 && rect.y1 <= point.y && point.y <= rect.y2))
                return false;
    return true;
}

// By these comparisons 0 equals -0, while a list with a NaN coordinate is unequal even to itself.
bool QuadPointsEqual(const QuadPointsUS& a, const QuadPointsUS& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t q = 0; q < a.size(); ++q)
        for (std::size_t k = 0; k < 4; ++k)
            if (!(a[q][k].x == b[q][k].x) || !(a[q][k].y == b[q][k].y))
                return false;
    return true;
}

void QuadPointsCheckFinite(const QuadPointsUS& quads)
{
    for (const auto& quad : quads)
        for (const PDL::PointUS& point : quad)
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                PDL_THROW(ERR_WRONG_PARAM);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
