// Text blocks: their extent, the glyph walk, the whole text and its tidying,
// lines and characters, and the layout of words and lines. Contents use the
// fonts of TextTest: F2 is 0.6 wide for letters and 0.25 for the space.
#include <cmath>
#include <limits>

#include "pdl/dal/content/TJItems.h"
#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/content/TextTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// The tests open short content streams, run a TextBlock operation and check what the block reads
// back or which operators remain, with Canon bringing the expected text to the form Ops() gives.
// Edits in several tables are followed by one Undo, which must restore the original content.
// Refusals are checked by error code, often with Ops() compared before and after. Positions count
// from the start of the block's first line, so at size 10 the second letter of F2 stands at 6.
const std::size_t kUnset = TextBlock::GlyphProcessor::Unset;

class TextBlockTest : public TextTest {
protected:
    // The block whose first operator is the n-th TJ.
    TextBlock::Ptr Block(std::size_t n = 0)
    {
        // A new block on each call, over the content as it is now, so OpenText has to come first.
        return TextBlock::Ptr(new TextBlock(CorePtr(), m_Content, Nth(OperatorType::TJ, n)));
    }
    // The operators of the content as the writer puts them, erased ones left out.
    std::string Ops() { return Now(); }
};

// Writes down every hook call of a walk.
struct Recorder : TextBlock::GlyphProcessor {
    using GlyphProcessor::GlyphProcessor;
    bool OnStartLine(const Token::OpIt&, const PDL::OffsetOC& offset,
                     const CEL::Point<ObjectContextSpace>& start) override
    {
        log += "L(" + N(offset.dx) + "," + N(offset.dy) + ";" + N(start.x) + "," + N(start.y) + ")";
        return true;
    }
    bool OnTextOp(const Token::OpIt&) override
    {
        log += "T";
        return true;
    }
    // Logs the code, the item's index in its TJ and the byte's place in that item, so "Gb01" is
    // code b in item 0 at byte 1. The left edges go into a list of their own, which keeps the
    // glyph widths out of the log.
    bool OnGlyph(const Token::OpIt&, std::size_t item, std::size_t byte, const std::string& code,
                 const std::wstring&, const PDL::RectAltOC& box, const PDL::SegmentOC&) override
    {
        log += "G" + code + std::to_string(item) + std::to_string(byte);
        lefts.push_back(box.x1);
        return true;
    }
    // A walk bounded to some glyphs can stop before the line's end, and then the log has no "E".
    bool OnEndLine(const PDL::RectAltTE&, const PDL::MatrixTE2UTS&, const PDL::MatrixUTS2UTS&) override
    {
        log += "E";
        return true;
    }
    // A stream prints -12 as "-12", where std::to_string would give "-12.000000" and make the
    // expected logs long.
    static std::string N(double v)
    {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    std::string log;
    std::vector<double> lefts;
};

TEST_F(TextBlockTest, TheBlockReachesItsLastTJBeforeAnyOtherOperator)
{
    struct Case {
        const char* content;
        std::size_t last; // index of the block's last operator
    };
    // Operators count from BT at 0. In the first case Tc and T* stay inside the block and the Tf
    // at 6 ends it, though it sets the same font again, so the last is the TJ at 5. A trailing Td
    // is left out because the block ends on a TJ. Tz, Ts and Tr end it too, even with the default
    // 100 for Tz.
    const Case cases[] = {
        {"BT /F2 10 Tf (a) Tj 1 Tc T* (b) Tj /F2 10 Tf (c) Tj ET", 5},
        {"BT /F2 10 Tf (a) Tj 0 -5 Td ET", 2},
        {"BT /F2 10 Tf (a) Tj 0 -5 Td (b) Tj", 4},
        {"BT /F2 10 Tf (a) Tj 100 Tz (b) Tj ET", 2},
        {"BT /F2 10 Tf (a) Tj 2 Ts (b) Tj ET", 2},
        {"BT /F2 10 Tf (a) Tj 1 Tr (b) Tj ET", 2},
    };
    for (const Case& c : cases) {
        OpenText(c.content);
        EXPECT_EQ(c.last, IndexOf(Block()->GetTokenLastOpIt())) << c.content;
    }
    // Only erased operators between two TJs: one block.
    OpenText("BT /F2 10 Tf (a) Tj 1 Tz (b) Tj ET");
    // The erased Tz keeps its index, so the second TJ is still operator 4.
    m_Content->EraseOperator(At(3));
    EXPECT_EQ(4u, IndexOf(Block()->GetTokenLastOpIt()));

    // Operator 0 is the BT, and a block can only start at a TJ.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { TextBlock(CorePtr(), m_Content, At(0)); }).GetCode());
}

TEST_F(TextBlockTest, ANewBlockIsCompletedOrRefusedWithoutAChange)
{
    OpenText("");
    const Font::ConstPtr helvetica(new Font(CorePtr(), TheCore().AddStdFontResADP(StandardFont::Helvetica)));
    // A bare TJ, with no BT, font or place around it. The constructor with font, size and matrix
    // has to supply these.
    const Token::OpIt tj = m_Content->InsertOperator(End(), new ADP::Content::Operator_TJ(StringItem("")));
    const std::string before = Ops();
    const PDL::MatrixOC2US place(1, 0, 0, 1, 100, 100);
    for (double size : {0.0, -12.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(Code(ERR_WRONG_PARAM),
                  LastError([&] { TextBlock(CorePtr(), m_Content, tj, helvetica, size, place); }).GetCode());
    // The determinant is 1 x 0 - 0 x 0 = 0, so this matrix cannot be inverted.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] {
                  TextBlock(CorePtr(), m_Content, tj, helvetica, 12, PDL::MatrixOC2US(1, 0, 0, 0, 0, 0));
              }).GetCode());
    // The refused constructors must not have put a BT or Tf around the TJ before they failed.
    EXPECT_EQ(before, Ops());
    const TextBlock block(CorePtr(), m_Content, tj, helvetica, 12, place);
    EXPECT_EQ(Canon("BT /F0 12 Tf 1 0 0 1 100 100 Tm [()] TJ ET"), Ops());
    EXPECT_TRUE(place == block.GetTransMtxF());
}

