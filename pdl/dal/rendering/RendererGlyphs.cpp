// Glyphs onto the target: a FreeType coverage bitmap composited in the fill
// colour, and a flattened outline taken into the current path.
//
// A bitmap is placed by the glyph matrix and the CTM, whose linear part is
// then (±1, 0, 0, ±1) up to FreeType's size rounding: its rectangle is
// rasterised (the border pixels partly covered) and each device pixel takes
// the bitmap pixel under its centre, limited by the clip path like any other
// paint. The colour bytes are the fill colour's components times 255, cut
// (0.5 gives 127); the coverage is scaled by the fill alpha, so that text
// shows the same colour on targets with and without alpha.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <agg_span_allocator.h>
#include <agg_span_interpolator_linear.h>

#include "pdl/dal/rendering/ClipAndRender.h"
#include "pdl/dal/rendering/GlyphCache.h"
#include "pdl/dal/rendering/RendererPipelines.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// Image positions of the interpolator, in 1/256 pixel.
const int kSubpixelShift = 8;

// One colour whose alpha is the bitmap's coverage under each pixel centre
// (nearest neighbour), times a constant alpha.
template <class Color>
class GlyphSpanGenerator {
public:
    typedef Color color_type;
    typedef agg::span_interpolator_linear<agg::trans_affine> interpolator_type;

    GlyphSpanGenerator(const GlyphBitmap& glyph, const agg::trans_affine& deviceToImage, const Color& color,
                       unsigned alpha)
        : m_Glyph(glyph), m_DeviceToImage(deviceToImage), m_Interpolator(m_DeviceToImage), m_Color(color),
          m_Alpha(alpha)
    {
    }
    void prepare() {}
    void generate(Color* span, int x, int y, unsigned len)
    {
        m_Interpolator.begin(x + 0.5, y + 0.5, len);
        const int width = m_Glyph.width, rows = m_Glyph.rows;
        const std::uint8_t* coverage = m_Glyph.Coverage();
        for (unsigned i = 0; i < len; ++i, ++span, ++m_Interpolator) {
            int ix, iy;
            m_Interpolator.coordinates(&ix, &iy);
            unsigned cover = 0;
            if (ix >= 0 && iy >= 0 && (ix >> kSubpixelShift) < width &&
                (iy >> kSubpixelShift) < rows)
                cover = coverage[std::size_t(iy >> kSubpixelShift) * std::size_t(width) +
                                 std::size_t(ix >> kSubpixelShift)];
            *span = m_Color;
            span->a = typename Color::value_type((cover * m_Alpha + 127) / 255);
        }
    }

private:
    const GlyphBitmap& m_Glyph;
    agg::trans_affine m_DeviceToImage;
    interpolator_type m_Interpolator;
    Color m_Color;
    unsigned m_Alpha;
};

// The same for a bitmap placed one to one: its top-left pixel on device
// pixel (x0, y0), rows going down (device y decreasing).
template <class Color>
class GlyphBlitGenerator {
public:
    typedef Color color_type;

    GlyphBlitGenerator(const GlyphBitmap& glyph, int x0, int y0, const Color& color, unsigned alpha)
        : m_Glyph(glyph), m_X0(x0), m_Y0(y0), m_Color(color), m_Alpha(alpha)
    {
    }
    void prepare() {}
    void generate(Color* span, int x, int y, unsigned len)
    {
        const int row = m_Y0 - y;
        const bool inRow = row >= 0 && row < m_Glyph.rows;
        const std::uint8_t* coverage = inRow ? m_Glyph.Coverage() + std::size_t(row) * std::size_t(m_Glyph.width) : nullptr;
        for (unsigned i = 0; i < len; ++i, ++span) {
            const int column = x + int(i) - m_X0;
            const unsigned cover = inRow && column >= 0 && column < m_Glyph.width ? coverage[column] : 0;
            *span = m_Color;
            span->a = typename Color::value_type((cover * m_Alpha + 127) / 255);
        }
    }

private:
    const GlyphBitmap& m_Glyph;
    int m_X0;
    int m_Y0;
    Color m_Color;
    unsigned m_Alpha;
};

// A component on 0 to 1 as a glyph colour byte: cut, not rounded.
std::uint8_t CutByte(double v)
{
    const double scaled = v * 255.0;
    if (!(scaled > 0))
        return 0;
    if (scaled >= 255.0)
        return 255;
    return std::uint8_t(scaled);
}

} // namespace

