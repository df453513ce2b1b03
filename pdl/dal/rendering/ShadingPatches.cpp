// Patch meshes: Coons (type 6) and tensor-product (type 7) patches, each
// read with the edge it takes over from the previous patch, turned into a
// record of 16 control points in device pixels with 8-bit corner colours,
// and divided into quarters until a piece is flat in colour or small
// against the whole patch. Each piece is painted in its corner [0][0]
// colour over every pixel it touches, within the paint area and the BBox
// like the other shading types.
#include <agg_conv_curve.h>
#include <agg_scanline_bin.h>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/ShadingAreaRows.h"
#include "pdl/dal/rendering/ShadingFrame.h"
#include "pdl/dal/rendering/ShadingMesh.h"
#include "pdl/dal/rendering/ShadingPatch.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// Division stops here whatever the piece; the colour test alone ends it
// within nine levels.
const int kMaxPatchDepth = 16;

// Splits the cubic p0..p3 (stride `step`) at ½: `out` gets 7 values.
inline void HalveCubic(const double* p, int step, double* out)
{
    const double a = (p[0] + p[step]) * 0.5, b = (p[step] + p[2 * step]) * 0.5, c = (p[2 * step] + p[3 * step]) * 0.5;
    const double ab = (a + b) * 0.5, bc = (b + c) * 0.5, mid = (ab + bc) * 0.5;
    out[0] = p[0];
    out[1] = a;
    out[2] = ab;
    out[3] = mid;
    out[4] = bc;
    out[5] = c;
    out[6] = p[3 * step];
}

// The four quarters of a piece's control points (one coordinate): quarter
// q of [0][0], [3][0], [0][3], [3][3] at out[q].
void DivideCoordinates(const double* in, double out[4][16])
{
    double rows[4][7], grid[7][7];
    for (int i = 0; i < 4; ++i)
        HalveCubic(in + 4 * i, 1, rows[i]);
    for (int j = 0; j < 7; ++j) {
        const double column[4] = {rows[0][j], rows[1][j], rows[2][j], rows[3][j]};
        double halves[7];
        HalveCubic(column, 1, halves);
        for (int i = 0; i < 7; ++i)
            grid[i][j] = halves[i];
    }
    static const int origin[4][2] = {{0, 0}, {3, 0}, {0, 3}, {3, 3}};
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                out[q][4 * i + j] = grid[origin[q][0] + i][origin[q][1] + j];
}

template <class Base>
class PatchFiller {
public:
    typedef typename Base::color_type color_type;

    PatchFiller(ShadingFrame<Base>& frame, unsigned components, double threshold)
        : m_Frame(frame), m_Rows(frame), m_Components(components), m_Threshold(threshold), m_Curve(m_Outline)
    {
        frame.Prepare(m_Piece);
    }

