// Drawing annotations: which appearance stream is chosen, where it lands on
// the rectangle, what a buffer holds when nothing is drawn, the descent to
// the innermost form, and the templates of the resource directory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/rendering/Renderer.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

typedef Annotation::Appearance Appearance;

class AnnotationAppearanceTest : public DalTest {
protected:
    // One 200 x 200 page whose annotations (objects 10 on) carry the given
    // entries; forms 20 and 21 fill their boxes black, 22 and 23 are Fm0 and
    // Fm1 of 21's resources, 24 draws itself through 25, 26 is an image.
    Document::Ptr Make(const std::vector<std::string>& annotations, const std::string& content = "",
                       const std::vector<std::pair<std::string, std::string> >& forms = {})
    {
        PdfText pdf;
        // More forms, from object 30 on: entries and content.
        for (std::size_t i = 0; i < forms.size(); ++i)
            pdf.Stream(30 + i, "/Type /XObject /Subtype /Form " + forms[i].first, forms[i].second);
        std::string refs;
        for (std::size_t i = 0; i < annotations.size(); ++i) {
            refs += std::to_string(10 + i) + " 0 R ";
            pdf.Obj(10 + i, "<< /Type /Annot " + annotations[i] + " >>");
        }
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [" + refs + "] >>")
            .Stream(4, "", content)
            .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 100 50]", "0 g 0 0 100 50 re f")
            .Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Fm1 23 0 R "
                        "/Fm0 22 0 R /Im0 26 0 R >> >>",
                    "0 g 0 0 10 10 re f")
            .Stream(22, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /Im0 26 0 R >> >>",
                    "")
            .Stream(23, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "")
            .Stream(24, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /A 25 0 R >> >>",
                    "/A Do")
            .Stream(25, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /B 24 0 R >> >>",
                    "/B Do")
            .Stream(26, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                        "/BitsPerComponent 8",
                    std::string(1, '\0'))
            .XRef("/Size " + std::to_string(30 + forms.size()) + " /Root 1 0 R");
        return OpenBytes(pdf.Text());
    }

    static Annotation::Ptr At(const Document::Ptr& doc, std::size_t index)
    {
        return doc->GetPage(1)->GetRootAnnotations().at(index);
    }

    // The page at one pixel per point, gray on `background`, top row first.
    static std::vector<std::uint8_t> Draw(const Annotation& annotation, Appearance appearance = Appearance::Normal,
                                          double background = 0.5)
    {
        std::vector<std::uint8_t> pixels(200 * 200);
        const PDL::RectAltUS page(0, 0, 200, 200);
        annotation.Render(appearance, TestTarget(pixels.data(), 200, 200, ColorSpace::Gray18, false, -200),
                          {background}, page, page, CEL::RightAnglesDegs(0, true));
        return pixels;
    }
    // The pixel that covers the user-space point (x, y).
    static int At(const std::vector<std::uint8_t>& pixels, double x, double y)
    {
        return pixels[std::size_t(200 - y) * 200 + std::size_t(x)];
    }
};

