// Tokens over a small document of real content, checked through saved
// files with qpdf and mutool: paths, text and images drawn together, line
// widths shared by two paths, state set outside a q ... Q level, and a page
// with a user unit.
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/content/TokenRenderSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Builds a four-page file in memory. Page 0 paints, in this order, a stroked line, the text, the
// image /Im1, an inline image and a filled rectangle, so Vector(0) and Vector(1) are the line and
// the rectangle, and Picture(0) and Picture(1) are /Im1 and the inline image. A change to the
// order of the streams moves these indices and the strings the tests expect.
std::string FixtureDocument()
{
    // The length is passed because the first sample is a zero byte, at which a plain C string
    // would end. Two by two samples of 8 bits in one component make the 4 bytes.
    const std::string inlineImage = "BI /W 2 /H 2 /CS /G /BPC 8 ID " + std::string("\x00\x40\x80\xc0", 4) + " EI";
    const std::string resources = "<< /Font << /F1 20 0 R >> /XObject << /Im1 21 0 R >> >>";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 10 0 R /Resources " + resources +
                    " >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 11 0 R >>")
        .Obj(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 12 0 R >>")
        .Obj(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /UserUnit 2 /Contents 13 0 R /Resources " +
                    resources + " >>")
        .Stream(10, "",
                "q 1 0 0 RG 2 w 100 100 m 200 200 l S Q\n"
                "BT /F1 12 Tf 50 700 Td (Hello) Tj ET\n"
                "q 100 0 0 50 300 500 cm /Im1 Do Q\n"
                "q 20 0 0 20 50 50 cm " +
                    inlineImage +
                    " Q\n"
                    "0 0 1 rg 400 100 50 50 re f\n")
        .Stream(11, "", "3 w 10 10 m 100 10 l S 10 20 m 100 20 l S")
        .Stream(12, "",
                "4 w q 10 10 m 100 10 l S Q 10 20 m 100 20 l S "
                "2 0 0 2 0 0 cm q 10 30 m 100 30 l S Q 10 40 m 100 40 l S")
        .Stream(13, "", "q 10 0 0 10 5 5 cm /Im1 Do Q")
        .Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Stream(21, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                "\x80")
        .XRef("/Size 22 /Root 1 0 R");
    return pdf.Text();
}

class TokenFixtureTest : public TokenTest {
protected:
    void SetUp() override
    {
        TokenTest::SetUp();
        m_Doc = OpenBytes(FixtureDocument(), 5);
    }
    // The index counts from 0, while Trace takes qpdf's page numbers, which count from 1:
    // OnPage(2) goes with Trace(..., 3, ...).
    void OnPage(std::size_t index)
    {
        m_Content = TheCore().GetContent(TheCore().PageList().at(index));
        TheCore().TakeSnapshot();
    }
    // The numbers of one attribute of the traced elements of a page.
    static std::vector<std::vector<double> > Trace(const std::string& path, std::size_t page,
                                                   const std::string& element, const std::string& attribute)
    {
        // The page is split into a file of its own, so that elements of the other pages don't
        // appear in the trace. A second call for the same path overwrites that file, which is
        // harmless because the result is already parsed into numbers.
        const std::string single = path + ".page.pdf";
        RunCommand("qpdf " + path + " --pages " + path + " " + std::to_string(page) + " -- " + single);
        std::vector<std::vector<double> > result;
        for (const std::string& value : Traced(single, element, attribute))
            result.push_back(Numbers(value));
        return result;
    }
};

