// Paragraphs over a content: reading order, grouping by the rules the
// parameters switch on, dropped capitals, short paragraphs, and the
// paragraph-wide properties.
#include "pdl/dal/content/ContentEditorTestSupport.h"
#include "pdl/dal/content/Paragraph.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class ParagraphTest : public ContentEditorTest {
protected:
    // Rows within 0.5 of a size, gaps up to 2 sizes growing by half at
    // most, rows starting within 1 unit of each other.
    static RecognizingParams Params()
    {
        RecognizingParams p;
        p.RecognizeParagraphs = true;
        p.SameRowTolerance = 0.5;
        p.CheckVerticalSpacing = true;
        p.MaxRowGap = 2;
        p.RowSpacingGrowth = 0.5;
        p.CheckLeftAlignment = true;
        p.SecondRowIndentRatio = 0.5;
        p.LeftAlignTolerance = 1;
        p.DroppedCapitalRatio = 2;
        p.LookBackParagraphs = 2;
        return p;
    }
    // Each paragraph as its rows' texts, rows joined by "|", tokens by " ".
    std::vector<std::string> Texts(const RecognizingParams& params)
    {
        std::vector<std::string> result;
        for (const Paragraph::Ptr& paragraph : Editor()->GetParagraphs(params)) {
            std::string text;
            for (std::uint32_t i = 0; i < paragraph->GetNumberOfRows(); ++i) {
                Paragraph::Row row;
                paragraph->GetRow(i, row);
                text += i == 0 ? "" : "|";
                for (std::size_t t = 0; t < row.size(); ++t) {
                    const std::wstring w = row[t]->GetText();
                    text += (t == 0 ? "" : " ") + std::string(w.begin(), w.end());
                }
            }
            result.push_back(text);
        }
        return result;
    }
};

// Two rows of one paragraph written out of order, a blank token, and a
// second paragraph far below.
const char* const kParagraphPage = "BT /F1 10 Tf 1 0 0 1 160 700 Tm (right) Tj 1 0 0 1 100 688 Tm (second) Tj "
                          "1 0 0 1 100 700 Tm (left) Tj 1 0 0 1 100 676 Tm (   ) Tj "
                          "1 0 0 1 100 500 Tm (far) Tj ET";

TEST_F(ParagraphTest, TokensAreReadInRowsAndGroupedByTheRules)
{
    OpenEditor(kParagraphPage);
    EXPECT_EQ((std::vector<std::string>{"left right|second", "far"}), Texts(Params()));

    RecognizingParams p = Params();
    p.LookBackParagraphs = 0;
    EXPECT_EQ((std::vector<std::string>{"left", "right", "second", "far"}), Texts(p));
    p = Params();
    p.MinRowsPerParagraph = 2;
    EXPECT_EQ((std::vector<std::string>{"left right|second"}), Texts(p));
    p.MinRowsPerParagraph = 1;
    EXPECT_EQ(2u, Texts(p).size());
    p = Params();
    p.RecognizeParagraphs = false;
    EXPECT_TRUE(Texts(p).empty());
    // An indent beyond half the first row's width starts a new paragraph.
    p = Params();
    p.SecondRowIndentRatio = 0;
    OpenEditor("BT /F1 10 Tf 1 0 0 1 100 700 Tm (one) Tj 1 0 0 1 104 688 Tm (two) Tj ET");
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), Texts(p));

    OpenEditor(kParagraphPage, true);
    EXPECT_TRUE(Editor()->GetParagraphs(Params()).empty());
}

TEST_F(ParagraphTest, ADroppedCapitalGetsAParagraphOfItsOwn)
{
    const char* const page = "BT /F1 36 Tf 1 0 0 1 100 680 Tm (L) Tj /F1 10 Tf 1 0 0 1 130 700 Tm (orem) Tj "
                             "1 0 0 1 130 688 Tm (ipsum) Tj ET";
    OpenEditor(page);
    RecognizingParams p = Params();
    p.SameRowTolerance = 1;
    p.SecondRowIndentRatio = 1;
    EXPECT_EQ((std::vector<std::string>{"L orem|ipsum"}), Texts(p));
    p.DetectDroppedCapital = true;
    const std::vector<std::string> split = Texts(p);
    ASSERT_EQ(2u, split.size());
    EXPECT_EQ("L", split[0]);
    p.KeepDroppedCapital = true;
    EXPECT_EQ(1u, Texts(p).size());
}

TEST_F(ParagraphTest, PropertiesAnswerForAllTokensOrNot)
{
    OpenEditor("BT /F1 10 Tf 1 0 0 1 100 700 Tm (a) Tj /F1 12 Tf 1 0 0 1 100 688 Tm (b) Tj ET "
               "0 0 1 RG BT /F1 12 Tf 1 0 0 1 100 600 Tm (c) Tj ET");
    RecognizingParams p = Params();
    p.MaxRowGap = 20;
    p.RowSpacingGrowth = 100;
    const std::vector<Paragraph::Ptr> paragraphs = Editor()->GetParagraphs(p);
    ASSERT_EQ(1u, paragraphs.size());
    const Paragraph::Ptr paragraph = paragraphs[0];
    EXPECT_EQ(3u, paragraph->GetNumberOfRows());
    double size = -1;
    EXPECT_FALSE(paragraph->GetFontSize(size));
    EXPECT_EQ(-1, size);
    ASSERT_TRUE(paragraph->GetFont());
    // Stroke colours that nothing strokes with do not count.
    EXPECT_FALSE(paragraph->GetStrokeMode());
    EXPECT_EQ((std::vector<double>{0, 0, 0}), paragraph->GetStrokeColor(ColorSpace::SRGB));
    EXPECT_EQ(FillMode::NonZero, paragraph->GetFillMode());

    paragraph->SetFontSize(11);
    EXPECT_TRUE(paragraph->GetFontSize(size));
    EXPECT_EQ(11, size);
    paragraph->SetFillColor(ColorSpace::SRGB, {1, 0, 0});
    EXPECT_EQ((std::vector<double>{1, 0, 0}), paragraph->GetFillColor(ColorSpace::SRGB));

    const PDL::RectAltUS box = paragraph->GetBoundingRectF();
    EXPECT_EQ(100, box.x1);
    EXPECT_EQ(600, box.y1);
    Paragraph::Row row;
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastError([&] { paragraph->GetRow(3, row); }).GetCode());
    paragraph->GetRow(0, row);
    row[0]->Delete();
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { paragraph->GetNumberOfRows(); }).GetCode());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { paragraph->SetFontSize(9); }).GetCode());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
