// A page drawn with its annotations and fields, beside MuPDF and poppler,
// judged by the renderer's comparison metric.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include <boost/make_shared.hpp>

#include "CEL/Progress.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/Text.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/QpdfCheck.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

class PageRenderPeers : public RendererTest {
protected:
    PageRenderPeers() { m_DefaultGray = ColorSpace::Gray22; }

    // Page `index` (from 0) with its annotations, on the peers' grid.
    static RgbImage Draw(const Document::Ptr& doc, std::uint32_t index, double dpi, const Renderer::Options& options)
    {
        return RenderPageWithAnnotations(*doc->GetPage(index + 1), dpi, options);
    }

    // Every page of `ours` against the peers' drawings of `peers` at 72 dpi.
    void Check(const std::string& name, const Document::Ptr& ours, const std::string& peers)
    {
        for (std::uint32_t i = 0; i < ours->GetPagesNum(); ++i) {
            RgbImage mutool, poppler;
            ASSERT_TRUE(MutoolPage(peers, int(i + 1), 72, FilePath("peer"), mutool)) << name;
            ASSERT_TRUE(PdftoppmPage(peers, int(i + 1), 72, FilePath("peer"), poppler)) << name;
            const RgbImage image = Draw(ours, i, 72, Renderer::Options());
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
    const std::string plain = FilePath("plain.pdf");
    DAL::Testing::RunCommand("qpdf --password=u --decrypt " + Quoted(data + "qpdf-enc-R4-aes128-pw.pdf") + " " +
                             Quoted(plain));
    Document::Ptr encrypted(new Document(FileStream(data + "qpdf-enc-R4-aes128-pw.pdf", false, true),
                                         boost::make_shared<COS::StandardSecurityHandler>("u"), DocumentOptions(),
                                         nullptr));
    Check("encrypted", encrypted, plain);

    const std::string highlight = data + "pdfjs-annotation-highlight.pdf";
    Check("highlight", Document::Ptr(new Document(FileStream(highlight, false, true), COS::SecurityHandler::Ptr(),
                                                  DocumentOptions(), nullptr)),
          highlight);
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
        page->Render({image.pixels.data(), 100, 100, ColorSpace::SRGB, false, -300}, {}, whole, whole,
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

// Appearance streams as the peers draw them: a quarter-turned /Matrix, the
// state /AS names, an image drawn by the form; a hidden square leaves no
// pixel, a form that draws itself ends at once, and an annotation that
// cannot be drawn costs the page only itself.
TEST_F(PageRenderPeers, AppearancesBesideThePeers)
{
    const std::string form = "/Type /XObject /Subtype /Form ";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
                " /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R] >>")
        .Stream(4, "", "0.8 g 0 95 200 10 re f")
        .Obj(10, "<< /Type /Annot /Subtype /Square /Rect [20 120 100 160] /AP << /N 20 0 R >> >>")
        .Obj(11, "<< /Type /Annot /Subtype /Square /Rect [120 120 180 180] /AP << /N << /On 21 0 R /Off 22 0 R >> >>"
                 " /AS /On >>")
        .Obj(12, "<< /Type /Annot /Subtype /Square /Rect [20 20 80 80] /AP << /N 23 0 R >> >>")
        .Obj(13, "<< /Type /Annot /Subtype /Square /F 2 /Rect [120 20 180 80] /AP << /N 20 0 R >> >>")
        .Obj(14, "<< /Type /Annot /Subtype /Square /Rect [100 85 140 115] /AP << /N 25 0 R >> >>")
        // A state its subdictionary lacks: this one is skipped.
        .Obj(15, "<< /Type /Annot /Subtype /Square /Rect [150 85 190 115] /AP << /N << /On 21 0 R >> >> /AS /No >>")
        .Stream(20, form + "/BBox [0 0 40 20] /Matrix [0 1 -1 0 0 0]", "0 0 1 rg 0 0 40 20 re f 1 0 0 rg 0 0 10 10 re f")
        .Stream(21, form + "/BBox [0 0 10 10]", "0 0.6 0 rg 0 0 10 10 re f")
        .Stream(22, form + "/BBox [0 0 10 10]", "1 0 0 rg 0 0 10 10 re f")
        .Stream(23, form + "/BBox [0 0 60 60] /Resources << /XObject << /Im0 24 0 R >> >>",
                "q 60 0 0 60 0 0 cm /Im0 Do Q")
        .Stream(24, "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00", 12))
        .Stream(25, form + "/BBox [0 0 10 10] /Resources << /XObject << /Self 25 0 R >> >>",
                "0 g 0 0 10 5 re f /Self Do")
        .XRef("/Size 26 /Root 1 0 R");
    const std::string path = FilePath("appearances.pdf");
    DAL::Testing::WriteFile(path, pdf.Text());
    m_Doc = Document::Ptr(new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(),
                                       nullptr));
    const auto start = std::chrono::steady_clock::now();
    const RgbImage ours = Draw(m_Doc, 0, 72, Renderer::Options());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // The hidden square's area keeps the page's white.
    for (int y = 122; y < 178; ++y)
        for (int x = 122; x < 178; ++x)
            ASSERT_EQ(255, ours.At(x, y)[0]) << x << " " << y;
    bool skipped = false;
    for (const CEL::Errors& warning : m_Log.m_Warnings)
        for (const CEL::Error& entry : warning)
            skipped |= entry.GetCode() == "PDL::ERR_PDF_STRUCTURE" && entry.GetData(0) == L"No";
    EXPECT_TRUE(skipped);
    Check("appearances", m_Doc, path);

    // Strict drawing stops at the bad one.
    Renderer::Options strict;
    strict.m_Strict = true;
    EXPECT_EQ("PDL::ERR_PDF_STRUCTURE", DAL::Testing::LastCode([&] { Draw(m_Doc, 0, 72, strict); }));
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
        if (n == 10) {
            // Of a subtype that no class wraps.
            item.ObjectB = ADP::Dictionary_Annotation::Ptr(new ADP::Dictionary_Annotation());
            item.ObjectB->subtype = static_cast<ADP::Dictionary_Annotation::Subtype>(99);
        } else
            item.ObjectA = entry;
        dict->Annots->push_back(item);
    }
    const Page::Ptr page = m_Doc->GetPage(1);
    std::vector<std::uint8_t> pixels(30 * 30 * 3);
    page->Render({pixels.data(), 30, 30, ColorSpace::SRGB, false, -90}, {}, RectAltUS(0, 0, 100, 100),
                 RectAltUS(0, 0, 100, 100), CEL::RightAnglesDegs(), Renderer::RectAdjustment::None,
                 Renderer::Options(), true, nullptr, nullptr);
    page->Scale(2, 1);
    page->AddText(u"new", RectAltUS(0, 0, 10, 10));
    std::set<std::string> codes;
    for (const CEL::Errors& warning : m_Log.m_Warnings)
        for (const CEL::Error& entry : warning)
            codes.insert(entry.GetCode());
    EXPECT_TRUE(codes.count("PDL::ERR_INCONSISTENCY"));
    EXPECT_TRUE(codes.count("PDL::ERR_PDF_STRUCTURE"));
    EXPECT_TRUE(page->GetRootAnnotations().empty());
}

