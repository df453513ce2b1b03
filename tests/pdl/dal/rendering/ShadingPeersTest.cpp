// Shadings beside the peers: pages of 200 × 100 points at 72 dpi, each with
// at least 97 % of the pixels within 16 of the peer's on every channel and a
// mean difference of at most 8; and the corpus pages of shadings by the
// renderer's comparison metric at 72 and 150 dpi, text (and images, which
// are another part of the renderer) left out on both sides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/QpdfCheck.h"
#include "pdl/dal/rendering/ShadingTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

struct Closeness {
    double within = 0;  // share of pixels within 16 on every channel
    double mean = 0;    // mean difference over every channel
};

Closeness Measure(const RgbImage& ours, const RgbImage& peer)
{
    Closeness c;
    const int w = std::min(ours.width, peer.width), h = std::min(ours.height, peer.height);
    long long close = 0, sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int worst = 0;
            for (int i = 0; i < 3; ++i) {
                const int d = std::abs(int(ours.At(x, y)[i]) - int(peer.At(x, y)[i]));
                worst = std::max(worst, d);
                sum += d;
            }
            close += worst <= 16;
        }
    c.within = double(close) / (double(w) * h);
    c.mean = double(sum) / (3.0 * w * h);
    return c;
}

const std::string kRedBlue = Ramp("1 0 0", "0 0 1");
// Object 11: the tint transform of the Separation fixture.
const std::string kTintTransform = PdfText::StreamBody("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]",
                                                       "{ dup 0.5 mul exch 1 exch sub 0.2 }");

// How a fixture is compared: MuPDF in RGB; poppler in RGB where the MuPDF
// build here draws a Separation from white to its full tint whatever the
// tint transform gives at 0 (flat fills too); MuPDF in gray into a gray
// target for a DeviceGray shading, whose conversion into sRGB is the colour
// management's (a flat 0.5 g fill shows 146 there).
enum class Peer { Mutool, Pdftoppm, MutoolGray };

// Mesh fixtures over the page of 200 × 100 points (shading object 20).
const std::string kMeshRgb = "/ColorSpace /DeviceRGB /BitsPerFlag 8 " + MeshDecode(200, 100, 3);
const std::string kMeshT = "/ColorSpace /DeviceRGB /Function 12 0 R /BitsPerFlag 8 " + MeshDecode(200, 100, 1);
const std::vector<double> kRed = {1, 0, 0}, kGreen = {0, 1, 0}, kBlue = {0, 0, 1}, kYellow = {1, 1, 0};

std::vector<MeshVertexText> FreeFormVertices(const std::vector<std::vector<double> >& c)
{
    return {{0, {0, 0}, c[0]}, {0, {200, 0}, c[1]}, {0, {80, 60}, c[2]}, {1, {200, 100}, c[3]},
            {2, {0, 100}, c[0]}, {2, {0, 0}, c[1]}};
}

std::string Lattice()
{
    // Colours affine in the lattice indices: both diagonals of a cell give
    // the same colours, so the peers' choice of diagonal does not show. The
    // lattice covers the page: its outer edges, widened by a pixel here and
    // not by the peers, stay off it.
    std::vector<MeshVertexText> vertices;
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 3; ++j)
            vertices.push_back(
                {0, {100.0 * j, 50.0 * r + (r == 1 && j == 1 ? 15 : 0)}, {j / 2.0, r / 2.0, 1 - j / 2.0}});
    return MeshShading(5, "/ColorSpace /DeviceRGB /VerticesPerRow 3 " + MeshDecode(200, 100, 3),
                       TriangleData(vertices, false, 200, 100));
}

// The border of the curved Coons fixture, corners (12, 88), (12, 12),
// (188, 12), (188, 88) in stream order.
const std::vector<MeshPoint> kCurvedBorder = {{12, 88},  {2, 63},   {22, 37}, {12, 12}, {70, 2},  {130, 22},
                                              {188, 12}, {198, 37}, {178, 63}, {188, 88}, {130, 98}, {70, 78}};

