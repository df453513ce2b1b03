// Text-markup annotations: creation over quadrilaterals, their generated
// appearances token for token, drawing without an appearance, colour and
// opacity changes through the appearance walk, and saved pages as the peers
// draw them.
#include <gtest/gtest.h>

#include <cmath>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Highlight.h"
#include "pdl/dal/annotations/Squiggly.h"
#include "pdl/dal/annotations/StrikeOut.h"
#include "pdl/dal/annotations/Underline.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

typedef Annotation::ColorRGB ColorRGB;
typedef Annotation::FormHandle FormHandle;
typedef Annotation::Appearance Appearance;
typedef TextMarkupAnnotation::FontExtents FontExtents;

QuadPointsUS Quad(double x1, double y1, double x2, double y2)
{
    return QuadPointsUS{{{PDL::PointUS(x1, y1), PDL::PointUS(x2, y1), PDL::PointUS(x2, y2), PDL::PointUS(x1, y2)}}};
}

ColorRGB Rgb(double r, double g, double b) { return ColorRGB({r, g, b}); }

ADP::Dictionary_Annotation& Dict(const Annotation& annotation)
{
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    return *handle.operator->();
}

FormHandle Normal(const Annotation& annotation)
{
    const ADP::Dictionary_AppearancePtr ap = Dict(annotation).AP;
    return ap.IsEmpty() ? FormHandle() : FormHandle(ap->N);
}

std::string Content(const FormHandle& form)
{
    FormHandle held = form;
    return Compact(held->m_Data.Get());
}

std::uint64_t Number(const FormHandle& form) { return form.IsEmpty() ? 0 : form.GetObjID().objNo; }

ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> GS0(const FormHandle& form)
{
    FormHandle held = form;
    return held->Resources->ExtGState().Entries.at("GS0");
}

// The code and data texts of the last error of `call`.
template <class Call>
std::string Failure(Call&& call)
{
    try {
        call();
    } catch (const CEL::Errors& errors) {
        std::string text = errors.back().GetCode();
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const std::wstring data = errors.back().GetData(slot);
            if (!data.empty())
                text += " " + std::string(data.begin(), data.end());
        }
        return text;
    }
    return "no error";
}

class TextMarkupTest : public DalTest {
protected:
    // A 200 x 200 page showing "hello world" in Helvetica 12 at (50, 100).
    Document::Ptr TextPage(const std::string& extra = "")
    {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> "
                    "/Contents 4 0 R >>")
            .Stream(4, "", "BT /F1 12 Tf 1 0 0 1 50 100 Tm (hello world) Tj ET" + extra)
            .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
            .XRef("/Size 6 /Root 1 0 R");
        return OpenBytes(pdf.Text(), 0, "text" + std::to_string(m_Made++) + ".pdf");
    }
    int m_Made = 0;
};

