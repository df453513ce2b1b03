// The line ending of a free-text callout as drawn: recognised after the
// first `s` of the appearance by the pattern of the stored style, and
// written back from a path of the same elements.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/FreeText.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

typedef FreeText::LineEndingStyle Style;

// "M x y", "L x y", "C x1 y1 x2 y2 x y" and "Z", joined by spaces.
std::string PathText(const PathUS& path)
{
    std::ostringstream text;
    for (const PathElementUS& e : path) {
        if (text.tellp() > 0)
            text << ' ';
        switch (e.type) {
        case PathElementType::MoveTo:
            text << "M " << e.p3.x << ' ' << e.p3.y;
            break;
        case PathElementType::LineTo:
            text << "L " << e.p3.x << ' ' << e.p3.y;
            break;
        case PathElementType::CurveTo:
            text << "C " << e.p1.x << ' ' << e.p1.y << ' ' << e.p2.x << ' ' << e.p2.y << ' ' << e.p3.x << ' '
                 << e.p3.y;
            break;
        case PathElementType::Close:
            text << 'Z';
            break;
        }
    }
    return text.str();
}

void Fill(ADP::Content::Operators& operators, const std::string& content)
{
    for (ADP::Content::Operator* op : Parse(content))
        operators.push_back(op);
}

class FreeTextLineEnding : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = NewDocument();
        m_Text = m_Doc->GetPage(1)->AddRootFreeText(PDL::RectAltUS(10, 100, 110, 150), L"ft");
    }
    void TearDown() override
    {
        m_Text.reset();
        m_Doc.reset();
        DalTest::TearDown();
    }

    // The path read from `content` with `style`, or the code of the failure
    // followed by what the path held.
    std::string Load(Style style, const std::string& content)
    {
        m_Text->SetLineEndingStyle(style);
        ADP::Content::Operators operators;
        Fill(operators, content);
        PathUS path;
        path.emplace_back(PathElementType::MoveTo, PDL::PointUS(99, 99));
        const std::string code = LastCode([&] { m_Text->LoadLineEnding(operators, path); });
        return code.empty() ? PathText(path) : code + ": " + PathText(path);
    }
    // The operators written for the path read from `content`, or the code
    // of the failure.
    std::string RoundTrip(Style style, const std::string& content, bool fill)
    {
        m_Text->SetLineEndingStyle(style);
        ADP::Content::Operators read;
        Fill(read, content);
        PathUS path;
        m_Text->LoadLineEnding(read, path);
        ADP::Content::Operators written;
        Fill(written, "q");
        const std::string code = LastCode([&] { m_Text->SaveLineEnding(written, path, fill); });
        return code.empty() ? Text(written) : code + ": " + Text(written);
    }

    Document::Ptr m_Doc;
    FreeText::Ptr m_Text;
};

const char* const kArrow = "0 0 m 1 1 l s 10 20 m 30 40 l 50 60 l S 1 1 m 2 2 l s";
const char* const kSquare = "0 0 m s 1 2 3 4 re S";
const char* const kCircle = "s 0 5 m 0 2 2 0 5 0 c 8 0 10 2 10 5 c 10 8 8 10 5 10 c 2 10 0 8 0 5 c h S";
const char* const kDiamond = "s 0 5 m 5 0 l 10 5 l 5 10 l 0 5 l b";

