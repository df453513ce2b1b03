// Text blocks over the text fixture page, edited, saved and read back by
// poppler's pdftotext; every save passes qpdf --check. A second page holds
// text after the block, in the same text object, that no edit may move.
#include <cmath>
#include <functional>
#include <limits>

#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/content/TextFixtureSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

namespace QVT_UNITY_ID {
using Talvorennick::PDL::DAL::Testing::kPage;

namespace {

// Edits here go through a TextBlock set on the page's first TJ, and what pdftotext finds after a
// save is compared with the words measured before the edit, to within 0.01. Block() makes a new
// object on each call over the current content, so it has to be called after the page is opened.
// The second fixture swaps in its own page through OpenPage, which also measures the words again,
// so each edit of its table starts from an unedited page.
class TextBlockFixtureTest : public TextFixtureTest {
protected:
    TextBlock::Ptr Block() { return TextBlock::Ptr(new TextBlock(CorePtr(), m_Content, Nth(OperatorType::TJ))); }
    // Makes one glyph for each byte of codes, each with offset 0, so it suits one-byte codes only.
    // The offset is counted from the start of the line before: Line("Middle", 0, -14) is six
    // glyphs, 14 below that line.
    static TextBlock::NewLine Line(const std::string& codes, double x, double y)
    {
        TextBlock::NewLine line;
        for (char c : codes)
            line.chars.push_back(TextObject::NewChar(std::string(1, c), 0));
        line.offset = PDL::OffsetOC(x, y);
        return line;
    }
};

TEST_F(TextBlockFixtureTest, InBlockModeThePageIsOneBlockOfTwoLines)
{
    DocumentOptions options;
    options.TextAsBlocks = true;
    // A second document on the same in.pdf, because the option is given when a document is opened
    // and the fixture's own document was opened without it here.
    const Document::Ptr doc(
        new Document(FileStream(FilePath("in.pdf"), false, true), COS::SecurityHandler::Ptr(), options, nullptr));
    const Core::Ptr core = doc->DocCore;
    const std::vector<TextObject::Ptr> objects = ListTextObjects(core, core->GetContent(core->PageList().at(0)));
    ASSERT_EQ(1u, objects.size());
    const TextBlock::Ptr block = boost::dynamic_pointer_cast<TextBlock>(objects[0]);
    ASSERT_TRUE(block);
    EXPECT_EQ(2u, block->GetLinesNum());
    EXPECT_EQ(0, block->GetLineOffset(1).dx);
    EXPECT_EQ(-14, block->GetLineOffset(1).dy);
    // The -500 of the second line is a word gap; pdftotext reads it so too.
    EXPECT_EQ(L"Hello World\nSec ond", block->GetText());
    // The block's matrix puts its origin at the start of the first line, 72, 700, with no scaling.
    // The line offset of -14 is therefore also 14 points on the page, baseline 686.
    EXPECT_TRUE(PDL::MatrixOC2US(1, 0, 0, 1, 72, 700) == block->GetTransMtxF());
}

TEST_F(TextBlockFixtureTest, LineSpacingMovesTheSecondLine)
{
    // The factor is multiplied by the font size: 1.5 x 12 gives the leading of 18 looked for
    // below. The second line must then start by T*, which takes that leading, so both operators
    // are checked.
    Block()->AlignVer(1.5);
    const std::string ops = Now();
    EXPECT_NE(std::string::npos, ops.find("18 TL")) << ops;
    EXPECT_NE(std::string::npos, ops.find(" T* ")) << ops;
    const std::vector<Word> after = Words(SaveChecked());
    // From baseline 686 to 682: 4 points further down the page.
    EXPECT_NEAR(Before("Sec").yMin + 4, WordOf(after, "Sec").yMin, 0.01);
    EXPECT_NEAR(72, WordOf(after, "Sec").xMin, 0.01);
}

TEST_F(TextBlockFixtureTest, RightAlignedLinesEndAtTheBlockEdge)
{
    Block()->AlignHor(TextBlock::AlignmentMethod::Right);
    const std::vector<Word> after = Words(SaveChecked());
    // The first line is the longest and its end sets the edge. It must stay where it is, which the
    // check of "Hello" proves, while the shorter line moves right until "ond" ends there.
    const double edge = Before("World").xMax;
    EXPECT_NEAR(edge, WordOf(after, "World").xMax, 0.01);
    EXPECT_NEAR(edge, WordOf(after, "ond").xMax, 0.01);
    EXPECT_NEAR(Before("Hello").xMin, WordOf(after, "Hello").xMin, 0.01);
}

TEST_F(TextBlockFixtureTest, ALineInsertedAndRemovedLeavesThePageAsItWas)
{
    // One block object serves both edits, so it must still find its lines after it has changed the
    // operators itself.
    const TextBlock::Ptr block = Block();
    block->AddLines(1, {Line("Middle", 0, -14)});
    EXPECT_EQ(L"Hello World\nMiddle\nSec ond", block->GetText());
    const std::vector<Word> between = Words(SaveChecked("between.pdf"));
    // The old second line keeps its 14 below the line before it, which is now "Middle", so it goes
    // from baseline 686 to 672. pdftotext counts y downwards, hence the plus.
    EXPECT_NEAR(Before("Sec").yMin + 14, WordOf(between, "Sec").yMin, 0.01);
    block->RemoveLines(1, 1);
    EXPECT_EQ(L"Hello World\nSec ond", block->GetText());
    const std::vector<Word> after = Words(SaveChecked());
    // Equal counts are asserted first because the loop indexes both lists with the same i.
    ASSERT_EQ(m_Before.size(), after.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(m_Before[i].text, after[i].text);
        EXPECT_NEAR(m_Before[i].xMin, after[i].xMin, 0.01) << after[i].text;
        EXPECT_NEAR(m_Before[i].yMin, after[i].yMin, 0.01) << after[i].text;
    }
}

TEST_F(TextBlockFixtureTest, CharactersAndTextChangeInPlace)
{
    // The glyphs after the removed "H" close up, so "ello" starts at 72 where the "H" stood. The
    // other line must not notice.
    Block()->RemoveChars(0, 0, 1);
    const std::vector<Word> removed = Words(SaveChecked("removed.pdf"));
    EXPECT_NEAR(72, WordOf(removed, "ello").xMin, 0.01);
    EXPECT_NEAR(Before("Sec").xMin, WordOf(removed, "Sec").xMin, 0.01);

    // Works on the content already changed by the removal above. The carriage return and the line
    // feed each break the line, which gives three lines; the form feed in the expected output is
    // pdftotext's page end.
    Block()->SetText(L"a\rb\nc");
    const std::string text = RunCommand("pdftotext " + SaveChecked() + " - 2>/dev/null");
    EXPECT_EQ("a\nb\nc\n\n\f", text);
}

TEST_F(TextBlockFixtureTest, RefusedEditsLeaveTheFileAsItWas)
{
    const TextBlock::Ptr block = Block();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::function<void()> > refused = {
        [&] { block->SetText(2, L"x"); },
        [&] { block->SetLineOffset(2, PDL::OffsetOC(0, -14)); },
        [&] { block->AddLines(3, {Line("x", 0, -14)}); },
        [&] { block->RemoveLines(1, 2); },
        [&] { block->OffsetChar(1, 6, 5, false); },
        [&] { block->AddChars(0, 12, L"x"); },
        [&] { block->RemoveChars(1, 5, 2); },
        [&] { block->AlignHor(static_cast<TextBlock::AlignmentMethod>(4)); },
        [&] { block->AlignVer(nan); },
        [&] { block->SetLineOffset(1, PDL::OffsetOC(nan, 0)); },
    };
    // All ten calls share one block, so a refusal may not leave it half changed for the next. The
    // index is printed because the lambdas have no names.
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_NE("", LastError(refused[i]).GetCode()) << i;
    EXPECT_FALSE(Recorded());
    // Compares the objects as qpdf lists them and not the bytes, since a save may lay out the same
    // objects differently in the file.
    const std::string json = "--json --json-key=objects ";
    EXPECT_EQ(Qpdf(json + FilePath("in.pdf")), Qpdf(json + SaveChecked()));
}

// The same page with text after the block: "After" on its last line, in a
// smaller size, and "Next" on a line of its own.
class TextAfterBlockTest : public TextBlockFixtureTest {
protected:
    // Calls TextTest::SetUp directly, passing over the classes between, because OpenPage supplies
    // the page.
    void SetUp() override
    {
        TextTest::SetUp();
        OpenPage();
    }
    void OpenPage()
    {
        // The content is let go before the document it was taken from.
        m_Content.reset();
        m_Doc.reset();
        // The last two characters of kPage are cut off and the new operators put in their place,
        // with an ET of their own, so they share the text object. The Tf ends the block. " After"
        // starts wherever the pen stands and "Next" is placed from the last line's start, so an
        // edit of the block could shift both.
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R "
                    "/Resources << /Font << /F1 20 0 R >> >> >>")
            .Stream(4, "", std::string(kPage).substr(0, std::string(kPage).size() - 2) +
                               "/F1 10 Tf ( After) Tj 0 -30 Td (Next) Tj ET")
            .Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
            .XRef("/Size 21 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text(), 5);
        m_Content = TheCore().GetContent(TheCore().PageList().at(0));
        TheCore().TakeSnapshot();
        m_Before = Words(FilePath("in.pdf"));
        // Hello, World, Sec, ond, After and Next.
        ASSERT_EQ(6u, m_Before.size());
    }
};

TEST_F(TextAfterBlockTest, NoEditMovesTheTextAfterTheBlock)
{
    const std::vector<std::pair<const char*, std::function<void(TextBlock&)> > > edits = {
        {"whole text", [](TextBlock& b) { b.SetText(L"a\rb\nc"); }},
        {"one line", [](TextBlock& b) { b.SetText(1, L"Other words"); }},
        {"line offset", [](TextBlock& b) { b.SetLineOffset(1, PDL::OffsetOC(10, -20)); }},
        {"line at 0", [&](TextBlock& b) { b.AddLines(0, {Line("First", 0, 0)}); }},
        {"line at 1", [&](TextBlock& b) { b.AddLines(1, {Line("Mid", 8, -14)}); }},
        {"line at 2", [&](TextBlock& b) { b.AddLines(2, {Line("Last", 0, -14)}); }},
        {"remove 0", [](TextBlock& b) { b.RemoveLines(0, 1); }},
        {"remove 1", [](TextBlock& b) { b.RemoveLines(1, 1); }},
        {"move glyph", [](TextBlock& b) { b.OffsetChar(1, 0, 10, true); }},
        {"add glyphs", [](TextBlock& b) { b.AddChars(1, 6, L"xx"); }},
        {"remove glyphs", [](TextBlock& b) { b.RemoveChars(1, 3, 3); }},
        {"right", [](TextBlock& b) { b.AlignHor(TextBlock::AlignmentMethod::Right); }},
        {"justify", [](TextBlock& b) { b.AlignHor(TextBlock::AlignmentMethod::Justify); }},
        {"spacing", [](TextBlock& b) { b.AlignVer(2); }},
    };
    for (const auto& edit : edits) {
        OpenPage();
        edit.second(*Block());
        const std::vector<Word> after = Words(SaveChecked());
        // Without this check an edit that did nothing would pass, since the words after the block
        // would not have moved either. A different word count settles it before the lists are
        // indexed together.
        bool changed = after.size() != m_Before.size();
        for (std::size_t i = 0; !changed && i < after.size(); ++i)
            changed = after[i].text != m_Before[i].text || std::fabs(after[i].xMin - m_Before[i].xMin) > 0.01 ||
                      std::fabs(after[i].yMin - m_Before[i].yMin) > 0.01;
        EXPECT_TRUE(changed) << edit.first;
        for (const char* word : {"After", "Next"}) {
            EXPECT_NEAR(Before(word).xMin, WordOf(after, word).xMin, 0.01) << edit.first << " " << word;
            EXPECT_NEAR(Before(word).yMin, WordOf(after, word).yMin, 0.01) << edit.first << " " << word;
        }
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