    void Fill(const Patch& whole)
    {
        BezierPatch outline;
        outline.init(&whole);
        m_Whole = outline.area();
        Divide(whole, 0);
    }

private:
    void Divide(const Patch& piece, int depth)
    {
        if (m_Rows.Empty())
            return;
        double hull[4];
        Hull(piece, hull);
        const int* area = m_Rows.Bounds();
        // A piece lies within the hull of its control points: one wholly
        // off the pixels of the paint area is neither painted nor divided.
        if (hull[2] < area[0] - 1 || hull[0] > area[2] + 2 || hull[3] < area[1] - 1 || hull[1] > area[3] + 2)
            return;
        bool flat = true;
        for (unsigned k = 0; k < m_Components && flat; ++k) {
            const int c0 = piece.color[k], c1 = piece.color[4 + k], c2 = piece.color[8 + k],
                      c3 = piece.color[12 + k];
            flat = std::abs(c0 - c1) <= 2 && std::abs(c1 - c3) <= 2 && std::abs(c3 - c2) <= 2 &&
                   std::abs(c2 - c0) <= 2;
        }
        BezierPatch outline;
        outline.init(&piece);
        const bool small = m_Threshold >= (outline.area() / m_Whole) * 100;
        // Within one pixel, division changes nothing that shows (and a
        // patch of hostile colours and no area would be cut 65,536 times).
        const bool pixel = hull[2] - hull[0] <= 1 && hull[3] - hull[1] <= 1;
        if (flat || small || pixel || depth >= kMaxPatchDepth) {
            Paint(piece, hull);
            return;
        }
        Patch quarters[4];
        double xs[4][16], ys[4][16];
        DivideCoordinates(piece.x, xs);
        DivideCoordinates(piece.y, ys);
        for (int q = 0; q < 4; ++q) {
            std::copy_n(xs[q], 16, quarters[q].x);
            std::copy_n(ys[q], 16, quarters[q].y);
        }
        for (unsigned k = 0; k < m_Components; ++k) {
            const unsigned c0 = piece.color[k], c1 = piece.color[4 + k], c2 = piece.color[8 + k],
                           c3 = piece.color[12 + k];
            const unsigned m01 = (c0 + c1) >> 1, m13 = (c1 + c3) >> 1, m32 = (c3 + c2) >> 1, m20 = (c2 + c0) >> 1;
            const unsigned centre = (m20 + m13) >> 1;
            const unsigned corners[4][4] = {
                {c0, m01, m20, centre}, {m20, centre, c2, m32}, {m01, c1, centre, m13}, {centre, m13, m32, c3}};
            for (int q = 0; q < 4; ++q)
                for (int n = 0; n < 4; ++n)
                    quarters[q].color[4 * n + k] = std::uint8_t(corners[q][n]);
        }
        for (int q = 0; q < 4; ++q)
            Divide(quarters[q], depth + 1);
    }

    // The bounding box of the control points (xmin, ymin, xmax, ymax).
    static void Hull(const Patch& piece, double* hull)
    {
        hull[0] = hull[2] = piece.x[0];
        hull[1] = hull[3] = piece.y[0];
        for (int i = 1; i < 16; ++i) {
            hull[0] = std::min(hull[0], piece.x[i]);
            hull[2] = std::max(hull[2], piece.x[i]);
            hull[1] = std::min(hull[1], piece.y[i]);
            hull[3] = std::max(hull[3], piece.y[i]);
        }
    }

    void Paint(const Patch& piece, const double* hull)
    {
        // The outline flattened, in the rasteriser's 1/256 pixel.
        m_Outline.init(&piece);
        m_Curve.rewind(0);
        m_Points.clear();
        double x, y;
        while (!agg::is_stop(m_Curve.vertex(&x, &y)))
            m_Points.push_back({agg::iround(ClampDeviceCoordinate(x) * agg::poly_subpixel_scale),
                                agg::iround(ClampDeviceCoordinate(y) * agg::poly_subpixel_scale)});
        if (m_Points.size() < 2)
            return;
        m_Points.push_back(m_Points.front());
        const color_type colour = AGG::color_channels<color_type>::make(piece.color, 255);
        const double* drawn = m_Frame.deviceArea;
        const bool inside = hull[0] >= drawn[0] && hull[2] <= drawn[2] && hull[1] >= drawn[1] && hull[3] <= drawn[3];
        if (inside && PaintWithinOnePixel(colour))
            return;
        m_Piece.reset();
        // A piece within the area drawn needs no clipping: the same cells
        // come out faster.
        if (inside)
            m_Piece.reset_clipping();
        else
            m_Piece.clip_box(drawn[0], drawn[1], drawn[2], drawn[3]);
        m_Piece.move_to(m_Points[0].x, m_Points[0].y);
        for (std::size_t i = 1; i < m_Points.size(); ++i)
            m_Piece.line_to(m_Points[i].x, m_Points[i].y);
        if (!m_Piece.rewind_scanlines())
            return;
        // Any coverage paints the pixel whole (neighbouring pieces overlap
        // instead of leaving seams), at the paint area's coverage.
        m_Scanline.reset(m_Piece.min_x(), m_Piece.max_x());
        while (m_Piece.sweep_scanline(m_Scanline)) {
            typename agg::scanline32_bin::const_iterator span = m_Scanline.begin();
            for (unsigned n = m_Scanline.num_spans(); n > 0; --n, ++span)
                PaintSpan(span->x, span->x + span->len - 1, m_Scanline.y(), colour);
        }
    }

