#pragma once
// The clip in force, as coverage: an axis-parallel rectangle of device
// pixels, exact to the rasteriser's 1/256 pixel, or a coverage mask (one
// byte a pixel over a box of whole pixels) where any other shape has cut it.
// A rectangle cut by a rectangle stays a rectangle; any other path is
// rasterised with its fill rule into a mask over its box, multiplied by the
// mask the region held. The work follows the path's segments and the box's
// pixels, never the crossings of the path with itself or with the clip.
// Copies share the mask (a q costs no pixels).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

class Rasterizer;
class VertexSource;

// Bytes of the masks alive, shared by the masks and the renderer that made
// them: a new mask beyond the limit is refused.
struct ClipMaskBudget {
    std::size_t bytes = 0;
    std::size_t limit = 0;
};

// Two coverages of one pixel combined: a × b / 255, rounded, so that full
// coverage leaves the other as it is.
inline unsigned MultiplyCoverage(unsigned a, unsigned b)
{
    const unsigned t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

class CoverageMask {
public:
    CoverageMask(int x0, int y0, int width, int height, std::shared_ptr<ClipMaskBudget> budget);
    ~CoverageMask();
    CoverageMask(const CoverageMask&) = delete;
    CoverageMask& operator=(const CoverageMask&) = delete;

    // Pixels x0 to x0 + width - 1 of rows y0 to y0 + height - 1.
    int X0() const { return m_X0; }
    int Y0() const { return m_Y0; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // The bytes of row y (within the box), from column x0.
    const std::uint8_t* Row(int y) const { return &m_Covers[std::size_t(y - m_Y0) * std::size_t(m_Width)]; }
    // Writes `len` coverages, none of them 0, from pixel (x, y), within the
    // box; the spans of a row come in rising x, each after the end of the
    // one before.
    void Write(int x, int y, unsigned len, const std::uint8_t* covers);
    // The pixels of some coverage (x1, y1, x2, y2, half-open); x1 >= x2 when none.
    const int* Bounds() const { return m_Bounds; }
    // Whether every pixel of columns x1 to x2 - 1 of rows y1 to y2 - 1 is
    // fully covered.
    bool Full(int x1, int y1, int x2, int y2) const;

private:
    int m_X0;
    int m_Y0;
    int m_Width;
    int m_Height;
    std::vector<std::uint8_t> m_Covers;
    int m_Bounds[4] = {0, 0, 0, 0};
    // Per row: the first column of its longest run of 255 and the column
    // after it, then those of the run being written.
    std::vector<int> m_FullRuns;
    std::shared_ptr<ClipMaskBudget> m_Budget;
};

class ClipRegion {
public:
    // How the region meets what a paint may touch.
    enum class Meeting { Outside, Inside, Partial };

    // The whole target of w × h pixels.
    ClipRegion(double width = 0, double height = 0);

    void SetRectangle(double x1, double y1, double x2, double y2);
    // The region cut by the area that `path` (device space, coordinates
    // bounded) fills by the non-zero or the even-odd rule, within `limit`
    // (x1, y1, x2, y2: the pixels that can be drawn at all). `scratch`
    // rasterises; its area must hold `limit`. False when the mask this needs
    // would pass the budget: the region is then empty.
    bool Intersect(VertexSource& path, bool evenOdd, const double limit[4], Rasterizer& scratch,
                   const std::shared_ptr<ClipMaskBudget>& budget);

    // The box of the region (x1, y1, x2, y2): the exact rectangle without a
    // mask, the whole pixels of some coverage with one.
    const double* Box() const { return m_Box; }
    // Null while the region is the rectangle alone.
    const std::shared_ptr<const CoverageMask>& Mask() const { return m_Mask; }
    bool IsRectangle() const { return !m_Mask; }
    bool IsEmpty() const { return !(m_Box[0] < m_Box[2] && m_Box[1] < m_Box[3]); }

    // How a paint whose device outline lies within `box` (x1, y1, x2, y2)
    // meets the region: wholly outside it (nothing shows), wholly inside
    // where the region leaves every pixel as drawn (no clip needed), or
    // neither.
    Meeting Meet(const double box[4]) const;

private:
    void SetEmpty();

    double m_Box[4] = {0, 0, 0, 0};
    std::shared_ptr<const CoverageMask> m_Mask;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