// The normal appearance is resolved first; /R and /D only replace it when
// they give a form, and a subdictionary needs the state /AS names.
TEST_F(AnnotationAppearanceTest, AppearanceChoice)
{
    const Document::Ptr doc = Make({
        "/Subtype /Square /Rect [0 0 10 10] /AP << /N 20 0 R >>",
        "/Subtype /Square /Rect [0 0 10 10] /AP << /N 20 0 R /R << /On 21 0 R >> >> /AS /Off",
        "/Subtype /Square /Rect [0 0 10 10] /AP << /N << /On 20 0 R >> /R 21 0 R >>",
        "/Subtype /Square /Rect [0 0 10 10] /AP << /D 21 0 R >>",
        "/Subtype /Square /Rect [0 0 10 10] /AP << /N << /On 20 0 R /Off 21 0 R >> /D << /Off 20 0 R >> >> /AS /Off",
        "/Subtype /Square /Rect [0 0 10 10]",
        "/Subtype /Square /Rect [0 0 10 10] /AP << /N << /On 20 0 R >> /R << /On 21 0 R >> >> /AS /On",
    });
    struct Case {
        std::size_t annotation;
        Appearance appearance;
        std::uint64_t form; // 0: none
        std::string code;
        std::wstring data;
    };
    const Case cases[] = {
        {0, Appearance::Rollover, 20, "", L""},
        {0, Appearance::Down, 20, "", L""},
        {1, Appearance::Normal, 20, "", L""},
        {1, Appearance::Rollover, 0, Code(ERR_PDF_STRUCTURE), L"Off"},
        {2, Appearance::Rollover, 0, Code(ERR_PDF_STRUCTURE), L""},
        // No /N: no appearance stream, whatever /D holds.
        {3, Appearance::Down, 0, "", L""},
        {4, Appearance::Normal, 21, "", L""},
        {4, Appearance::Down, 20, "", L""},
        {5, Appearance::Rollover, 0, "", L""},
        {6, Appearance::Rollover, 21, "", L""},
        {6, Appearance::Down, 20, "", L""},
    };
    for (const Case& c : cases) {
        const Annotation::Ptr annotation = At(doc, c.annotation);
        SCOPED_TRACE(testing::Message() << "annotation " << c.annotation << ", appearance " << int(c.appearance));
        if (!c.code.empty()) {
            const CEL::Errors errors = COS::Testing::ErrorsOf([&] { annotation->GetAppStmADP(c.appearance); });
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(c.code, errors.back().GetCode());
            EXPECT_EQ(c.data, errors.back().GetData(0));
            // Both drawings stop there too.
            EXPECT_EQ(c.code, LastCode([&] { Draw(*annotation, c.appearance); }));
            continue;
        }
        const Annotation::FormHandle form = annotation->GetAppStmADP(c.appearance);
        EXPECT_EQ(c.form, form.IsEmpty() ? 0 : form.GetObjID().objNo);
    }
}

// The box as /Matrix turns it lands on /Rect, each axis stretched on its
// own, and nothing of the form shows outside it.
TEST_F(AnnotationAppearanceTest, FormIsFittedOntoTheRectangleAndClippedToItsBox)
{
    const Document::Ptr fitted = Make(
        {
            // 100 x 50 onto 100 x 40 at (50, 60).
            "/Subtype /Square /Rect [50 60 150 100] /AP << /N 20 0 R >>",
            // The second worked example's box: its corner (10, 10) goes to
            // the rectangle's; the content paints far beyond the box.
            "/Subtype /Square /Rect [20 20 80 50] /AP << /N 30 0 R >>",
            // A quarter turn: the box runs from -20 to 0 across, 0 to 10 up.
            "/Subtype /Square /Rect [100 120 180 180] /AP << /N 31 0 R >>",
        },
        "", {{"/BBox [10 10 110 60]", "0 g -100 -100 400 400 re f"}, {"/BBox [0 0 10 20] /Matrix [0 1 -1 0 0 0]", "0 g 0 0 10 20 re f"}});

    // Per annotation: points just inside the rectangle (black) and just
    // outside it (the background).
    struct Case {
        std::vector<std::pair<double, double> > inside, outside;
    };
    const Case cases[] = {
        {{{51, 61}, {149, 99}}, {{49, 80}, {151, 80}, {100, 101}}},
        {{{21, 21}, {79, 49}}, {{19, 35}, {50, 51}, {150, 150}}},
        {{{101, 121}, {179, 179}}, {{99, 150}, {181, 150}}},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const std::vector<std::uint8_t> pixels = Draw(*At(fitted, i));
        for (const auto& p : cases[i].inside)
            EXPECT_EQ(0, At(pixels, p.first, p.second)) << i << ": " << p.first << " " << p.second;
        for (const auto& p : cases[i].outside)
            EXPECT_EQ(128, At(pixels, p.first, p.second)) << i << ": " << p.first << " " << p.second;
    }
}

TEST_F(AnnotationAppearanceTest, ABoxWithoutAreaCannotBeFitted)
{
    const Document::Ptr doc = Make({"/Subtype /Square /Rect [0 0 10 10] /AP << /N 20 0 R >>"});
    Annotation::AnnotHandle dict = At(doc, 0)->GetAnnotADP();
    dict->AP->N->BBox = {0, 0, 100, 0};
    EXPECT_EQ(CEL::GetErrorCodeString(CEL::operationNotAvailable), LastCode([&] { Draw(*At(doc, 0)); }));
}