// Widgets that no field of the form holds are drawn by their appearance
// streams, with their /AS state and flags: in a document without a form, one
// whose /Fields do not reach them, and a page copied into a new document
// (which leaves the form behind). Those of a field (of their own, or a
// parent field) are drawn with the fields, after the other annotations; a
// widget of no field is drawn among them, in /Annots order. Hidden and
// not-viewed widgets leave no pixel; one without the print flag is still
// drawn on the screen, as the peers draw it.
TEST_F(PageRenderPeers, WidgetsThatNoFieldHoldsAreDrawnByTheirAppearance)
{
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 20 20]";
    const auto source = [&](const std::string& acroForm) {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R " + acroForm + " >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R"
                    " /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 17 0 R 18 0 R] >>")
            .Stream(4, "", "0.8 g 0 45 200 10 re f")
            // A check box on, of a field of its own.
            .Obj(10, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (box) /F 4 /P 3 0 R /Rect [10 10 40 40]"
                     " /AP << /N << /On 20 0 R /Off 21 0 R >> >> /AS /On >>")
            // A widget of a parent field, without the print flag.
            .Obj(11, "<< /Type /Annot /Subtype /Widget /Parent 16 0 R /P 3 0 R /Rect [50 10 80 40]"
                     " /AP << /N 22 0 R >> >>")
            .Obj(12, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (hidden) /F 6 /Rect [90 10 120 40]"
                     " /AP << /N 22 0 R >> >>")
            .Obj(13, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (noview) /F 36 /Rect [130 10 160 40]"
                     " /AP << /N 22 0 R >> >>")
            // A square under the parent's widget, which is drawn with the
            // fields, after it.
            .Obj(14, "<< /Type /Annot /Subtype /Square /Rect [60 20 70 30] /AP << /N 23 0 R >> >>")
            // The off state of a field of its own.
            .Obj(15, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (off) /F 4 /Rect [10 60 40 90]"
                     " /AP << /N << /On 20 0 R /Off 21 0 R >> >> /AS /Off >>")
            .Obj(16, "<< /FT /Tx /T (parent) /Kids [11 0 R] >>")
            // A widget of no field, and a square over it: drawn after it, in
            // /Annots order.
            .Obj(17, "<< /Type /Annot /Subtype /Widget /F 4 /Rect [130 60 160 90] /AP << /N 22 0 R >> >>")
            .Obj(18, "<< /Type /Annot /Subtype /Square /Rect [140 70 150 80] /AP << /N 23 0 R >> >>")
            .Stream(20, form, "0 0.6 0 rg 0 0 20 20 re f")
            .Stream(21, form, "1 0 0 rg 5 5 10 10 re f")
            .Stream(22, form, "0 0 1 rg 0 0 20 20 re f")
            .Stream(23, form, "1 1 0 rg 0 0 20 20 re f")
            .XRef("/Size 24 /Root 1 0 R");
        return pdf.Text();
    };
    const auto colour = [](const RgbImage& image, int x, int y) {
        const std::uint8_t* p = image.At(x, 99 - y);
        return std::to_string(p[0] / 128) + std::to_string(p[1] / 128) + std::to_string(p[2] / 128);
    };
    const struct {
        const char* Name;
        std::string AcroForm;
        bool Copied;
    } cases[] = {
        {"no form", "", false},
        // The form reaches the check box alone: it draws as a field.
        {"not reached from /Fields", "/AcroForm << /Fields [10 0 R] >>", false},
        {"a copy without the form", "/AcroForm << /Fields [10 0 R 16 0 R 12 0 R 13 0 R 15 0 R] >>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Document::Ptr doc = OpenBytes(source(c.AcroForm));
        std::string peers = FilePath("in.pdf");
        if (c.Copied) {
            const Document::Ptr copy = NewDocument();
            copy->CopyPagesFrom(*doc, {1}, 1, nullptr);
            peers = FilePath("copy.pdf");
            std::remove(peers.c_str());
            copy->SaveTo(FileStream(peers, true), nullptr);
            doc = copy;
        }
        const RgbImage image = Draw(doc, 0, 72, Renderer::Options());
        EXPECT_EQ("010", colour(image, 15, 15)); // the check box's on state
        EXPECT_EQ("001", colour(image, 55, 15)); // the parent's widget
        EXPECT_EQ("001", colour(image, 65, 25)); // over the square
        EXPECT_EQ("001", colour(image, 135, 65)); // the widget of no field
        EXPECT_EQ("110", colour(image, 145, 75)); // the square over it
        EXPECT_EQ("111", colour(image, 105, 25)); // hidden
        EXPECT_EQ("111", colour(image, 145, 25)); // not viewed
        EXPECT_EQ("100", colour(image, 25, 75)); // the off state
        EXPECT_EQ("111", colour(image, 12, 62));
        Check(c.Name, doc, peers);
    }
}

