/*
 * Supplies the angle, matrix and box arithmetic for turning appearance forms and fitting them to
 * rectangles. Angles are reduced below a full turn, made into matrices, and applied to a form's
 * /Matrix by TurnFormClockwise. MappedBounds measures a box after such a matrix, and FitMappedBox
 * builds on it to map the result onto a rectangle.
 */
#include "pdl/dal/annotations/TurnedAppearance.h"

#include <algorithm>
#include <cmath>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The value of pi these turns are defined with; degrees are multiplied by
// it first and divided by 180 second.
const double kPi = 3.14159265358979;

} // namespace

// fmod gives what repeated subtraction of 360 gives (each such subtraction
// is exact) in one step, whatever the size of the angle.
double LowerBelow360(double degrees)
{
    // Negative angles pass through unchanged; IntoFullTurn is the one that lifts them into 0..360.
    return degrees >= 360 ? std::fmod(degrees, 360.0) : degrees;
}

double IntoFullTurn(double degrees)
{
    // fmod keeps the sign, so -90 stays -90 and becomes 270 by the addition.
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360;
    // A tiny negative angle such as -1e-20 rounds to exactly 360 when 360 is added, and this
    // brings it back to 0.
    if (a >= 360)
        a -= 360;
    return a;
}

void RequireFiniteAngle(double degrees)
{
    if (!std::isfinite(degrees))
        PDL_THROW(ERR_WRONG_PARAM, degrees);
}

double Degrees(double radians)
{
    return radians * 180 / kPi;
}

MatrixC2C TurnMatrix(double degrees)
{
    const double r = degrees * kPi / 180;
    const double s = std::sin(r), c = std::cos(r);
    return MatrixC2C(c, s, -s, c, 0, 0);
}

MatrixC2C ClockwiseTurn(double clockwise)
{
    // A matrix turns counterclockwise, so 90 clockwise becomes 270. For 0 the difference is 360,
    // which reduces to 0 and takes the identity branch, free of rounding from sine and cosine.
    const double t = LowerBelow360(360 - clockwise);
    // Exactly the identity for no turn.
    if (t == 0)
        return MatrixC2C();
    return TurnMatrix(t);
}

RectAltC MappedBounds(const std::array<double, 4>& box, const MatrixC2C& matrix)
{
    // All four corners are needed, since a turn or skew can make any of them the outermost.
    const PointC corners[4] = {matrix.Transform(PointC(box[0], box[1])), matrix.Transform(PointC(box[2], box[1])),
                               matrix.Transform(PointC(box[2], box[3])), matrix.Transform(PointC(box[0], box[3]))};
    RectAltC bounds;
    bounds.x1 = bounds.x2 = corners[0].x;
    bounds.y1 = bounds.y2 = corners[0].y;
    for (const PointC& p : corners) {
        bounds.x1 = std::min(bounds.x1, p.x);
        bounds.y1 = std::min(bounds.y1, p.y);
        bounds.x2 = std::max(bounds.x2, p.x);
        bounds.y2 = std::max(bounds.y2, p.y);
    }
    return bounds;
}

RectAltC MappedBounds(const std::array<double, 4>& box, const MatrixC2US& m)
{
    return MappedBounds(box, MatrixC2C(m.a, m.b, m.c, m.d, m.e, m.f));
}

MatrixC2US FitMappedBox(const std::array<double, 4>& box, const MatrixC2C& matrix, const RectAltUS& rect)
{
    const RectAltC t = MappedBounds(box, matrix);
    // This matrix takes the unit square to the mapped bounds. Its inverse followed by the
    // rectangle's own matrix gives the fit: from bounds (0, 0, 10, 20) to the rectangle (100, 100,
    // 120, 140), the point (5, 10) goes to (0.5, 0.5) and then to (110, 120).
    const CEL::SimpleMatrix<ContentSpace, ContentSpace> mapped(t.x2 - t.x1, 0, 0, t.y2 - t.y1, t.x1, t.y1);
    const CEL::Matrix<ContentSpace, ContentSpace> inverse = mapped.GetInverted();
    return inverse * MatrixC2US(rect.x2 - rect.x1, 0, 0, rect.y2 - rect.y1, rect.x1, rect.y1);
}

ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> NormalOnForm(const ADP::Dictionary_Annotation& annotation)
{
    typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> Form;
    const ADP::Dictionary_AppearancePtr ap = annotation.AP;
    if (ap.IsEmpty())
        return Form();
    const ADP::Memory::AutoLockPtr pin(ap);
    // A dictionary of states takes precedence over a single /N stream. If it has no NAME_ON entry
    // the result is an empty handle, with no fallback to another state.
    if (!ap->N_Dictionary.IsEmpty()) {
        const auto& states = ap->N_Dictionary->Entries;
        const auto on = states.find(ADP::Dictionary_Appearance::NAME_ON);
        return on == states.end() ? Form() : on->second;
    }
    return ap->N;
}

bool TurnFormClockwise(ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> form, double clockwise)
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    RequireFiniteAngle(clockwise);
    const ADP::Memory::AutoLockPtr pin(form);
    form.MarkModified();
    // The turn is the right-hand factor, so it applies after the form's existing matrix and
    // successive turns add up.
    form->Matrix = ToArray(ToMatrix(form->Matrix) * ClockwiseTurn(clockwise));
    return true;
}

// Only the position changes, not the size: bounds (0, 0, 10, 20) centred on (100, 100, 120, 140)
// become (105, 110, 115, 130).
RectAltUS CenteredOn(const RectAltC& bounds, const RectAltUS& rect)
{
    const double shiftX = (rect.x1 + rect.x2) * 0.5 - (bounds.x1 + bounds.x2) * 0.5;
    const double shiftY = (rect.y1 + rect.y2) * 0.5 - (bounds.y1 + bounds.y2) * 0.5;
    RectAltUS moved;
    moved.x1 = bounds.x1 + shiftX;
    moved.y1 = bounds.y1 + shiftY;
    moved.x2 = bounds.x2 + shiftX;
    moved.y2 = bounds.y2 + shiftY;
    return moved;
}

// The values are copied in their stored order; corners given the wrong way round are not swapped.
RectAltC StoredBox(const std::array<double, 4>& box)
{
    RectAltC r;
    r.x1 = box[0];
    r.y1 = box[1];
    r.x2 = box[2];
    r.y2 = box[3];
    return r;
}

MatrixC2C ToMatrix(const std::array<double, 6>& m)
{
    return MatrixC2C(m[0], m[1], m[2], m[3], m[4], m[5]);
}

std::array<double, 6> ToArray(const MatrixC2C& m)
{
    return {{m.a, m.b, m.c, m.d, m.e, m.f}};
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
