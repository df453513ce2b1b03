#pragma once
// A line dash pattern as a plain value.
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace DAL {

struct LineDashPattern {
    // Lengths of dashes and gaps in order; empty means a solid line.
    std::vector<double> DashArray;
    double DashPhase = 0;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