// A kind that draws nothing leaves the buffer white in its own colour
// model, whatever the background asked for.
TEST_F(AnnotationAppearanceTest, NothingDrawnLeavesTheBufferWhite)
{
    const Document::Ptr doc = Make({"/Subtype /Link /Rect [0 0 10 10]"});
    const Annotation::Ptr link = At(doc, 0);
    struct Case {
        ColorSpace space;
        bool alpha;
        std::vector<double> background;
        std::vector<std::uint8_t> pixel;
    };
    const Case cases[] = {
        {ColorSpace::Gray22, false, {0.2}, {255}},
        {ColorSpace::SRGB, false, {0.2, 0.3, 0.4}, {255, 255, 255}},
        {ColorSpace::SRGB, true, {0.2, 0.3, 0.4}, {255, 255, 255, 0}},
        {ColorSpace::CMYK, false, {0.2, 0.3, 0.4, 0.5}, {0, 0, 0, 0}},
    };
    const PDL::RectAltUS area(0, 0, 10, 10);
    for (const Case& c : cases) {
        const std::size_t size = c.pixel.size();
        // Two spare bytes after each row stay as they were.
        const std::int32_t stride = std::int32_t(4 * size + 2);
        std::vector<std::uint8_t> buffer(3 * stride, 7);
        link->Render(Appearance::Normal, TestTarget(buffer.data(), 4, 3, c.space, c.alpha, stride), c.background, area,
                     area, CEL::RightAnglesDegs(0, true));
        for (std::int32_t row = 0; row < 3; ++row) {
            for (std::size_t x = 0; x < 4; ++x)
                EXPECT_EQ(c.pixel, std::vector<std::uint8_t>(&buffer[row * stride + x * size],
                                                             &buffer[row * stride + (x + 1) * size]))
                    << int(c.space) << " row " << row;
            EXPECT_EQ(7, buffer[row * stride + 4 * size]);
        }
    }
    // A width of 0 writes nothing.
    std::vector<std::uint8_t> untouched(8, 7);
    EXPECT_EQ("", LastCode([&] {
                  link->Render(Appearance::Normal, TestTarget(untouched.data(), 0, 2, ColorSpace::Gray18, false, 4),
                               {0.0}, area, area, CEL::RightAnglesDegs(0, true));
              }));
    EXPECT_EQ(std::vector<std::uint8_t>(8, 7), untouched);
}

// With an appearance stream neither a Highlight nor a StrikeOut draws the
// page again over itself (the page's white square stays under the black).
TEST_F(AnnotationAppearanceTest, AppearanceStreamsAreNotCoveredByThePage)
{
    const std::string content = "1 g 40 40 20 20 re f";
    const Document::Ptr doc = Make({"/Subtype /Highlight /Rect [0 0 100 100] /QuadPoints [0 100 100 100 0 0 100 0] "
                                    "/AP << /N 20 0 R >>",
                                    "/Subtype /StrikeOut /Rect [0 0 100 100] /QuadPoints [0 100 100 100 0 0 100 0] "
                                    "/AP << /N 20 0 R >>"},
                                   content);
    const PDL::RectAltUS page(0, 0, 200, 200);
    for (std::size_t i = 0; i < 2; ++i) {
        std::vector<std::uint8_t> pixels(200 * 200);
        Rendering::Renderer renderer(TestTarget(pixels.data(), 200, 200, ColorSpace::Gray18, false, -200), {0.5}, page);
        At(doc, i)->Render(renderer, Appearance::Normal, page, CEL::RightAnglesDegs(0, true));
        EXPECT_EQ(0, At(pixels, 50, 50)) << i;
        EXPECT_EQ(0, At(pixels, 10, 10)) << i;
    }
}

TEST_F(AnnotationAppearanceTest, ActiveStreamDescendsIntoTheFirstFormByName)
{
    const Document::Ptr doc = Make({
        "/Subtype /Circle /Rect [0 0 10 10] /AP << /N 21 0 R >>",
        "/Subtype /Circle /Rect [0 0 10 10] /AP << /N << /On 21 0 R >> >> /AS /On",
        "/Subtype /Circle /Rect [0 0 10 10] /AP << /N 24 0 R >>",
        "/Subtype /Circle /Rect [0 0 10 10]",
    });
    // Fm0 before Fm1; Fm0 holds only an image, so the descent ends there.
    EXPECT_EQ(22u, At(doc, 0)->FindActiveAppearanceStream().GetObjID().objNo);
    EXPECT_TRUE(At(doc, 1)->FindActiveAppearanceStream().IsEmpty());
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { At(doc, 2)->FindActiveAppearanceStream(); }));
    EXPECT_TRUE(At(doc, 3)->FindActiveAppearanceStream().IsEmpty());
}