TEST_F(TextBlockTest, TheLineOperatorListHasAnEntryPerLine)
{
    OpenText("BT /F2 10 Tf 12 TL (a) Tj T* T* (b) Tj ET");
    const TextBlock::LineOpIts ops = Block()->GetOpIts();
    ASSERT_EQ(3u, ops.first.size());
    EXPECT_EQ(1u, ops.first[0].size());
    EXPECT_TRUE(ops.first[1].empty());
    EXPECT_EQ(1u, ops.first[2].size());
    // The second list holds the operators that start a line. The first line needs none, so the
    // list is one shorter than the first: three lines, started at operators 4 and 5.
    ASSERT_EQ(2u, ops.second.size());
    EXPECT_EQ(4u, IndexOf(ops.second[0]));
    EXPECT_EQ(5u, IndexOf(ops.second[1]));
    OpenText("BT /F2 10 Tf (a) Tj ET");
    EXPECT_EQ(1u, Block()->GetOpIts().first.size());
    EXPECT_TRUE(Block()->GetOpIts().second.empty());
}

TEST_F(TextBlockTest, TheWalkReportsLinesTextOperatorsAndGlyphs)
{
    struct Case {
        const char* content;
        bool state;
        const char* log;
    };
    // With state false the line starts come out as 0,0, as the third and fourth cases show on the
    // same content. The last case has an empty line: it is started and ended, with no T between,
    // and the next line counts its offset from it.
    const Case cases[] = {
        {"BT /F2 10 Tf (ab) Tj ET", false, "L(0,0;0,0)TGa00Gb01E"},
        // A Td along the line keeps the line.
        {"BT /F2 10 Tf (a) Tj 10 0 Td (b) Tj ET", true, "L(0,0;0,0)TGa00TGb00E"},
        {"BT /F2 10 Tf (a) Tj 0 -14 Td (b) Tj ET", true, "L(0,0;0,0)TGa00EL(0,-14;0,-14)TGb00E"},
        {"BT /F2 10 Tf (a) Tj 0 -14 Td (b) Tj ET", false, "L(0,0;0,0)TGa00EL(0,0;0,0)TGb00E"},
        {"BT /F2 10 Tf 12 TL (a) Tj T* T* (b) Tj ET", true, "L(0,0;0,0)TGa00EL(0,-12;0,-12)EL(0,-12;0,-24)TGb00E"},
    };
    for (const Case& c : cases) {
        OpenText(c.content);
        Recorder recorder(c.state);
        Block()->EnumGlyphs(recorder);
        EXPECT_EQ(c.log, recorder.log) << c.content;
    }

    OpenText("BT /F2 10 Tf [(A) -500 (B)] TJ ET");
    // "A" takes 6, and -500 moves the pen right by 0.5 x 10 = 5, so "B" starts at 11.
    Recorder pen(true);
    Block()->EnumGlyphs(pen);
    EXPECT_EQ((std::vector<double>{0, 11}), pen.lefts);
    // Word spacing for the one-byte space only.
    OpenText("BT /F2 10 Tf 3 Tw (a b) Tj ET");
    // The space starts at 6 and takes 2.5 + 3 = 5.5, so "b" starts at 11.5. "a" and "b" get no
    // extra.
    Recorder spaced(true);
    Block()->EnumGlyphs(spaced);
    EXPECT_EQ((std::vector<double>{0, 6, 11.5}), spaced.lefts);
    // Earlier text of the line moves the pen and is not reported.
    OpenText("BT /F2 10 Tf (xy) Tj /F2 10 Tf (a) Tj ET");
    // The block starts at the second TJ, but "xy" took 12 of the line before it. The line start is
    // still reported as 0,0 while "a" stands at 12.
    Recorder later(true);
    Block(1)->EnumGlyphs(later);
    EXPECT_EQ("L(0,0;0,0)TGa00E", later.log);
    EXPECT_EQ((std::vector<double>{12}), later.lefts);
}

TEST_F(TextBlockTest, BoundedWalksStopAndReportWhatTheyMissed)
{
    OpenText("BT /F2 10 Tf (abc) Tj 0 -5 Td 0 -5 Td (abcde) Tj ET");
    const TextBlock::Ptr block = Block();
    Recorder line5(false, 5, 5);
    const CEL::Error missing = LastError([&] { block->EnumGlyphs(line5); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), missing.GetCode());
    EXPECT_EQ(L"5", missing.GetData(0));
    EXPECT_EQ(L"2", missing.GetData(1));
    EXPECT_EQ("", line5.log);

    Recorder past(false, 0, 4, 4);
    const CEL::Error few = LastError([&] { block->EnumGlyphs(past); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), few.GetCode());
    EXPECT_EQ(L"2", few.GetData(1));
    Recorder empty(false, 1, 4, 4);
    EXPECT_EQ(std::to_wstring(kUnset), LastError([&] { block->EnumGlyphs(empty); }).GetData(1));

    Recorder two(false, 2, 0, 1);
    block->EnumGlyphs(two);
    EXPECT_EQ("L(0,0;0,0)TGa00Gb01", two.log);
    // A range that ends before it starts is refused when the processor is made, before any walk.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([] { Recorder r(false, 3, 2); }).GetCode());
}