std::string Coons(const std::vector<std::vector<double> >& colours, const std::string& entries = kMeshRgb)
{
    return MeshShading(6, entries, PatchData({{0, kCurvedBorder, colours}}, 200, 100));
}

std::string Tensor()
{
    std::vector<MeshPoint> points = kCurvedBorder;
    for (const MeshPoint& p : std::vector<MeshPoint>{{40, 70}, {60, 20}, {150, 40}, {120, 80}})
        points.push_back(p);
    return MeshShading(7, kMeshRgb, PatchData({{0, points, {kRed, kGreen, kBlue, kYellow}}}, 200, 100));
}

// An inline stencil mask of 400 × 200 samples, alternate ones painted, in
// rows that alternate too.
std::string Checks()
{
    std::string hex;
    for (int row = 0; row < 200; ++row)
        for (int i = 0; i < 50; ++i)
            hex += row % 2 ? "AA" : "55";
    return "BI /IM true /W 400 /H 200 /BPC 1 /F /AHx ID " + hex + "> EI";
}

// The fixtures: content and resources of a page of 200 × 100 points.
const struct Fixture {
    const char* name;
    std::string content;
    std::string resources;
    Peer peer;
    std::string mesh = std::string();
} kFixtures[] = {
    {"axial", "/S sh", "/Shading << /S " + Axial("20 50 180 60", "", kRedBlue, "/DeviceRGB") + " >>",
     Peer::Mutool},
    {"axial with Extend", "/S sh",
     "/Shading << /S " + Axial("40 20 160 80", "/Extend [true true]", kRedBlue, "/DeviceRGB") + " >>",
     Peer::Mutool},
    {"axial under a BBox", "0.5 0 0 0.8 20 10 cm /S sh",
     "/Shading << /S " + Axial("0 0 200 0", "/Extend [true true] /BBox [40 20 300 100]", kRedBlue, "/DeviceRGB") +
         " >>",
     Peer::Mutool},
    {"radial", "/S sh",
     "/Shading << /S " + Radial("90 50 5 110 50 45", "/Extend [false true]", kRedBlue, "/DeviceRGB") + " >>",
     Peer::Mutool},
    {"radial cone", "/S sh",
     "/Shading << /S " + Radial("40 50 5 150 50 30", "/Extend [true true]", kRedBlue, "/DeviceRGB") + " >>",
     Peer::Mutool},
    {"shading pattern fill", "q 1 0 0 1 30 0 cm /Pattern cs /P scn 20 10 m 120 10 l 150 90 l 10 90 l h f Q",
     "/Pattern << /P << /PatternType 2 /Matrix [1 0 0 1 0 0] /Shading " +
         Radial("100 50 0 100 50 80", "/Extend [true true]", kRedBlue, "/DeviceRGB") + " >> >>",
     Peer::Mutool},
    // The Background fills what the pattern's axis leaves (cyan at both
    // ends, as both peers); sh paints none (white there, as poppler; the
    // MuPDF here paints it for sh too).
    {"shading pattern with a Background", "/Pattern cs /P scn 10 10 180 80 re f",
     "/Pattern << /P << /PatternType 2 /Shading " +
         Axial("70 0 130 0", "/Background [0 1 1]", kRedBlue, "/DeviceRGB") + " >> >>",
     Peer::Mutool},
    {"radial pattern with a Background", "/Pattern cs /P scn 10 10 180 80 re f",
     "/Pattern << /P << /PatternType 2 /Shading " +
         Radial("60 50 10 130 50 30", "/Background [0 1 0]", kRedBlue, "/DeviceRGB") + " >> >>",
     Peer::Mutool},
    // Through a stencil of one-sample checks, each pixel half covered: the
    // background and the shading are one paint, laid on once.
    {"axial pattern with a Background through a fine stencil",
     "q /Pattern cs /P scn 200 0 0 100 0 0 cm " + Checks() + " Q",
     "/Pattern << /P << /PatternType 2 /Shading " +
         Axial("70 0 130 0", "/Background [0 1 1]", kRedBlue, "/DeviceRGB") + " >> >>",
     Peer::Mutool},
    {"Coons patch pattern with a Background", "/Pattern cs /P scn 0 0 200 100 re f",
     "/Pattern << /P << /PatternType 2 /Shading 20 0 R >> >>", Peer::Mutool,
     Coons({kRed, kGreen, kBlue, kYellow}, kMeshRgb + " /Background [0 1 1]")},
    {"sh with a Background", "/S sh",
     "/Shading << /S " + Axial("70 0 130 0", "/Background [0 1 1]", kRedBlue, "/DeviceRGB") + " >>",
     Peer::Pdftoppm},
    {"separation through a calculator function", "/S sh",
     "/Shading << /S " +
         Axial("10 0 190 0", "/Extend [true true]", Ramp("0", "1"),
               "[/Separation /Spot /DeviceRGB 11 0 R]") +
         " >>",
     Peer::Pdftoppm},
    {"gray", "/S sh", "/Shading << /S " + Axial("0 0 200 0", "", Ramp("0", "1")) + " >>", Peer::MutoolGray},
    {"free-form triangles", "/S sh", "/Shading << /S 20 0 R >>", Peer::Mutool,
     MeshShading(4, kMeshRgb, TriangleData(FreeFormVertices({kRed, kGreen, kBlue, kYellow}), true, 200, 100))},
    {"free-form triangles with a function", "/S sh", "/Shading << /S 20 0 R >>", Peer::Mutool,
     MeshShading(4, kMeshT, TriangleData(FreeFormVertices({{0}, {0.3}, {0.6}, {1}}), true, 200, 100))},
    {"lattice", "/S sh", "/Shading << /S 20 0 R >>", Peer::Mutool, Lattice()},
    {"Coons patch", "/S sh", "/Shading << /S 20 0 R >>", Peer::Mutool, Coons({kRed, kGreen, kBlue, kYellow})},
    {"tensor patch", "/S sh", "/Shading << /S 20 0 R >>", Peer::Mutool, Tensor()},
    {"Coons patch under a clip", "40 20 120 60 re W n /S sh", "/Shading << /S 20 0 R >>", Peer::Mutool,
     Coons({kRed, kGreen, kBlue, kYellow})},
    {"Coons patch with a function", "/S sh", "/Shading << /S 20 0 R >>", Peer::Mutool,
     Coons({{0.0235}, {0.33}, {0.67}, {0.98}}, kMeshT)},
};