TEST_F(FreeTextLineEnding, EachStyleReadsItsPatternAfterTheFirstStroke)
{
    const std::string syntax = Code(ERR_PDF_SYNTAX);
    const struct {
        Style style;
        const char* content;
        std::string path;
    } cases[] = {
        {Style::OpenArrow, kArrow, "M 10 20 L 30 40 L 50 60"},
        {Style::ROpenArrow, kArrow, "M 10 20 L 30 40 L 50 60"},
        // A closed arrow is read without its Close.
        {Style::ClosedArrow, kArrow, "M 10 20 L 30 40 L 50 60"},
        {Style::Butt, kArrow, "M 10 20 L 30 40"},
        {Style::Slash, kArrow, "M 10 20 L 30 40"},
        {Style::None, kArrow, ""},
        {Style::Square, kSquare, "M 1 2 L 4 2 L 4 6 L 1 6 Z"},
        {Style::Circle, kCircle, "M 0 5 C 0 2 2 0 5 0 C 8 0 10 2 10 5 C 10 8 8 10 5 10 C 2 10 0 8 0 5 Z"},
        {Style::Diamond, kDiamond, "M 0 5 L 5 0 L 10 5 L 5 10 L 0 5 Z"},
        // No `s`: nothing for any style.
        {Style::OpenArrow, "10 20 m 30 40 l 50 60 l S", ""},
        {Style::Square, "", ""},
        // Another operator than the pattern's, or the content ending early:
        // what was read stays.
        {Style::Circle, kSquare, syntax + ": "},
        {Style::Diamond, "s 0 5 m 5 0 l", syntax + ": M 0 5 L 5 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        SCOPED_TRACE(static_cast<int>(c.style));
        EXPECT_EQ(c.path, Load(c.style, c.content));
    }
}

TEST_F(FreeTextLineEnding, APathOfTheStylesElementsIsWrittenWithItsPaint)
{
    const std::string format = Code(ERR_WRONG_FORMAT);
    const struct {
        Style style;
        const char* content;
        bool fill;
        std::string written;
    } cases[] = {
        {Style::Square, kSquare, true, "q 1 2 3 4 re B"},
        {Style::Square, kSquare, false, "q 1 2 3 4 re S"},
        {Style::Diamond, kDiamond, true, "q 0 5 m 5 0 l 10 5 l 5 10 l 0 5 l b"},
        {Style::Diamond, kDiamond, false, "q 0 5 m 5 0 l 10 5 l 5 10 l 0 5 l s"},
        // Open shapes are stroked whatever the fill.
        {Style::OpenArrow, kArrow, true, "q 10 20 m 30 40 l 50 60 l S"},
        {Style::Butt, kArrow, true, "q 10 20 m 30 40 l S"},
        // A circle as read ends with a Close, a closed arrow as read has none:
        // neither is the pattern written, so both are refused unchanged.
        {Style::Circle, kCircle, true, format + ": q"},
        {Style::ClosedArrow, kArrow, true, format + ": q"},
        // None writes nothing, whatever the path.
        {Style::None, kArrow, true, "q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        SCOPED_TRACE(static_cast<int>(c.style));
        EXPECT_EQ(c.written, RoundTrip(c.style, c.content, c.fill));
    }

    // The shapes that are never read back as written: a circle of four
    // curves gets its `h`, a closed arrow its closing paint.
    PathUS circle;
    circle.emplace_back(PathElementType::MoveTo, PDL::PointUS(0, 5));
    for (int i = 0; i < 4; ++i)
        circle.emplace_back(PathElementType::CurveTo, PDL::PointUS(1, 1), PDL::PointUS(2, 2), PDL::PointUS(3, 3));
    ADP::Content::Operators written;
    m_Text->SetLineEndingStyle(Style::Circle);
    m_Text->SaveLineEnding(written, circle, false);
    EXPECT_EQ("0 5 m 1 1 2 2 3 3 c 1 1 2 2 3 3 c 1 1 2 2 3 3 c 1 1 2 2 3 3 c h S", Text(written));
    PathUS arrow;
    arrow.emplace_back(PathElementType::MoveTo, PDL::PointUS(1, 2));
    arrow.emplace_back(PathElementType::LineTo, PDL::PointUS(3, 4));
    arrow.emplace_back(PathElementType::LineTo, PDL::PointUS(5, 6));
    arrow.emplace_back();
    ADP::Content::Operators closed;
    m_Text->SetLineEndingStyle(Style::RClosedArrow);
    m_Text->SaveLineEnding(closed, arrow, true);
    EXPECT_EQ("1 2 m 3 4 l 5 6 l b", Text(closed));
}

TEST_F(FreeTextLineEnding, TheLineEndingOfTheNormalAppearance)
{
    // A new free text has no appearance.
    EXPECT_TRUE(m_Text->GetLineEnding().empty());

    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R] >>")
        .Obj(10, "<< /Type /Annot /Subtype /FreeText /Rect [10 10 110 60] /DA (0 g /Helv 9 Tf) /LE /OpenArrow "
                 "/CL [20 20 40 40 60 40] /AP << /N 20 0 R >> >>")
        .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 100 50]",
                "1 0 0 RG 0 0 100 50 re s 10 20 m 30 40 l 50 60 l S BT (a) Tj ET")
        .XRef("/Size 21 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const FreeText::Ptr text = boost::dynamic_pointer_cast<FreeText>(doc->GetPage(1)->GetRootAnnotations().at(0));
    ASSERT_TRUE(text);
    EXPECT_EQ("M 10 20 L 30 40 L 50 60", PathText(text->GetLineEnding()));
    // The style is only /LE: the drawing is read with the new pattern.
    text->SetLineEndingStyle(Style::Slash);
    EXPECT_EQ("M 10 20 L 30 40", PathText(text->GetLineEnding()));
    text->SetLineEndingStyle(Style::Square);
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { text->GetLineEnding(); }));
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