TEST_F(TextBlockTest, TheWholeTextHasALineFeedBetweenLinesAndNoSpaces)
{
    // The line without a TJ still counts, hence two line feeds in a row. The -100 leaves a gap of
    // only 1 at size 10, too small to split "World".
    OpenText("BT /F2 10 Tf 12 TL (Hello) Tj T* T* [(Wor) -100 (ld)] TJ ET");
    EXPECT_EQ(L"Hello\n\nWorld", Block()->GetText());
    OpenText("BT /F2 10 Tf [] TJ ET");
    EXPECT_EQ(L"", Block()->GetText());
}

// A block's text, and each line's, spells the Latin ligatures out.
TEST_F(TextBlockTest, LigaturesAreSpeltOutInTheText)
{
    // Each octal escape is one glyph that stands for several letters. "file" has three glyphs and
    // "office" four, so a glyph index is not an index into the text.
    Open("BT /L 10 Tf 12 TL (\\001le) Tj T* (o\\002ce) Tj ET", "<< /Font << /L 30 0 R >> >>", [](PdfText& pdf) {
        pdf.Obj(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                    "/Encoding << /Differences [1 /fi /ffi] >> >>");
    });
    EXPECT_EQ(L"file\noffice", Block()->GetText());
    EXPECT_EQ(L"office", Block()->GetText(1));
}

// F2 at 10: letters 6 wide, the space 2.5, the tolerance width 2. A gap
// wider than half of 2 between glyphs of a line gives one space, however
// wide, whether an adjustment, a move of Td or the next TJ makes it (a
// justified line's narrow word gaps among them); kerning, a move back and a
// gap beside a space glyph give none. A line's text is the same.
TEST_F(TextBlockTest, WordGapsOnALineGiveSpaces)
{
    struct Case {
        const char* content;
        const wchar_t* text;
    };
    // In the first case the gaps are 2, 1, 1.01 and 7.5, and only the 1 gives no space. In the
    // second "cd" ends at 27 and "ef" starts at 29, a gap of 2. In the third the gap is 1 and then
    // the pen goes back. With Tz 200 gaps and limit both double: -100 gives 2 against a limit of
    // 2, and -101 gives 2.02.
    const Case cases[] = {
        {"BT /F2 10 Tf [(ab) -200 (cd) -100 (ef) -101 (gh) -750 (ij)] TJ ET", L"ab cdef gh ij"},
        {"BT /F2 10 Tf (ab) Tj 15 0 Td (cd) Tj 14 0 Td (ef) Tj ET", L"ab cd ef"},
        {"BT /F2 10 Tf (ab) Tj 13 0 Td (cd) Tj -20 0 Td (ef) Tj ET", L"abcdef"},
        {"BT /F2 10 Tf 12 TL (ab) Tj [-300 (cd )] TJ [-900 (ef)] TJ T* ( gh) Tj ET", L"ab cd ef\n gh"},
        {"BT /F2 10 Tf 200 Tz [(ab) -100 (cd) -101 (ef)] TJ ET", L"abcd ef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        OpenText(c.content);
        EXPECT_EQ(c.text, Block()->GetText());
        const std::wstring all = c.text;
        // Without a line feed find returns npos, and substr then takes the whole text.
        EXPECT_EQ(all.substr(0, all.find(L'\n')), Block()->GetText(0));
    }
}

TEST_F(TextBlockTest, TheSpaceCodeIsLookedForOncePerFont)
{
    // F5 has no space, F2 has one: the model answers for every text object
    // after the first from what it kept, "none" included.
    OpenText("BT /F5 10 Tf (ab) Tj ET BT /F5 10 Tf (cd) Tj ET BT /F2 10 Tf (ab) Tj ET "
             "BT /F2 10 Tf [(c) -300 (d)] TJ ET");
    EXPECT_EQ(L"cd", Block(1)->GetText());
    EXPECT_EQ(L"c d", Block(3)->GetText());
    // Reads all four again, so that a second search for either font would show in the counts
    // below.
    for (std::size_t n = 0; n < 4; ++n)
        Block(n)->GetText();
    std::string code = "x";
    const FontKit::BasicFont::Ptr none = TheCore().Fonts.CacheFont(FontNamed("F5"));
    // A failed lookup empties the string it is given, so the "x" must be gone.
    EXPECT_FALSE(none->GetSpaceCode(code));
    EXPECT_EQ("", code);
    // Still one, after two blocks, their second reading and the direct call just above.
    EXPECT_EQ(1u, none->GetSpaceLookups());
    const FontKit::BasicFont::Ptr some = TheCore().Fonts.CacheFont(FontNamed("F2"));
    EXPECT_TRUE(some->GetSpaceCode(code));
    EXPECT_EQ(" ", code);
    EXPECT_EQ(1u, some->GetSpaceLookups());
}

TEST_F(TextBlockTest, NewTextBreaksAtEachCarriageReturnAndLineFeed)
{
    struct Case {
        const char* content;
        const wchar_t* text;
        const char* after;
    };
    // Carriage return and line feed are two breaks, so "\r\n" makes an empty line between A and B.
    // New lines go one font size down, 10, and not by the 12 of TL, and old offsets such as 3 -2
    // are dropped. Empty text still leaves an empty TJ, because a block needs its first one.
    const Case cases[] = {
        {"BT /F2 10 Tf (x) Tj ET", L"A\r\nB", "BT /F2 10 Tf (A) Tj 0 -10 Td 0 -10 Td (B) Tj ET"},
        {"BT /F2 10 Tf (x) Tj ET", L"A\nB", "BT /F2 10 Tf (A) Tj 0 -10 Td (B) Tj ET"},
        {"BT /F2 10 Tf 12 TL (x) Tj T* (y) Tj 5 -3 Td (z) Tj ET", L"", "BT /F2 10 Tf 12 TL [] TJ ET"},
        {"BT /F2 10 Tf 12 TL (x) Tj 3 -2 Td (y) Tj ET", L"a\nb\nc\nd",
         "BT /F2 10 Tf 12 TL (a) Tj 0 -10 Td (b) Tj 0 -10 Td (c) Tj 0 -10 Td (d) Tj ET"},
        // The middle line lost its empty TJ to the tidying; it gets a new one.
        {"BT /F2 10 Tf 12 TL (x) Tj T* [] TJ T* (z) Tj ET", L"a\nb\nc",
         "BT /F2 10 Tf 12 TL (a) Tj 0 -10 Td (b) Tj 0 -10 Td (c) Tj ET"},
    };
    for (const Case& c : cases) {
        OpenText(c.content);
        const TextBlock::Ptr block = Block();
        block->SetText(c.text);
        EXPECT_EQ(Canon(c.after), Ops()) << c.content;
        std::wstring want = c.text;
        // A carriage return put in is read back as a line feed, since only the line break itself
        // is kept.
        for (wchar_t& ch : want)
            if (ch == L'\r')
                ch = L'\n';
        EXPECT_EQ(want, block->GetText()) << c.content;
        // One Undo takes back the whole edit, however many operators it replaced.
        TheCore().Undo(true);
        EXPECT_EQ(Canon(c.content), Ops()) << c.content;
    }
    OpenText("BT /F2 10 Tf (x) Tj ET");
    const std::string before = Ops();
    // The first line could be written in F2, but the second has a character the font lacks. The
    // text is refused as a whole, so "ok" must not appear in the content.
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastError([&] { Block()->SetText(L"ok\n\u4e00"); }).GetCode());
    EXPECT_EQ(before, Ops());
}

