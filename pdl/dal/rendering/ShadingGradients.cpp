// Axial and radial shadings: one colour ramp per drawing, and per pixel one
// gradient value and one table lookup.
//
// Axial: the gradient space has the axis along x from 0 to D = 100 × L, L
// the axis length, so that every pixel's position along the axis is known
// to 1/1600 of a shading-space unit; the ramp entry is ⌊1024 · X / 16D⌋ of
// the position X in sixteenths.
//
// Radial: the six numbers are worked in hundredths when none exceeds 10 (or
// when the radii are equal), equal radii are moved 2 working units apart,
// and the gradient function gives each pixel the radius (in sixteenths) of
// the circle of the family through it; a pixel on no circle of radius 0 or
// more is left alone. The ramp spans the radii from a to the larger radius,
// a being 0 when the cone is continued inward to its apex (smaller end
// extended, circles apart, radii not equal) and the smaller radius
// otherwise.
#include <agg_array.h>
#include <agg_span_allocator.h>

#include "pdl/ErrorCodes.h"
#include "pdl/dal/rendering/ShadingFrame.h"
#include "pdl/dal/rendering/ShadingRamp.h"
#include "pdl/dal/rendering/ShadingSpans.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

typedef AGG::span_interpolator_wide<8> Interpolator;

bool Finite(const std::vector<double>& values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Device space into `space` by inverting `toDevice`; false when it cannot
// be inverted (nothing is painted then).
bool DeviceTo(const agg::trans_affine& toDevice, agg::trans_affine& space)
{
    const double determinant = toDevice.determinant();
    if (!(std::fabs(determinant) > 1e-300) || !std::isfinite(determinant))
        return false;
    space = toDevice;
    space.invert();
    return true;
}

// 16 · v rounded half away from zero, kept within ±2^30 sixteenths.
int Sixteenths(double v)
{
    const double limit = 1073741824.0;
    double s = 16 * v;
    s = s > limit ? limit : s < -limit ? -limit : s;
    return int(s < 0 ? s - 0.5 : s + 0.5);
}

template <class Base, class Gradient, class Ramp>
void PaintRamp(ShadingFrame<Base>& frame, const agg::trans_affine& deviceToGradient, const Gradient& gradient,
               const Ramp& ramp, double d1, double d2)
{
    typedef typename Base::color_type color_type;
    Interpolator interpolator(deviceToGradient);
    AGG::span_gradient_wide<color_type, Interpolator, Gradient, Ramp> generator(interpolator, gradient, ramp, d1,
                                                                                 d2);
    if (frame.background)
        generator.none_color(AGG::color_channels<color_type>::make(frame.background, 255));
    agg::span_allocator<color_type> allocator;
    PaintShadingSpans(frame, allocator, generator);
}

void CheckFunctionGiven(const ShadingFunction& function)
{
    if (function.first.IsEmpty() && function.second.IsEmpty())
        PDL_THROW(ERR_PDF_SYNTAX);
}

} // namespace

template <class Base>
void PaintAxial(ShadingFrame<Base>& frame)
{
    typedef typename Base::color_type color_type;
    const std::vector<double> coords = frame.shading->Coords;
    const std::array<bool, 2> extend = frame.shading->Extend;
    const std::vector<double> domain = frame.shading->Domain;
    if (coords.size() != 4)
        PDL_THROW(ERR_PDF_SYNTAX);
    CheckFunctionGiven(frame.function);
    const double x0 = coords[0], y0 = coords[1], x1 = coords[2], y1 = coords[3];
    const double dx = 100 * x1 - 100 * x0, dy = 100 * y1 - 100 * y0;
    // The gradient length D: the axis length in hundredths, whatever the
    // axis's direction.
    const double length = std::sqrt(dx * dx + dy * dy);

    agg::pod_auto_array<color_type, kRampSize> ramp;
    FillColorArray(frame.core, frame.colorSpace, frame.target, ramp, frame.function, domain, extend[0], extend[1],
                   0, false, frame.ramps, frame.background);
    // A degenerate axis has no direction to shade along.
    if (!Finite(coords) || !(length > 0) || !std::isfinite(length))
        return;

    // Gradient space to device: onto the axis direction, to the start point
    // (in hundredths), back to units, then the shading's matrix.
    double c, s;
    if (dx != 0) {
        const double theta = std::atan2(dy, dx);
        c = std::cos(theta);
        s = std::sin(theta);
    } else {
        c = 6.123233995736766e-17;
        s = dy > 0 ? 1 : -1;
    }
    agg::trans_affine toDevice(c, s, -s, c, 0, 0);
    toDevice *= agg::trans_affine_translation(100 * x0, 100 * y0);
    toDevice *= agg::trans_affine_scaling(0.01);
    toDevice *= frame.matrix;
    agg::trans_affine deviceToGradient;
    if (!DeviceTo(toDevice, deviceToGradient))
        return;
    PaintRamp(frame, deviceToGradient, AGG::gradient_x_wide(), ramp, 0, length);
}

