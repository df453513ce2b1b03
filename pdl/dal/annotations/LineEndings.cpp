// The ten line-ending shapes, shared by lines, polygons and polylines.
#include "pdl/dal/annotations/LineEndings.h"

#include <cmath>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/annotations/Line.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The value of pi both angle conversions use.
const double kEndingPi = 3.14159265358979;
// Share of the radius left between a corner of the circle's box and the nearest curve control
// point. For r = 7 the control points sit about 3.13 from the corners.
const double kEndingCorner = 0.44771525016920644;

// The direction of `d` in degrees, in [0, 360).
double Degrees(double dx, double dy)
{
    // A vertical line would divide by zero below. Two equal points would give 270 here, but
    // CreateLEOps returns before asking for their direction.
    if (dx == 0)
        return dy > 0 ? 90 : 270;
    double a = std::atan(dy / dx) * 180 / kEndingPi;
    // The arctangent only covers -90 to 90, so directions to the left are turned by half a circle.
    if (dx < 0)
        a += 180;
    // Folding 360 - a and then taking it from 360 again brings the angle into range. For (1, -1),
    // a is -45, t goes from 405 to 45 and the result is 315.
    double t = 360 - a;
    while (t < 0)
        t += 360;
    while (t >= 360)
        t -= 360;
    double theta = 360 - t;
    // t = 0 gives 360 here, which has to become 0.
    while (theta >= 360)
        theta -= 360;
    return theta;
}

// The path of `style` in the ending's frame: u along the line towards the
// end, the end point at (r, r).
void AppendPath(Line::LineEndingStyle style, double s, ADP::Content::Operators& ops)
{
    using namespace ADP::Content;
    typedef Line::LineEndingStyle S;
    // All shapes fit around (r, r), which CreateLEOps moves onto the end point. A width of 2 gives
    // s = 14 and r = 7.
    const double r = s / 2, k = kEndingCorner * r;
    switch (style) {
    case S::Square:
        ops.push_back(new Operator_re(0, 0, s, s));
        break;
    case S::Circle:
        ops.push_back(new Operator_m(0, r));
        ops.push_back(new Operator_c(0, k, k, 0, r, 0));
        ops.push_back(new Operator_c(s - k, 0, s, k, s, r));
        ops.push_back(new Operator_c(s, s - k, s - k, s, r, s));
        ops.push_back(new Operator_c(k, s, 0, s - k, 0, r));
        break;
    case S::Diamond:
        ops.push_back(new Operator_m(0, r));
        ops.push_back(new Operator_l(r, 0));
        ops.push_back(new Operator_l(s, r));
        ops.push_back(new Operator_l(r, s));
        ops.push_back(new Operator_l(0, r));
        break;
    // The tip is the end point itself and the arms reach back by s, from u = r to u = -r.
    case S::OpenArrow:
    case S::ClosedArrow:
        ops.push_back(new Operator_m(-r, 0));
        ops.push_back(new Operator_l(r, r));
        ops.push_back(new Operator_l(-r, s));
        // The last leg is drawn explicitly because the S operator, used when there is no fill,
        // does not close a path.
        if (style == S::ClosedArrow)
            ops.push_back(new Operator_l(-r, 0));
        break;
    case S::Butt:
        ops.push_back(new Operator_m(r, 0));
        ops.push_back(new Operator_l(r, s));
        break;
    // Same tip, but the arms open away from the line, out to u = 3r, so the shape lies beyond the
    // end point.
    case S::ROpenArrow:
    case S::RClosedArrow:
        ops.push_back(new Operator_m(3 * r, 0));
        ops.push_back(new Operator_l(r, r));
        ops.push_back(new Operator_l(3 * r, s));
        if (style == S::RClosedArrow)
            ops.push_back(new Operator_l(3 * r, 0));
        break;
    case S::Slash:
        ops.push_back(new Operator_m(s / 4, 0));
        ops.push_back(new Operator_l(3 * s / 4, s));
        break;
    case S::None:
        break;
    }
}

} // namespace

bool IsOpenLineEnding(ADP::Dictionary_Annotation::LineEndingStyle style)
{
    typedef ADP::Dictionary_Annotation::LineEndingStyle S;
    return style == S::OpenArrow || style == S::ROpenArrow || style == S::Butt || style == S::Slash;
}

void Line::CreateLEOps(const PDL::PointC& from, const PDL::PointC& to, LineEndingStyle style, const ColorRGB& stroke,
                       ColorRGB fill, PDL::ContentSpace::Unit width, ADP::Content::Operators& operators)
{
    using namespace ADP::Content;
    // Equal points give no direction to turn the shape to. This test comes first, so style None
    // returns quietly whatever the width is.
    if (style == LineEndingStyle::None || (from.x == to.x && from.y == to.y))
        return;
    // NaN fails the comparison too.
    if (!(width > 0) || !std::isfinite(width))
        PDL_THROW(ERR_WRONG_PARAM, width);
    const double s = 7 * width, r = s / 2;
    const double theta = Degrees(to.x - from.x, to.y - from.y) * kEndingPi / 180;
    const double c = std::cos(theta), sn = std::sin(theta);
    Operators ops;
    ops.push_back(new Operator_q());
    // Turns the frame by theta and moves (r, r) onto `to`. For a horizontal line ending at (100,
    // 50) with width 2 the offset is (93, 43), and (7, 7) lands on (100, 50).
    ops.push_back(new Operator_cm(MatrixC2C(c, sn, -sn, c, to.x - r * (c - sn), to.y - r * (sn + c))));
    AppendPath(style, s, ops);
    // Only the none flags of the two colours are read. The colours and the line width used for
    // painting are those of the graphics state in force where the operators are placed.
    if (stroke.none)
        ops.push_back(new Operator_f());
    else if (IsOpenLineEnding(style) || fill.none)
        ops.push_back(new Operator_S());
    else
        ops.push_back(new Operator_b());
    ops.push_back(new Operator_Q());
    // The list is built apart and moved over when complete, so a throw above leaves `operators` as
    // it was.
    operators.splice(operators.end(), ops);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
