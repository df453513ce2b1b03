#pragma once
// One patch of a Coons or tensor-product patch mesh in device pixels, and
// its outline as an AGG vertex source: the four cubic Bézier curves of its
// border, from corner [0][0] along row 0, down column 3, back along row 3
// and up column 0. Included only by the renderer's shading files and tests.
#include <cmath>
#include <cstdint>

#include <agg_basics.h>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// Control point [i][j] at index 4·i + j; corner colour n (at [0][0],
// [0][3], [3][0], [3][3] for n = 0 to 3) holds the target's components
// (the first 1, 3 or 4 bytes) at 4·n.
struct Patch {
    double x[16];
    double y[16];
    std::uint8_t color[16];
};

class BezierPatch {
public:
    void init(const Patch* patch) { m_Patch = patch; }
    void rewind(unsigned) { m_Cursor = 0; }
    // The next point of the outline: a move-to, then twelve cubic-curve
    // points, then stop at [0][0] (again after the end).
    unsigned vertex(double* x, double* y)
    {
        const unsigned entry = m_Cursor < kEntries ? m_Cursor++ : kEntries - 1;
        const unsigned point = kPoints[entry];
        *x = m_Patch->x[point];
        *y = m_Patch->y[point];
        return entry == 0 ? agg::path_cmd_move_to : entry == kEntries - 1 ? agg::path_cmd_stop : agg::path_cmd_curve4;
    }
    // The area of the quadrilateral of the four corners (absolute, so a bow
    // tie's lobes cancel).
    double area() const
    {
        static const unsigned corners[5] = {0, 3, 15, 12, 0};
        double sum = 0;
        for (unsigned k = 0; k < 4; ++k)
            sum += m_Patch->x[corners[k]] * m_Patch->y[corners[k + 1]] -
                   m_Patch->x[corners[k + 1]] * m_Patch->y[corners[k]];
        return std::fabs(0.5 * sum);
    }

private:
    static constexpr unsigned kEntries = 14;
    static constexpr unsigned char kPoints[kEntries] = {0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4, 0, 0};
    const Patch* m_Patch = nullptr;
    unsigned m_Cursor = 0;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
