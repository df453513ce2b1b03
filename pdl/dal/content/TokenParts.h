#pragma once
// Changing one part of a token's decomposed placement (the CTM cache of a
// drawing operator, or the text-matrix cache of a text object) about a
// centre, so that the point of the object drawn at the centre stays there.
#include <cmath>

#include "CEL/Matrix.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Detail {

enum class Part { Rotate, Scale, Skew, Shear };

// `fold` is the composed placement before the change; a singular one:
// "CEL::operationNotAvailable".
template <class Cache>
void ChangePart(Cache& cache, const PDL::MatrixOC2US& fold, const PDL::PointUS& centre, Part part, double v1,
                double v2)
{
    const CEL::Point<ObjectContextSpace> pivot = fold.GetInverted().Transform(centre);
    switch (part) {
    case Part::Rotate:
        // Kept in [0, 360); fmod keeps huge angles from looping.
        cache.r = std::fmod(cache.r + v1, 360.0);
        if (cache.r < 0)
            cache.r += 360;
        if (cache.r >= 360)
            cache.r = 0;
        break;
    case Part::Scale:
        cache.sx *= v1;
        cache.sy *= v2;
        break;
    case Part::Skew:
        cache.alpha += v1;
        cache.beta += v2;
        break;
    case Part::Shear:
        cache.alpha += std::atan(v2);
        cache.beta += std::atan(v1);
        break;
    }
    Cache composed = cache;
    composed.Compose();
    const PDL::MatrixOC2US moved(composed.a, composed.b, composed.c, composed.d, composed.e, composed.f);
    const PDL::PointUS at = moved.Transform(pivot);
    cache.tx += centre.x - at.x;
    cache.ty += centre.y - at.y;
}

} // namespace Detail
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