    // A piece whose outline stays within one pixel: the rasteriser would
    // make one cell of it, whose area is twice the outline's signed area
    // (in 1/256 pixel units), and paint the pixel where that gives a
    // coverage other than 0. False for a piece over more than one pixel.
    bool PaintWithinOnePixel(const color_type& colour)
    {
        const int px = m_Points[0].x >> agg::poly_subpixel_shift, py = m_Points[0].y >> agg::poly_subpixel_shift;
        for (const agg::point_i& p : m_Points)
            if (p.x >> agg::poly_subpixel_shift != px || p.y >> agg::poly_subpixel_shift != py)
                return false;
        int area = 0;
        for (std::size_t i = 1; i < m_Points.size(); ++i)
            area += ((m_Points[i - 1].x & agg::poly_subpixel_mask) + (m_Points[i].x & agg::poly_subpixel_mask)) *
                    (m_Points[i].y - m_Points[i - 1].y);
        if ((-area) >> (agg::poly_subpixel_shift * 2 + 1 - Rasterizer::aa_shift) != 0)
            PaintSpan(px, px, py, colour);
        return true;
    }

    // Pixels x0 to x1 of row y, within the paint area at its coverage.
    void PaintSpan(int x0, int x1, int y, const color_type& colour)
    {
        const AreaRows::Run* end;
        for (const AreaRows::Run* run = m_Rows.From(y, x0, &end); run != end && run->x0 <= x1; ++run) {
            const int from = std::max(x0, run->x0), length = std::min(x1, run->x1) - from + 1;
            if (m_Covers.size() < std::size_t(length))
                m_Covers.resize(std::size_t(length));
            std::fill_n(m_Covers.begin(), length, agg::int8u(AreaRows::Intersect(run->cover, 255)));
            m_Frame.base.blend_solid_hspan(from, y, length, colour, m_Covers.data());
        }
    }

    ShadingFrame<Base>& m_Frame;
    const AreaRows m_Rows;
    unsigned m_Components;
    double m_Threshold;
    double m_Whole = 0;
    // The painted piece's outline, flattened into m_Piece; kept from piece
    // to piece with the memory they hold.
    BezierPatch m_Outline;
    agg::conv_curve<BezierPatch> m_Curve;
    Rasterizer m_Piece;
    agg::scanline32_bin m_Scanline;
    std::vector<agg::point_i> m_Points;
    std::vector<agg::int8u> m_Covers;
};

// Record rows (control points) from the stream order k0..k15, upright.
const int kUpright[16] = {0, 1, 2, 3, 11, 12, 13, 4, 10, 15, 14, 5, 9, 8, 7, 6};

} // namespace