TEST_F(TextMarkupTest, NewHighlightEntriesAndAppearance)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const QuadPointsUS quads = Quad(10, 20, 110, 32);
    const Highlight::Ptr highlight = page->AddRootHighlight(quads, L"h");
    const ADP::Dictionary_Annotation& dict = Dict(*highlight);
    EXPECT_EQ("10 20 110 32", BoxText(dict.Rect));
    // Stored upper-left, upper-right, lower-left, lower-right.
    ASSERT_EQ(1u, dict.TextMarkup_QuadPoints.size());
    const auto& stored = dict.TextMarkup_QuadPoints[0];
    EXPECT_EQ((std::vector<double>{10, 32, 110, 32, 10, 20, 110, 20}),
              (std::vector<double>{stored[0].x, stored[0].y, stored[1].x, stored[1].y, stored[2].x, stored[2].y,
                                   stored[3].x, stored[3].y}));
    EXPECT_TRUE(QuadPointsEqual(quads, highlight->GetQuadPoints()));
    EXPECT_EQ(0.2, highlight->GetOpacity());
    // /C is the yellow the appearance is drawn in.
    EXPECT_EQ((std::vector<double>{1, 1, 0}), dict.C);

    const FormHandle normal = Normal(*highlight);
    ASSERT_FALSE(normal.IsEmpty());
    EXPECT_EQ((std::array<double, 4>{0, 0, 100, 12}), normal->BBox);
    EXPECT_EQ("/GS0 gs 1 1 0 rg 0 0 m 100 0 l 100 12 l 0 12 l h f", Content(normal));
    const auto gs = GS0(normal);
    EXPECT_EQ(0.2, gs->CA->GetAsDouble());
    EXPECT_EQ(0.2, gs->ca->GetAsDouble());
    ASSERT_FALSE(gs->AIS.IsEmpty());
    EXPECT_FALSE(gs->AIS->m_Value);

    // A new StrikeOut is drawn black, and /C says so.
    const StrikeOut::Ptr strike = page->AddRootStrikeOut(quads, L"s");
    EXPECT_EQ(0.8, strike->GetOpacity());
    EXPECT_EQ((std::vector<double>{0, 0, 0}), Dict(*strike).C);
    EXPECT_EQ(0u, Content(Normal(*strike)).find("0 G 1 w"));

    // Wrapping checks the kind; an empty list refuses and leaves nothing.
    EXPECT_EQ(Code(ERR_WRONG_PARAM) + " 11",
              Failure([&] { Highlight(strike->GetAnnotADP(), strike->GetPageADP(), doc->GetCore()); }));
    const std::size_t before = page->GetRootAnnotations().size();
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { page->AddRootUnderline(QuadPointsUS(), L""); }));
    EXPECT_EQ(before, page->GetRootAnnotations().size());
}

// The worked examples of the line kinds, token for token, and the checks.
TEST_F(TextMarkupTest, GeneratedLineAppearances)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const QuadPointsUS wide = Quad(0, 0, 10, 4), square = Quad(0, 0, 10, 10);
    const Underline::Ptr underline = page->AddRootUnderline(wide, L"u");
    const StrikeOut::Ptr strike = page->AddRootStrikeOut(wide, L"s");
    const Squiggly::Ptr squiggly = page->AddRootSquiggly(square, L"q");
    EXPECT_EQ("0 0 1 RG 1 w 0 0.5 m 10 0.5 l S", Content(Normal(*underline)));
    EXPECT_EQ("0 G 1 w 0 2 m 10 2 l S", Content(Normal(*strike)));
    EXPECT_EQ("1 0 0 RG 1 w 0 2 m -2 1 l 0 2 l 2 1 l 4 2 l 6 1 l 8 2 l S", Content(Normal(*squiggly)));
    for (const Annotation* a : {static_cast<Annotation*>(underline.get()), static_cast<Annotation*>(strike.get()),
                                static_cast<Annotation*>(squiggly.get())})
        EXPECT_TRUE(Normal(*a)->Resources.IsEmpty());

    const ColorRGB blue = Rgb(0, 0, 1);
    const LineDashPattern solid;
    struct Case {
        const char* name;
        std::function<FormHandle()> make;
        const char* content;
    };
    const std::vector<Case> cases = {
        {"strike pair", [&] { return strike->CreateAppStm(wide, {{-0.2, 0.9}}, 1, solid, blue, 1, Appearance::Normal); },
         "0 0 1 RG 1 w 0 1.8 m 10 1.8 l S"},
        {"strike equal pair",
         [&] { return strike->CreateAppStm(wide, {{0.5, 0.5}}, 1, solid, blue, 1, Appearance::Down); },
         "0 0 1 RG 1 w 0 2 m 10 2 l S"},
        {"dashed", [&] { return underline->CreateAppStm(wide, {}, 1, {{3, 2}, 0}, Rgb(0.5, 0.5, 0.5), 0, Appearance::Normal); },
         "[ 3 2 ] 0 d 0.5019607843 G 1 w 0 0.5 m 10 0.5 l S"},
        {"flat squiggly",
         [&] { return squiggly->CreateAppStm(Quad(0, 0, 10, 0), {}, 1, solid, blue, 1, Appearance::Normal); },
         "0 0 1 RG 1 w S"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.content, Content(c.make())) << c.name;

    // A border width of 2 (and the same width argument): both `w`, the line
    // lifted by 1.
    underline->SetBorderLineWidth(2);
    EXPECT_EQ("2 w 0 0 1 RG 2 w 0 1 m 10 1 l S",
              Content(underline->CreateAppStm(wide, {}, 2, solid, blue, 1, Appearance::Normal)));
    underline->SetBorderLineWidth(0);
    EXPECT_EQ("0 w 0 0 1 RG 0 w 0 0 m 10 0 l S",
              Content(underline->CreateAppStm(wide, {}, 0, solid, blue, 1, Appearance::Normal)));

    const std::string wrong = Code(ERR_WRONG_PARAM);
    const QuadPointsUS two = {wide[0], wide[0]};
    const std::vector<std::pair<std::string, std::function<void()>>> refused = {
        {wrong, [&] { underline->CreateAppStm({}, {}, 1, solid, blue, 1, Appearance::Normal); }},
        {wrong + " 1 2", [&] { strike->CreateAppStm(two, {{0, 1}}, 1, solid, blue, 1, Appearance::Normal); }},
        {wrong + " -1", [&] { underline->CreateAppStm(wide, {}, -1, solid, blue, 1, Appearance::Normal); }},
        {wrong, [&] { underline->CreateAppStm(wide, {}, 1, {{-1, 2}, 0}, blue, 1, Appearance::Normal); }},
        {wrong, [&] { underline->CreateAppStm(wide, {}, 1, {{0, 0}, 0}, blue, 1, Appearance::Normal); }},
        {wrong + " 1", [&] { underline->CreateAppStm(wide, {}, 1, {{3, 2}, 1}, blue, 1, Appearance::Normal); }},
        {wrong, [&] { underline->CreateAppStm(wide, {}, 1, solid, ColorRGB(std::vector<double>()), 1, Appearance::Normal); }},
        {wrong + " 1.0000001",
         [&] { underline->CreateAppStm(wide, {}, 1, solid, blue, 1.0000001, Appearance::Normal); }},
    };
    for (const auto& r : refused)
        EXPECT_EQ(r.first, Failure(r.second));
}