TEST_F(TextBlockTest, TidyingJoinsItemsAndOperatorsOfALine)
{
    struct Case {
        const char* content;
        const char* after;
    };
    // The zero and the empty string go, and the remaining numbers add up to -120. A T* sets the
    // pen to a new line start, so a trailing adjustment before it has no effect and can go. At the
    // block's end it must stay, since text that follows would start from that pen position.
    const Case cases[] = {
        // The last line keeps its trailing adjustment, another line does not.
        {"BT /F2 10 Tf [(a) 0 (b) -100 -20 ()] TJ ET", "BT /F2 10 Tf [(ab) -120] TJ ET"},
        {"BT /F2 10 Tf [(a) 0 (b) -100 -20 ()] TJ T* (c) Tj ET", "BT /F2 10 Tf (ab) Tj T* (c) Tj ET"},
        // A sum of 0 goes and its neighbours join.
        {"BT /F2 10 Tf [(a) 100 -100 (b)] TJ ET", "BT /F2 10 Tf (ab) Tj ET"},
        // A Tc keeps two TJs apart; an empty TJ in a line goes, never the first.
        {"BT /F2 10 Tf [] TJ [] TJ 1 Tc (b) Tj ET", "BT /F2 10 Tf [] TJ 1 Tc (b) Tj ET"},
        // A trailing adjustment before a Td along the line moves nothing.
        {"BT /F2 10 Tf [(a) -300] TJ 20 0 Td (b) Tj T* (c) Tj ET", "BT /F2 10 Tf (a) Tj 20 0 Td (b) Tj T* (c) Tj ET"},
        // ... but before a Tc it moves the next TJ.
        {"BT /F2 10 Tf [(a) -300] TJ 1 Tc (b) Tj T* (c) Tj ET", "BT /F2 10 Tf [(a) -300] TJ 1 Tc (b) Tj T* (c) Tj ET"},
    };
    for (const Case& c : cases) {
        OpenText(c.content);
        Block()->OptimizeOps();
        EXPECT_EQ(Canon(c.after), Ops()) << c.content;
    }
    // With the Tz erased nothing stands between the two TJs any more, so they join.
    OpenText("BT /F2 10 Tf (a) Tj 1 Tz (b) Tj ET");
    m_Content->EraseOperator(At(3));
    Block()->OptimizeOps();
    EXPECT_EQ(Canon("BT /F2 10 Tf (ab) Tj ET"), Ops());
}

TEST_F(TextBlockTest, LinesAreCountedReadAndReplacedOneByOne)
{
    OpenText("BT /F2 10 Tf (a) Tj 0 0 Td (b) Tj 5 0 Td (c) Tj 0 -1 Td (d) Tj [(x) 0] TJ 1 Tc (y) Tj ET");
    const TextBlock::Ptr block = Block();
    EXPECT_EQ(2u, block->GetLinesNum());
    EXPECT_EQ(L"abc", block->GetText(0));
    EXPECT_EQ(L"dxy", block->GetText(1));
    // The new text goes into the line's first TJ and the other two are removed. The Tc between
    // them stays, as it is no text operator.
    block->SetText(1, L"new");
    EXPECT_EQ(L"abc\nnew", block->GetText());
    EXPECT_EQ(Canon("BT /F2 10 Tf (a) Tj 0 0 Td (b) Tj 5 0 Td (c) Tj 0 -1 Td (new) Tj 1 Tc ET"), Ops());

    const std::string before = Ops();
    // A line break is refused here because this call replaces exactly one line.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { block->SetText(0, L"a\nb"); }).GetCode());
    const CEL::Error missing = LastError([&] { block->SetText(2, L"x"); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), missing.GetCode());
    // The last line the block has, next to the missing index 2.
    EXPECT_EQ(L"1", missing.GetData(1));
    EXPECT_EQ(before, Ops());
}