// Every shipped template opens, gives operators and a box with area, and
// names no resource.
TEST_F(AnnotationAppearanceTest, ShippedTemplatesAreSelfContained)
{
    const std::filesystem::path folder = std::filesystem::path(QVT_BUILD_DIR) / "res" / "Annots";
    std::size_t count = 0;
    const std::set<ADP::Content::OperatorType> allowed = {
        ADP::Content::OperatorType::q,  ADP::Content::OperatorType::Q,      ADP::Content::OperatorType::cm,
        ADP::Content::OperatorType::w,  ADP::Content::OperatorType::J,      ADP::Content::OperatorType::j,
        ADP::Content::OperatorType::d,  ADP::Content::OperatorType::m,      ADP::Content::OperatorType::l,
        ADP::Content::OperatorType::c,  ADP::Content::OperatorType::h,      ADP::Content::OperatorType::re,
        ADP::Content::OperatorType::S,  ADP::Content::OperatorType::s,      ADP::Content::OperatorType::f,
        ADP::Content::OperatorType::f_star, ADP::Content::OperatorType::B,  ADP::Content::OperatorType::B_star,
        ADP::Content::OperatorType::b,  ADP::Content::OperatorType::b_star, ADP::Content::OperatorType::n,
        ADP::Content::OperatorType::G,  ADP::Content::OperatorType::g,      ADP::Content::OperatorType::RG,
        ADP::Content::OperatorType::rg, ADP::Content::OperatorType::K,      ADP::Content::OperatorType::k};
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        ++count;
        EXPECT_TRUE(QpdfChecks(entry.path().string()));
        // Kind-Name-N.pdf
        const std::size_t first = file.find('-'), last = file.rfind('-');
        ASSERT_NE(first, last);
        const std::string kindWord = file.substr(0, first), name = file.substr(first + 1, last - first - 1);
        const Annotation::Type kind = kindWord == "Text"             ? Annotation::Type::Text
                                      : kindWord == "FileAttachment" ? Annotation::Type::FileAttachment
                                      : kindWord == "Stamp"          ? Annotation::Type::Stamp
                                                                     : Annotation::Type::Caret;
        ADP::Content::Operators operators;
        PDL::RectAltC box;
        Annotation::GetExtPDFResOps(kind, name, Appearance::Normal, operators, box);
        EXPECT_FALSE(operators.empty());
        EXPECT_LT(box.x1, box.x2);
        EXPECT_LT(box.y1, box.y2);
        for (const ADP::Content::Operator* op : operators)
            EXPECT_TRUE(allowed.count(op->Type)) << int(op->Type);
    }
    EXPECT_EQ(53u, count);
}

TEST_F(AnnotationAppearanceTest, TemplateLookupFailures)
{
    const std::string notFound = CEL::GetErrorCodeString(CEL::externalResourceNotFound);
    struct Case {
        int kind;
        std::string name;
        int appearance;
        std::string code;
        std::wstring data;
    };
    const Case cases[] = {
        {24, "", 0, Code(ERR_WRONG_PARAM), L""},
        {24, "P", 0, Code(ERR_WRONG_PARAM), L"24"},
        {13, "P", 3, Code(ERR_WRONG_PARAM), L"3"},
        // No fallback from the rollover to the normal template.
        {13, "P", 1, notFound, L"Annots/Caret-P-R.pdf"},
        {23, "x", 0, notFound, L"Annots/3D-x-N.pdf"},
        // Names are case-sensitive.
        {0, "note", 0, notFound, L"Annots/Text-note-N.pdf"},
    };
    for (const Case& c : cases) {
        const CEL::Errors errors = COS::Testing::ErrorsOf([&] {
            Annotation::GetExtPDFResDoc(static_cast<Annotation::Type>(c.kind), c.name,
                                        static_cast<Appearance>(c.appearance));
        });
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(c.code, errors.back().GetCode()) << c.kind << " " << c.name;
        EXPECT_EQ(c.data, errors.back().GetData(0)) << c.kind << " " << c.name;
    }
    const Document::Ptr caret = Annotation::GetExtPDFResDoc(Annotation::Type::Caret, "P", Appearance::Normal);
    EXPECT_EQ(1u, caret->GetPagesNum());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
