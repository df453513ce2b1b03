// Mesh shadings: the packed fields, the triangle meshes' edge flags and
// rows, the patch meshes' shared edges, orientation and corner colours, and
// hostile data (short /Decode arrays, wrong first flags, truncated and huge
// streams).
#include <gtest/gtest.h>

#include "pdl/cos/filters/Flate.h"
#include "pdl/dal/rendering/ShadingMesh.h"
#include "pdl/dal/rendering/ShadingPatch.h"
#include "pdl/dal/rendering/ShadingTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

using DAL::Testing::Code;

TEST(MeshFields, DecodesThroughPairsUnclampedAndBounded)
{
    const std::vector<double> decode = {0, 100, 0, 100, 1, 0, 0, 1};
    const agg::trans_affine identity;
    // 8-bit fields 0, 255, 128; a 32-bit field 2^32 − 1, then 2^31.
    const std::string data = std::string("\x00\xFF\x80", 3) + std::string("\xFF\xFF\xFF\xFF\x80\x00\x00\x00", 8);
    const MeshFields fields(data, decode, 4, identity);
    EXPECT_EQ(0, fields.Value(0, 8, 0));
    EXPECT_EQ(100, fields.Value(8, 8, 0));
    EXPECT_NEAR(100.0 * 128 / 255, fields.Value(16, 8, 1), 1e-12);
    // A reversed pair: raw 0 gives its first number.
    EXPECT_EQ(1, fields.Value(0, 8, 2));
    EXPECT_EQ(1, fields.Value(24, 32, 3));
    EXPECT_GT(fields.Value(56, 32, 3), 0.5);
    // Bits past the end read as 0; the flag of a vertex is raw.
    EXPECT_EQ(0u, fields.Raw(88, 32));
    EXPECT_EQ(0x80u, fields.Raw(16, 8));
    // A point goes through the matrix.
    const MeshFields moved(data, decode, 4, agg::trans_affine(2, 0, 0, 1, 10, 0));
    double x, y;
    moved.Point(0, 8, &x, &y);
    EXPECT_EQ(10, x);
    EXPECT_EQ(100, y);
    // Fewer /Decode numbers than the fields need.
    EXPECT_THROW(MeshFields(data, decode, 5, identity), CEL::Errors);
}

TEST(BezierPatch, WalksTheBorderAndMeasuresTheCorners)
{
    Patch patch;
    for (int i = 0; i < 16; ++i) {
        patch.x[i] = i;
        patch.y[i] = 100 + i;
    }
    BezierPatch outline;
    outline.init(&patch);
    outline.rewind(0);
    const int order[14] = {0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4, 0, 0};
    for (int e = 0; e < 14; ++e) {
        double x, y;
        const unsigned cmd = outline.vertex(&x, &y);
        EXPECT_EQ(e == 0 ? agg::path_cmd_move_to : e == 13 ? agg::path_cmd_stop : agg::path_cmd_curve4, cmd);
        EXPECT_EQ(order[e], x);
        EXPECT_EQ(100 + order[e], y);
    }
    // Corners [0][0], [0][3], [3][3], [3][0]; the other points do not count.
    const struct {
        double corners[8];
        double area;
    } cases[] = {
        {{0, 0, 10, 0, 10, 10, 0, 10}, 100},
        {{0, 0, 5, 5, 10, 10, 20, 20}, 0},
        {{0, 0, 10, 10, 10, 0, 0, 10}, 0},
        {{10, 0, 0, 0, 0, 10, 10, 10}, 100},
    };
    const int corners[4] = {0, 3, 15, 12};
    for (const auto& c : cases) {
        for (int k = 0; k < 4; ++k) {
            patch.x[corners[k]] = c.corners[2 * k];
            patch.y[corners[k]] = c.corners[2 * k + 1];
        }
        EXPECT_EQ(c.area, outline.area());
    }
}