template <class Base>
void PaintPatches(ShadingFrame<Base>& frame)
{
    // The stream data is read in place while functions and colour spaces
    // load other objects: the shading stays in memory meanwhile.
    const ADP::Memory::AutoLockPtr pin(frame.shading);
    const ADP::Shading& shading = *frame.shading.operator->();
    const bool tensor = shading.ShadingType == ADP::Shading::ShadingType::TensorProductPatch;
    MeshColors colors(frame);
    const std::string& data = shading.m_Data.Get();
    if (data.empty())
        return;
    const MeshFields fields(data, shading.Decode, 2 + colors.Values(), frame.matrix);
    const unsigned f = shading.BitsPerFlag, bc = shading.BitsPerCoordinate, bk = shading.BitsPerComponent;
    const std::size_t k = colors.Values(), m = colors.Components();
    const double threshold = frame.options.m_FineShading ? 0.01 : frame.deviceScale > 0.1 ? 0.05 : 0.5;
    PatchFiller<Base> filler(frame, unsigned(m), threshold);

    double px[16] = {}, py[16] = {}, colour[4][4] = {};
    std::vector<double> values(4 * k);
    double converted[4 * 4];
    bool carried = false, warned = false;
    const std::uint64_t bits = fields.Bits();
    for (std::uint64_t s = 0; s < bits;) {
        const std::uint32_t flag = fields.Raw(s, f);
        const unsigned points = (flag == 0 ? 12 : 8) + (tensor ? 4 : 0), q = flag == 0 ? 4 : 2;
        const std::uint64_t length = (f + 2 * std::uint64_t(points) * bc + std::uint64_t(q) * k * bk + 7) / 8 * 8;
        if (s + length > bits)
            break;
        if (flag >= 1 && flag <= 3 && !carried) {
            // No previous patch to take the edge from.
            if (!warned)
                WarnMeshData(__PRETTY_FUNCTION__, __LINE__);
            warned = true;
            s += length;
            continue;
        }
        // The shared edge of the previous patch.
        static const int taken[4][4] = {{0, 0, 0, 0}, {3, 4, 5, 6}, {6, 7, 8, 9}, {9, 10, 11, 0}};
        static const int colours[4][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 0}};
        if (flag >= 1 && flag <= 3) {
            double ex[4], ey[4], ec[2][4];
            for (int i = 0; i < 4; ++i) {
                ex[i] = px[taken[flag][i]];
                ey[i] = py[taken[flag][i]];
            }
            for (int i = 0; i < 2; ++i)
                std::copy_n(colour[colours[flag][i]], 4, ec[i]);
            std::copy_n(ex, 4, px);
            std::copy_n(ey, 4, py);
            std::copy_n(ec[0], 4, colour[0]);
            std::copy_n(ec[1], 4, colour[1]);
        }
        std::uint64_t at = s + f;
        const int firstPoint = flag == 0 ? 0 : 4;
        for (unsigned i = 0; i < points; ++i, at += 2 * bc) {
            // Type 6 reads the border only; its inner points are computed.
            const int slot = firstPoint + int(i);
            fields.Point(at, bc, &px[slot], &py[slot]);
        }
        for (std::size_t i = 0; i < q * k; ++i, at += bk)
            values[i] = fields.Value(at, bk, 2 + i % k);
        colors.Convert(values.data(), q, converted);
        for (unsigned i = 0; i < q; ++i)
            std::copy_n(&converted[i * m], m, colour[4 - q + i]);
        if (flag > 3)
            PDL_THROW(ERR_PDF_SYNTAX, static_cast<unsigned long long>(flag));
        carried = true;
        if (!tensor)
            for (double* p : {px, py}) {
                const double ninth = 1.0 / 9;
                p[12] = (-4 * p[0] + 6 * (p[1] + p[11]) - 2 * (p[3] + p[9]) + 3 * (p[4] + p[8]) - p[6]) * ninth;
                p[13] = (-4 * p[3] + 6 * (p[2] + p[4]) - 2 * (p[0] + p[6]) + 3 * (p[7] + p[11]) - p[9]) * ninth;
                p[14] = (-4 * p[6] + 6 * (p[5] + p[7]) - 2 * (p[3] + p[9]) + 3 * (p[2] + p[10]) - p[0]) * ninth;
                p[15] = (-4 * p[9] + 6 * (p[8] + p[10]) - 2 * (p[0] + p[6]) + 3 * (p[1] + p[5]) - p[3]) * ninth;
            }

        // Flags 1 and 3 stand upside down: record row i from upright row 3 − i.
        Patch record;
        const bool flipped = flag == 1 || flag == 3;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const int from = kUpright[4 * (flipped ? 3 - i : i) + j];
                record.x[4 * i + j] = px[from];
                record.y[4 * i + j] = py[from];
            }
        static const int upright[4] = {0, 1, 3, 2}, upsideDown[4] = {3, 2, 0, 1};
        for (int n = 0; n < 4; ++n)
            for (int c = 0; c < 4; ++c)
                record.color[4 * n + c] =
                    std::size_t(c) < m ? std::uint8_t(colour[(flipped ? upsideDown : upright)[n]][c] * 255) : 0;
        filler.Fill(record);
        s += length;
    }
}

#define QVT_SHADING_PATCH_INSTANCES(Format) \
    template void PaintPatches(ShadingFrame<FormatPipeline<Format>::base_type>&);
QVT_SHADING_PIXEL_FORMATS(QVT_SHADING_PATCH_INSTANCES)
#undef QVT_SHADING_PATCH_INSTANCES

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