TEST_F(TextBlockTest, LinesReadTheirBoxesAndEmptyLinesAreAHairline)
{
    // The middle line has a TJ without glyphs, so its box cannot come from glyphs and has to be
    // made from the font and the line's start.
    OpenText("BT /F2 10 Tf 12 TL (ab) Tj T* [] TJ T* (c) Tj ET");
    const std::pair<double, double> y = Extent("F2", 10);
    const TextBlock::OldLines lines = Block()->GetLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(2u, lines[0].chars.size());
    EXPECT_DOUBLE_EQ(0, lines[0].box.x1);
    EXPECT_DOUBLE_EQ(12, lines[0].box.x2);
    EXPECT_DOUBLE_EQ(y.first, lines[0].box.y1);
    EXPECT_DOUBLE_EQ(12, lines[0].baseline.x2);
    EXPECT_TRUE(lines[1].chars.empty());
    // The empty line gets the font's full height, shifted down by 12, and a width of 0.001, so its
    // box is not degenerate.
    EXPECT_NEAR(0.001, lines[1].box.x2 - lines[1].box.x1, 1e-12);
    EXPECT_DOUBLE_EQ(y.first - 12, lines[1].box.y1);
    EXPECT_DOUBLE_EQ(y.second - 12, lines[1].box.y2);
    EXPECT_DOUBLE_EQ(-24, lines[2].baseline.y1);
    EXPECT_EQ(L"c", lines[2].chars.at(0).text);
}

TEST_F(TextBlockTest, ALineMovesAloneAndLineStartsStayShort)
{
    struct Case {
        const char* content;
        std::size_t line;
        double x, y;
        const char* after;
    };
    const Case cases[] = {
        {"BT /F2 10 Tf 14 TL (a) Tj 0 -14 Td (b) Tj T* (c) Tj ET", 1, 0, -14,
         "BT /F2 10 Tf 14 TL (a) Tj 0 -14 Td (b) Tj T* (c) Tj ET"},
        {"BT /F2 10 Tf 14 TL (a) Tj 3 -14 Td (b) Tj T* (c) Tj ET", 1, 0, -14,
         "BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj 3 -14 Td (c) Tj ET"},
        // The last line moves alone.
        {"BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj T* (c) Tj ET", 2, 4, -20,
         "BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj 4 -20 Td (c) Tj ET"},
    };
    for (const Case& c : cases) {
        OpenText(c.content);
        const TextBlock::Ptr block = Block();
        block->SetLineOffset(c.line, PDL::OffsetOC(c.x, c.y));
        EXPECT_EQ(Canon(c.after), Ops()) << c.content;
        EXPECT_EQ(c.y, block->GetLineOffset(c.line).dy) << c.content;
    }
    OpenText("BT /F2 10 Tf 14 TL (a) Tj 0 -14 Td (b) Tj ET");
    const TextBlock::Ptr block = Block();
    // The Td at operator 4 already moves by 0, -14, so nothing is left to pass on to the next line
    // and nothing is recorded.
    EXPECT_EQ(0, block->SetOffset(At(4), PDL::OffsetUTS(0, -14), 14).dx);
    EXPECT_FALSE(Recorded());
    const std::string before = Ops();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& bad : {std::make_pair(std::size_t(0), 1.0), std::make_pair(std::size_t(2), 1.0),
                            std::make_pair(std::size_t(1), inf)})
        EXPECT_EQ(Code(ERR_WRONG_PARAM),
                  LastError([&] { block->SetLineOffset(bad.first, PDL::OffsetOC(0, bad.second)); }).GetCode());
    EXPECT_EQ(before, Ops());
    EXPECT_EQ(0, block->GetLineOffset(0).dy);
}

