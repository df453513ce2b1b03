// Triangle meshes: free-form (type 4), whose edge flags start a triangle or
// continue the previous one, and lattice-form (type 5), rows of vertices
// whose cells are two triangles each. Every triangle is Gouraud-shaded,
// widened by one pixel so that neighbours leave no gap, and painted within
// the paint area and the BBox (swept once per mesh, not per triangle).
// Vertices are decoded once and their colours converted a run at a time.
#include <agg_span_allocator.h>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/ShadingAreaRows.h"
#include "pdl/dal/rendering/ShadingFrame.h"
#include "pdl/dal/rendering/ShadingMesh.h"
#include "pdl/dal/rendering/ShadingRamp.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// Vertices decoded per colour run.
const std::size_t kVertexRun = 1024;

// The vertex layout of a triangle mesh: flag width (0 in a lattice),
// coordinate and component widths, values per vertex and the vertex size.
struct TriangleLayout {
    unsigned flag, coordinate, component;
    std::size_t values;
    std::uint64_t bytes;
    std::uint64_t count;

    TriangleLayout(const ADP::Shading& shading, std::size_t k, bool withFlag, std::uint64_t length)
        : flag(withFlag ? shading.BitsPerFlag : 0), coordinate(shading.BitsPerCoordinate),
          component(shading.BitsPerComponent), values(k)
    {
        bytes = (flag + 2 * std::uint64_t(coordinate) + k * std::uint64_t(component) + 7) / 8;
        count = bytes == 0 ? 0 : length / bytes;
    }
};

// Decodes vertices [first, first + count) into `out`, their colours in one run.
void ReadVertices(const MeshFields& fields, const TriangleLayout& layout, MeshColors& colors, std::uint64_t first,
                  std::size_t count, MeshVertex* out, std::vector<double>& values, std::vector<double>& converted)
{
    const std::size_t k = layout.values, m = colors.Components();
    values.resize(count * k);
    converted.resize(count * m);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t start = 8 * layout.bytes * (first + i);
        MeshVertex& v = out[i];
        v.flag = layout.flag ? fields.Raw(start, layout.flag) : 0;
        fields.Point(start + layout.flag, layout.coordinate, &v.x, &v.y);
        const std::uint64_t colour = start + layout.flag + 2 * layout.coordinate;
        for (std::size_t j = 0; j < k; ++j)
            values[i * k + j] = fields.Value(colour + j * layout.component, layout.component, 2 + j);
    }
    colors.Convert(values.data(), count, converted.data());
    for (std::size_t i = 0; i < count; ++i)
        std::copy_n(&converted[i * m], m, out[i].color);
}

// Paints Gouraud triangles of one frame.
template <class Base>
class TrianglePainter {
public:
    typedef typename Base::color_type color_type;
    typedef typename GouraudSpan<color_type>::type span_type;

    explicit TrianglePainter(ShadingFrame<Base>& frame) : m_Frame(frame), m_Rows(frame) {}

    // A triangle of no area paints nothing (it is not widened).
    void Paint(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c)
    {
        if ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) == 0 || m_Rows.Empty())
            return;
        m_Span.colors(Color(a), Color(b), Color(c));
        m_Span.triangle(a.x, a.y, b.x, b.y, c.x, c.y, 1.0);
        m_Frame.Prepare(m_Triangle);
        m_Triangle.add_path(m_Span, 0);
        if (!m_Triangle.rewind_scanlines())
            return;
        // The triangle's coverage times the paint area's, run by run.
        m_Span.prepare();
        m_Scanline.reset(m_Triangle.min_x(), m_Triangle.max_x());
        while (m_Triangle.sweep_scanline(m_Scanline)) {
            const int y = m_Scanline.y();
            auto span = m_Scanline.begin();
            for (unsigned n = m_Scanline.num_spans(); n > 0; --n, ++span) {
                const int x0 = span->x, x1 = span->x + span->len - 1;
                const AreaRows::Run* end;
                for (const AreaRows::Run* run = m_Rows.From(y, x0, &end); run != end && run->x0 <= x1; ++run) {
                    const int from = std::max(x0, run->x0), length = std::min(x1, run->x1) - from + 1;
                    m_Covers.resize(std::size_t(length));
                    for (int i = 0; i < length; ++i)
                        m_Covers[std::size_t(i)] =
                            agg::int8u(AreaRows::Intersect(run->cover, span->covers[from - x0 + i]));
                    color_type* colours = m_Allocator.allocate(unsigned(length));
                    m_Span.generate(colours, from, y, unsigned(length));
                    m_Frame.base.blend_color_hspan(from, y, unsigned(length), colours, m_Covers.data(),
                                                   agg::cover_full);
                }
            }
        }
    }