TEST_F(TokenFixtureTest, TranslatingTheImageRewritesItsCmAndMutoolAgrees)
{
    OnPage(0);
    const std::string original = FilePath("in.pdf");
    const ImageToken::Ptr image = Picture(0);
    image->Translate(PDL::OffsetUS(10, 20));
    // Only the last two operands move: 300 + 10 = 310 and 500 + 20 = 520.
    EXPECT_NE(std::string::npos, Now().find("q 100 0 0 50 310 520 cm /Im1 Do Q")) << Now();
    ExpectCachesAgree();
    const std::string saved = SaveChecked();

    const auto before = Trace(original, 1, "fill_image", "transform");
    const auto after = Trace(saved, 1, "fill_image", "transform");
    ASSERT_EQ(2u, before.size());
    ASSERT_EQ(2u, after.size());
    ASSERT_EQ(6u, after[0].size());
    // The first four entries are scale and rotation, which a translation must leave alone.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(before[0][i], after[0][i]);
    // Device space has its y axis downwards.
    EXPECT_DOUBLE_EQ(before[0][4] + 10, after[0][4]);
    EXPECT_DOUBLE_EQ(before[0][5] - 20, after[0][5]);
    // Entry 1 is the inline image, which has its own cm and must not move with the first.
    EXPECT_EQ(before[1], after[1]);
}

TEST_F(TokenFixtureTest, AWidthForTheFirstOfTwoPathsLeavesTheSecond)
{
    OnPage(1);
    Vector(0)->SetLineWidth(6);
    // Both paths drew with the single 3 w. It becomes 6 w, and 3 w has to be set again before the
    // second path, which would otherwise be stroked at 6 too.
    EXPECT_EQ("6 w 10 10 m 100 10 l S 3 w 10 20 m 100 20 l S", Now());
    const auto widths = Trace(SaveChecked(), 2, "stroke_path", "linewidth");
    EXPECT_EQ((std::vector<std::vector<double> >{{6}, {3}}), widths);
}

TEST_F(TokenFixtureTest, StateOutsideTheTokensLevelIsNotRewritten)
{
    OnPage(2);
    // This path gets its width from the 4 w before its q. Rewriting that operator would widen the
    // other three paths as well, so the new width has to stay inside the q ... Q.
    Vector(0)->SetLineWidth(8);
    Vector(2)->Translate(PDL::OffsetUS(10, 20));
    ExpectCachesAgree();
    const std::string saved = SaveChecked();
    EXPECT_EQ((std::vector<std::vector<double> >{{8}, {4}, {4}, {4}}),
              Trace(saved, 3, "stroke_path", "linewidth"));
    const auto before = Trace(FilePath("in.pdf"), 3, "stroke_path", "transform");
    const auto after = Trace(saved, 3, "stroke_path", "transform");
    ASSERT_EQ(4u, after.size());
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[1], after[1]);
    // The path is drawn under a cm that doubles everything, yet the offset arrives as 10 and 20,
    // not as 20 and 40: it is not measured in the path's own scaled coordinates.
    EXPECT_DOUBLE_EQ(before[2][4] + 10, after[2][4]);
    EXPECT_DOUBLE_EQ(before[2][5] - 20, after[2][5]);
    // The last path shares the doubling cm with the moved one but lies outside its q ... Q, so a
    // move written into that cm would show here.
    EXPECT_EQ(before[3], after[3]);
}

TEST_F(TokenFixtureTest, TheRectangleReadsItsStateAndIsRefilledInPlace)
{
    OnPage(0);
    const VectorToken::Ptr square = Vector(1);
    // The 2 w of the first path ended with its Q, so the rectangle sees the PDF defaults: width 1,
    // butt caps, miter joins and miter limit 10.
    EXPECT_EQ(1, square->GetLineWidth());
    EXPECT_EQ(LineCapStyle::Butt, square->GetLineCap());
    EXPECT_EQ(LineJoinStyle::Miter, square->GetLineJoin());
    EXPECT_EQ(10, square->GetMiterLimit());
    EXPECT_EQ((std::vector<double>{0, 0, 1}), square->GetFillColor(ColorSpace::SRGB));
    EXPECT_EQ(4u, square->GetPointsNum(0));
    EXPECT_TRUE(square->IsSubpathClosed(0));
    square->SetFillColor(ColorSpace::SRGB, {1, 0, 0});
    // Matching from the Q onwards shows that the new rg took the place of 0 0 1 rg and wasn't
    // added after it.
    EXPECT_NE(std::string::npos, Now().find("Q 1 0 0 rg 400 100 50 50 re f")) << Now();
    const std::vector<std::string> colors = Traced(SaveChecked(), "fill_path", "color");
    ASSERT_FALSE(colors.empty());
    // The rectangle is the only filled path in the document, so the last colour traced is its own.
    EXPECT_EQ("1 0 0", colors.back());
}