TEST_F(TextBlockTest, LinesAreInsertedAndRemoved)
{
    // One glyph for each byte, and an offset from the start of the line before.
    const auto line = [](const std::string& codes, double x, double y) {
        TextBlock::NewLine l;
        for (char c : codes)
            l.chars.push_back(TextObject::NewChar(std::string(1, c), 0));
        l.offset = PDL::OffsetOC(x, y);
        return l;
    };
    struct Case {
        const char* content;
        std::size_t at;
        TextBlock::NewLines lines;
        const char* after;
    };
    // An index equal to the line count appends. The line after a new one keeps its vertical
    // distance: with m at -13.5, b goes from -14 to -27.5. With m at x 5, b needs -5 to come back
    // to x 0. At 0 the old first line is placed one font size, 10, below the new one, whatever TL
    // says.
    const Case cases[] = {
        {"BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj ET", 2, {line("c", 0, -14)},
         "BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj T* (c) Tj ET"},
        {"BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj ET", 1, {line("m", 0, -13.5)},
         "BT /F2 10 Tf 14 TL (a) Tj 0 -13.5 Td (m) Tj T* (b) Tj ET"},
        // The old line keeps its horizontal place.
        {"BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj ET", 1, {line("m", 5, -14)},
         "BT /F2 10 Tf 14 TL (a) Tj 5 -14 Td (m) Tj -5 -14 Td (b) Tj ET"},
        // At 0 the new line takes the block's first place.
        {"BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj ET", 0, {line("n", 0, 0)},
         "BT /F2 10 Tf 14 TL (n) Tj 0 -10 Td (a) Tj T* (b) Tj ET"},
    };
    for (const Case& c : cases) {
        OpenText(c.content);
        Block()->AddLines(c.at, c.lines);
        EXPECT_EQ(Canon(c.after), Ops()) << c.content;
        TheCore().Undo(true);
        EXPECT_EQ(Canon(c.content), Ops()) << c.content;
    }
    OpenText("BT /F2 10 Tf 14 TL (a) Tj ET");
    const std::string before = Ops();
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Block()->AddLines(2, {line("x", 0, -14)}); }).GetCode());
    // A line at 0 takes the block's own start, so it may not bring an offset.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Block()->AddLines(0, {line("x", 0, -14)}); }).GetCode());
    // An empty list is accepted and does nothing, even at 0.
    Block()->AddLines(0, {});
    EXPECT_EQ(before, Ops());

    struct Removal {
        const char* content;
        std::size_t first, number;
        const char* after;
    };
    // In the first case the lines start at x 0, 0, 5 and 5. With 1 and 2 gone, d stays at x 5 and
    // moves up to -14. When all lines go, an empty TJ keeps the block. In the last case b takes
    // the block's start, so it moves from x 3 to 0, while c stays at 3 and needs its own Td.
    const Removal removals[] = {
        // Old line 3 keeps its horizontal place and takes line 1's height.
        {"BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj 5 -14 Td (c) Tj T* (d) Tj ET", 1, 2,
         "BT /F2 10 Tf 14 TL (a) Tj 5 -14 Td (d) Tj ET"},
        {"BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj ET", 1, 1, "BT /F2 10 Tf 14 TL (a) Tj ET"},
        {"BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj ET", 0, 2, "BT /F2 10 Tf 14 TL [] TJ ET"},
        {"BT /F2 10 Tf 14 TL (a) Tj 3 -14 Td (b) Tj T* (c) Tj ET", 0, 1, "BT /F2 10 Tf 14 TL (b) Tj 3 -14 Td (c) Tj ET"},
    };
    for (const Removal& r : removals) {
        OpenText(r.content);
        Block()->RemoveLines(r.first, r.number);
        EXPECT_EQ(Canon(r.after), Ops()) << r.content;
        TheCore().Undo(true);
        EXPECT_EQ(Canon(r.content), Ops()) << r.content;
    }
    OpenText("BT /F2 10 Tf 14 TL (a) Tj T* (b) Tj ET");
    const std::string kept = Ops();
    // Removing zero lines is an error, unlike adding an empty list.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Block()->RemoveLines(1, 0); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Block()->RemoveLines(1, 2); }).GetCode());
    EXPECT_EQ(kept, Ops());
}

TEST_F(TextBlockTest, CharactersAreMovedAlonePartOrWithTheirLine)
{
    // TJ numbers are subtracted from the pen, so -500 moves right by 5. When the rest of the line
    // is not to follow, 500 after the glyph takes the move back: B moves alone in [(A) -500 (B)
    // 500 (C)].
    struct Case {
        std::size_t index;
        bool following;
        const char* after;
    };
    // a = 5 / (1 x 10) in text space: the content number -500.
    const Case cases[] = {
        {0, false, "[-500 (A) 500 (BC)] TJ"},
        {0, true, "[-500 (ABC)] TJ"},
        {1, false, "[(A) -500 (B) 500 (C)] TJ"},
    };
    for (const Case& c : cases) {
        OpenText("BT /F2 10 Tf (ABC) Tj ET");
        const TextBlock::Ptr block = Block();
        const double at = block->GetCharOffset(0, c.index);
        block->OffsetChar(0, c.index, 5, c.following);
        EXPECT_EQ(Canon(std::string("BT /F2 10 Tf ") + c.after + " ET"), Ops()) << c.after;
        EXPECT_DOUBLE_EQ(at + 5, block->GetCharOffset(0, c.index));
        // The glyph stands at this place already, so setting it absolutely must not add a second
        // adjustment.
        block->SetCharOffset(0, c.index, at + 5, c.following);
        EXPECT_EQ(Canon(std::string("BT /F2 10 Tf ") + c.after + " ET"), Ops()) << c.after;
    }
    OpenText("BT /F2 10 Tf (ABC) Tj ET");
    const std::string before = Ops();
    // A move by 0 must not split the string or record a change.
    Block()->OffsetChar(0, 1, 0, false);
    EXPECT_FALSE(Recorded());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Block()->OffsetChar(0, 3, 1, false); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Block()->OffsetChar(1, 0, 1, false); }).GetCode());
    EXPECT_EQ(before, Ops());
}