class ShadingPeers : public ShadingTest {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        DAL::Testing::WriteFile(FilePath(name), bytes);
        return FilePath(name);
    }
    // Ours from `ours` (or `path`) beside the peers' renderings of `path`,
    // by the comparison metric.
    void CheckMetric(const std::string& name, const std::string& path, int page, const Renderer::Options& options,
                     const std::string& ours = std::string())
    {
        Document::Ptr document(new Document(FileStream(ours.empty() ? path : ours, false, true),
                                            COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
        for (double dpi : {72.0, 150.0}) {
            RgbImage mutool, poppler;
            ASSERT_TRUE(MutoolPage(path, page, dpi, FilePath("peer"), mutool)) << name;
            ASSERT_TRUE(PdftoppmPage(path, page, dpi, FilePath("peer"), poppler)) << name;
            const RgbImage image = RenderPage(document->GetCore(), std::size_t(page - 1), dpi, options);
            const MetricResult result = Compare(image, mutool, poppler, dpi);
            EXPECT_TRUE(result.Passes()) << name << " at " << dpi << " dpi: " << result.Describe();
        }
    }
};

TEST_F(ShadingPeers, FixturesBesideThePeers)
{
    for (const Fixture& f : kFixtures) {
        std::vector<std::pair<int, std::string> > objects = {
            {10, SawFunction()}, {11, kTintTransform}, {12, kRedBlue}};
        if (!f.mesh.empty())
            objects.push_back({20, f.mesh});
        const std::string path =
            Write("fixture.pdf", OnePagePdf(f.content, "<< " + f.resources + " >>", objects, "", "0 0 200 100"));
        RgbImage peer, ours;
        if (f.peer == Peer::MutoolGray) {
            const std::string out = FilePath("peer.pgm");
            std::remove(out.c_str());
            DAL::Testing::RunCommand("mutool draw -q -r 72 -c gray -o " + Quoted(out) + " " + Quoted(path) +
                                     " 1 2>&1");
            ASSERT_TRUE(ReadPnm(out, peer)) << f.name;
            // One pixel per unit into a gray target, rows top first.
            const Target& target = Draw(f.content, f.resources, 200, 100, ColorSpace::Gray18, false, objects);
            ours = RgbImage(200, 100);
            for (std::uint32_t y = 0; y < 100; ++y)
                for (std::uint32_t x = 0; x < 200; ++x)
                    std::fill(ours.At(int(x), int(y)), ours.At(int(x), int(y)) + 3, target.Pixel(x, y)[0]);
        } else {
            ASSERT_TRUE(f.peer == Peer::Mutool ? MutoolPage(path, 1, 72, FilePath("peer"), peer)
                                               : PdftoppmPage(path, 1, 72, FilePath("peer"), peer))
                << f.name;
            Document::Ptr document(new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(),
                                                DocumentOptions(), nullptr));
            ours = RenderPage(document->GetCore(), 0, 72);
        }
        ASSERT_EQ(200, ours.width);
        ASSERT_EQ(100, ours.height);
        const Closeness c = Measure(ours, peer);
        EXPECT_GE(c.within, 0.97) << f.name;
        EXPECT_LE(c.mean, 8) << f.name;
        if (f.peer == Peer::MutoolGray) {
            EXPECT_NEAR(127, ours.At(100, 50)[0], 3);
        }
        const std::string name = f.name;
        if (name == "Coons patch" || name == "Coons patch with a function") {
            // Near the corners (rows counted from the top).
            const std::vector<int> corners[4] = {
                name == "Coons patch" ? std::vector<int>{255, 0, 0} : std::vector<int>{249, 0, 6},
                name == "Coons patch" ? std::vector<int>{0, 255, 0} : std::vector<int>{171, 0, 83},
                name == "Coons patch" ? std::vector<int>{0, 0, 255} : std::vector<int>{83, 0, 171},
                name == "Coons patch" ? std::vector<int>{255, 255, 0} : std::vector<int>{5, 0, 249}};
            const int at[4][2] = {{14, 14}, {14, 86}, {185, 86}, {185, 14}};
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(corners[k][i], ours.At(at[k][0], at[k][1])[i], 16) << k;
        }
        if (name == "shading pattern with a Background" || name == "sh with a Background") {
            const int outside = name == "sh with a Background" ? 255 : 0;
            for (int x : {20, 185})
                EXPECT_EQ((std::vector<int>{outside, 255, 255}),
                          (std::vector<int>{ours.At(x, 50)[0], ours.At(x, 50)[1], ours.At(x, 50)[2]}))
                    << name << " at " << x;
            EXPECT_EQ(255, ours.At(5, 50)[0] & ours.At(5, 50)[1] & ours.At(5, 50)[2]) << name;
        }
        if (std::string(f.name) == "Coons patch under a clip") {
            EXPECT_EQ(255, ours.At(20, 50)[0] & ours.At(20, 50)[1] & ours.At(20, 50)[2]);
        }
        EXPECT_TRUE(m_Log.m_Warnings.empty()) << f.name;
    }
}