class MeshShadings : public ShadingTest {
protected:
    // `shading` drawn by sh over a 40 × 40 gray target.
    Target& DrawMesh(const std::string& shading, const std::string& content = "/S sh",
                     ColorSpace cs = ColorSpace::Gray18)
    {
        return Draw(content, "/Shading << /S 20 0 R >> /Pattern << /P << /PatternType 2 /Shading 20 0 R >> >>", 40,
                    40, cs, false, {{20, shading}, {21, Ramp("0", "1")}, {22, Ramp("0 0 0", "1 1 1")}});
    }
};

// Black triangles over the corners (5, 5), (35, 5), (5, 35), (35, 35): the
// first covers x + y < 40, flag 1 adds x + y > 40, flag 2 adds y > x.
TEST_F(MeshShadings, FreeFormEdgeFlags)
{
    const MeshPoint p[4] = {{5, 5}, {35, 5}, {5, 35}, {35, 35}};
    const struct {
        std::vector<unsigned> flags;
        bool first, right, upper;
        std::vector<std::string> warnings;
    } cases[] = {
        {{0, 0, 0}, true, false, false, {}},
        {{0, 0, 0, 1}, true, true, true, {}},
        {{0, 0, 0, 2}, true, false, true, {}},
        {{0, 0}, false, false, false, {}},
        // A first vertex that continues nothing is skipped.
        {{1, 0, 0, 0}, false, true, true, {Code(ERR_PDF_SYNTAX)}},
        {{0, 0, 0, 3}, true, false, false, {Code(ERR_PDF_SYNTAX)}},
    };
    for (const auto& c : cases) {
        std::vector<MeshVertexText> vertices;
        for (std::size_t i = 0; i < c.flags.size(); ++i)
            vertices.push_back({c.flags[i], p[i], {0}});
        DrawMesh(MeshShading(4, "/ColorSpace /DeviceGray /BitsPerFlag 8 " + MeshDecode(40, 40, 1),
                             TriangleData(vertices, true, 40, 40)));
        const std::string name = ::testing::PrintToString(c.flags);
        EXPECT_EQ(c.first ? 0 : 255, At(10, 10)) << name;
        EXPECT_EQ(c.right ? 0 : 255, At(32, 20)) << name;
        EXPECT_EQ(c.upper ? 0 : 255, At(20, 32)) << name;
        EXPECT_EQ(c.warnings, WarningCodes()) << name;
    }
}

TEST_F(MeshShadings, TriangleColoursRoundAndInterpolate)
{
    // Colours 0.5, 0 and 1 at three corners; a flat 0.5 rounds up to 128.
    DrawMesh(MeshShading(4, "/ColorSpace /DeviceGray /BitsPerFlag 8 " + MeshDecode(40, 40, 1),
                         TriangleData({{0, {0, 0}, {0.5}}, {0, {40, 0}, {0.5}}, {0, {0, 40}, {0.5}},
                                       {0, {40, 0}, {0}}, {0, {40, 40}, {1}}, {0, {0, 40}, {0}}},
                                      true, 40, 40)));
    EXPECT_EQ(128, At(5, 5));
    EXPECT_LT(At(36, 20), At(37, 37));
    EXPECT_GT(At(38, 38), 200);
    // One parametric value per vertex through the function (k = 1), also
    // over an RGB colour space.
DrawMesh(MeshShading(4, "/ColorSpace /DeviceRGB /Function 22 0 R /BitsPerFlag 8 " + MeshDecode(40, 40, 1),
                         TriangleData({{0, {0, 0}, {1}}, {0, {40, 0}, {1}}, {0, {0, 40}, {1}}}, true, 40, 40)),
             "/S sh", ColorSpace::SRGB);
    EXPECT_EQ((std::vector<int>{255, 255, 255}), Bytes(5, 5));
    EXPECT_TRUE(m_Log.m_Warnings.empty());
}