TEST_F(TextMarkupTest, QuadPointsReplacedAndAppearanceRebuilt)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const Underline::Ptr underline = page->AddRootUnderline(Quad(10, 10, 50, 20), L"u");
    const FormHandle first = Normal(*underline);
    underline->SetQuadPoints(underline->GetQuadPoints());
    EXPECT_EQ(Number(first), Number(Normal(*underline)));

    // Inside the old rectangle: /Rect stays; /AP goes.
    underline->SetQuadPoints(Quad(20, 12, 30, 18));
    EXPECT_TRUE(Dict(*underline).AP.IsEmpty());
    EXPECT_EQ("10 10 50 20", BoxText(Dict(*underline).Rect));
    // One point outside: the bounds, smaller in some directions.
    underline->SetQuadPoints(Quad(40, 15, 60, 18));
    EXPECT_EQ("40 15 60 18", BoxText(Dict(*underline).Rect));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { underline->SetQuadPoints(QuadPointsUS()); }));

    // A colour change makes /N anew, in the new colour, over the new points.
    underline->SetColor(Rgb(1, 0, 0));
    EXPECT_EQ("1 0 0 RG 1 w 0 0.5 m 20 0.5 l S", Content(Normal(*underline)));
    EXPECT_EQ((std::vector<double>{1, 0, 0}), Dict(*underline).C);
}

