#pragma once
// The quadrilaterals of link and text-markup annotations, in user space; the
// points of each keep the order in which the document holds them.
#include <array>
#include <vector>

#include "CEL/Geometry.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

typedef std::vector<std::array<PDL::PointUS, 4>> QuadPointsUS;

// The smallest rectangle holding every point (corners as found, not
// reordered); no point: "PDL::ERR_WRONG_PARAM".
PDL::RectAltUS QuadPointsBounds(const QuadPointsUS& quads);
// Every point within `rect`, edges included.
bool QuadPointsInside(const PDL::RectAltUS& rect, const QuadPointsUS& quads);
// The same points in the same order, compared exactly.
bool QuadPointsEqual(const QuadPointsUS& a, const QuadPointsUS& b);
// A coordinate that is not a finite number (which no file can hold):
// "PDL::ERR_WRONG_PARAM".
void QuadPointsCheckFinite(const QuadPointsUS& quads);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
