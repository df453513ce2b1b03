#pragma once
// The matrix that scales the content of a widget's form XObject, turns it
// clockwise by a right angle and puts it back onto the widget's box: what
// every generated field appearance of a rotated widget writes as /Matrix.
#include <cstdint>

#include "CEL/Geometry.h"
#include "CEL/Matrix.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// For the box's width w and height h (its position does not matter), in the
// PDF order a b c d e f: 0 gives [sx 0 0 sy 0 0], 90 [0 -sx sy 0 0 h], 180
// [-sx 0 0 -sy w h], 270 [0 sx -sy 0 w 0]. It maps the box (0, 0, w/sx, h/sy)
// for 0 and 180, and (0, 0, h/sx, w/sy) for 90 and 270, onto (0, 0, w, h).
// Any other angle: "PDL::ERR_INCONSISTENCY" with the angle.
template <class FromCS, class ToCS>
CEL::SimpleMatrix<FromCS, ToCS> CreateScaleRotateFitMtx(const CEL::RectAlt<FromCS>& box, double sx, double sy,
                                                        std::int32_t degrees)
{
    const double w = box.x2 - box.x1;
    const double h = box.y2 - box.y1;
    switch (degrees) {
    case 0:
        return CEL::SimpleMatrix<FromCS, ToCS>(sx, 0, 0, sy, 0, 0);
    case 90:
        return CEL::SimpleMatrix<FromCS, ToCS>(0, -sx, sy, 0, 0, h);
    case 180:
        return CEL::SimpleMatrix<FromCS, ToCS>(-sx, 0, 0, -sy, w, h);
    case 270:
        return CEL::SimpleMatrix<FromCS, ToCS>(0, sx, -sy, 0, w, 0);
    default:
        PDL_THROW(ERR_INCONSISTENCY, degrees);
    }
}

template <class FromCS, class ToCS>
CEL::SimpleMatrix<FromCS, ToCS> CreateScaleRotateFitMtx(const CEL::RectAlt<FromCS>& box, double sx, double sy,
                                                        const CEL::RightAnglesDegs& angle)
{
    return CreateScaleRotateFitMtx<FromCS, ToCS>(box, sx, sy, static_cast<std::int32_t>(angle.GetValue()));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
