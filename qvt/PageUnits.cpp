/*
 * Scales page rectangles between the C interface and user space, one function undoing the other,
 * and turns signed degrees into right angles. With a user unit of 2, a coordinate of 100 becomes
 * 50 on the way in and 100 again on the way out.
 */
#include "qvt/PageUnits.h"

#include <cmath>
#include <cstdint>

#include "pdl/dal/Page.h"
#include "qvt/Frame.h"

namespace Talvorennick {
namespace QVT {

PDL::RectAltUS ToUserSpace(const PDL::DAL::Page& page, double xa, double ya, double xb, double yb)
{
    PDL::RectAltUS rect(xa, ya, xb, yb);
    // A unit of 0 gives an infinite factor, and a tiny one can overflow a coordinate; testing
    // after the scaling catches both along with bad input.
    const double factor = 1.0 / page.GetUserUnit();
    rect.Scale(factor, factor);
    // A coordinate that is not a number could not be drawn or written.
    if (!std::isfinite(rect.x1) || !std::isfinite(rect.y1) || !std::isfinite(rect.x2) || !std::isfinite(rect.y2))
        QVT_THROW(ErrorCode::wrongParam, xa, ya, xb, yb);
    return rect;
}

PDL::RectAltUS FromUserSpace(const PDL::DAL::Page& page, PDL::RectAltUS rect)
{
    const double unit = page.GetUserUnit();
    return rect.Scale(unit, unit);
}

CEL::RightAnglesDegs ToRightAngles(int degrees)
{
    // The remainder keeps the sign of the dividend: -450 leaves -90, and adding 360 gives 270. The
    // second remainder brings 90 + 360 back to 90.
    const int reduced = ((degrees % 360) + 360) % 360;
    return CEL::RightAnglesDegs(static_cast<std::uint16_t>(reduced), true);
}

} // namespace QVT
} // namespace Talvorennick
