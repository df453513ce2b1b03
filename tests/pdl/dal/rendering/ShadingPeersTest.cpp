// Shadings beside the peers: pages of 200 × 100 points at 72 dpi, each with
// at least 97 % of the pixels within 16 of the peer's on every channel and a
// mean difference of at most 8; and the corpus pages of shadings by the
// renderer's comparison metric at 72 and 150 dpi, text (and images, which
// are another part of the renderer) left out on both sides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "pdl/adp/Dictionary_Resource.h"
#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "pdl/dal/rendering/ShadingTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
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

// The fixtures: content and resources of a page of 200 × 100 points.
const struct Fixture {
    const char* name;
    std::string content;
    std::string resources;
    Peer peer;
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
    {"separation through a calculator function", "/S sh",
     "/Shading << /S " +
         Axial("10 0 190 0", "/Extend [true true]", Ramp("0", "1"),
               "[/Separation /Spot /DeviceRGB 11 0 R]") +
         " >>",
     Peer::Pdftoppm},
    {"gray", "/S sh", "/Shading << /S " + Axial("0 0 200 0", "", Ramp("0", "1")) + " >>", Peer::MutoolGray},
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
        const std::vector<std::pair<int, std::string> > objects = {{10, SawFunction()}, {11, kTintTransform}};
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
        EXPECT_TRUE(m_Log.m_Warnings.empty()) << f.name;
    }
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
    for (const auto& entry : resources->XObject.EntriesC) {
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
        const Content::Ptr content = core.GetContent(core.PageList.at(0));
        std::set<const void*> done;
        StripForms(core, content->GetResources(), drop, done);
        for (auto it = content->OperatorList.begin(); it != content->OperatorList.end(); ++it)
            if (*it && Renderer::IsTextOperator(**it))
                content->EraseOperator(it);
        document->SaveTo(FileStream(stripped, true), nullptr);
    }
    CheckMetric("tracemonkey p11", stripped, 1, Renderer::Options());
    EXPECT_TRUE(m_Log.m_Warnings.empty());
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