TEST_F(TextMarkupTest, ColourAndOpacityInPlace)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const Highlight::Ptr highlight = page->AddRootHighlight(Quad(10, 20, 110, 32), L"h");
    const FormHandle normal = Normal(*highlight);
    highlight->SetColor(Rgb(1, 0, 0));
    EXPECT_EQ(Number(normal), Number(Normal(*highlight)));
    EXPECT_EQ("/GS0 gs 1 0 0 rg 0 0 m 100 0 l 100 12 l 0 12 l h f", Content(normal));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { highlight->SetColor(ColorRGB(std::vector<double>())); }));

    // Opacity through "GS0" alone; at 1 the alpha entries go, then a later
    // value puts a new "GS0" in front.
    highlight->SetOpacity(0.5);
    EXPECT_EQ("/GS0 gs 1 0 0 rg 0 0 m 100 0 l 100 12 l 0 12 l h f", Content(normal));
    EXPECT_EQ(0.5, GS0(normal)->CA->GetAsDouble());
    EXPECT_EQ(0.5, highlight->GetOpacity());
    highlight->SetOpacity(1);
    EXPECT_TRUE(GS0(normal)->CA.IsEmpty());
    highlight->SetOpacity(0.4);
    EXPECT_EQ(0u, Content(normal).find("/GS0 gs /GS0 gs"));
    EXPECT_EQ(0.4, GS0(normal)->ca->GetAsDouble());
    EXPECT_EQ(Code(ERR_WRONG_PARAM) + " 1.5", Failure([&] { highlight->SetOpacity(1.5); }));

    // A new Underline has no graphics state: opacity 1 needs nothing, a
    // value below 1 adds "GS0".
    const Underline::Ptr underline = page->AddRootUnderline(Quad(10, 20, 110, 32), L"u");
    underline->SetOpacity(1);
    EXPECT_EQ(1, underline->GetOpacity());
    underline->SetOpacity(0.3);
    EXPECT_EQ("/GS0 gs 0 0 1 RG 1 w 0 0.5 m 100 0.5 l S", Content(Normal(*underline)));
    underline->SetColor(Rgb(0.5, 0.5, 0.5));
    EXPECT_EQ("/GS0 gs 0.5019607843 G 1 w 0 0.5 m 100 0.5 l S", Content(Normal(*underline)));
}

// Two annotations drawing one stream: editing one leaves the other's look.
TEST_F(TextMarkupTest, SharedAppearanceIsCopiedBeforeAnEdit)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 11 0 R] >>")
        .Obj(10, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 10 10] /QuadPoints [0 10 10 10 0 0 10 0] "
                 "/C [1 1 0] /CA 0.5 /AP << /N 20 0 R >> >>")
        .Obj(11, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 10 10] /QuadPoints [0 10 10 10 0 0 10 0] "
                 "/C [1 1 0] /CA 0.5 /AP << /N 20 0 R >> >>")
        .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /ExtGState << /G 21 0 R >> >>",
                "/G gs 1 1 0 rg 0 0 10 10 re f")
        .Obj(21, "<< /Type /ExtGState /CA 0.5 /ca 0.5 >>")
        .XRef("/Size 22 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const auto annots = doc->GetPage(1)->GetRootAnnotations();
    ASSERT_EQ(2u, annots.size());
    const FormHandle shared = Normal(*annots[0]);
    annots[0]->SetColor(Rgb(0, 0, 1));
    boost::dynamic_pointer_cast<MarkupAnnotation>(annots[0])->SetOpacity(0.25);
    const FormHandle own = Normal(*annots[0]);
    EXPECT_NE(Number(shared), Number(own));
    EXPECT_EQ("/G gs 0 0 1 rg 0 0 10 10 re f", Content(own));
    EXPECT_EQ(0.25, FormHandle(own)->Resources->ExtGState().Entries.at("G")->CA->GetAsDouble());
    // The other annotation's stream and graphics state are as they were.
    EXPECT_EQ(Number(shared), Number(Normal(*annots[1])));
    EXPECT_EQ("/G gs 1 1 0 rg 0 0 10 10 re f", Content(shared));
    EXPECT_EQ(0.5, FormHandle(shared)->Resources->ExtGState().Entries.at("G")->CA->GetAsDouble());

    const std::string path = FilePath("shared.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
}

TEST_F(TextMarkupTest, DrawnWithoutAppearance)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const Highlight::Ptr highlight = page->AddRootHighlight(Quad(10, 10, 30, 20), L"h");
    highlight->SetQuadPoints(Quad(10, 10, 30, 19));
    const PDL::RectAltUS area(0, 0, 40, 40);
    std::vector<std::uint8_t> pixels(40 * 40 * 3);
    // /C is the base's white: a white square on black.
    for (Appearance appearance : {Appearance::Normal, Appearance::Rollover, Appearance::Down}) {
        highlight->Render(appearance, TestTarget(pixels.data(), 40, 40, ColorSpace::SRGB, false, -120), {0.0, 0.0, 0.0},
                          area, area, CEL::RightAnglesDegs());
        // Rows from the top: y 15 is inside, y 25 above.
        EXPECT_EQ(255, pixels[(25 * 40 + 20) * 3]);
        EXPECT_EQ(0, pixels[(15 * 40 + 20) * 3]);
    }
    // Without /C, in the kind's colour (ShapeDrawingTest looks at it).
    Dict(*highlight).C.clear();
    EXPECT_EQ("no error", Failure([&] {
                  highlight->Render(Appearance::Normal,
                                    TestTarget(pixels.data(), 40, 40, ColorSpace::SRGB, false, -120), {0.0, 0.0, 0.0},
                                    area, area, CEL::RightAnglesDegs());
              }));
}