TEST_F(MeshShadings, LatticeRows)
{
    // Rows of `perRow` black vertices over the square (5, 5)–(35, 35).
    const auto lattice = [](unsigned perRow, std::size_t count) {
        std::vector<MeshVertexText> vertices;
        for (std::size_t i = 0; i < count; ++i) {
            const double col = double(i % perRow) / (perRow - 1), row = double(i / perRow);
            vertices.push_back({0, {5 + 30 * col, 5 + 30 * row}, {0}});
        }
        return MeshShading(5, "/ColorSpace /DeviceGray /VerticesPerRow " + std::to_string(perRow) + " " +
                                  MeshDecode(40, 40, 1),
                           TriangleData(vertices, false, 40, 40));
    };
    const struct {
        unsigned perRow;
        std::size_t count;
        bool painted;
    } cases[] = {{2, 4, true}, {3, 7, true}, {4, 7, false}, {2, 1, false}};
    for (const auto& c : cases) {
        DrawMesh(lattice(c.perRow, c.count));
        EXPECT_EQ(c.painted ? 0 : 255, At(10, 30)) << c.perRow << " " << c.count;
        EXPECT_EQ(c.painted ? 0 : 255, At(30, 10)) << c.perRow << " " << c.count;
        EXPECT_EQ(255, At(20, 38));
    }
    // A row longer than the data paints nothing and holds nothing.
    DrawMesh(MeshShading(5, "/ColorSpace /DeviceGray /VerticesPerRow 4000000000 " + MeshDecode(40, 40, 1),
                         TriangleData({{0, {5, 5}, {0}}, {0, {35, 5}, {0}}}, false, 40, 40)));
    EXPECT_EQ(255, At(10, 10));
    EXPECT_TRUE(m_Log.m_Warnings.empty());
}

// A Coons patch over (5, 5)–(35, 35) in gray, corners 0, 0.25, 0.5, 1 in
// stream order (at (5, 5), (5, 35), (35, 35), (35, 5)).
PatchText GrayCoons(double x0, double y0, double x1, double y1, std::vector<std::vector<double> > colors)
{
    return {0, CoonsBorder(x0, y0, x1, y1), colors};
}

TEST_F(MeshShadings, PatchCornersEdgesAndOrientation)
{
    const std::string entries = "/ColorSpace /DeviceGray /BitsPerFlag 8 " + MeshDecode(40, 40, 1);
    DrawMesh(MeshShading(6, entries, PatchData({GrayCoons(5, 5, 35, 35, {{0}, {0.25}, {0.5}, {1}})}, 40, 40)));
    EXPECT_NEAR(0, At(5, 5), 12);
    EXPECT_NEAR(64, At(5, 34), 12);
    EXPECT_NEAR(128, At(34, 34), 12);
    EXPECT_NEAR(255, At(34, 5), 12);
    EXPECT_EQ(255, At(2, 2));
    // Patch corner colours are truncated: 0.5 gives 127.
    DrawMesh(MeshShading(6, entries, PatchData({GrayCoons(5, 5, 35, 35, {{0.5}, {0.5}, {0.5}, {0.5}})}, 40, 40)));
    EXPECT_EQ(127, At(20, 20));

    // Flags 1 to 3 take over the top, right and bottom edge of a first
    // patch over (10, 10)–(30, 30) with its two colours there; the second
    // patch reaches 8 units outward and keeps those colours across, so near
    // the edge's start and end it shows the colours taken over.
    const double c[4] = {0, 0.25, 0.5, 0.75};
    const struct {
        unsigned flag;
        MeshPoint start, end, out;
        double c0, c1;
    } edges[] = {
        {1, {10, 30}, {30, 30}, {0, 8}, c[1], c[2]},
        {2, {30, 30}, {30, 10}, {8, 0}, c[2], c[3]},
        {3, {30, 10}, {10, 10}, {0, -8}, c[3], c[0]},
    };
    for (const auto& e : edges) {
        const auto at = [&](double along, double outward) {
            return MeshPoint{e.start.x + along * (e.end.x - e.start.x) + outward * e.out.x,
                             e.start.y + along * (e.end.y - e.start.y) + outward * e.out.y};
        };
        const std::vector<MeshPoint> points = {at(1, 1.0 / 3), at(1, 2.0 / 3), at(1, 1),       at(2.0 / 3, 1),
                                               at(1.0 / 3, 1), at(0, 1),       at(0, 2.0 / 3), at(0, 1.0 / 3)};
        DrawMesh(MeshShading(6, entries,
                             PatchData({GrayCoons(10, 10, 30, 30, {{c[0]}, {c[1]}, {c[2]}, {c[3]}}),
                                        {e.flag, points, {{e.c1}, {e.c0}}}},
                                       40, 40)));
        const MeshPoint near = at(0.15, 0.5), far = at(0.85, 0.5);
        EXPECT_NEAR(255 * (e.c0 + 0.15 * (e.c1 - e.c0)), At(std::uint32_t(near.x), std::uint32_t(near.y)), 10)
            << e.flag;
        EXPECT_NEAR(255 * (e.c0 + 0.85 * (e.c1 - e.c0)), At(std::uint32_t(far.x), std::uint32_t(far.y)), 10)
            << e.flag;
    }
    EXPECT_TRUE(m_Log.m_Warnings.empty());
}