TEST_F(TextBlockTest, CharactersAreInsertedAndRemoved)
{
    struct Case {
        const char* content;
        std::size_t line, position;
        const wchar_t* text;
        const char* after;
    };
    // A glyph added at 0 goes before a leading adjustment and takes the line's start, so "AB" now
    // stands after it and the gap. One added at the end goes before a trailing adjustment. New
    // glyphs join the string beside them, and on an empty line they fill its empty TJ.
    const Case cases[] = {
        {"BT /F2 10 Tf [-100 (AB)] TJ ET", 0, 0, L"x", "BT /F2 10 Tf [(x) -100 (AB)] TJ ET"},
        {"BT /F2 10 Tf (AB) Tj ET", 0, 1, L"x", "BT /F2 10 Tf (AxB) Tj ET"},
        {"BT /F2 10 Tf [(AB) -100] TJ ET", 0, 2, L"x", "BT /F2 10 Tf [(ABx) -100] TJ ET"},
        {"BT /F2 10 Tf (AB) Tj ET", 0, 2, L"x", "BT /F2 10 Tf (ABx) Tj ET"},
        {"BT /F2 10 Tf 12 TL (AB) Tj T* [] TJ T* (C) Tj ET", 1, 0, L"x", "BT /F2 10 Tf 12 TL (AB) Tj T* (x) Tj T* (C) Tj ET"},
    };
    for (const Case& c : cases) {
        OpenText(c.content);
        EXPECT_TRUE(Block()->AddChars(c.line, c.position, c.text)) << c.content;
        EXPECT_EQ(Canon(c.after), Ops()) << c.content;
    }
    OpenText("BT /F2 10 Tf (AB) Tj ET");
    const std::string before = Ops();
    // The return value tells whether characters were added; no text is not an error. Position 2
    // would append to "AB", so 3 is the first one refused.
    EXPECT_FALSE(Block()->AddChars(0, 0, L""));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Block()->AddChars(0, 3, L"x"); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Block()->AddChars(1, 0, L"x"); }).GetCode());
    EXPECT_EQ(before, Ops());
    // Characters with offsets take the spacing where they go.
    EXPECT_TRUE(Block()->AddChars(0, 1, TextObject::NewChars{TextObject::NewChar("x", 3)}));
    // An offset of 3 at size 10 is -300. "B" comes right after the new glyph, so both share a
    // string.
    EXPECT_EQ(Canon("BT /F2 10 Tf [(A) -300 (xB)] TJ ET"), Ops());

    struct Removal {
        const char* content;
        std::size_t first, number;
        const char* after;
    };
    // Adjustments after a removed glyph go with it, so "C" follows "A" directly in the second
    // case. In the third the -100 belongs after "B" and stays. In the last, glyphs 1 and 2 are B
    // and C from two TJs, and the Tc between them is kept.
    const Removal removals[] = {
        {"BT /F2 10 Tf (ABCDE) Tj ET", 1, 2, "BT /F2 10 Tf (ADE) Tj ET"},
        {"BT /F2 10 Tf [(AB) -100 -50 (C)] TJ ET", 1, 1, "BT /F2 10 Tf (AC) Tj ET"},
        {"BT /F2 10 Tf [(AB) -100 (C)] TJ ET", 0, 1, "BT /F2 10 Tf [(B) -100 (C)] TJ ET"},
        {"BT /F2 10 Tf (AB) Tj 1 Tc (CD) Tj ET", 1, 2, "BT /F2 10 Tf (A) Tj 1 Tc (D) Tj ET"},
    };
    for (const Removal& r : removals) {
        OpenText(r.content);
        Block()->RemoveChars(0, r.first, r.number);
        EXPECT_EQ(Canon(r.after), Ops()) << r.content;
        TheCore().Undo(true);
        EXPECT_EQ(Canon(r.content), Ops()) << r.content;
    }
    OpenText("BT /F2 10 Tf (AB) Tj ET");
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Block()->RemoveChars(0, 1, 2); }).GetCode());
    // The content is the same "(AB) Tj" from which before was taken, so that string still serves.
    EXPECT_EQ(before, Ops());
}

TEST_F(TextBlockTest, WordsAreLaidOutBetweenTheBlockEdges)
{
    // Words "ab" (12 wide) and "c" (6) on line 0; "de" on line 1: the block
    // runs from 0 to 12 + 2.5 + 6 = 20.5. The word gap is the space, 2.5.
    struct Case {
        TextBlock::AlignmentMethod method;
        std::vector<double> line0; // the glyph lefts
        std::vector<double> line1;
    };
    const Case cases[] = {
        {TextBlock::AlignmentMethod::Left, {0, 6, 14.5}, {0, 6}},
        {TextBlock::AlignmentMethod::Right, {0, 6, 14.5}, {8.5, 14.5}},
        {TextBlock::AlignmentMethod::Center, {0, 6, 14.5}, {4.25, 10.25}},
        {TextBlock::AlignmentMethod::Justify, {0, 6, 14.5}, {0, 6}},
    };
    for (const Case& c : cases) {
        OpenText("BT /F2 10 Tf 14 TL (ab c) Tj T* (de) Tj ET");
        const TextBlock::Ptr block = Block();
        block->AlignHor(c.method);
        std::vector<double> lefts[2];
        // Space glyphs are skipped because only the places of the words are of interest.
        for (std::size_t l = 0; l < 2; ++l)
            for (const TextObject::OldChar& ch : block->GetChars(l))
                if (ch.text != L" ")
                    lefts[l].push_back(ch.box.x1);
        EXPECT_EQ(c.line0, lefts[0]) << static_cast<int>(c.method);
        EXPECT_EQ(c.line1, lefts[1]) << static_cast<int>(c.method);
    }
    // Two spaces close up to one word gap, the string split before the word.
    OpenText("BT /F2 10 Tf 14 TL (ab  c) Tj T* (defghi) Tj ET");
    // The two spaces put "c" at 12 + 5 = 17. It belongs at 14.5, so 250 takes it back by 2.5, and
    // both space glyphs remain in the string.
    Block()->AlignHor(TextBlock::AlignmentMethod::Left);
    EXPECT_EQ(Canon("BT /F2 10 Tf 14 TL [(ab  ) 250 (c)] TJ T* (defghi) Tj ET"), Ops());
    // Without a space code the gap is 0.2 of the size: an adjustment of 2 splits;
    // "c" follows "ab" at that gap already and gets no item.
    OpenText("BT /F5 10 Tf 14 TL [(ab) -200 (c)] TJ T* (defgh) Tj ET");
    Block()->AlignHor(TextBlock::AlignmentMethod::Right);
    EXPECT_EQ(Canon("BT /F5 10 Tf 14 TL [-1000 (ab) -200 (c)] TJ T* (defgh) Tj ET"), Ops());

    OpenText("BT /F2 10 Tf (ab c) Tj ET");
    const std::string before = Ops();
    const CEL::Error bad = LastError([&] { Block()->AlignHor(static_cast<TextBlock::AlignmentMethod>(4)); });
    // An unknown method is reported as an inconsistency, with its value, and not as a wrong
    // parameter.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), bad.GetCode());
    EXPECT_EQ(L"4", bad.GetData(0));
    EXPECT_EQ(before, Ops());
    // A vertical font changes nothing, whatever the method.
    OpenText("BT /F4 10 Tf <00410042> Tj ET");
    const std::string vertical = Ops();
    // The method value 4 raises no error here, so the writing direction must be looked at before
    // the method.
    Block()->AlignHor(static_cast<TextBlock::AlignmentMethod>(4));
    Block()->AlignVer(2);
    EXPECT_EQ(vertical, Ops());
}

