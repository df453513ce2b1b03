// A page drawn with its annotations and fields, beside MuPDF and poppler,
// judged by the renderer's comparison metric. The renderer core draws no text
// yet: ours runs without text, and the peers draw copies whose pages lack the
// text operators.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <boost/make_shared.hpp>

#include "CEL/Progress.h"
#include "pdl/adp/Dictionary_Annotation.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/cos/StandardSecurityHandler.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

class PageRenderPeers : public RendererTest {
protected:
    // Page `index` (from 0) with its annotations, on the peers' grid.
    static RgbImage Draw(const Document::Ptr& doc, std::uint32_t index, double dpi, const Renderer::Options& options)
    {
        const Page::Ptr page = doc->GetPage(index + 1);
        const RectAltUS box = PageBox(page->GetPageADP());
        const std::uint16_t rotate = page->GetRotation().GetValue();
        const bool turned = rotate == 90 || rotate == 270;
        // MuPDF draws a page with a user unit that much larger.
        const double scale = dpi / 72.0 * page->GetUserUnit();
        const int W = int(std::ceil((turned ? box.y2 - box.y1 : box.x2 - box.x1) * scale - 1e-9));
        const int H = int(std::ceil((turned ? box.x2 - box.x1 : box.y2 - box.y1) * scale - 1e-9));
        // Anchored at the corner that shows top-left, as the peers lay it out.
        const double rw = (turned ? H : W) / scale, rh = (turned ? W : H) / scale;
        const double left = rotate == 180 || rotate == 270 ? box.x2 - rw : box.x1;
        const double bottom = rotate == 0 || rotate == 270 ? box.y2 - rh : box.y1;
        const RectAltUS rect(left, bottom, left + rw, bottom + rh);
        RgbImage image(W, H);
        page->Render(image.pixels.data(), std::uint32_t(W), std::uint32_t(H), ColorSpace::SRGB, {}, false,
                     -std::int32_t(W * 3), rect, rect, page->GetRotation(), Renderer::RectAdjustment::None, options,
                     true, nullptr, nullptr);
        return image;
    }

    // Every page of `ours` against the peers' drawings of `peers` at 72 dpi.
    void Check(const std::string& name, const Document::Ptr& ours, const std::string& peers)
    {
        Renderer::Options noText;
        noText.m_RenderText = false;
        for (std::uint32_t i = 0; i < ours->GetPagesNum(); ++i) {
            RgbImage mutool, poppler;
            ASSERT_TRUE(MutoolPage(peers, int(i + 1), 72, FilePath("peer"), mutool)) << name;
            ASSERT_TRUE(PdftoppmPage(peers, int(i + 1), 72, FilePath("peer"), poppler)) << name;
            const RgbImage image = Draw(ours, i, 72, noText);
            ASSERT_EQ(mutool.width, image.width) << name;
            ASSERT_EQ(mutool.height, image.height) << name;
            const MetricResult result = Compare(image, mutool, poppler, 72);
            EXPECT_TRUE(result.Passes()) << name << " page " << i + 1 << ": " << result.Describe();
        }
    }
};

TEST_F(PageRenderPeers, EncryptedPagesAndAHighlight)
{
    const std::string data = std::string(QVT_TEST_DATA_DIR) + "/";
    const std::string plain = FilePath("plain.pdf"), stripped = FilePath("stripped.pdf");
    DAL::Testing::RunCommand("qpdf --password=u --decrypt " + Quoted(data + "qpdf-enc-R4-aes128-pw.pdf") + " " +
                             Quoted(plain));
    const auto text = [](const ADP::Content::Operator& op, std::size_t) { return Renderer::IsTextOperator(op); };
    SaveWithout(plain, stripped, text);
    Document::Ptr encrypted(new Document(FileStream(data + "qpdf-enc-R4-aes128-pw.pdf", false, true),
                                         boost::make_shared<COS::StandardSecurityHandler>("u"), DocumentOptions(),
                                         nullptr));
    Check("encrypted", encrypted, stripped);

    const std::string highlight = data + "pdfjs-annotation-highlight.pdf", bare = FilePath("highlight.pdf");
    SaveWithout(highlight, bare, text);
    Check("highlight", Document::Ptr(new Document(FileStream(highlight, false, true), COS::SecurityHandler::Ptr(),
                                                  DocumentOptions(), nullptr)),
          bare);
}

