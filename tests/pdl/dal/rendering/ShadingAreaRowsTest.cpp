// The paint area swept once into rows of runs, beside AGG's own boolean
// intersection of the same rasterisers: the same pixels with the same
// coverages, rows without pixels in between, many runs in a row, and the
// look-up of the runs from a column on.
#include <gtest/gtest.h>

#include <map>

#include <agg_path_storage.h>
#include <agg_scanline_storage_aa.h>

#include "pdl/dal/rendering/ShadingAreaRows.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace {

typedef std::map<std::pair<int, int>, unsigned> Coverage;  // (y, x) → coverage

void Polygon(Rasterizer& rasterizer, std::initializer_list<std::pair<double, double> > points)
{
    bool first = true;
    for (const auto& p : points) {
        if (first)
            rasterizer.move_to_d(p.first, p.second);
        else
            rasterizer.line_to_d(p.first, p.second);
        first = false;
    }
    rasterizer.close_polygon();
}

// What the rasterisers' intersection paints, pixel by pixel.
Coverage Reference(Rasterizer& area, Rasterizer* bbox)
{
    agg::scanline32_u8 scanline, first, second;
    agg::scanline_storage_aa8 storage;
    if (bbox)
        agg::sbool_intersect_shapes_aa(area, *bbox, first, second, scanline, storage);
    else
        agg::render_scanlines(area, scanline, storage);
    Coverage coverage;
    if (!storage.rewind_scanlines())
        return coverage;
    scanline.reset(storage.min_x(), storage.max_x());
    while (storage.sweep_scanline(scanline)) {
        auto span = scanline.begin();
        for (unsigned n = scanline.num_spans(); n > 0; --n, ++span)
            for (int i = 0; i < span->len; ++i)
                coverage[{scanline.y(), span->x + i}] = span->covers[i];
    }
    return coverage;
}

Coverage FromRows(const AreaRows& rows)
{
    Coverage coverage;
    if (rows.Empty())
        return coverage;
    const int* bounds = rows.Bounds();
    for (int y = bounds[1] - 2; y <= bounds[3] + 2; ++y) {
        const AreaRows::Run* end;
        for (const AreaRows::Run* run = rows.From(y, bounds[0] - 5, &end); run != end; ++run) {
            EXPECT_LE(run->x0, run->x1);
            for (int x = run->x0; x <= run->x1; ++x)
                coverage[{y, x}] = run->cover;
        }
    }
    return coverage;
}

TEST(AreaRows, SameCoverageAsTheIntersectionOfTheRasterisers)
{
    struct Case {
        const char* name;
        bool withBox;
    };
    for (const Case c : {Case{"area alone", false}, Case{"area cut to a BBox", true}}) {
        Rasterizer area, bbox;
        // Two blocks apart (rows 31 to 59 hold nothing), the lower one a
        // comb of slanted teeth: many runs in a row, of partial coverage at
        // the edges.
        Polygon(area, {{10.5, 5.25}, {90.25, 8.5}, {80, 30.5}, {12, 28}});
        for (int tooth = 0; tooth < 12; ++tooth) {
            const double x = 5.3 + 8 * tooth;
            Polygon(area, {{x, 60.4}, {x + 3.6, 60.4}, {x + 5.1, 95.7}, {x + 1.5, 95.7}});
        }
        // A rotated box over parts of both blocks.
        Polygon(bbox, {{30.2, 0.5}, {110.7, 40.3}, {70.4, 99.9}, {-5.5, 50.1}});
        Rasterizer* box = c.withBox ? &bbox : nullptr;
        const Coverage expected = Reference(area, box);
        const AreaRows rows(area, box);
        ASSERT_FALSE(rows.Empty()) << c.name;
        EXPECT_EQ(expected, FromRows(rows)) << c.name;
        if (box) {
            // Shapes met later combine with the rows' coverage as with the
            // rasterisers': every pixel of both, full only where both are.
            const Coverage alone = Reference(area, nullptr), boxAlone = Reference(bbox, nullptr);
            std::size_t both = 0;
            for (const auto& pixel : alone) {
                const auto other = boxAlone.find(pixel.first);
                if (other == boxAlone.end())
                    continue;
                ++both;
                const auto found = expected.find(pixel.first);
                ASSERT_TRUE(found != expected.end());
                EXPECT_EQ(found->second, AreaRows::Intersect(pixel.second, other->second));
            }
            EXPECT_EQ(both, expected.size());
        }

        // From a column on: exactly the runs that end there or later, in
        // both the scanned (few runs) and the searched (many runs) rows.
        for (int y : {10, 45, 70, 90}) {
            const AreaRows::Run *end, *all = rows.From(y, -1000, &end);
            for (int x = -3; x < 110; x += 7) {
                const AreaRows::Run* expectedFirst = all;
                while (expectedFirst != end && expectedFirst->x1 < x)
                    ++expectedFirst;
                const AreaRows::Run* rowEnd;
                EXPECT_EQ(expectedFirst, rows.From(y, x, &rowEnd)) << c.name << " y " << y << " x " << x;
                EXPECT_EQ(end, rowEnd);
            }
        }
        // Rows between the blocks and outside the bounds have no runs.
        for (const int y : {45, rows.Bounds()[3] + 1, -50}) {
            const AreaRows::Run* end = nullptr;
            const AreaRows::Run* first = rows.From(y, 0, &end);
            EXPECT_EQ(end, first) << c.name << " y " << y;
        }
    }
}

TEST(AreaRows, EmptyWhereNothingIsLeft)
{
    Rasterizer area, bbox;
    Polygon(area, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Polygon(bbox, {{50, 50}, {60, 50}, {60, 60}});
    EXPECT_TRUE(AreaRows(area, &bbox).Empty());
    Rasterizer nothing;
    EXPECT_TRUE(AreaRows(nothing, nullptr).Empty());
}

} // namespace
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
