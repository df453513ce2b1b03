/*
 * Keeps the clip as a box and, once a path other than a plain rectangle has cut it, a mask of
 * coverage bytes. Intersect classifies the path with Look, shrinks the box where rectangles
 * suffice, and otherwise sweeps the path through the caller's rasteriser into a new CoverageMask,
 * whose bounds become the box. A mask is written only while Intersect builds it and is held as
 * const afterwards, which is what lets copies of a region share it. Meet answers from the box
 * alone or from the mask's record of full runs.
 */
#include "pdl/dal/rendering/ClipRegion.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <agg_scanline_u.h>

#include "pdl/dal/rendering/Rasterizer.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// The box of a path's points, and whether the path is one axis-parallel
// rectangle (four corners, the first maybe repeated).
struct PathShape {
    // Meaningful only once any is true; the first point then replaces the zeros, so the origin
    // does not leak into the box.
    double box[4] = {0, 0, 0, 0};
    bool any = false;
    bool rectangle = false;
};

PathShape Look(VertexSource& path)
{
    PathShape shape;
    double xs[6], ys[6];
    int count = 0, subpaths = 0;
    bool simple = true;
    path.rewind(0);
    double x, y;
    unsigned cmd;
    while (!agg::is_stop(cmd = path.vertex(&x, &y))) {
        // Close commands carry no point of their own, so they add neither to the box nor to the
        // corner count.
        if (!agg::is_vertex(cmd))
            continue;
        if (agg::is_move_to(cmd))
            ++subpaths;
        if (!shape.any) {
            shape.any = true;
            shape.box[0] = shape.box[2] = x;
            shape.box[1] = shape.box[3] = y;
        }
        shape.box[0] = std::min(shape.box[0], x), shape.box[1] = std::min(shape.box[1], y);
        shape.box[2] = std::max(shape.box[2], x), shape.box[3] = std::max(shape.box[3], y);
        // The test on count keeps the writes inside the six slots. Once simple is false the loop
        // still goes on, because the box needs every point.
        if (simple && count < 6) {
            xs[count] = x;
            ys[count] = y;
        }
        ++count;
        simple = simple && count <= 6 && subpaths <= 1;
    }
    if (!simple)
        return shape;
    // A fifth point exactly on the first is the closing corner: (0,0) (10,0) (10,5) (0,5) (0,0)
    // counts as four. A fifth point anywhere else fails the next test.
    if (count == 5 && xs[4] == xs[0] && ys[4] == ys[0])
        count = 4;
    if (count != 4)
        return shape;
    // Each side, including the one from the last corner back to the first, must keep its x or its
    // y; a side that changes both is oblique.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (xs[i] != xs[j] && ys[i] != ys[j])
            return shape;
    }
    shape.rectangle = true;
    return shape;
}

} // namespace

// --- CoverageMask ---

CoverageMask::CoverageMask(int x0, int y0, int width, int height, std::shared_ptr<ClipMaskBudget> budget)
    : m_X0(x0), m_Y0(y0), m_Width(width), m_Height(height), m_Covers(std::size_t(width) * std::size_t(height), 0),
      m_FullRuns(4 * std::size_t(height), 0), m_Budget(std::move(budget))
{
    // Charged after the vectors are allocated, so a failed allocation leaves the budget as it was.
    // Only the coverage bytes count, not the run table.
    if (m_Budget)
        m_Budget->bytes += m_Covers.size();
}

CoverageMask::~CoverageMask()
{
    // Gives back exactly what the constructor charged, as m_Covers is never resized.
    if (m_Budget)
        m_Budget->bytes -= m_Covers.size();
}

namespace {

// The first of covers[i .. len - 1] that is (full false) or is not (full
// true) 255; len when none.
unsigned Skip(const std::uint8_t* covers, unsigned i, unsigned len, bool full)
{
#if defined(__SSE2__)
    const __m128i all = _mm_set1_epi8(char(0xFF));
    // Sixteen bytes a step, with unaligned loads. The compare yields one bit per byte, lowest bit
    // for the first byte, so counting trailing zeros gives the first match.
    for (; i + 16 <= len; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(covers + i));
        const unsigned fulls = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, all)));
        // With full true the search is for a byte other than 255: fulls of 0xFFF7 inverts to
        // 0x0008, which is offset 3. The mask drops the inverted bits above the sixteen in use.
        const unsigned found = full ? ~fulls & 0xFFFFu : fulls;
        if (found)
            return i + unsigned(__builtin_ctz(found));
    }
#endif
    // Finishes the last bytes, fewer than sixteen, or does the whole search where SSE2 is absent.
    while (i < len && (covers[i] == 255) == full)
        ++i;
    return i;
}

} // namespace