// The per-operator monitor sees the page's content only, the progress sink
// three runs (content, annotations, fields), and fields are drawn after every
// other annotation whatever their places in /Annots.
TEST_F(PageRenderPeers, FieldsComeLastAndTheMonitorSeesTheContentOnly)
{
    struct Seen : Renderer::Monitor {
        bool BeforeOperatorProcessing(const ADP::Content::Operator&) override { return ++operators, true; }
        void EnteringXObjectForm(const std::string&) override { ++forms; }
        int operators = 0, forms = 0;
    };
    struct Runs : CEL::ProgressMonitor {
        bool Show(long long& first, long long& last) override { return ranges.push_back({first, last}), true; }
        void SetProgress(long long) override {}
        void Hide() override {}
        bool Abort() override { return false; }
        std::vector<std::pair<long long, long long> > ranges;
    };
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 40 40]";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R"
                " /Annots [5 0 R 6 0 R 7 0 R] >>")
        .Stream(4, "", "0 0 1 rg 0 0 100 100 re f")
        .Obj(5, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (w) /F 4 /P 3 0 R /Rect [10 10 50 50]"
                " /AP << /N 8 0 R >> >>")
        .Obj(6, "<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] /AP << /N 9 0 R >> >>")
        .Obj(7, "<< /Type /Annot /Subtype /Square /Rect [50 50 90 90] /AP << /N 9 0 R >> >>")
        .Stream(8, form, "1 0 0 rg 0 0 40 40 re f")
        .Stream(9, form, "0 1 0 rg 0 0 40 40 re f")
        .XRef("/Size 10 /Root 1 0 R");
    m_Doc = OpenBytes(pdf.Text());
    const Page::Ptr page = m_Doc->GetPage(1);
    const RectAltUS whole(0, 0, 100, 100);
    for (const bool annotations : {false, true}) {
        Seen seen;
        Runs runs;
        RgbImage image(100, 100);
        page->Render(image.pixels.data(), 100, 100, ColorSpace::SRGB, {}, false, -300, whole, whole,
                     CEL::RightAnglesDegs(), Renderer::RectAdjustment::None, Renderer::Options(), annotations, &seen,
                     &runs);
        EXPECT_EQ(3, seen.operators) << annotations;
        EXPECT_EQ(0, seen.forms) << annotations;
        ASSERT_EQ(annotations ? 3u : 1u, runs.ranges.size());
        const auto colour = [&](int x, int y) {
            const std::uint8_t* p = image.At(x, 99 - y);
            return std::to_string(p[0] / 128) + std::to_string(p[1] / 128) + std::to_string(p[2] / 128);
        };
        if (!annotations) {
            EXPECT_EQ("001", colour(30, 30));
            continue;
        }
        EXPECT_EQ((std::pair<long long, long long>(0, 2)), runs.ranges[1]);
        EXPECT_EQ((std::pair<long long, long long>(0, 1)), runs.ranges[2]);
        EXPECT_EQ("100", colour(30, 30));
        EXPECT_EQ("010", colour(70, 70));
        EXPECT_EQ("001", colour(95, 5));
    }
}

// One odd item never fails the whole page: an annotation held directly in
// /Annots and a widget that no field owns are left out of drawing, scaling
// and the name test of new fields, each with a warning.
TEST_F(PageRenderPeers, OddItemsAreSkippedWithAWarning)
{
    OpenPage("0 0 1 rg 10 10 20 20 re f", "<< >>",
             {{10, "<< /Type /Annot /Subtype /3D /Rect [0 0 50 50] >>"},
              {11, "<< /Type /Annot /Subtype /Widget /Rect [50 50 60 60] /Parent 12 0 R >>"},
              {12, "<< /FT /Tx /T (lost) /Kids [11 0 R] >>"}},
             "/AcroForm << /Fields [] >>");
    Page::PageHandle dict = m_Doc->GetPage(1)->GetPageADP();
    dict->Annots = ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray>(new ADP::Dictionary_Page::AnnotsArray());
    for (COS::ObjNo n : {10, 11}) {
        const ADP::Memory::ObjRepPtr entry = m_Doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(n, 0));
        ADP::Dictionary_Page::AnnotsArray::Item item;
        if (n == 10)
            item.ObjectB = ADP::Dictionary_Annotation::Ptr(new ADP::Dictionary_Annotation());
        else
            item.ObjectA = entry;
        dict->Annots->push_back(item);
    }
    const Page::Ptr page = m_Doc->GetPage(1);
    std::vector<std::uint8_t> pixels(30 * 30 * 3);
    page->Render(pixels.data(), 30, 30, ColorSpace::SRGB, {}, false, -90, RectAltUS(0, 0, 100, 100),
                 RectAltUS(0, 0, 100, 100), CEL::RightAnglesDegs(), Renderer::RectAdjustment::None,
                 Renderer::Options(), true, nullptr, nullptr);
    page->Scale(2, 1);
    page->AddText(u"new", RectAltUS(0, 0, 10, 10));
    std::set<std::string> codes;
    for (const CEL::Errors& warning : m_Log.m_Warnings)
        for (const CEL::Error& entry : warning)
            codes.insert(entry.GetCode());
    EXPECT_TRUE(codes.count("PDL::ERR_WRONG_PARAM"));
    EXPECT_TRUE(codes.count("PDL::ERR_PDF_STRUCTURE"));
    EXPECT_TRUE(page->GetRootAnnotations().empty());
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
