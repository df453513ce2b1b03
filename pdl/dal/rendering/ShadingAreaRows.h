#pragma once
// The paint area of a shading frame, cut to its BBox, swept once into runs
// of equal coverage indexed by row. Meshes paint many small shapes: each is
// met with the runs of the rows it touches, instead of sweeping the whole
// area again for every shape. Coverages combine as AGG's boolean
// intersection combines them, so a shape painted through the rows gets the
// pixels and coverages it got from intersecting the rasterisers. Included
// only by the renderer's shading files.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_boolean_algebra.h>
#include <agg_scanline_u.h>

#include "pdl/dal/rendering/ShadingFrame.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

class AreaRows {
public:
    // Pixels x0 to x1 (inclusive) of one row, of one coverage.
    struct Run {
        int x0;
        int x1;
        unsigned cover;
    };

    template <class Base>
    explicit AreaRows(const ShadingFrame<Base>& frame) : AreaRows(frame.area, frame.bbox)
    {
    }

    // `area` cut to `bbox` where one is given.
    AreaRows(Rasterizer& area, Rasterizer* bbox)
    {
        agg::scanline32_u8 scanline, first, second;
        Collector collector(*this);
        if (bbox)
            agg::sbool_intersect_shapes_aa(area, *bbox, first, second, scanline, collector);
        else
            agg::render_scanlines(area, scanline, collector);
        Index();
    }

    bool Empty() const { return m_Runs.empty(); }
    // The pixels the rows reach (xmin, ymin, xmax, ymax, inclusive); only
    // when not Empty().
    const int* Bounds() const { return m_Bounds; }

    // The runs of row y that end at x or later, up to the row's end.
    const Run* From(int y, int x, const Run** end) const
    {
        if (m_Runs.empty() || y < m_Bounds[1] || y > m_Bounds[3]) {
            *end = nullptr;
            return nullptr;
        }
        const Run* first = m_Runs.data() + m_Rows[std::size_t(y - m_Bounds[1])];
        *end = m_Runs.data() + m_Rows[std::size_t(y - m_Bounds[1]) + 1];
        if (*end - first > 4)
            return std::lower_bound(first, *end, x, [](const Run& run, int at) { return run.x1 < at; });
        while (first != *end && first->x1 < x)
            ++first;
        return first;
    }

    // Two coverages of one pixel combined: full only when both are.
    static unsigned Intersect(unsigned a, unsigned b)
    {
        const unsigned product = a * b;
        return product == 255 * 255 ? 255 : product >> 8;
    }

private:
    // A renderer in AGG's sense that keeps the scanlines it is given.
    class Collector {
    public:
        explicit Collector(AreaRows& rows) : m_Rows(rows) {}
        void prepare() {}
        template <class Scanline>
        void render(const Scanline& scanline)
        {
            m_Rows.Add(scanline);
        }

    private:
        AreaRows& m_Rows;
    };

    template <class Scanline>
    void Add(const Scanline& scanline)
    {
        const int y = scanline.y();
        const std::size_t start = m_Runs.size();
        typename Scanline::const_iterator span = scanline.begin();
        for (unsigned n = scanline.num_spans(); n > 0; --n, ++span) {
            const int x = span->x;
            // A span of one coverage has a negative length.
            const bool solid = span->len < 0;
            const int length = solid ? -span->len : span->len;
            for (int i = 0; i < length; ++i) {
                const unsigned cover = span->covers[solid ? 0 : i];
                if (m_Runs.size() > start && m_Runs.back().x1 == x + i - 1 && m_Runs.back().cover == cover)
                    m_Runs.back().x1 = x + i;
                else
                    m_Runs.push_back(Run{x + i, x + i, cover});
            }
        }
        if (m_Runs.size() == start)
            return;
        if (m_Lines.empty()) {
            m_Bounds[0] = m_Runs[start].x0;
            m_Bounds[2] = m_Runs.back().x1;
        }
        m_Bounds[0] = std::min(m_Bounds[0], m_Runs[start].x0);
        m_Bounds[2] = std::max(m_Bounds[2], m_Runs.back().x1);
        m_Lines.push_back(Line{y, start});
    }

    // Rows come in rising y; a row without runs begins and ends where the
    // next row with runs begins.
    void Index()
    {
        if (m_Lines.empty())
            return;
        m_Bounds[1] = m_Lines.front().y;
        m_Bounds[3] = m_Lines.back().y;
        const std::size_t unset = std::size_t(-1);
        m_Rows.assign(std::size_t(m_Bounds[3] - m_Bounds[1]) + 2, unset);
        for (const Line& line : m_Lines)
            m_Rows[std::size_t(line.y - m_Bounds[1])] = line.start;
        m_Rows.back() = m_Runs.size();
        for (std::size_t row = m_Rows.size() - 1; row-- > 0;)
            if (m_Rows[row] == unset)
                m_Rows[row] = m_Rows[row + 1];
        m_Lines.clear();
        m_Lines.shrink_to_fit();
    }

    struct Line {
        int y;
        std::size_t start;
    };

    std::vector<Run> m_Runs;
    std::vector<Line> m_Lines;
    // The first run of row Bounds()[1] + i at i, and the end of the last row.
    std::vector<std::size_t> m_Rows;
    int m_Bounds[4] = {0, 0, -1, -1};
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