// The glyph's paint: colour bytes cut, and the fill alpha as a byte.
void Renderer::GlyphPaint(std::uint8_t bytes[5]) const
{
    const std::vector<double>& color = PaintColor(false);
    // The bytes are those of the colour's values and the fill alpha alone
    // (PackSolidColor reads the same colour): made again only when one of
    // them differs in a bit from the last.
    GlyphPaintSource source;
    source.components = color.size();
    std::copy_n(color.begin(), std::min<std::size_t>(color.size(), 4), source.values);
    source.values[4] = m_State.m_FillAlpha;
    GlyphPaintMemo& memo = m_GlyphPaintMemo;
    if (!memo.valid || memo.source.components != source.components ||
        std::memcmp(memo.source.values, source.values, sizeof source.values) != 0) {
        for (std::size_t i = 0; i < 4; ++i)
            memo.bytes[i] = i < color.size() ? CutByte(color[i]) : 0;
        std::uint8_t packed[5];
        PackSolidColor(false, packed);
        memo.bytes[4] = packed[4];
        memo.source = source;
        memo.valid = true;
    }
    std::memcpy(bytes, memo.bytes, 5);
}

void Renderer::DrawGlyph(const GlyphBitmap& glyph, const agg::trans_affine& glyphMatrix)
{
    if (glyph.width <= 0 || glyph.rows <= 0)
        return;
    CheckTargetModel();
    // Image pixels (y down from the top row) to glyph pixels, user space,
    // device pixels.
    agg::trans_affine placed(1, 0, 0, -1, glyph.left, glyph.top);
    placed.multiply(glyphMatrix);
    placed.multiply(m_State.m_CTM);
    agg::trans_affine deviceToImage = placed;
    deviceToImage.invert();

    Rasterizer& rasterizer = m_Pipes->m_FillRasterizer;
    rasterizer.reset();
    rasterizer.filling_rule(agg::fill_non_zero);
    const double corners[4][2] = {{0, 0}, {double(glyph.width), 0}, {double(glyph.width), double(glyph.rows)},
                                  {0, double(glyph.rows)}};
    for (int i = 0; i < 4; ++i) {
        double x = corners[i][0], y = corners[i][1];
        placed.transform(&x, &y);
        x = ClampDeviceCoordinate(x);
        y = ClampDeviceCoordinate(y);
        if (i == 0)
            rasterizer.move_to_d(x, y);
        else
            rasterizer.line_to_d(x, y);
    }
    rasterizer.close_polygon();

    std::uint8_t bytes[5];
    GlyphPaint(bytes);
    Pipelines& pipes = *m_Pipes;
    pipes.Visit(static_cast<int>(TargetFormat()), [&](auto& pipeline) {
        typedef typename std::decay<decltype(pipeline)>::type pipeline_type;
        typedef typename pipeline_type::color_type color_type;
        GlyphSpanGenerator<color_type> generator(glyph, deviceToImage, pipeline_type::MakeColor(bytes), bytes[4]);
        agg::span_allocator<color_type> allocator;
        if (pipes.m_MaskInUse)
            ClipAndRender(rasterizer, pipeline.m_Base, allocator, generator);
        else
            ClipAndRender(rasterizer, pipeline.m_PlainBase, allocator, generator);
    });
}