void CoverageMask::Write(int x, int y, unsigned len, const std::uint8_t* covers)
{
    if (len == 0)
        return;
    // The row and column offsets are not checked here; Intersect trims each span to the mask's box
    // first.
    const std::size_t r = std::size_t(y - m_Y0);
    std::copy(covers, covers + len, &m_Covers[r * std::size_t(m_Width) + std::size_t(x - m_X0)]);
    // Runs of full coverage; a run goes on where the row's last one ended.
    int* runs = &m_FullRuns[4 * r];
    for (unsigned i = 0; i < len;) {
        i = Skip(covers, i, len, false);
        if (i == len)
            break;
        const int start = x + int(i);
        i = Skip(covers, i, len, true);
        // Joins runs across spans: after 255s in columns 10 to 14, runs[3] is 15, and a span going
        // on with 255 at 15 keeps the start at 10. This relies on spans arriving in rising x.
        if (runs[3] != start)
            runs[2] = start;
        runs[3] = x + int(i);
        // The current run is copied over the longest one as soon as it is longer; of two equal
        // runs the earlier stays.
        if (runs[3] - runs[2] > runs[1] - runs[0])
            runs[0] = runs[2], runs[1] = runs[3];
    }
    // The rasteriser's spans hold no pixel without coverage.
    const int first = x, end = x + int(len);
    // Bounds with no width mean nothing has been written yet, so the first span sets them instead
    // of being merged with the zeros.
    if (m_Bounds[0] >= m_Bounds[2]) {
        m_Bounds[0] = first, m_Bounds[1] = y, m_Bounds[2] = end, m_Bounds[3] = y + 1;
        return;
    }
    m_Bounds[0] = std::min(m_Bounds[0], first), m_Bounds[2] = std::max(m_Bounds[2], end);
    m_Bounds[1] = std::min(m_Bounds[1], y), m_Bounds[3] = std::max(m_Bounds[3], y + 1);
}

bool CoverageMask::Full(int x1, int y1, int x2, int y2) const
{
    // Only rows need a check against the box. Columns outside it fail below, since the recorded
    // runs lie within the box.
    if (y1 < m_Y0 || y2 > m_Y0 + m_Height)
        return false;
    for (int y = y1; y < y2; ++y) {
        const std::size_t r = std::size_t(y - m_Y0);
        // The columns must fit into the row's longest full run. A range in a shorter run gives
        // false, and Meet then reports Partial, which costs clipping work but no pixels.
        if (x1 < m_FullRuns[4 * r] || x2 > m_FullRuns[4 * r + 1])
            return false;
    }
    return true;
}

// --- ClipRegion ---

ClipRegion::ClipRegion(double width, double height)
{
    SetRectangle(0, 0, width, height);
}

void ClipRegion::SetRectangle(double x1, double y1, double x2, double y2)
{
    // Box and mask change together, because the mask's presence decides how the box is read.
    m_Box[0] = x1, m_Box[1] = y1, m_Box[2] = x2, m_Box[3] = y2;
    m_Mask.reset();
}

void ClipRegion::SetEmpty()
{
    SetRectangle(0, 0, 0, 0);
}