TEST_F(TextBlockTest, LineSpacingRewritesTheLeadingAndTheLineStarts)
{
    struct Case {
        const char* content;
        const char* after;
    };
    // The leading is 1.5 x 12 = 18, set once at the front, and the later 3 TL goes because it
    // would override it. Vertical offsets become 18 while the horizontal 5 and the 20 along the
    // line stay. In the second case b moves to -18, so the text behind gets a Tm back to 0 -14 and
    // a leading of 0, and its T* moves as little as before.
    const Case cases[] = {
        {"BT /F2 12 Tf 14 TL (a) Tj 0 -14 Td (b) Tj 5 -14 Td (c) Tj 20 0 Td (d) Tj 3 TL T* (e) Tj ET",
         "BT /F2 12 Tf 18 TL (a) Tj T* (b) Tj 5 -18 Td (c) Tj 20 0 Td (d) Tj T* (e) Tj ET"},
        // The text after the block is pinned and reads the old leading: it is restored.
        {"BT /F2 12 Tf (a) Tj 0 -14 Td (b) Tj /F2 12 Tf T* (c) Tj ET",
         "BT /F2 12 Tf 18 TL (a) Tj T* (b) Tj 0 TL 1 0 0 1 0 -14 Tm /F2 12 Tf T* (c) Tj ET"},
        {"BT /F2 12 Tf (a) Tj ET", "BT /F2 12 Tf 18 TL (a) Tj ET"},
    };
    for (const Case& c : cases) {
        OpenText(c.content);
        Block()->AlignVer(1.5);
        EXPECT_EQ(Canon(c.after), Ops()) << c.content;
        TheCore().Undo(true);
        EXPECT_EQ(Canon(c.content), Ops()) << c.content;
    }
    OpenText("BT /F2 12 Tf (a) Tj 0 -14 Td (b) Tj ET");
    const std::string before = Ops();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Block()->AlignVer(bad); }).GetCode());
    EXPECT_EQ(before, Ops());
}

TEST_F(TextBlockTest, LinesReadAreLinesToWrite)
{
    EXPECT_TRUE(TextBlock::Convert(TextBlock::OldLines()).empty());
    // The first line starts at 700 and the second at 686, both at x 72, which makes the offset 0,
    // -14. The glyph's box starts at 74, so a dx of 2 would mean the offset was taken from the
    // glyphs and not from the baseline.
    TextBlock::OldLines lines(2);
    lines[0].baseline = PDL::SegmentOC(72, 700, 100, 700);
    lines[1].baseline = PDL::SegmentOC(72, 686, 90, 686);
    lines[1].chars.push_back(TextObject::OldChar(L"a", "a", PDL::RectAltOC(74, 686, 80, 690),
                                                 PDL::SegmentOC(74, 686, 80, 686)));
    const TextBlock::NewLines out = TextBlock::Convert(lines);
    ASSERT_EQ(2u, out.size());
    // No line comes before the first, so its offset is 0 and its place on the page, 700, is not
    // carried over.
    EXPECT_EQ(0, out[0].offset.dy);
    EXPECT_EQ(0, out[1].offset.dx);
    EXPECT_EQ(-14, out[1].offset.dy);
    EXPECT_EQ("a", out[1].chars.at(0).code);
}

TEST_F(TextBlockTest, ADocumentInBlockModeListsBlocks)
{
    // Without the option each TJ is an object of its own, four in all. In block mode a and b join
    // across the T*, the Tf sets c apart, and d is in another text object: three blocks.
    OpenText("BT /F2 10 Tf (a) Tj T* (b) Tj /F2 10 Tf (c) Tj ET q BT /F2 10 Tf (d) Tj ET Q");
    EXPECT_EQ(4u, ListTextObjects(CorePtr(), m_Content).size());
    DocumentOptions options;
    options.TextAsBlocks = true;
    const Document::Ptr doc(
        new Document(FileStream(FilePath("in.pdf"), false, true), COS::SecurityHandler::Ptr(), options, nullptr));
    const Core::Ptr core = doc->DocCore;
    const std::vector<TextObject::Ptr> blocks = ListTextObjects(core, core->GetContent(core->PageList().at(0)));
    ASSERT_EQ(3u, blocks.size());
    EXPECT_EQ(Token::Type::TextBlock, blocks[0]->GetType());
    EXPECT_EQ(L"a\nb", blocks[0]->GetText());
    EXPECT_EQ(L"d", blocks[2]->GetText());
}

TEST_F(TextBlockTest, ANullBlockRefusesEveryOperation)
{
    OpenText("BT /F2 10 Tf (a) Tj ET");
    const TextBlock::Ptr block = Block();
    // The block is made first and then loses its TJ, so it refers to an operator that has been
    // erased.
    m_Content->EraseOperator(Nth(OperatorType::TJ));
    // The calls that pass the alignment 9 or line numbers must still report the missing object, so
    // that check has to come before those of the arguments.
    const std::vector<std::function<void()> > calls = {
        [&] { block->GetText(); },
        [&] { block->SetText(L"x"); },
        [&] { block->GetLinesNum(); },
        [&] { block->AddChars(0, 0, L"x"); },
        [&] { block->AlignHor(static_cast<TextBlock::AlignmentMethod>(9)); },
        [&] { block->AlignVer(1); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError(call).GetCode());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
