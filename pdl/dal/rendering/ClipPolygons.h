#pragma once
// Intersection of device-space polygons through the Clipper library, the
// clipping of every path the renderer fills or strokes while a clip path is
// in force. Coordinates are multiplied by 100 and rounded half away from
// zero to Clipper's integers, and divided by 100 on the way out; every
// subpath counts as a closed polygon.
#include <vector>

#include "pdl/dal/rendering/Renderer.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// The subject: `source`'s subpaths (coordinates clamped), intersected with
// the closed polygons of `clip` (non-zero rule). The subject is filled by
// the non-zero or the even-odd rule. `result` is emptied first and receives
// one closed polygon per output contour (non-zero rule).
void IntersectWithClip(VertexSource& source, bool subjectEvenOdd, const PathStorage& clip, PathStorage& result);

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