TEST_F(MeshShadings, PatchFunctionClipAndBadFlags)
{
    const std::string entries = "/ColorSpace /DeviceGray /BitsPerFlag 8 ";
    // With a function each corner holds one parametric value.
    DrawMesh(MeshShading(6, entries + "/Function 21 0 R " + MeshDecode(40, 40, 1),
                         PatchData({GrayCoons(5, 5, 35, 35, {{1}, {1}, {1}, {1}})}, 40, 40)));
    EXPECT_EQ(255, At(20, 20));
    DrawMesh(MeshShading(6, entries + "/Function 21 0 R " + MeshDecode(40, 40, 1),
                         PatchData({GrayCoons(5, 5, 35, 35, {{0}, {0}, {0}, {0}})}, 40, 40)));
    EXPECT_EQ(0, At(20, 20));
    EXPECT_TRUE(m_Log.m_Warnings.empty());

    // The clip and a pattern's path limit a patch like the other types.
    const std::string black = MeshShading(6, entries + MeshDecode(40, 40, 1),
                                          PatchData({GrayCoons(5, 5, 35, 35, {{0}, {0}, {0}, {0}})}, 40, 40));
    DrawMesh(black, "q 10 10 10 10 re W n /S sh Q");
    EXPECT_EQ(0, At(15, 15));
    EXPECT_EQ(255, At(25, 25));
    DrawMesh(black, "/Pattern cs /P scn 10 10 10 10 re f");
    EXPECT_EQ(0, At(15, 15));
    EXPECT_EQ(255, At(25, 25));
    DrawMesh(MeshShading(6, entries + "/BBox [0 0 20 40] " + MeshDecode(40, 40, 1),
                         PatchData({GrayCoons(5, 5, 35, 35, {{0}, {0}, {0}, {0}})}, 40, 40)));
    EXPECT_EQ(0, At(15, 15));
    EXPECT_EQ(255, At(25, 25));

    // A first patch that takes over an edge is skipped; a flag beyond 3
    // fails after the patches before it were painted.
    const std::vector<MeshPoint> eight(8, MeshPoint{20, 20});
    DrawMesh(MeshShading(6, entries + MeshDecode(40, 40, 1),
                         PatchData({{2, eight, {{0}, {0}}}, GrayCoons(5, 5, 35, 35, {{0}, {0}, {0}, {0}})}, 40, 40)));
    EXPECT_EQ(0, At(20, 20));
    EXPECT_EQ(std::vector<std::string>{Code(ERR_PDF_SYNTAX)}, WarningCodes());
    DrawMesh(MeshShading(6, entries + MeshDecode(40, 40, 1),
                         PatchData({GrayCoons(5, 5, 20, 35, {{0}, {0}, {0}, {0}}), {7, eight, {{0}, {0}}}}, 40,
                                   40)));
    EXPECT_EQ(0, At(10, 20));
    EXPECT_EQ(std::vector<std::string>{Code(ERR_PDF_SYNTAX)}, WarningCodes());
    // A /Decode array without the colour pair.
    DrawMesh(MeshShading(6, entries + "/Decode [0 40 0 40] /BitsPerCoordinate 16 /BitsPerComponent 16",
                         PatchData({GrayCoons(5, 5, 35, 35, {{0}, {0}, {0}, {0}})}, 40, 40)));
    EXPECT_EQ(255, At(20, 20));
    EXPECT_EQ(std::vector<std::string>{Code(ERR_PDF_SYNTAX)}, WarningCodes());
}

