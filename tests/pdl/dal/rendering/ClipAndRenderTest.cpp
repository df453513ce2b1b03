// Span rendering limited by the clip on scanlines, and the clip's scanlines
// kept per clip.
#include <gtest/gtest.h>

#include <agg_span_allocator.h>

#include "pdl/dal/rendering/ClipAndRender.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace {

// Paints one gray and counts how often it was prepared.
struct CountingGenerator {
    void prepare() { ++prepared; }
    void generate(agg::gray8* span, int, int, unsigned len)
    {
        for (unsigned i = 0; i < len; ++i)
            span[i] = agg::gray8(0, 255);
    }
    int prepared = 0;
};

PathStorage Rect(double x1, double y1, double x2, double y2)
{
    PathStorage path;
    path.move_to(x1, y1);
    path.line_to(x2, y1);
    path.line_to(x2, y2);
    path.line_to(x1, y2);
    path.end_poly(agg::path_flags_close);
    return path;
}

ClipRegion Box(double x1, double y1, double x2, double y2)
{
    ClipRegion region;
    region.SetRectangle(x1, y1, x2, y2);
    return region;
}

class ClipAndRenderTest : public ::testing::Test {
protected:
    ClipAndRenderTest() : m_Buffer(20 * 20, 255), m_Pipes(m_Buffer.data(), 20, 20, 20) {}

    // Renders the area through the clip (or none); returns the generator.
    CountingGenerator Paint(PathStorage area, const ClipRegion* clip)
    {
        std::fill(m_Buffer.begin(), m_Buffer.end(), 255);
        Rasterizer rasterizer;
        rasterizer.add_path(area, 0);
        Renderer::GraphicsState state;
        agg::scanline_storage_aa8* scanlines = nullptr;
        if (clip) {
            state.m_Clip = *clip;
            state.m_ClipVersion = ++m_Version;
            scanlines = &m_Pipes.ClipScanlines(state);
        }
        agg::span_allocator<agg::gray8> allocator;
        CountingGenerator generator;
        RenderSpansClipped(rasterizer, scanlines, m_Pipes.m_Gray.m_PlainBase, allocator, generator);
        return generator;
    }
    int At(int x, int y) const { return m_Buffer[std::size_t(y) * 20 + x]; }

    std::vector<std::uint8_t> m_Buffer;
    Pipelines m_Pipes;
    std::uint64_t m_Version = 0;
};

TEST_F(ClipAndRenderTest, ClipLimitsTheSpans)
{
    // Without a clip the area is painted as rasterised.
    EXPECT_EQ(1, Paint(Rect(0, 0, 10, 10), nullptr).prepared);
    EXPECT_EQ(0, At(5, 5));
    EXPECT_EQ(255, At(15, 15));

    const ClipRegion clip = Box(5, 5, 20, 20);
    EXPECT_EQ(1, Paint(Rect(0, 0, 10, 10), &clip).prepared);
    EXPECT_EQ(255, At(2, 2));
    EXPECT_EQ(0, At(7, 7));
    // Half covered by each: about a quarter.
    const ClipRegion lowerHalf = Box(0, 0, 20, 10.5);
    Paint(Rect(0, 0, 10.5, 20), &lowerHalf);
    EXPECT_NEAR(255 - 255 / 4, At(10, 10), 2);
    EXPECT_NEAR(255 - 255 / 2, At(10, 5), 2);

    // Outside the clip nothing is painted and the generator is not prepared;
    // so with an empty clip.
    EXPECT_EQ(0, Paint(Rect(0, 0, 4, 4), &clip).prepared);
    const ClipRegion empty;
    EXPECT_EQ(0, Paint(Rect(0, 0, 10, 10), &empty).prepared);
    for (std::uint8_t b : m_Buffer)
        ASSERT_EQ(255, b);
}

TEST_F(ClipAndRenderTest, ClipScanlinesKeptPerVersion)
{
    Renderer::GraphicsState state;
    state.m_Clip = Box(0, 0, 5, 5);
    state.m_ClipVersion = 7;
    m_Pipes.ClipScanlines(state);
    EXPECT_EQ(5, m_Pipes.m_ClipScanlines.max_y() + 1);
    // The same version is not rasterised again; a new one is.
    state.m_Clip = Box(0, 0, 9, 9);
    EXPECT_EQ(5, m_Pipes.ClipScanlines(state).max_y() + 1);
    state.m_ClipVersion = 8;
    EXPECT_EQ(9, m_Pipes.ClipScanlines(state).max_y() + 1);
}

} // namespace
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
