#include "CEL/Matrix.h"

#include <cmath>

namespace Talvorennick {
namespace PDL {
namespace Detail {

namespace {

// Cosine and sine of the counterclockwise angle 360 - r. Quarter turns are
// exact so that decomposed axis-keeping matrices are rebuilt without rounding.
void RotationCosSin(double r, double& cosTheta, double& sinTheta)
{
    double theta = 360 - r;
    // Same value as subtracting 360 while theta is above 360, but bounded
    // for huge and infinite angles (360 itself is taken as 0 below).
    if (theta > 360)
        theta = std::fmod(theta, 360.0);
    if (theta == 0 || theta == 360) {
        cosTheta = 1;
        sinTheta = 0;
    }
    else if (theta == 90) {
        cosTheta = 0;
        sinTheta = 1;
    }
    else if (theta == 180) {
        cosTheta = -1;
        sinTheta = 0;
    }
    else if (theta == 270) {
        cosTheta = 0;
        sinTheta = -1;
    }
    else {
        const double radians = theta * 3.14159265358979 / 180;
        cosTheta = std::cos(radians);
        sinTheta = std::sin(radians);
    }
}

} // namespace

void ComputePartsMatrix(double tx, double ty, double sx, double sy, double r, double alpha, double beta,
                        double out[6])
{
    double cosTheta = 0;
    double sinTheta = 0;
    RotationCosSin(r, cosTheta, sinTheta);
    // Most parts carry no skew; the tangent of a zero is that zero, sign
    // included, without the call.
    const double tanAlpha = alpha == 0 ? alpha : std::tan(alpha);
    const double tanBeta = beta == 0 ? beta : std::tan(beta);
    out[0] = sx * cosTheta - tanAlpha * sy * sinTheta;
    out[1] = sx * sinTheta + tanAlpha * sy * cosTheta;
    out[2] = tanBeta * sx * cosTheta - sy * sinTheta;
    out[3] = tanBeta * sx * sinTheta + sy * cosTheta;
    out[4] = tx;
    out[5] = ty;
}

} // namespace Detail
} // namespace PDL
} // namespace Talvorennick
