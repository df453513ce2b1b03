// Text tokens over a page of two lines of Helvetica, edited, saved and read
// back by poppler's pdftotext and pdffonts; every save passes qpdf --check.
#include "pdl/dal/content/TextFixtureSupport.h"
#include "pdl/dal/content/TokenRenderSupport.h"
#include "pdl/dal/fonts/FontFilesSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

// Every test starts from a freshly opened page. Before() holds the word boxes measured ahead of
// any edit, so the expected values come from poppler and not from the model under test.
TEST_F(TextFixtureTest, TheTokensReadTheirTextPlacementAndGlyphs)
{
    const TextToken::Ptr first = Text(0);
    const TextToken::Ptr second = Text(1);
    EXPECT_EQ(L"Hello World", first->GetText());
    // The space has no glyph: it is read from the -500 gap in the TJ array, so the text has seven
    // characters while GetCharsNum below counts six.
    EXPECT_EQ(L"Sec ond", second->GetText());
    EXPECT_TRUE(PDL::MatrixOC2US(1, 0, 0, 1, 72, 700) == first->GetTransMtxF());
    // Td moves from the start of the line, not from the end of the shown text: x stays 72 and y is
    // 700 - 14 = 686.
    EXPECT_TRUE(PDL::MatrixOC2US(1, 0, 0, 1, 72, 686) == second->GetTransMtxF());
    EXPECT_EQ(11u, first->GetCharsNum());
    EXPECT_EQ(6u, second->GetCharsNum());
    // Glyph 3 is the "o" after the gap, shifted by 500 / 1000 * 12 = 6 units.
    EXPECT_DOUBLE_EQ(6.0, second->GetCharOffset(3));
    const TextObject::OldChar h = first->GetChars().at(0);
    EXPECT_EQ(L"H", h.text);
    EXPECT_EQ("\x48", h.code);
    EXPECT_EQ(0, h.box.x1);
    // Helvetica's 722 units; the model measures the installed substitute.
    EXPECT_NEAR(8.664, h.box.x2, 0.01);
    // The box through the placement is where poppler sees the word.
    const PDL::RectAltUS box = second->GetBoundingRectF();
    // Only x is compared, because pdftotext measures y down from the top of the page.
    EXPECT_NEAR(Before("Sec").xMin, box.x1, 0.01);
    EXPECT_NEAR(Before("ond").xMax, box.x2, 0.05);
}

TEST_F(TextFixtureTest, ALargerFirstLineLeavesTheSecondWhereItWas)
{
    // Both lines share one Tf, so the second must get size 12 back. Its yMin would shift with a
    // larger font even if its baseline stayed.
    Text(0)->SetFontSize(24);
    const std::vector<Word> after = Words(SaveChecked());
    EXPECT_NEAR(72, WordOf(after, "Sec").xMin, 0.01);
    EXPECT_NEAR(Before("Sec").yMin, WordOf(after, "Sec").yMin, 0.01);
    // The line starts at x = 72, so the width measured from there doubles with the size.
    EXPECT_NEAR(2 * (Before("Hello").xMax - 72), WordOf(after, "Hello").xMax - 72, 0.05);
}

TEST_F(TextFixtureTest, NewTextLeavesTheSecondLineInPlace)
{
    Text(0)->SetText(L"Hi");
    const std::vector<Word> after = Words(SaveChecked());
    ASSERT_EQ(3u, after.size());
    EXPECT_EQ("Hi", after[0].text);
    EXPECT_NEAR(Before("Sec").xMin, WordOf(after, "Sec").xMin, 0.01);
    EXPECT_NEAR(Before("Sec").yMin, WordOf(after, "Sec").yMin, 0.01);
}

TEST_F(TextFixtureTest, RemovingTheFirstGlyphStartsTheRestAtTheLineStart)
{
    // Without the H, "ello" must start at 72 and not at 72 + 8.664, where it stood before.
    Text(0)->RemoveChars(0, 1);
    const std::vector<Word> after = Words(SaveChecked());
    EXPECT_NEAR(72, WordOf(after, "ello").xMin, 0.01);
    EXPECT_NEAR(Before("Sec").xMin, WordOf(after, "Sec").xMin, 0.01);
}