bool ClipRegion::Intersect(VertexSource& path, bool evenOdd, const double limit[4], Rasterizer& scratch,
                           const std::shared_ptr<ClipMaskBudget>& budget)
{
    const PathShape shape = Look(path);
    // A path without points fills nothing, so the clip becomes empty and does not stay as it was.
    if (!shape.any) {
        SetEmpty();
        return true;
    }
    if (IsEmpty())
        return true;
    // A rectangle over every pixel of the mask leaves it as it is.
    if (shape.rectangle && m_Mask && shape.box[0] <= m_Box[0] && shape.box[1] <= m_Box[1] &&
        shape.box[2] >= m_Box[2] && shape.box[3] >= m_Box[3])
        return true;
    // Without a mask the cut is arithmetic on the edges: 0 to 100 cut by 40 to 200 leaves 40 to
    // 100, fractions kept.
    if (shape.rectangle && !m_Mask) {
        SetRectangle(std::max(m_Box[0], shape.box[0]), std::max(m_Box[1], shape.box[1]),
                     std::min(m_Box[2], shape.box[2]), std::min(m_Box[3], shape.box[3]));
        // Disjoint rectangles leave crossed edges, such as 20 to 10; these are replaced by the
        // zero box.
        if (IsEmpty())
            SetEmpty();
        return true;
    }
    // The whole pixels the new mask covers: the path's box within the
    // region's and within what can be drawn.
    const double lx = std::max({shape.box[0], m_Box[0], limit[0]}), ly = std::max({shape.box[1], m_Box[1], limit[1]});
    const double hx = std::min({shape.box[2], m_Box[2], limit[2]}), hy = std::min({shape.box[3], m_Box[3], limit[3]});
    // Written as a negation so that a NaN in either comparison also ends here, before the
    // conversions to int.
    if (!(lx < hx && ly < hy)) {
        SetEmpty();
        return true;
    }
    // Rounded outwards, so partly covered edge pixels get a byte: 10.3 to 12.2 takes columns 10 to
    // 12, with x2 at 13.
    const int x1 = int(std::floor(lx)), y1 = int(std::floor(ly)), x2 = int(std::ceil(hx)), y2 = int(std::ceil(hy));
    const std::size_t bytes = std::size_t(x2 - x1) * std::size_t(y2 - y1);
    // The first test keeps limit - bytes from wrapping below zero. A mask the region still holds
    // counts as well, since it is needed until the new one is complete.
    if (budget && (bytes > budget->limit || budget->bytes > budget->limit - bytes)) {
        SetEmpty();
        return false;
    }
    const std::shared_ptr<CoverageMask> mask = std::make_shared<CoverageMask>(x1, y1, x2 - x1, y2 - y1, budget);

    // Rasterised within the rectangle of the region (exact), or through the
    // mask it holds (multiplied).
    scratch.reset();
    scratch.filling_rule(evenOdd ? agg::fill_even_odd : agg::fill_non_zero);
    double cut[4] = {double(x1), double(y1), double(x2), double(y2)};
    // The rectangle's fractional edges go to the rasteriser, so a box starting at 10.25 gives
    // column 10 partial coverage. With a mask, the box is already whole pixels.
    if (!m_Mask) {
        cut[0] = std::max(cut[0], m_Box[0]), cut[1] = std::max(cut[1], m_Box[1]);
        cut[2] = std::min(cut[2], m_Box[2]), cut[3] = std::min(cut[3], m_Box[3]);
    }
    scratch.ClipTo(cut, m_Mask);
    VertexSourceRef source(path);
    scratch.add_path(source, 0);
    agg::scanline32_u8 scanline;
    if (scratch.rewind_scanlines()) {
        scanline.reset(scratch.min_x(), scratch.max_x());
        while (scratch.sweep_scanline(scanline)) {
            const int y = scanline.y();
            // Rows and columns outside the new mask must not reach Write, which would index past
            // its bytes.
            if (y < y1 || y >= y2)
                continue;
            unsigned spans = scanline.num_spans();
            for (auto span = scanline.begin(); spans > 0; --spans, ++span) {
                // A span trimmed on the left moves its cover pointer by the same number of pixels:
                // from 8 trimmed to 10 starts at the third cover.
                const int from = std::max(int(span->x), x1), to = std::min(int(span->x) + int(span->len), x2);
                if (from < to)
                    mask->Write(from, y, unsigned(to - from), span->covers + (from - span->x));
            }
        }
    }
    scratch.reset();
    scratch.filling_rule(agg::fill_non_zero);
    const int* b = mask->Bounds();
    // Nothing was written, so the clip is empty; the unused mask is freed on return and its bytes
    // go back to the budget.
    if (!(b[0] < b[2])) {
        SetEmpty();
        return true;
    }
    // The box shrinks to the pixels that got coverage, which may be less than the mask's own
    // extent. The old mask is released only now, after the sweep that read it.
    m_Box[0] = b[0], m_Box[1] = b[1], m_Box[2] = b[2], m_Box[3] = b[3];
    m_Mask = mask;
    return true;
}

ClipRegion::Meeting ClipRegion::Meet(const double box[4]) const
{
    if (IsEmpty())
        return Meeting::Outside;
    if (!m_Mask) {
        // Edges that merely touch count as outside, since the far edges are exclusive.
        if (box[2] <= m_Box[0] || box[0] >= m_Box[2] || box[3] <= m_Box[1] || box[1] >= m_Box[3])
            return Meeting::Outside;
        if (box[0] >= m_Box[0] && box[2] <= m_Box[2] && box[1] >= m_Box[1] && box[3] <= m_Box[3])
            return Meeting::Inside;
        return Meeting::Partial;
    }
    // Checked before the conversions below, which are undefined for values beyond int; the negated
    // comparison also catches NaN.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(box[i]) <= kMaxDeviceCoordinate))
            return Meeting::Partial;
    // The pixels the paint can touch.
    const int x1 = int(std::floor(box[0])), y1 = int(std::floor(box[1]));
    // A box without width or height still takes one pixel: 5 to 5 becomes column 5, with x2 at 6.
    const int x2 = std::max(int(std::ceil(box[2])), x1 + 1), y2 = std::max(int(std::ceil(box[3])), y1 + 1);
    const int* b = m_Mask->Bounds();
    if (x2 <= b[0] || x1 >= b[2] || y2 <= b[1] || y1 >= b[3])
        return Meeting::Outside;
    return m_Mask->Full(x1, y1, x2, y2) ? Meeting::Inside : Meeting::Partial;
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