// A widget with field entries of its own (/FT /Btn) that /Fields does not
// reach is a widget no field holds: it draws the state its /AS names, and
// nothing where /N lacks that state, as the peers draw it; no generated
// look (a cross) stands in. A field of the form without its state still
// draws as a field.
TEST_F(PageRenderPeers, AWidgetNoFieldHoldsDrawsTheStateItNames)
{
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 20 20]";
    const std::string states = " /AP << /N << /On 20 0 R /Off 21 0 R >> >>";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [12 0 R] >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [10 0 R 11 0 R 12 0 R] >>")
        .Obj(10, "<< /Type /Annot /Subtype /Widget /FT /Btn /F 4 /Rect [10 10 40 40] /AS /Nope" + states + " >>")
        .Obj(11, "<< /Type /Annot /Subtype /Widget /FT /Btn /F 4 /Rect [50 10 80 40] /AS /On" + states + " >>")
        .Obj(12, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (held) /F 4 /Rect [90 10 120 40] /AS /Nope" +
                     states + " >>")
        .Stream(20, form, "0 0.6 0 rg 0 0 20 20 re f")
        .Stream(21, form, "1 0 0 rg 5 5 10 10 re f")
        .XRef("/Size 22 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const RgbImage image = Draw(doc, 0, 72, Renderer::Options());
    const auto inked = [&](int x1, int x2) {
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = x1; x < x2; ++x)
                count += image.At(x, y)[0] + image.At(x, y)[1] + image.At(x, y)[2] < 3 * 250;
        return count;
    };
    EXPECT_EQ(0, inked(5, 45));
    EXPECT_EQ(30 * 30, inked(50, 80));
    // The field of the form draws its generated look for the missing state.
    EXPECT_LT(0, inked(90, 120));

    const std::string path = COS::Testing::CorpusFaultFile("hostile/widgets-knockout-checkbox-cases.pdf");
    if (path.empty())
        GTEST_SKIP() << "no hostile/widgets-knockout-checkbox-cases.pdf in the faults folder";
    const Document::Ptr file(
        new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    RgbImage mutool, poppler;
    ASSERT_TRUE(MutoolPage(path, 4, 72, FilePath("peer"), mutool));
    ASSERT_TRUE(PdftoppmPage(path, 4, 72, FilePath("peer"), poppler));
    const RgbImage page4 = Draw(file, 3, 72, Renderer::Options());
    ASSERT_EQ(mutool.width, page4.width);
    ASSERT_EQ(mutool.height, page4.height);
    EXPECT_EQ(std::vector<std::uint8_t>(page4.pixels.size(), 255), page4.pixels);
    const MetricResult result = Compare(page4, mutool, poppler, 72);
    EXPECT_TRUE(result.Passes()) << result.Describe();
}