TEST_F(MeshShadings, HostileStreams)
{
    // Truncated data: every type reads only whole vertices and patches.
    const std::vector<MeshVertexText> three = {{0, {5, 5}, {0}}, {0, {35, 5}, {0}}, {0, {5, 35}, {0}}};
    std::vector<MeshPoint> tensor = CoonsBorder(5, 5, 35, 35);
    tensor.insert(tensor.end(), {{15, 15}, {15, 25}, {25, 25}, {25, 15}});
    const std::string data[4] = {TriangleData(three, true, 40, 40),
                                 TriangleData({three[0], three[1], three[2], three[0]}, false, 40, 40),
                                 PatchData({GrayCoons(5, 5, 35, 35, {{0}, {0}, {0}, {0}})}, 40, 40),
                                 PatchData({{0, tensor, {{0}, {0}, {0}, {0}}}}, 40, 40)};
    const std::string gray = "/ColorSpace /DeviceGray ";
    for (int type : {4, 5, 6, 7}) {
        const std::string& whole = data[type - 4];
        const std::string more = type == 5 ? "/VerticesPerRow 2 " : "/BitsPerFlag 8 ";
        for (std::size_t cut : {std::size_t(1), whole.size() / 2, whole.size() - 1}) {
            DrawMesh(MeshShading(type, gray + more + MeshDecode(40, 40, 1), whole.substr(0, cut)));
            EXPECT_EQ(255, At(10, 10)) << type << " " << cut;
            EXPECT_TRUE(m_Log.m_Warnings.empty()) << type << " " << cut;
        }
        DrawMesh(MeshShading(type, gray + more + MeshDecode(40, 40, 1), whole));
        EXPECT_EQ(0, At(10, 10)) << type;
    }
    // Patches of no area and clashing corner colours are not cut below a
    // pixel: thousands of them paint in moments.
    const PatchText dot = {0, std::vector<MeshPoint>(12, MeshPoint{20.2, 20.2}), {{0}, {1}, {0}, {1}}};
    DrawMesh(MeshShading(6, gray + "/BitsPerFlag 8 " + MeshDecode(40, 40, 1),
                         PatchData(std::vector<PatchText>(5000, dot), 40, 40)));
    EXPECT_EQ(255, At(10, 10));
    EXPECT_TRUE(m_Log.m_Warnings.empty());
    // A Flate bomb of zeros: 4 MiB (from 4 KiB) of empty vertices and
    // patches off the page, read to the end without painting.
    std::string zeros(std::size_t(4) << 20, '\0');
    COS::Filter::FlateEncode(zeros);
    for (int type : {4, 5, 6, 7}) {
        const std::string more = type == 5 ? "/VerticesPerRow 3 " : "/BitsPerFlag 8 ";
        DrawMesh(MeshShading(type, gray + more + "/Filter /FlateDecode /Decode [-9 -9 -9 -9 0 1] "
                                                 "/BitsPerCoordinate 16 /BitsPerComponent 16",
                             zeros));
        EXPECT_EQ(255, At(20, 20)) << type;
        EXPECT_TRUE(m_Log.m_Warnings.empty()) << type;
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