TEST_F(TextFixtureTest, OffsettingAGlyphMovesTheRestOfItsLine)
{
    // Glyph 6 is the "W", since "Hello" and the space take 0 to 5.
    Text(0)->OffsetChar(6, 10, false);
    const std::vector<Word> after = Words(SaveChecked());
    EXPECT_NEAR(Before("World").xMin + 10, WordOf(after, "World").xMin, 0.01);
    EXPECT_NEAR(Before("Hello").xMin, WordOf(after, "Hello").xMin, 0.01);
    EXPECT_NEAR(Before("Sec").xMin, WordOf(after, "Sec").xMin, 0.01);
}

TEST_F(TextFixtureTest, MovingAndDeletingTokensKeepsTheOtherLine)
{
    // The move comes first, so the deletion has to preserve the moved position, not the original
    // one.
    Text(1)->Translate(PDL::OffsetUS(10, -5));
    Text(0)->Delete();
    const std::vector<Word> after = Words(SaveChecked());
    ASSERT_EQ(2u, after.size());
    EXPECT_NEAR(Before("Sec").xMin + 10, WordOf(after, "Sec").xMin, 0.01);
    // Moving down by 5 in user space raises yMin by 5, as y is flipped there.
    EXPECT_NEAR(Before("Sec").yMin + 5, WordOf(after, "Sec").yMin, 0.01);
    EXPECT_NEAR(Before("ond").xMin + 10, WordOf(after, "ond").xMin, 0.01);
}

TEST_F(TextFixtureTest, AnEmbeddedFontFromAFileShowsTheSameText)
{
    const ADP::Dictionary_FontPtr liberation = TheCore().AddFontResADP(ResFont("LiberationSans-Regular.ttf"), true);
    // The count is taken before SetFont, so the check holds whatever loading the font has already
    // added.
    const std::int64_t uses = GetSysFontRefCount(TheCore(), liberation);
    Text(0)->SetFont(Font::ConstPtr(new Font(CorePtr(), liberation)));
    EXPECT_EQ(uses + 1, GetSysFontRefCount(TheCore(), liberation));
    const std::string saved = SaveChecked();
    EXPECT_EQ(Compact(RunCommand("pdftotext " + FilePath("in.pdf") + " - 2>/dev/null")),
              Compact(RunCommand("pdftotext " + saved + " - 2>/dev/null")));
    bool embedded = false;
    // The name is searched for as a substring, since an embedded subset carries a tag before it.
    for (const PdfFontsRow& row : PdfFonts(saved))
        embedded = embedded || (row.name.find("LiberationSans") != std::string::npos && row.embedded == "yes");
    EXPECT_TRUE(embedded) << RunCommand("pdffonts " + saved);
    EXPECT_NEAR(Before("Sec").xMin, WordOf(Words(saved), "Sec").xMin, 0.01);
}

TEST_F(TextFixtureTest, RefusedChangesLeaveTheFileAsItWas)
{
    const TextToken::Ptr text = Text(0);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { text->SetFontSize(0); }).GetCode());
    const Document::Ptr other = NewDocument();
    const ADP::Dictionary_FontPtr foreign = other->DocCore->AddStdFontResADP(StandardFont::Courier);
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastError([&] { text->SetFont(Font::ConstPtr(new Font(other->DocCore, foreign))); }).GetCode());
    const std::string json = "--json --json-key=objects ";
    // The objects are compared as JSON instead of bytes, so differences in file layout don't
    // matter. One save after both refusals covers the two of them.
    EXPECT_EQ(Qpdf(json + FilePath("in.pdf")), Qpdf(json + SaveChecked()));
}

TEST_F(TextFixtureTest, EachLineDrawnAloneMatchesThePageCroppedToItAndThePeers)
{
    // The boxes of Helvetica's face reach close to the other line: no margin
    // keeps that line out of the crop.
    for (std::size_t n : {0u, 1u})
        for (double dpi : {72.0, 150.0})
            ExpectAloneMatchesPage(*Text(n), CorePtr(), FilePath("in.pdf"), 0, dpi, 0, FilePath("peer"));
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