// A new Highlight over "hello world", saved: both peers draw about
// (255, 255, 204) over white with the text dark; without its /AP, which
// both peers make up, ours stays within the renderer metric of theirs. The
// line kinds show their lines where they belong.
TEST_F(TextMarkupTest, SavedMarkupsAsThePeersDrawThem)
{
    using namespace Rendering::Testing;
    const Document::Ptr doc = TextPage();
    const Page::Ptr page = doc->GetPage(1);
    // The line of "hello world": 50..107.3 along, font box 97.3..111.2.
    const Highlight::Ptr highlight = page->AddRootHighlight(Quad(48, 96, 110, 112), L"h");
    page->AddRootUnderline(Quad(20, 40, 180, 50), L"u");
    page->AddRootStrikeOut(Quad(20, 20, 180, 30), L"s");
    const std::string path = FilePath("marked.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));

    // 4 pixels a point, y from the top.
    const auto at = [](const RgbImage& image, double x, double y) {
        const std::uint8_t* p = image.At(int(x * 4), int((200 - y) * 4));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    RgbImage mutool, poppler;
    ASSERT_TRUE(MutoolPage(path, 1, 288, FilePath("peer"), mutool));
    ASSERT_TRUE(PdftoppmPage(path, 1, 288, FilePath("peer"), poppler));
    for (const RgbImage* image : {&mutool, &poppler}) {
        const auto blank = at(*image, 49, 110);
        EXPECT_NEAR(255, blank[0], 3);
        EXPECT_NEAR(255, blank[1], 3);
        EXPECT_NEAR(204, blank[2], 3);
        // The stem of the "h" stays dark.
        EXPECT_LT(at(*image, 51.3, 106)[0], 100);
        // Underline: 1 wide, its lower edge on the foot (y 40); StrikeOut
        // across the middle (y 25).
        EXPECT_LT(at(*image, 100, 40.5)[0], 128);
        EXPECT_GT(at(*image, 100, 41.5)[0], 200);
        EXPECT_GT(at(*image, 100, 39.5)[0], 200);
        EXPECT_LT(at(*image, 100, 25)[1], 128);
        EXPECT_GT(at(*image, 100, 27)[1], 200);
    }

    // The same page with the highlight's /AP removed, for the peers and for
    // us, in the white /C of earlier new highlights: the peers' made-up
    // yellow highlight reaches beyond the quadrilateral, ours does not.
    Dict(*highlight).AP = ADP::Dictionary_AppearancePtr();
    Dict(*highlight).C = {1, 1, 1};
    Annotation::AnnotHandle(highlight->GetAnnotADP()).MarkModified();
    const std::string bare = FilePath("bare.pdf");
    doc->SaveTo(FileStream(bare, true), nullptr);
    ASSERT_TRUE(QpdfChecks(bare));
    ASSERT_TRUE(MutoolPage(bare, 1, 72, FilePath("bare"), mutool));
    ASSERT_TRUE(PdftoppmPage(bare, 1, 72, FilePath("bare"), poppler));
    const RgbImage ours = RenderPageWithAnnotations(*page, 72);
    const MetricResult result = Compare(ours, mutool, poppler, 72);
    EXPECT_TRUE(result.Passes()) << result.Describe();
}

// The page's own drawing is not run again over a marking that has an
// appearance: an opaque page background would hide the marking, and the
// text would be drawn twice. Without an appearance the opaque marking gets
// the page's text, and only its text, over it.
TEST_F(TextMarkupTest, PageBackgroundDoesNotHideTheMarking)
{
    using namespace Rendering::Testing;
    const Document::Ptr doc = TextPage(" 0.5 g 150 150 40 40 re f");
    const Page::Ptr page = doc->GetPage(1);
    // A white background under everything.
    {
        const ContentEditor::Ptr editor = page->GetContentEditor();
        ADP::Content::Operators& operators = editor->GetContent()->OperatorList;
        operators.push_front(new ADP::Content::Operator_f());
        operators.push_front(new ADP::Content::Operator_re(0, 0, 200, 200));
        operators.push_front(new ADP::Content::Operator_g(1));
    }
    const Highlight::Ptr highlight = page->AddRootHighlight(Quad(48, 96, 110, 112), L"h");
    const Highlight::Ptr bare = page->AddRootHighlight(Quad(140, 140, 180, 160), L"b");
    Dict(*bare).AP = ADP::Dictionary_AppearancePtr();
    Dict(*bare).C = {1, 1, 0};
    const RgbImage ours = RenderPageWithAnnotations(*page, 72);
    const auto at = [&](double x, double y) {
        const std::uint8_t* p = ours.At(int(x), int(200 - y));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ((std::array<int, 3>{255, 255, 204}), at(49, 110));
    // Without appearance: opaque yellow, the gray square of the page not
    // drawn again over it.
    EXPECT_EQ((std::array<int, 3>{255, 255, 0}), at(145, 145));
    EXPECT_EQ((std::array<int, 3>{255, 255, 0}), at(160, 155));
}

// Files made by other programs: recoloured and saved, they stay sound and
// their text is unchanged.
TEST_F(TextMarkupTest, RecolouredCorpusHighlights)
{
    // The Quartz file (1 MB, highlights added in incremental updates) is
    // read from the shared corpus.
    const std::string quartz = COS::Testing::kCorpusDir + "/pdfjs-highlights-quartz.pdf";
    if (!std::filesystem::exists(quartz))
        GTEST_SKIP() << "no corpus beside the repository";
    for (const std::string& in : {std::string(QVT_TEST_DATA_DIR) + "/pdfjs-annotation-highlight.pdf", quartz}) {
        const std::string name = std::filesystem::path(in).filename().string(), out = FilePath("re-" + name);
        const Document::Ptr doc(
            new Document(FileStream(in, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
        std::size_t changed = 0;
        for (std::uint32_t p = 1; p <= doc->GetPagesNum(); ++p)
            for (const Annotation::Ptr& annotation : doc->GetPage(p)->GetRootAnnotations())
                if (const auto markup = boost::dynamic_pointer_cast<TextMarkupAnnotation>(annotation)) {
                    markup->SetColor(Rgb(0, 1, 0));
                    markup->SetOpacity(0.6);
                    ++changed;
                }
        EXPECT_GT(changed, 0u) << name;
        doc->SaveTo(FileStream(out, true), nullptr);
        // qpdf finds in the copy what it finds in the original, no more.
        bool inOk = false, outOk = false;
        std::string before = Qpdf("--check '" + in + "'", &inOk), after = Qpdf("--check '" + out + "'", &outOk);
        for (std::size_t at; (at = after.find(out)) != std::string::npos;)
            after.replace(at, out.size(), in);
        EXPECT_EQ(before, after) << name;
        EXPECT_EQ(RunCommand("pdftotext -q '" + in + "' -"), RunCommand("pdftotext -q '" + out + "' -")) << name;
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