TEST_F(ShadingPeers, TensorPatternsUnderText)
{
    // Four tensor-patch shading patterns fill shapes of a letter page, with
    // text over them; the peers draw a copy without the text.
    std::string resources = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /Pattern <<";
    std::string content;
    const double places[4][2] = {{60, 80}, {320, 160}, {40, 420}, {300, 560}};
    for (int i = 0; i < 4; ++i) {
        const std::string x = std::to_string(places[i][0]), y = std::to_string(places[i][1]);
        resources += " /P" + std::to_string(i) + " << /PatternType 2 /Shading 20 0 R /Matrix [1.25 0 " +
                     std::to_string(0.1 * i) + " 1.5 " + x + " " + y + "] >>";
        // Squares, so that every block of the page shows edges to align by.
        content += "/Pattern cs /P" + std::to_string(i) + " scn";
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 13; ++col)
                content += " " + std::to_string(places[i][0] + 5 + 18 * col) + " " +
                           std::to_string(places[i][1] + 5 + 18 * row) + " 14 14 re";
        content += " f ";
    }
    resources += " >> >>";
    content += "BT /F1 30 Tf 0 g 70 720 Td (Tensor patches under text) Tj 0 -300 Td (More text over a patch) Tj ET";
    const std::string original = Write("tensor-patterns.pdf",
                                       OnePagePdf(content, resources, {{20, Tensor()}}, "", "0 0 612 792"));
    const std::string stripped = FilePath("tensor-patterns-no-text.pdf");
    SaveWithout(original, stripped,
                [](const ADP::Content::Operator& op, std::size_t) { return Renderer::IsTextOperator(op); });
    Renderer::Options noText;
    noText.m_RenderText = false;
    CheckMetric("tensor patterns", stripped, 1, noText, original);
    EXPECT_TRUE(m_Log.m_Warnings.empty());
}

