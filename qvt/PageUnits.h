#pragma once
// Page coordinates at the C interface are user-space values multiplied by the
// page's user unit; rotations are signed degrees reduced by whole turns.
#include "CEL/Geometry.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
class Page;
}
} // namespace PDL
namespace QVT {

// The rectangle of two opposite corners given in any order, put in order
// and divided by the page's user unit. A value that is not finite, before or
// after: "QVT::ErrorCode::wrongParam" with the four values.
PDL::RectAltUS ToUserSpace(const PDL::DAL::Page& page, double xa, double ya, double xb, double yb);
// A user-space rectangle multiplied by the page's user unit.
PDL::RectAltUS FromUserSpace(const PDL::DAL::Page& page, PDL::RectAltUS rect);
// The angle reduced to 0 to 359 (-90 is 270); not a multiple of 90:
// "CEL::wrongParam" with the reduced angle.
CEL::RightAnglesDegs ToRightAngles(int degrees);

} // namespace QVT
} // namespace Talvorennick