template <class Base>
void PaintRadial(ShadingFrame<Base>& frame)
{
    typedef typename Base::color_type color_type;
    std::vector<double> c = frame.shading->Coords;
    const std::array<bool, 2> extend = frame.shading->Extend;
    const std::vector<double> domain = frame.shading->Domain;
    // Negative radii describe no circle (and would take the ramp's lead
    // out of its range).
    if (c.size() != 6 || !Finite(c) || c[2] < 0 || c[5] < 0)
        PDL_THROW(ERR_PDF_SYNTAX);

    bool scaled = true, small = true;
    for (double v : c) {
        if (v > 10)
            scaled = false;
        if (std::fabs(v) > 100000)
            small = false;
    }
    // Equal radii are moved apart below; in shading-space units that turns a
    // cylinder into a visible cone, so they are worked in hundredths too
    // where the numbers leave room for it.
    if (c[2] == c[5] && small)
        scaled = true;
    if (scaled)
        for (double& v : c)
            v *= 100;
    const bool equalRadii = c[2] == c[5];
    if (equalRadii) {
        c[2] -= 2;
        c[5] += 2;
    }
    const double x0 = c[0], y0 = c[1], r0 = c[2], x1 = c[3], y1 = c[4], r1 = c[5];

    AGG::gradient_radial_shading gradient;
    gradient.m_r0 = Sixteenths(r0);
    gradient.m_x0 = Sixteenths(x0);
    gradient.m_y0 = Sixteenths(y0);
    gradient.m_r1 = Sixteenths(r1);
    gradient.m_x1 = Sixteenths(x1);
    gradient.m_y1 = Sixteenths(y1);
    // An end centre on a circle of the integer grid gets that circle off it,
    // unless the circles touch from inside: the nudge would nest them and
    // paint the whole side beyond the touching point, where no circle of
    // the family reaches; the gradient function solves touching circles.
    const double cx = double(gradient.m_x0) - gradient.m_x1, cy = double(gradient.m_y0) - gradient.m_y1;
    const double centres = cx * cx + cy * cy;
    const double dr = double(gradient.m_r1) - gradient.m_r0;
    if (centres != dr * dr) {
        if (double(gradient.m_r0) * gradient.m_r0 == centres)
            gradient.m_r0 -= 1;
        if (double(gradient.m_r1) * gradient.m_r1 == centres)
            gradient.m_r1 += 1;
    }

    const bool nested = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) <= std::fabs(r1 - r0);
    const bool growing = r1 > r0;
    const double rmax = growing ? r1 : r0, rmin = growing ? r0 : r1;
    const bool extendSmaller = growing ? extend[0] : extend[1];
    const bool extendLarger = growing ? extend[1] : extend[0];
    // Equal radii make a cylinder, which has no apex to continue the cone to:
    // the ramp then starts at the smaller radius (a leading run would take
    // nearly all of it).
    const double a = extendSmaller && !nested && !equalRadii ? 0 : rmin;
    gradient.m_extend_larger = !nested && extendLarger;

    agg::trans_affine toDevice;
    if (scaled)
        toDevice = agg::trans_affine_scaling(0.01);
    toDevice *= frame.matrix;
    agg::trans_affine deviceToWorking;
    const bool invertible = DeviceTo(toDevice, deviceToWorking);

    CheckFunctionGiven(frame.function);
    const double lead = rmax - a > 0 ? (rmin - a) / (rmax - a) : 0;
    agg::pod_auto_array<color_type, kRampSize> ramp;
    FillColorArray(frame.core, frame.colorSpace, frame.target, ramp, frame.function, domain, extendSmaller,
                   extendLarger, lead, !growing, frame.ramps, frame.background);
    if (invertible)
        PaintRamp(frame, deviceToWorking, AGG::gradient_radial_prepared(gradient), ramp, a, rmax);
}

#define QVT_SHADING_GRADIENT_INSTANCES(Format)                                      \
    template void PaintAxial(ShadingFrame<FormatPipeline<Format>::base_type>&); \
    template void PaintRadial(ShadingFrame<FormatPipeline<Format>::base_type>&);
QVT_SHADING_PIXEL_FORMATS(QVT_SHADING_GRADIENT_INSTANCES)
#undef QVT_SHADING_GRADIENT_INSTANCES

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
