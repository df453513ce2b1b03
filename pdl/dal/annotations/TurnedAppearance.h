#pragma once
// What stamps and watermarks share to turn an appearance by a free angle:
// the angle reductions (bounded, so a huge angle cannot spin them), the
// clockwise turn as a matrix, the bounds of a mapped box and the placement
// of an appearance form onto the annotation's rectangle.
#include <array>

#include "CEL/Matrix.h"
#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Annotation;
class Stream_XObject_Form;
} // namespace ADP
namespace DAL {

// Subtracts 360 while the angle is 360 or more; a negative angle stays as
// it is.
double LowerBelow360(double degrees);
// Brings the angle into [0, 360).
double IntoFullTurn(double degrees);
// An angle that is not a finite number: "PDL::ERR_WRONG_PARAM" with it.
void RequireFiniteAngle(double degrees);

// Radians in degrees, with the same value of pi.
double Degrees(double radians);

// [cos t, sin t, -sin t, cos t, 0, 0] for t degrees: counter-clockwise.
MatrixC2C TurnMatrix(double degrees);
// The counter-clockwise turn that shows a clockwise turn by `clockwise`
// degrees: t = 360 - clockwise, lowered below 360.
MatrixC2C ClockwiseTurn(double clockwise);

// The upright bounds of the four corners of `box` (x1 y1 x2 y2 as stored)
// mapped by `matrix`.
RectAltC MappedBounds(const std::array<double, 4>& box, const MatrixC2C& matrix);
RectAltC MappedBounds(const std::array<double, 4>& box, const MatrixC2US& matrix);
// The matrix that fits `box` mapped by `matrix` onto `rect`, each axis on
// its own; mapped bounds without width or height: "CEL::operationNotAvailable".
MatrixC2US FitMappedBox(const std::array<double, 4>& box, const MatrixC2C& matrix, const RectAltUS& rect);

// The form that says where the picture lies: "On" of a state dictionary of
// /N (none without it), else the single /N; none without /AP.
ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> NormalOnForm(const ADP::Dictionary_Annotation& annotation);
// Turns the form's /Matrix clockwise by `clockwise` degrees on top of what
// it holds. An empty handle, or an angle that is not finite:
// "PDL::ERR_WRONG_PARAM".
bool TurnFormClockwise(ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> form, double clockwise);
// `bounds` moved so that its centre is the centre of `rect`.
RectAltUS CenteredOn(const RectAltC& bounds, const RectAltUS& rect);

// A box as stored, not reordered.
RectAltC StoredBox(const std::array<double, 4>& box);
MatrixC2C ToMatrix(const std::array<double, 6>& m);
std::array<double, 6> ToArray(const MatrixC2C& m);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