// The same on the files: widgets with appearance streams and no form in
// the catalog, and pages of forms copied into a new document, beside the
// peers' drawing of the file and of the saved copy.
TEST_F(PageRenderPeers, FilesWithWidgetsThatNoFieldHoldsDraw)
{
    const std::string loose = COS::Testing::CorpusFaultFile("pdfjs-issue12963.pdf");
    if (loose.empty())
        GTEST_SKIP() << "no pdfjs-issue12963.pdf in the faults folder";
    Check("pdfjs-issue12963.pdf", Document::Ptr(new Document(FileStream(loose, false, true),
                                                             COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr)),
          loose);
    for (const char* name : {"pdfjs-issue15053.pdf", "pdfbox-AcroFormsBasicFields.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = COS::Testing::CorpusFaultFile(name);
        ASSERT_FALSE(path.empty()) << name;
        const Document::Ptr source(
            new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
        const Document::Ptr copy = NewDocument();
        copy->CopyPagesFrom(*source, {1}, 1, nullptr);
        const std::string saved = FilePath("copy.pdf");
        std::remove(saved.c_str());
        copy->SaveTo(FileStream(saved, true), nullptr);
        EXPECT_TRUE(QvtTest::QpdfReadsSave(saved, path));
        Check(name, copy, saved);
    }
}

// A form page copied to the end of its own document, and into a new one,
// draws as the page does: the copies of its widgets are widgets that /Fields
// does not reach (or of a document without a form) and draw as the fields
// they copy, a text field's value and the borders of fields without an
// appearance stream among them, and a check box over the annotation after
// it. The fixture's field has two widgets of its own, without appearance
// streams. A text widget without one, whose /DA names a font that its own
// /DR holds beside the form's, draws its value in a new document too, where
// no form holds the font. Each save reads in qpdf, draws so in the peers,
// and reopened draws the same.
TEST_F(PageRenderPeers, AFormPageCopiedDrawsAsItsPage)
{
    const char* const names[] = {"pdfjs-annotation-tx.pdf", "pdfjs-issue17540.pdf", "pdfjs-issue13003.pdf"};
    PdfText fixture;
    fixture
        .Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /NeedAppearances true "
                "/DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 8 0 R >> >> >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [6 0 R 7 0 R] >>")
        .Obj(5, "<< /FT /Tx /T (parent) /V (hello) /DA (/Helv 12 Tf 0 g) /Kids [6 0 R 7 0 R] >>")
        .Obj(6, "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /P 3 0 R /F 4 /Rect [10 10 110 40] "
                "/MK << /BC [1 0 0] >> >>")
        .Obj(7, "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /P 3 0 R /F 4 /Rect [10 50 110 80] "
                "/MK << /BC [0 0 1] >> >>")
        .Obj(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .XRef("/Size 9 /Root 1 0 R");
    const std::string fixturePath = FilePath("kids.pdf");
    DAL::Testing::WriteFile(fixturePath, fixture.Text());
    const auto open = [](const std::string& path) {
        return Document::Ptr(
            new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    };
    std::vector<std::pair<std::string, std::string>> files = {{"widgets of a parent field", fixturePath}};
    if (COS::Testing::ExternalFile(names[0]).empty())
        std::printf("no ../shared/external: its files are left out\n");
    else
        for (const char* name : names)
            files.push_back({name, COS::Testing::ExternalFile(name)});
    const std::string ownResources =
        COS::Testing::CorpusFaultFile("hostile/widget-without-appearance-copied-draws-its-value.pdf");
    if (ownResources.empty())
        std::printf("no hostile/widget-without-appearance-copied-draws-its-value.pdf in the faults folder\n");
    else
        files.push_back({"a widget's own /DR", ownResources});
    for (const auto& file : files) {
        const std::string& name = file.first;
        const std::string& path = file.second;
        SCOPED_TRACE(name);
        ASSERT_FALSE(path.empty());
        const Document::Ptr same = open(path);
        const std::uint32_t count = same->GetPagesNum();
        const RgbImage page = Draw(same, 0, 72, Renderer::Options());
        // The pixels in which a drawing differs from the page's.
        const auto differing = [&](const Document::Ptr& doc, std::uint32_t index) {
            return DifferingPixels(page, Draw(doc, index, 72, Renderer::Options()));
        };
        same->CopyPagesFrom(*same, {1}, count + 1, nullptr);
        const Document::Ptr other = NewDocument();
        other->CopyPagesFrom(*open(path), {1}, 1, nullptr);
        const struct {
            const char* Kind;
            Document::Ptr Doc;
            std::uint32_t Copy;
        } copies[] = {{"same", same, count}, {"new", other, 0}};
        for (const auto& c : copies) {
            SCOPED_TRACE(c.Kind);
            EXPECT_EQ(0, differing(c.Doc, c.Copy));
            EXPECT_EQ(0, differing(c.Doc, 0));
            const std::string saved = FilePath(std::string(c.Kind) + ".pdf");
            c.Doc->SaveTo(FileStream(saved, true), nullptr);
            EXPECT_TRUE(QvtTest::QpdfReadsSave(saved, path));
            const Document::Ptr reopened = open(saved);
            EXPECT_EQ(0, differing(reopened, c.Copy));
            Check(name, reopened, saved);
        }
    }
}

// Annotations without an appearance stream whose /Rect misses their
// geometry (a line with an arrow, an ink, a polyline, a highlight over text,
// a strike-out) or is empty (a note): each is drawn where its points are,
// the note's icon at its own size at the /Rect's top-left corner, beside the
// peers; drawing changes no /Rect.
TEST_F(PageRenderPeers, AnnotationsWhoseRectMissesThemAreDrawnWhereTheyAre)
{
    DAL::Testing::PdfText pdf;
    const std::string content = "BT /F1 12 Tf 155 145 Td (Marked text) Tj 0 40 Td (Struck text) Tj ET";
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R"
                " /Resources << /Font << /F1 5 0 R >> >> /Annots [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R] >>")
        .Stream(4, "", content)
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(6, "<< /Type /Annot /Subtype /Line /L [20 20 120 60] /LE [/None /ClosedArrow] /Rect [200 200 210 210]"
                " /BS << /W 3 >> /C [0 0 1] /IC [0 0 1] >>")
        .Obj(7, "<< /Type /Annot /Subtype /Ink /InkList [[20 100 60 140 100 100]] /Rect [250 250 251 251]"
                " /BS << /W 2 >> /C [1 0 0] >>")
        .Obj(8, "<< /Type /Annot /Subtype /PolyLine /Vertices [150 20 200 80 250 20] /Rect [0 0 0 0] /C [0 0.5 0] >>")
        .Obj(9, "<< /Type /Annot /Subtype /Highlight /QuadPoints [150 160 250 160 150 140 250 140]"
                " /Rect [10 280 20 290] /C [1 1 0] >>")
        .Obj(10, "<< /Type /Annot /Subtype /StrikeOut /QuadPoints [150 200 250 200 150 180 250 180]"
                 " /Rect [0 0 1 1] /C [1 0 0] >>")
        .Obj(11, "<< /Type /Annot /Subtype /Text /Name /Note /Rect [40 270 43 273] >>")
        .XRef("/Size 12 /Root 1 0 R");
    const std::string path = FilePath("missed.pdf");
    DAL::Testing::WriteFile(path, pdf.Text());
    const Document::Ptr doc(new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(),
                                         nullptr));
    Check("missed", doc, path);
    EXPECT_FALSE(doc->IsModified());
}

// Files of ../shared/corpus-faults that once failed to open or save, or drew
// annotations that every viewer shows as nothing: each opens with the pages
// the peers count, saves into a copy that qpdf checks clean with as many
// pages, and draws beside mutool and pdftoppm. Where the peers cannot read
// the file itself (a page tree or catalog they do not find), they draw the
// checked copy; a file of whose page no peer draws anything is judged by
// qpdf alone. The fuzzed file's page keeps tokens that are no PDF objects,
// which the copy holds as read: qpdf warns of them, and reads the page.
TEST_F(PageRenderPeers, FilesThatShowedFaultsOpenSaveAndDraw)
{
    enum class Peers { File, Copy, None };
    const struct {
        const char* Name;
        std::uint32_t Pages;
        Peers Drawn;
    } cases[] = {
        {"pdfjs-issue21436.pdf", 1, Peers::Copy},      // catalog /Pages names a page
        {"pdfjs-poppler-937-0-fuzzed.pdf", 1, Peers::None}, // a stray "]", an array left open
        {"qpdf-issue-99b.pdf", 1, Peers::Copy},        // the catalog written as object 0 0
        {"pdfjs-issue13447.pdf", 1, Peers::File},      // annotations whose /Rect misses them
        {"pypdf-annotated_pdf.pdf", 1, Peers::File},
        {"pdfjs-rc_annotation.pdf", 2, Peers::File},   // a note of an empty /Rect
    };
    if (COS::Testing::CorpusFaultsDirectory().empty())
        GTEST_SKIP() << "../shared/corpus-faults is missing";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = COS::Testing::CorpusFaultFile(c.Name);
        if (path.empty()) {
            std::printf("skipped %s: not in ../shared/corpus-faults\n", c.Name);
            continue;
        }
        Document::Ptr doc;
        try {
            doc.reset(new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(),
                                   nullptr));
        } catch (const CEL::Errors& errors) {
            ADD_FAILURE() << "open failed: " << errors.back().GetCode();
            continue;
        }
        EXPECT_EQ(c.Pages, doc->GetPagesNum());
        const std::string copy = FilePath("copy.pdf");
        std::remove(copy.c_str());
        try {
            doc->SaveTo(FileStream(copy, true), nullptr);
        } catch (const CEL::Errors& errors) {
            ADD_FAILURE() << "save failed: " << errors.back().GetCode();
            continue;
        }
        if (c.Drawn == Peers::None)
            EXPECT_EQ(std::string::npos, DAL::Testing::Qpdf("--check " + Quoted(copy)).find("ERROR"));
        else
            EXPECT_TRUE(DAL::Testing::QpdfChecks(copy));
        EXPECT_EQ(std::to_string(c.Pages), DAL::Testing::RunCommand("qpdf --show-npages " + Quoted(copy) + " | tr -d '\\n'"));
        if (c.Drawn != Peers::None)
            Check(c.Name, doc, c.Drawn == Peers::File ? path : copy);
    }
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