void Renderer::DrawGlyphAt(const GlyphBitmap& glyph, int x, int y)
{
    if (glyph.width <= 0 || glyph.rows <= 0)
        return;
    CheckTargetModel();
    // Whole pixels: the rectangle covers each pixel fully or not at all.
    const long long x1 = static_cast<long long>(x) + glyph.left, x2 = x1 + glyph.width;
    const long long y2 = static_cast<long long>(y) + glyph.top, y1 = y2 - glyph.rows;
    const double limit = kMaxDeviceCoordinate;
    if (x2 < -limit || x1 > limit || y2 < -limit || y1 > limit)
        return;
    // A rectangle wholly outside the area drawn (which bounds the rasteriser)
    // or outside the clip in force leaves every pixel as it is; text that
    // runs off the page stops here.
    const double box[4] = {double(x1), double(y1), double(x2), double(y2)};
    if (box[2] <= m_DeviceArea[0] || box[0] >= m_DeviceArea[2] || box[3] <= m_DeviceArea[1] ||
        box[1] >= m_DeviceArea[3])
        return;
    if (m_State.m_HasClip && m_State.m_Clip.Meet(box) == ClipRegion::Meeting::Outside)
        return;
    std::uint8_t bytes[5];
    GlyphPaint(bytes);
    Pipelines& pipes = *m_Pipes;

    // Where neither the clip nor the area drawn cuts the glyph its rows are
    // blended straight, the coverage (times the alpha) as the covers of one
    // colour: the glyph's rectangle is cut to the drawing box once, and each
    // row goes to the pixel format without further checks.
    const bool insideArea = double(x1) >= m_DeviceArea[0] && double(x2) <= m_DeviceArea[2] &&
                            double(y1) >= m_DeviceArea[1] && double(y2) <= m_DeviceArea[3];
    if (insideArea &&
        (!m_State.m_HasClip || InsideRectangularClip(double(x1), double(y1), double(x2), double(y2)))) {
        pipes.Visit(static_cast<int>(TargetFormat()), [&](auto& pipeline) {
            typedef typename std::decay<decltype(pipeline)>::type pipeline_type;
            const agg::rect_i& box =
                pipes.m_MaskInUse ? pipeline.m_Base.clip_box() : pipeline.m_PlainBase.clip_box();
            const long long firstColumn = std::max(0LL, box.x1 - x1);
            const long long endColumn = std::min<long long>(glyph.width, box.x2 + 1LL - x1);
            // Glyph row r lies on device row y2 - 1 - r.
            const long long firstRow = std::max(0LL, y2 - 1 - box.y2);
            const long long endRow = std::min<long long>(glyph.rows, y2 - box.y1);
            if (firstColumn >= endColumn || firstRow >= endRow)
                return;
            const unsigned length = unsigned(endColumn - firstColumn);
            std::uint8_t opaque[5] = {bytes[0], bytes[1], bytes[2], bytes[3], 255};
            const typename pipeline_type::color_type color = pipeline_type::MakeColor(opaque);
            if (bytes[4] == 255 && !pipes.m_MaskInUse) {
                pipeline.m_Pixfmt.blend_opaque_rows_down(
                    int(x1 + firstColumn), int(y2 - 1 - firstRow), length, unsigned(endRow - firstRow), color,
                    glyph.Coverage() + std::size_t(firstRow) * std::size_t(glyph.width) + std::size_t(firstColumn),
                    std::size_t(glyph.width));
                return;
            }
            if (bytes[4] != 255 && m_GlyphCovers.size() < length)
                m_GlyphCovers.resize(length);
            for (long long r = firstRow; r < endRow; ++r) {
                const std::uint8_t* covers =
                    glyph.Coverage() + std::size_t(r) * std::size_t(glyph.width) + std::size_t(firstColumn);
                if (bytes[4] != 255) {
                    for (unsigned c = 0; c < length; ++c)
                        m_GlyphCovers[c] = std::uint8_t((unsigned(covers[c]) * bytes[4] + 127) / 255);
                    covers = m_GlyphCovers.data();
                }
                const int column = int(x1 + firstColumn), row = int(y2 - 1 - r);
                if (pipes.m_MaskInUse)
                    pipeline.m_Masked.blend_solid_hspan(column, row, length, color, covers);
                else
                    pipeline.m_Pixfmt.blend_solid_hspan(column, row, length, color, covers);
            }
        });
        return;
    }

    Rasterizer& rasterizer = m_Pipes->m_FillRasterizer;
    rasterizer.reset();
    rasterizer.filling_rule(agg::fill_non_zero);
    rasterizer.move_to_d(double(x1), double(y1));
    rasterizer.line_to_d(double(x2), double(y1));
    rasterizer.line_to_d(double(x2), double(y2));
    rasterizer.line_to_d(double(x1), double(y2));
    rasterizer.close_polygon();
    pipes.Visit(static_cast<int>(TargetFormat()), [&](auto& pipeline) {
        typedef typename std::decay<decltype(pipeline)>::type pipeline_type;
        typedef typename pipeline_type::color_type color_type;
        GlyphBlitGenerator<color_type> generator(glyph, int(x1), int(y2) - 1, pipeline_type::MakeColor(bytes),
                                                 bytes[4]);
        agg::span_allocator<color_type> allocator;
        if (pipes.m_MaskInUse)
            ClipAndRender(rasterizer, pipeline.m_Base, allocator, generator);
        else
            ClipAndRender(rasterizer, pipeline.m_PlainBase, allocator, generator);
    });
}

const double* Renderer::ClipRectangle() const
{
    return m_State.m_Clip.IsRectangle() ? m_State.m_Clip.Box() : nullptr;
}

bool Renderer::InsideRectangularClip(double x1, double y1, double x2, double y2) const
{
    const double* rectangle = ClipRectangle();
    // Only pixels the clip covers whole.
    return rectangle && x1 >= std::ceil(rectangle[0]) && x2 <= std::floor(rectangle[2]) &&
           y1 >= std::ceil(rectangle[1]) && y2 <= std::floor(rectangle[3]);
}

void Renderer::AppendGlyphOutline(const GlyphOutline& outline, const agg::trans_affine& glyphMatrix)
{
    const std::size_t count = outline.commands.size();
    for (std::size_t i = 0; i < count; ++i) {
        double x = outline.points[2 * i], y = outline.points[2 * i + 1];
        const unsigned cmd = outline.commands[i];
        if (agg::is_vertex(cmd))
            glyphMatrix.transform(&x, &y);
        m_Path.vertices().add_vertex(x, y, cmd);
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
