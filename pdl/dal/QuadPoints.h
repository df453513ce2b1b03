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

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