TEST_F(ShadingPeers, RadialGradientsCorpus)
{
    const std::string original = std::string(QVT_TEST_DATA_DIR) + "/pdfjs-radial-gradients.pdf";
    const std::string stripped = FilePath("radial-no-text.pdf");
    SaveWithout(original, stripped,
                [](const ADP::Content::Operator& op, std::size_t) { return Renderer::IsTextOperator(op); });
    Renderer::Options noText;
    noText.m_RenderText = false;
    for (int page = 1; page <= 5; ++page)
        CheckMetric("radial gradients p" + std::to_string(page), stripped, page, noText, original);
}

// Erases the operators `drop` chooses from the contents of the forms that
// `resources` names, and of the forms they name, each form once.
void StripForms(Core& core, const Renderer::ResourcesPtr& resources,
                const std::function<bool(const ADP::Content::Operator&)>& drop, std::set<const void*>& done)
{
    if (resources.IsEmpty())
        return;
    for (const auto& entry : resources->XObject().EntriesC) {
        const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> form = entry.second;
        if (form.IsEmpty() || !done.insert(form.GetRef()).second)
            continue;
        const Content::Ptr content = core.GetContent(form);
        for (auto it = content->OperatorList.begin(); it != content->OperatorList.end(); ++it)
            if (*it && drop(**it))
                content->EraseOperator(it);
        StripForms(core, content->GetResources(), drop, done);
    }
}

TEST_F(ShadingPeers, TracemonkeyChartCorpus)
{
    // Page 11: a chart whose bars are axial shadings of sampled functions
    // with coordinates in the millions, under a scale of 1/12700.
    const std::string corpus = COS::Testing::kCorpusDir + "/pdfjs-tracemonkey.pdf";
    if (!std::ifstream(corpus))
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    const std::string page = FilePath("tm-p11.pdf");
    ASSERT_EQ(0, std::system(("qpdf " + Quoted(corpus) + " --pages . 11 -- " + Quoted(page)).c_str()));
    // The peers draw a copy without text and images, written by our writer.
    const auto drop = [](const ADP::Content::Operator& op) {
        return Renderer::IsTextOperator(op) || op.Type == ADP::Content::OperatorType::Do ||
               op.Type == ADP::Content::OperatorType::BI_ID_EI;
    };
    const std::string stripped = FilePath("tm-p11-chart.pdf");
    {
        Document::Ptr document(new Document(FileStream(page), COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
        Core& core = *document->GetCore();
        const Content::Ptr content = core.GetContent(core.PageList().at(0));
        std::set<const void*> done;
        StripForms(core, content->GetResources(), drop, done);
        for (auto it = content->OperatorList.begin(); it != content->OperatorList.end(); ++it)
            if (*it && Renderer::IsTextOperator(**it))
                content->EraseOperator(it);
        document->SaveTo(FileStream(stripped, true), nullptr);
    }
    EXPECT_TRUE(QvtTest::QpdfReadsSave(stripped, page));
    CheckMetric("tracemonkey p11", stripped, 1, Renderer::Options());
    EXPECT_TRUE(m_Log.m_Warnings.empty());
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