private:
    static color_type Color(const MeshVertex& v)
    {
        std::uint8_t bytes[4] = {0, 0, 0, 0};
        for (unsigned i = 0; i < AGG::color_channels<color_type>::count; ++i)
            bytes[i] = ShadingByte(v.color[i]);
        return AGG::color_channels<color_type>::make(bytes, 255);
    }

    ShadingFrame<Base>& m_Frame;
    const AreaRows m_Rows;
    span_type m_Span;
    agg::span_allocator<color_type> m_Allocator;
    Rasterizer m_Triangle;
    agg::scanline32_u8 m_Scanline;
    std::vector<agg::int8u> m_Covers;
};

} // namespace

template <class Base>
void PaintFreeForm(ShadingFrame<Base>& frame)
{
    // The stream data is read in place while functions and colour spaces
    // load other objects: the shading stays in memory meanwhile.
    const ADP::Memory::AutoLockPtr pin(frame.shading);
    const ADP::Shading& shading = *frame.shading.operator->();
    MeshColors colors(frame);
    const std::string& data = shading.m_Data.Get();
    const TriangleLayout layout(shading, colors.Values(), true, data.size());
    if (layout.count == 0)
        return;
    const MeshFields fields(data, shading.Decode, 2 + layout.values, frame.matrix);
    TrianglePainter<Base> painter(frame);
    std::vector<MeshVertex> run;
    std::vector<double> values, converted;
    MeshVertex a, b, c;
    unsigned pending = 0;
    bool painted = false, warned = false;
    for (std::uint64_t first = 0; first < layout.count; first += kVertexRun) {
        const std::size_t count = std::size_t(std::min<std::uint64_t>(kVertexRun, layout.count - first));
        run.resize(count);
        ReadVertices(fields, layout, colors, first, count, run.data(), values, converted);
        for (const MeshVertex& v : run) {
            switch (v.flag) {
            case 0:
                if (pending == 0) {
                    a = v;
                    pending = 1;
                } else if (pending == 1) {
                    b = v;
                    pending = 2;
                } else {
                    c = v;
                    pending = 0;
                    painter.Paint(a, b, c);
                    painted = true;
                }
                break;
            case 1:
            case 2:
                // An edge of the previous triangle; without one the vertex
                // has nothing to continue.
                if (!painted) {
                    if (!warned)
                        WarnMeshData(__PRETTY_FUNCTION__, __LINE__);
                    warned = true;
                    break;
                }
                if (v.flag == 1)
                    a = b;
                b = c;
                c = v;
                painter.Paint(a, b, c);
                break;
            default:
                PDL_THROW(ERR_PDF_SYNTAX, static_cast<unsigned long long>(v.flag));
            }
        }
    }
}

template <class Base>
void PaintLattice(ShadingFrame<Base>& frame)
{
    // The stream data is read in place while functions and colour spaces
    // load other objects: the shading stays in memory meanwhile.
    const ADP::Memory::AutoLockPtr pin(frame.shading);
    const ADP::Shading& shading = *frame.shading.operator->();
    MeshColors colors(frame);
    const std::string& data = shading.m_Data.Get();
    const TriangleLayout layout(shading, colors.Values(), false, data.size());
    const std::uint64_t perRow = shading.VerticesPerRow;
    if (perRow < 2 || layout.count / perRow < 2)
        return;
    const MeshFields fields(data, shading.Decode, 2 + layout.values, frame.matrix);
    TrianglePainter<Base> painter(frame);
    // Two rows at a time: a row is bounded by the data, never by the file's
    // /VerticesPerRow alone.
    const std::size_t width = std::size_t(perRow);
    std::vector<MeshVertex> above(width), below(width);
    std::vector<double> values, converted;
    const std::uint64_t rows = layout.count / perRow;
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (std::size_t j = 0; j < width; j += kVertexRun) {
            const std::size_t count = std::min(kVertexRun, width - j);
            ReadVertices(fields, layout, colors, r * perRow + j, count, &below[j], values, converted);
        }
        if (r > 0)
            for (std::size_t j = 0; j + 1 < width; ++j) {
                painter.Paint(above[j], above[j + 1], below[j]);
                painter.Paint(above[j + 1], below[j], below[j + 1]);
            }
        above.swap(below);
    }
}

#define QVT_SHADING_TRIANGLE_INSTANCES(Format)                                    \
    template void PaintFreeForm(ShadingFrame<FormatPipeline<Format>::base_type>&); \
    template void PaintLattice(ShadingFrame<FormatPipeline<Format>::base_type>&);
QVT_SHADING_PIXEL_FORMATS(QVT_SHADING_TRIANGLE_INSTANCES)
#undef QVT_SHADING_TRIANGLE_INSTANCES

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