TEST_F(TokenFixtureTest, ASingularTransformLeavesTheFileAsItWas)
{
    OnPage(0);
    const ImageToken::Ptr image = Picture(0);
    // The determinant is 1 * 1 - 1 * 1 = 0, so the matrix has no inverse. Scaling by 0 and 0 below
    // collapses the image in the same way.
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { image->SetTransMtxF(PDL::MatrixOC2US(1, 1, 1, 1, 0, 0)); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { image->Scale(PDL::PointUS(), 0, 0); }).GetCode());
    const std::string saved = SaveChecked();
    const std::string json = "--json --json-key=objects ";
    // Comparing the objects as JSON leaves aside differences in how the two files are laid out.
    EXPECT_EQ(Qpdf(json + FilePath("in.pdf")), Qpdf(json + saved));
}

TEST_F(TokenFixtureTest, DeleteUndoAndRedoKeepTheSameTokenValid)
{
    OnPage(0);
    const ImageToken::Ptr image = Picture(1);
    image->Delete();
    EXPECT_TRUE(image->IsNull());
    TheCore().TakeSnapshot();
    TheCore().Undo(true);
    // A snapshot was taken after the deletion, and the test undoes twice before it expects the
    // image back. After the Redo below, one Undo is enough.
    TheCore().Undo(true);
    EXPECT_FALSE(image->IsNull());
    TheCore().Redo();
    EXPECT_TRUE(image->IsNull());
    TheCore().Undo(true);
    EXPECT_FALSE(image->IsNull());
    // Separates the move from the steps before it, so that the next Undo takes back the move
    // alone: 51 returns to 50 and the image stays.
    TheCore().TakeSnapshot();
    image->Translate(PDL::OffsetUS(1, 1));
    EXPECT_EQ(51, image->GetTranslateX());
    TheCore().Undo(true);
    EXPECT_EQ(50, image->GetTranslateX());
    TheCore().Redo();
    EXPECT_EQ(51, image->GetTranslateX());
    // With the deletion undone, the saved page must again draw both images.
    EXPECT_EQ(2u, Trace(SaveChecked(), 1, "fill_image", "transform").size());
}

TEST_F(TokenFixtureTest, PlacementIsInUserSpaceWhateverTheUserUnit)
{
    OnPage(3);
    const ImageToken::Ptr image = Picture();
    EXPECT_EQ(5, image->GetTranslateX());
    image->Translate(PDL::OffsetUS(10, 20));
    // The user unit of 2 doesn't enter the sums: 5 + 10 = 15 and 5 + 20 = 25.
    EXPECT_EQ("q 10 0 0 10 15 25 cm /Im1 Do Q", Now());
    SaveChecked();
}

TEST_F(TokenFixtureTest, EachObjectDrawnAloneMatchesThePageCroppedToItAndThePeers)
{
    OnPage(0);
    // One token for each object painted on the page. The text token is built straight from its
    // showing operator, which the list holds as TJ although the stream writes Tj.
    const Token::Ptr tokens[] = {Vector(0), Vector(1), Picture(0), Picture(1),
                                 Token::Ptr(new TextToken(CorePtr(), m_Content, Nth(OperatorType::TJ)))};
    for (const Token::Ptr& token : tokens) {
        // At 72 dpi one unit of this page is one pixel; at 150 it is about 2.08, so edges fall
        // between pixels.
        for (double dpi : {72.0, 150.0}) {
            SCOPED_TRACE(int(token->GetType()));
            ExpectAloneMatchesPage(*token, CorePtr(), FilePath("in.pdf"), 0, dpi, 4, FilePath("peer"));
        }
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
