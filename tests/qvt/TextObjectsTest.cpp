// The text-object functions over a page of two lines of Helvetica, in both
// text modes: text, font and size; lines; glyphs; alignment and spacing.
// Edits are saved and read back by pdftotext and qpdf.
#include <cmath>
#include <map>
#include <regex>

#include "ContentObjectTestSupport.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;

// Builds a small two-page PDF in memory, opens it with text split into runs or joined into blocks,
// and drives the text-object calls on it. The fixture class keeps the open document in m_Doc, and
// its helpers turn each output parameter into a value that one comparison can check. Refusals go
// through tables of calls with the error code and data each must give. Accepted edits are checked
// twice: by reading the object back, and by saving the document and measuring its words with
// pdftotext. A last test walks a TeX page glyph by glyph against the text of its objects. The
// function declared here has C linkage, and one test expects it to return 0.
extern "C" int QvtTextHeaderCheckRun(void);

namespace {

// Page 1: the two lines and a blue rectangle; page 2: the same text with
// /UserUnit 2.
std::string TextFixture()
{
    // The second Td is relative to the first, so the lines start at 700 and 700 - 14 = 686. In the
    // TJ array -500 moves "ond" right by 500 / 1000 * 12 = 6 units; no space character is shown
    // there.
    const std::string text = "BT /F1 12 Tf 72 700 Td (Hello World) Tj 0 -14 Td [(Sec) -500 (ond)] TJ ET\n";
    const std::string resources = "<< /Font << /F1 30 0 R >> >>";
    // Both pages name the same font object 30 and show the same text, so a difference in what is
    // read between them comes from /UserUnit and not from the content. The rectangle is on page 1
    // alone.
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
            {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 10 0 R /Resources " + resources +
                    " >>"},
            {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /UserUnit 2 /Contents 11 0 R /Resources " +
                    resources + " >>"},
            {10, StreamObject("", text + "0 0 1 rg 200 200 50 30 re f\n")},
            {11, StreamObject("", text)},
            {30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        },
        "/Root 1 0 R");
}

// ASCII of a text for a message, "?" for any other character.
std::string Printable(const std::wstring& text)
{
    std::string ascii;
    for (const wchar_t c : text)
        ascii += c < 128 ? static_cast<char>(c) : '?';
    return ascii;
}

// A word's box in pdftotext's measure: as y grows downwards, yMax is the lower edge, the one that
// moves with the baseline.
struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

// pdftotext's words of page 1 with their boxes (y measured down from the top).
std::vector<Word> Words(const std::string& path)
{
    // Error output is dropped, so a warning cannot mix with the HTML that the expression below
    // searches.
    const std::string html = Shell("pdftotext -f 1 -l 1 -bbox " + Quote(path) + " - 2>/dev/null");
    const std::regex word(
        "<word xMin=\"([^\"]*)\" yMin=\"([^\"]*)\" xMax=\"([^\"]*)\" yMax=\"([^\"]*)\">([^<]*)</word>");
    std::vector<Word> words;
    // The text is the fifth group of the match but the first field of Word, hence the order 5, 1,
    // 2, 3, 4. Words come in the order pdftotext prints them, and entities such as "&amp;" stay as
    // they are.
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
        words.push_back(
            Word{(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return words;
}

// Gives the first word with exactly this text, so a word looked up here should occur once on the
// page.
Word WordOf(const std::vector<Word>& words, const std::string& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return w;
    ADD_FAILURE() << "no word " << text;
    // The test goes on after the failure. A box of NAN makes each EXPECT_NEAR built on it fail
    // too, instead of passing by chance on made-up numbers.
    return Word{text, NAN, NAN, NAN, NAN};
}

// The test calls OpenText first, since Texts and Shape read from m_Doc. The static helpers need
// just a handle. They use EXPECT and not ASSERT because ASSERT can stand only in a function that
// returns void.
class QvtTextObjects : public ContentObjectTest {
protected:
    // The fixture opened for editing, text as blocks or as runs.
    QVTDocument OpenText(bool blocks)
    {
        // The bytes hold zero or more characters of any value, so the length is passed along and
        // not found from a terminator.
        const std::string bytes = TextFixture();
        QVTDocument document = nullptr;
        EXPECT_EQ(Failure(QVTDocOpenFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<int>(bytes.size()), 0, 0, blocks ? 1 : 0, nullptr,
                                               &document, nullptr, nullptr)),
                  "");
        // Replaces the document held so far. A test that needs two documents at once must release
        // the first from m_Doc before it calls OpenText again.
        m_Doc.reset(document);
        return document;
    }

    // Pages count from 1. In run mode page 1 gives "Hello World" and then "Sec ond"; in block mode
    // it gives one object for both.
    std::vector<QVTTextObject> Texts(int page)
    {
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(QVTPageGetAllTextObjects(PageOf(m_Doc.get(), page), &memory)), "");
        return KeepAll(memory);
    }

    // The blue rectangle of page 1, used as an object of the wrong kind for the text calls. It is
    // null if the page gives no shape.
    QVTShapeObject Shape()
    {
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(QVTPageGetAllShapeObjects(PageOf(m_Doc.get(), 1), &memory)), "");
        const std::vector<QVTHandle> shapes = KeepAll(memory);
        return shapes.empty() ? nullptr : shapes[0];
    }

    static std::wstring TextOf(QVTTextObject object)
    {
        QVTString text = nullptr;
        EXPECT_EQ(Failure(QVTTextObjectGetText(object, &text)), "");
        return TakeText(text);
    }
    static std::wstring LineTextOf(QVTTextObject object, int line)
    {
        QVTString text = nullptr;
        EXPECT_EQ(Failure(QVTTextObjectGetLineText(object, line, &text)), "");
        return TakeText(text);
    }
    // Starting from -1 tells a count of 0 apart from a call that reports success without writing
    // its output.
    static int Lines(QVTTextObject object)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTTextObjectGetNumOfLines(object, &count)), "");
        return count;
    }
    static int Glyphs(QVTTextObject object, int line)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTTextObjectGetNumOfGlyphs(object, line, &count)), "");
        return count;
    }
    // NAN equals nothing, not even itself, so an output left unwritten fails the comparison in the
    // test.
    static double Size(QVTTextObject object)
    {
        double size = NAN;
        EXPECT_EQ(Failure(QVTTextObjectGetFontSize(object, &size)), "");
        return size;
    }
    // Both coordinates come back in one vector, so a single EXPECT_EQ compares the pair. This
    // needs block mode: on runs the call answers NotAvailable.
    static std::vector<double> LineOffset(QVTTextObject object, int line)
    {
        double x = NAN, y = NAN;
        EXPECT_EQ(Failure(QVTTextObjectGetLineOffset(object, line, &x, &y)), "");
        return {x, y};
    }
    // Where the glyph's baseline starts.
    static double GlyphX(QVTTextObject object, int line, int index)
    {
        wchar_t text[5];
        unsigned char code[4];
        int length = 0;
        double v = 0, x1 = NAN;
        // The one variable v takes the outputs that do not matter here; the box comes first (left,
        // bottom, right, top), then x1, x2 and y1 of the baseline.
        EXPECT_EQ(Failure(QVTTextObjectGetGlyph(object, line, index, text, code, &length, &v, &v, &v, &v, &x1, &v,
                                                &v)),
                  "");
        return x1;
    }
    // What the offset counts from depends on the mode. For the "o" of "Sec ond" a run gives 6, the
    // gap alone, while a block gives about 26.68, the distance from the start of the line.
    static double GlyphOffset(QVTTextObject object, int line, int index)
    {
        double offset = NAN;
        EXPECT_EQ(Failure(QVTTextObjectGetGlyphOffset(object, line, index, &offset)), "");
        return offset;
    }
};

// One call and the outcome it must have. The error is a value, so the call has already run when
// the Case is built; the expectations are looked at later. Code 0 stands for success.
struct Case {
    const char* what;
    QVTError error;
    int code;
    std::vector<std::wstring> data;
};

// As the list is built before this is entered, all its calls have run, in the order written,
// before the first check. A case therefore sees the effects of the calls above it, and what a
// shared output variable holds afterwards is of no use.
void ExpectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const Outcome outcome = QvtTest::Take(c.error);
        EXPECT_EQ(outcome.code, c.code) << c.what;
        // A refusal must leave exactly one entry, and a success none.
        EXPECT_EQ(outcome.entries, c.code ? 1 : 0) << c.what;
        // A data text not given reads "<null>"; "std::bad_cast" carries the
        // exception's text.
        for (std::size_t i = 0; i < 4 && c.code != 0 && c.code != BadCast; ++i)
            EXPECT_EQ(outcome.data[i], i < c.data.size() ? c.data[i] : L"<null>") << c.what << " data " << i;
    }
}

// The page number doubles as the user unit: 1 on page 1 and 2 on page 2, so the expected values
// can be computed from it.
TEST_F(QvtTextObjects, TextRunsReadInTheirOwnSpaceOnEveryUserUnit)
{
    OpenText(false);
    // Page 2 has a user unit of 2: sizes and glyph geometry read the same.
    for (int page : {1, 2}) {
        const std::vector<QVTTextObject> texts = Texts(page);
        ASSERT_EQ(texts.size(), 2u);
        QVTTextObject t1 = texts[0], t2 = texts[1];
        EXPECT_EQ(TextOf(t1), L"Hello World");
        // Seven characters from six glyphs: the space stands for the gap of the adjustment, and no
        // glyph carries it. Glyph 3 is therefore "o", not the space.
        EXPECT_EQ(TextOf(t2), L"Sec ond");
        EXPECT_EQ(LineTextOf(t2, 0), L"Sec ond");
        EXPECT_EQ(Lines(t2), 1);
        EXPECT_EQ(Size(t1), 12.0);
        const double unit = page;
        // The user unit shows up in the matrix alone. On page 2 the first line is scaled by 2 and
        // placed at (144, 1400), while the font size above stays 12.
        EXPECT_EQ(Matrix(t1), (std::vector<double>{unit, 0, 0, unit, 72 * unit, 700 * unit}));
        EXPECT_EQ(Matrix(t2), (std::vector<double>{unit, 0, 0, unit, 72 * unit, 686 * unit}));
        EXPECT_EQ(Glyphs(t1, 0), 11);
        EXPECT_EQ(Glyphs(t2, 0), 6);
        // The 500 thousandths of the adjustment at size 12: 0.5 * 12 = 6, positive because a
        // negative number in TJ moves to the right.
        EXPECT_DOUBLE_EQ(GlyphOffset(t2, 0, 3), 6.0);

        // Filled with "x" so that reading back exactly "H" shows the call wrote the closing zero
        // as well.
        wchar_t text[5] = {L'x', L'x', L'x', L'x', L'x'};
        unsigned char code[4] = {0, 0, 0, 0};
        int length = 0;
        double l = NAN, b = NAN, r = NAN, t = NAN, x1 = NAN, x2 = NAN, y1 = NAN;
        ASSERT_EQ(Failure(QVTTextObjectGetGlyph(t1, 0, 0, text, code, &length, &l, &b, &r, &t, &x1, &x2, &y1)), "");
        EXPECT_EQ(std::wstring(text), L"H");
        EXPECT_EQ(length, 1);
        EXPECT_EQ(code[0], 0x48);
        EXPECT_DOUBLE_EQ(l, 0);
        // The width of H, 722 / 1000 of the size, as the installed program has it.
        EXPECT_NEAR(r, 8.664, 0.01);
        EXPECT_LT(b, t);
        // The baseline runs along the whole width of the box at height 0, so its ends equal the
        // box's edges exactly and need no tolerance.
        EXPECT_EQ(x1, l);
        EXPECT_EQ(x2, r);
        EXPECT_EQ(y1, 0);
        EXPECT_DOUBLE_EQ(GlyphOffset(t1, 0, 0), l);
    }

    QVTTextObject t1 = Texts(1)[0];
    QVTPDFFont font = nullptr;
    ASSERT_EQ(Failure(QVTTextObjectGetPDFFont(t1, &font)), "");
    // The font handle has an owner before the first check on it, so it is closed however the test
    // ends.
    Owned held(font);
    int format = -1;
    QVTBool embedded = -1;
    QVTString name = nullptr;
    EXPECT_EQ(Failure(QVTPDFFontGetFormat(font, &format)), "");
    EXPECT_EQ(Failure(QVTPDFFontIsEmbedded(font, &embedded)), "");
    EXPECT_EQ(Failure(QVTPDFFontGetBaseName(font, &name)), "");
    EXPECT_EQ(format, 0);
    EXPECT_EQ(embedded, 0);
    EXPECT_EQ(TakeText(name), L"Helvetica");
}

// Many calls here break more than one rule at once. The code and the data that come back show
// which rule is tested first, so reordering the checks of a function changes the outcome expected
// here.
TEST_F(QvtTextObjects, ChecksComeInTheirOrder)
{
    OpenText(false);
    QVTTextObject t1 = Texts(1)[0];
    QVTShapeObject shape = Shape();
    QVTString string = nullptr;
    double v = 0;
    int n = 0;
    wchar_t text[5];
    unsigned char code[4];
    // A few readings of the table: a line of -1 with a null output reports "-1", so the line is
    // checked first; a shape given text with a line feed reports the text and not BadCast.
    // WrongParam comes from the argument checks, PdlWrongParam from the document layer after them.
    ExpectCases({
        // Text runs have line 0 alone, and no line edits, offsets or layout;
        // the mode decides before the kind of object is looked at.
        {"add line", QVTTextObjectAddLine(t1, 0), NotAvailable, {}},
        {"remove line", QVTTextObjectRemoveLine(t1, 0), NotAvailable, {}},
        {"line offset", QVTTextObjectGetLineOffset(t1, 2, &v, &v), NotAvailable, {L"2"}},
        {"set line offset", QVTTextObjectSetLineOffset(t1, 1, 0, -12), NotAvailable, {L"1"}},
        {"line 0 offset (0, 0)", QVTTextObjectSetLineOffset(shape, 0, 0, 0), 0, {}},
        {"line 0 offset (0, 5)", QVTTextObjectSetLineOffset(t1, 0, 0, 5), WrongParam, {L"0", L"5"}},
        {"line text 1", QVTTextObjectGetLineText(t1, 1, &string), WrongParam, {L"1"}},
        {"set line text 1", QVTTextObjectSetLineText(t1, 1, L"a"), WrongParam, {L"1"}},
        {"glyphs of line 1", QVTTextObjectGetNumOfGlyphs(t1, 1, &n), WrongParam, {L"1"}},
        {"glyph of line 1", QVTTextObjectGetGlyph(t1, 1, 0, text, code, &n, &v, &v, &v, &v, &v, &v, &v),
         WrongParam, {L"1"}},
        {"remove glyph of line 1", QVTTextObjectRemoveGlyph(t1, 1, 0), WrongParam, {L"1"}},
        {"align 4 in runs", QVTTextObjectAlign(t1, 4), NotAvailable, {}},
        {"spacing in runs", QVTTextObjectSetLineSpacing(t1, 1), NotAvailable, {}},
        {"shape align in runs", QVTTextObjectAlign(shape, 0), NotAvailable, {}},
        {"shape add line in runs", QVTTextObjectAddLine(shape, 0), NotAvailable, {}},
        // Argument checks, in parameter order.
        {"negative line", QVTTextObjectGetNumOfGlyphs(t1, -1, nullptr), WrongParam, {L"-1"}},
        {"negative glyph", QVTTextObjectGetGlyphOffset(t1, 0, -2, nullptr), WrongParam, {L"-2"}},
        {"line feed before the family", QVTTextObjectSetLineText(shape, 0, L"a\nb"), WrongParam, {}},
        {"carriage return", QVTTextObjectSetLineText(t1, 0, L"a\rb"), WrongParam, {}},
        {"null output", QVTTextObjectGetText(t1, nullptr), WrongParam, {}},
        {"box top null", QVTTextObjectGetGlyph(t1, 0, 0, text, code, &n, &v, &v, &v, nullptr, &v, &v, &v),
         WrongParam, {L"0", L"0", L"0", L"1"}},
        {"baseline y1 null", QVTTextObjectGetGlyph(t1, 0, 0, text, code, &n, &v, &v, &v, &v, &v, &v, nullptr),
         WrongParam, {L"0", L"0", L"1"}},
        {"glyph past the end", QVTTextObjectGetGlyph(t1, 0, 11, text, code, &n, &v, &v, &v, &v, &v, &v, &v),
         WrongParam, {L"11"}},
        {"no text and no code", QVTTextObjectAddGlyph(t1, 0, 0, nullptr, code, 0), WrongParam, {}},
        {"empty text and no code", QVTTextObjectAddGlyph(t1, 0, 0, L"", nullptr, 3), WrongParam, {}},
        {"size not a number", QVTTextObjectSetFontSize(t1, NAN), WrongParam, {L"nan"}},
        {"infinite glyph offset", QVTTextObjectSetGlyphOffset(t1, 0, 1, HUGE_VAL, 0), WrongParam, {L"inf"}},
        // Families and kinds.
        {"shape as text", QVTTextObjectGetText(shape, &string), BadCast, {}},
        {"shape lines", QVTTextObjectGetNumOfLines(shape, &n), BadCast, {}},
        {"shape glyphs", QVTTextObjectGetNumOfGlyphs(shape, 0, &n), BadCast, {}},
        {"text object as font", QVTTextObjectSetPDFFont(t1, t1), BadCast, {}},
        {"font family first", QVTTextObjectSetPDFFont(PageOf(m_Doc.get(), 1), t1), BadCast, {}},
        // The document layer's refusals.
        {"size 0", QVTTextObjectSetFontSize(t1, 0), PdlWrongParam, {L"0"}},
        {"size -0", QVTTextObjectSetFontSize(t1, -0.0), PdlWrongParam, {L"-0"}},
        {"remove past the end", QVTTextObjectRemoveGlyph(t1, 0, 11), PdlWrongParam, {L"11"}},
        {"insert past the end", QVTTextObjectAddGlyph(t1, 0, 12, L"a", nullptr, 0), PdlWrongParam, {L"12"}},
    });
    // The table holds edits that must be refused, and none may have left a trace in the run.
    EXPECT_EQ(TextOf(t1), L"Hello World");
    EXPECT_EQ(Size(t1), 12.0);
    EXPECT_EQ(QvtTextHeaderCheckRun(), 0);
}

TEST_F(QvtTextObjects, TextRunEditsAsPdftotextReadsThem)
{
    OpenText(false);
    const std::vector<QVTTextObject> texts = Texts(1);
    QVTTextObject t1 = texts[0], t2 = texts[1];
    // Measured before the first edit, as the baseline for the doubled size below.
    const std::vector<Word> before = Words(Saved());

    ASSERT_EQ(Failure(QVTTextObjectSetFontSize(t2, 24)), "");
    EXPECT_EQ(Size(t2), 24.0);
    EXPECT_EQ(Size(t1), 12.0);
    // Takes away the "H": 11 glyphs become 10, so 10 is now the index that appends.
    ASSERT_EQ(Failure(QVTTextObjectRemoveGlyph(t1, 0, 0)), "");
    EXPECT_EQ(Glyphs(t1, 0), 10);

    // Code bytes win over the text; an index equal to the count appends.
    const unsigned char bang[] = {'!'};
    // Just "!" arrives, and "xyz" is ignored. The next call has no code bytes and so maps its
    // text, one glyph for each of "A" and "B": 10 + 1 + 2 = 13.
    ASSERT_EQ(Failure(QVTTextObjectAddGlyph(t1, 0, 10, L"xyz", bang, 1)), "");
    ASSERT_EQ(Failure(QVTTextObjectAddGlyph(t1, 0, 0, L"AB", nullptr, 0)), "");
    EXPECT_EQ(TextOf(t1), L"ABello World!");
    // A text the font has no codes for inserts nothing, and says so.
    EXPECT_EQ(QvtTest::Take(QVTTextObjectAddGlyph(t1, 0, 0, L"\x4e2d", nullptr, 0)).code, PdlCannotMap);
    EXPECT_EQ(Glyphs(t1, 0), 13);
    // The offset read back changes nothing.
    const std::string content = PageContent(Saved(), 1);
    // Compared as page content, so even a rewritten but equivalent adjustment would show as a
    // difference.
    ASSERT_EQ(Failure(QVTTextObjectSetGlyphOffset(t2, 0, 3, GlyphOffset(t2, 0, 3), 0)), "");
    EXPECT_EQ(PageContent(Saved(), 1), content);

    const std::vector<Word> after = Words(Saved());
    // Neither a new size nor glyphs inserted at the front move the start of a run; both lines
    // still begin at 72.
    EXPECT_NEAR(WordOf(after, "Sec").xMin, 72, 0.01);
    EXPECT_NEAR(WordOf(after, "ABello").xMin, 72, 0.01);
    // Twice the size: "Sec" grows upwards from the same baseline.
    EXPECT_NEAR(WordOf(after, "Sec").yMax - WordOf(after, "Sec").yMin,
                2 * (WordOf(before, "Sec").yMax - WordOf(before, "Sec").yMin), 0.01);

    // Moving glyph 3 ("o") right by 6 more: alone, then with what follows.
    const double o = GlyphX(t2, 0, 3), n = GlyphX(t2, 0, 4), d = GlyphX(t2, 0, 5);
    // At size 24 the adjustment is worth 500 / 1000 * 24 = 12, so an offset of 18 moves the "o" by
    // 6. With the last argument 0 the glyphs after it keep their places.
    ASSERT_EQ(Failure(QVTTextObjectSetGlyphOffset(t2, 0, 3, 18, 0)), "");
    EXPECT_DOUBLE_EQ(GlyphOffset(t2, 0, 3), 18);
    EXPECT_DOUBLE_EQ(GlyphX(t2, 0, 3), o + 6);
    EXPECT_DOUBLE_EQ(GlyphX(t2, 0, 4), n);
    EXPECT_DOUBLE_EQ(GlyphX(t2, 0, 5), d);
    // From 18 to 24 is another 6. With the last argument 1 the following glyphs move along: "o" is
    // now 12 from where it began, but "n" only 6, as it stayed put the first time.
    ASSERT_EQ(Failure(QVTTextObjectSetGlyphOffset(t2, 0, 3, 24, 1)), "");
    EXPECT_DOUBLE_EQ(GlyphX(t2, 0, 3), o + 12);
    EXPECT_DOUBLE_EQ(GlyphX(t2, 0, 4), n + 6);
    const Word ond = WordOf(Words(Saved()), "ond");
    // The word starts at its "o", so the saved file must show both moves together: 6 + 6 = 12.
    EXPECT_NEAR(ond.xMin - WordOf(after, "ond").xMin, 12, 0.01);

    ASSERT_EQ(Failure(QVTTextObjectSetText(t2, L"Other")), "");
    EXPECT_EQ(TextOf(t2), L"Other");
    EXPECT_EQ(Failure(QVTTextObjectSetFontSize(t2, 14.5)), "");
    EXPECT_EQ(Size(t2), 14.5);
    // Replacing the text and setting a fractional size leave the origin of the run at 72.
    EXPECT_NEAR(WordOf(Words(Saved()), "Other").xMin, 72, 0.01);
}

TEST_F(QvtTextObjects, TextBlocksHaveLines)
{
    OpenText(true);
    std::vector<QVTTextObject> texts = Texts(1);
    // Both lines form one object here, where run mode gives two.
    ASSERT_EQ(texts.size(), 1u);
    QVTTextObject block = texts[0];
    EXPECT_EQ(Lines(block), 2);
    EXPECT_EQ(TextOf(block), L"Hello World\nSec ond");
    EXPECT_EQ(LineOffset(block, 0), (std::vector<double>{0, 0}));
    // Offsets are measured from the block's origin, so the first line has (0, 0) and the second
    // the -14 of its Td.
    EXPECT_EQ(LineOffset(block, 1), (std::vector<double>{0, -14}));
    EXPECT_EQ(Glyphs(block, 1), 6);
    // From the line's start: "Sec" and the 6 units of the adjustment.
    EXPECT_NEAR(GlyphOffset(block, 1, 3), (667 + 556 + 500) * 0.012 + 6, 0.01);

    QVTString string = nullptr;
    double v = 0;
    // Here the same wrong values get past the mode check that refused them on runs: 4 as an
    // alignment is now WrongParam, and the shape BadCast, where runs answered NotAvailable to
    // both.
    ExpectCases({
        {"align 4", QVTTextObjectAlign(block, 4), WrongParam, {L"4"}},
        {"align -1", QVTTextObjectAlign(block, -1), WrongParam, {L"-1"}},
        {"spacing not a number", QVTTextObjectSetLineSpacing(block, NAN), WrongParam, {L"nan"}},
        {"line past the end", QVTTextObjectGetLineText(block, 2, &string), PdlWrongParam, {L"2", L"1", L"2"}},
        {"offset past the end", QVTTextObjectSetLineOffset(block, 2, 0, -10), PdlWrongParam, {L"2", L"2"}},
        {"get offset past the end", QVTTextObjectGetLineOffset(block, 2, &v, &v), PdlWrongParam,
         {L"2", L"1", L"2"}},
        {"add past the end", QVTTextObjectAddLine(block, 3), PdlWrongParam, {L"3", L"2"}},
        {"shape in blocks", QVTTextObjectAlign(Shape(), 0), BadCast, {}},
    });
    EXPECT_EQ(TextOf(block), L"Hello World\nSec ond");

    // 1.5 times the size apart: a leading of 18 used by T*.
    ASSERT_EQ(Failure(QVTTextObjectSetLineSpacing(block, 1.5)), "");
    // 1.5 * 12 = 18, downwards, and measured from the first line, which stays where it was.
    EXPECT_EQ(LineOffset(block, 1), (std::vector<double>{0, -18}));
    const std::string saved = Saved();
    const std::string content = PageContent(saved, 1);
    EXPECT_NE(content.find("18 TL"), std::string::npos) << content;
    EXPECT_NE(content.find("T*"), std::string::npos) << content;
    const std::vector<Word> words = Words(saved);
    // Both words have the same font and size, so the distance between their lower edges is the
    // distance between the baselines.
    EXPECT_NEAR(WordOf(words, "Sec").yMax - WordOf(words, "Hello").yMax, 18, 0.01);

    // These are the accepted values next to the refused -1 and 4 above. Aligning may move lines
    // but must leave the text as it is.
    for (int method : {0, 1, 2, 3})
        EXPECT_EQ(Failure(QVTTextObjectAlign(block, method)), "") << method;
    EXPECT_EQ(TextOf(block), L"Hello World\nSec ond");
}

TEST_F(QvtTextObjects, TextBlockLineEdits)
{
    OpenText(true);
    QVTTextObject block = Texts(1)[0];
    ASSERT_EQ(Failure(QVTTextObjectSetLineOffset(block, 1, 5, -20)), "");
    EXPECT_EQ(LineOffset(block, 1), (std::vector<double>{5, -20}));
    ASSERT_EQ(Failure(QVTTextObjectSetLineText(block, 1, L"Third")), "");
    EXPECT_EQ(TextOf(block), L"Hello World\nThird");

    ASSERT_EQ(Failure(QVTTextObjectAddLine(block, 0)), "");
    EXPECT_EQ(Lines(block), 3);
    EXPECT_EQ(LineTextOf(block, 0), L"");
    EXPECT_EQ(LineTextOf(block, 1), L"Hello World");
    EXPECT_EQ(Glyphs(block, 0), 0);

    ASSERT_EQ(Failure(QVTTextObjectRemoveLine(block, 1)), "");
    EXPECT_EQ(LineTextOf(block, 1), L"Third");
    EXPECT_EQ(QvtTest::Take(QVTTextObjectRemoveLine(block, 5)).code, PdlWrongParam);

    // Glyphs of a block line: the same edits as on a run.
    ASSERT_EQ(Failure(QVTTextObjectAddGlyph(block, 1, 5, L"s", nullptr, 0)), "");
    // "Third" with "s" appended at index 5 is "Thirds"; without its first glyph it is "hirds".
    // That has five glyphs, so index 5 is past the end for the removal below.
    ASSERT_EQ(Failure(QVTTextObjectRemoveGlyph(block, 1, 0)), "");
    EXPECT_EQ(LineTextOf(block, 1), L"hirds");
    EXPECT_EQ(QvtTest::Take(QVTTextObjectRemoveGlyph(block, 1, 5)).code, PdlWrongParam);
    EXPECT_EQ(LineTextOf(block, 1), L"hirds");

    ASSERT_EQ(Failure(QVTTextObjectSetText(block, L"a\r\nb")), "");
    // The carriage return and the line feed each end a line, so "\r\n" leaves an empty line
    // between "a" and "b". Both read back as line feeds.
    EXPECT_EQ(Lines(block), 3);
    EXPECT_EQ(TextOf(block), L"a\n\nb");
    EXPECT_TRUE(QpdfAccepts(Saved()));
}

TEST_F(QvtTextObjects, FontsOfTheSameDocumentOnly)
{
    QVTDocument other = OpenText(false);
    // Takes the first document out of m_Doc, or the second OpenText would close it while its font
    // is still in use. The font's owner is declared after this one and so is destroyed before it.
    Owned otherDoc(m_Doc.release());
    QVTPDFFont foreign = nullptr;
    ASSERT_EQ(Failure(QVTDocAddFontStandard(other, 0, &foreign)), "");
    Owned foreignFont(foreign);

    OpenText(false);
    QVTTextObject t1 = Texts(1)[0];
    // Refused even though the other document was made from the same bytes: what counts is the
    // document the font belongs to.
    EXPECT_EQ(QvtTest::Take(QVTTextObjectSetPDFFont(t1, foreign)).code, PdlNotSupported);
    EXPECT_EQ(TextOf(t1), L"Hello World");

    QVTPDFFont times = nullptr;
    ASSERT_EQ(Failure(QVTDocAddFontStandard(m_Doc.get(), 0, &times)), "");
    Owned timesFont(times);
    ASSERT_EQ(Failure(QVTTextObjectSetPDFFont(t1, times)), "");
    // Changing the font keeps the size and the text; the name read below shows that the new font
    // is Times-Roman.
    EXPECT_EQ(Size(t1), 12.0);
    EXPECT_EQ(TextOf(t1), L"Hello World");
    QVTPDFFont got = nullptr, again = nullptr;
    ASSERT_EQ(Failure(QVTTextObjectGetPDFFont(t1, &got)), "");
    ASSERT_EQ(Failure(QVTTextObjectGetPDFFont(t1, &again)), "");
    Owned gotFont(got);
    // The font was fetched twice and one handle is closed here. The other must go on working, as
    // the name is read through it next.
    QVTCloseHandle(again);
    QVTString name = nullptr;
    ASSERT_EQ(Failure(QVTPDFFontGetBaseName(got, &name)), "");
    EXPECT_EQ(TakeText(name), L"Times-Roman");
    EXPECT_NE(Shell("pdffonts " + Quote(Saved())).find("Times-Roman"), std::string::npos);
}

// Numbers the content writer could not write (2^63 and more, or a size
// written as 0) are refused with the value before anything changes, so the
// document still saves; in both text modes.
TEST_F(QvtTextObjects, EditsRefuseNumbersThatWouldMakeTheDocumentUnsaveable)
{
    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "blocks" : "runs");
        OpenText(blocks);
        // Taken afresh for each mode, since the comparison at the end is with the content as this
        // mode saves it.
        const std::string before = PageContent(Saved(), 1);
        const std::vector<QVTTextObject> texts = Texts(1);
        QVTTextObject t1 = texts[0];
        QVTShapeObject shape = Shape();
        QVTPDFFont font = nullptr;
        ASSERT_EQ(Failure(QVTDocAddFontStandard(m_Doc.get(), 4, &font)), "");
        Keep(font);
        const QVTPage page = PageOf(m_Doc.get(), 1);
        // A segment whose last two points lie at x = 1e19, beyond 2^63, which is about 9.22e18.
        const QVTSegment far = {{0, 0}, {0, 0}, {1e19, 0}, {1e19, 0}};
        QVTHandle out = nullptr;
        // The calls run while the array is filled, so every edit has been tried before the first
        // outcome is looked at.
        const struct {
            const char* what;
            QVTError error;
            double value;
        } cases[] = {
            {"size 1e308", QVTTextObjectSetFontSize(t1, 1e308), 1e308},
            {"size 1e-310", QVTTextObjectSetFontSize(t1, 1e-310), 1e-310},
            {"glyph offset 1e300", QVTTextObjectSetGlyphOffset(t1, 0, 1, 1e300, 1), 1e300},
            {"text moved by 1e300", QVTContentObjectTranslate(t1, 1e300, 0), 1e300},
            {"shape moved by 1e300", QVTContentObjectTranslate(shape, 1e300, 0), 1e300},
            {"new shape point 1e19", QVTPageCreateShapeObject(page, nullptr, 1, 0, 0, 1, 0, 0, &far, 1, 1, 0, &out),
             1e19},
            {"new text of size 1e-310",
             QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 72, 72, L"a", font, 1e-310, &out), 1e-310},
            {"new text of size 1e300",
             QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 72, 72, L"a", font, 1e300, &out), 1e300},
        };
        for (const auto& c : cases) {
            const Outcome outcome = QvtTest::Take(c.error);
            EXPECT_EQ(outcome.code, 3008) << c.what;
            // The refused number is parsed back and compared as a double, so the test does not
            // depend on how the message writes it, but no digit that matters may be lost.
            EXPECT_EQ(std::wcstod(outcome.data[0].c_str(), nullptr), c.value) << c.what;
        }
        // The three failed creations share this output, and none may have written a handle to it.
        EXPECT_EQ(out, nullptr);
        // Shows two things at once: saving still succeeds, and no refused edit reached the page.
        EXPECT_EQ(PageContent(Saved(), 1), before);
    }
}

TEST_F(QvtTextObjects, DeletedObjectsReportIt)
{
    for (bool blocks : {false, true}) {
        OpenText(blocks);
        QVTTextObject t1 = Texts(1)[0];
        // Deletes the object from the page but leaves the handle t1 in place, so the calls below
        // can ask through it.
        ASSERT_EQ(Failure(QVTDeleteContentObjects(&t1, 1)), "");
        QVTString string = nullptr;
        QVTPDFFont font = nullptr;
        double v = 0;
        int n = 0;
        ExpectCases({
            {"text", QVTTextObjectGetText(t1, &string), PdlObjectNotFound, {}},
            {"font", QVTTextObjectGetPDFFont(t1, &font), PdlObjectNotFound, {}},
            {"size", QVTTextObjectSetFontSize(t1, 10), PdlObjectNotFound, {}},
            {"line text", QVTTextObjectSetLineText(t1, 0, L"a"), PdlObjectNotFound, {}},
            {"glyphs", QVTTextObjectGetNumOfGlyphs(t1, 0, &n), PdlObjectNotFound, {}},
            {"glyph offset", QVTTextObjectGetGlyphOffset(t1, 0, 0, &v), PdlObjectNotFound, {}},
            {"line 0 offset (0, 0)", QVTTextObjectSetLineOffset(t1, 0, 0, 0), 0, {}},
        });
        // On runs the number of lines is 1 whatever became of the object, so the call still
        // succeeds there. Line spacing is left out for runs because the mode would refuse it
        // first.
        if (blocks) {
            EXPECT_EQ(QvtTest::Take(QVTTextObjectSetLineSpacing(t1, 1)).code, PdlObjectNotFound);
            EXPECT_EQ(QvtTest::Take(QVTTextObjectGetNumOfLines(t1, &n)).code, PdlObjectNotFound);
        } else {
            EXPECT_EQ(Lines(t1), 1);
        }
        // The kept handles go before the document they came from, and both go before the next
        // round opens a new one.
        m_Kept.clear();
        m_Doc.reset();
    }
}

// The text of a text object and the texts of its glyphs relate as the
// header says: walking both, each glyph's text with its ligatures spelt out
// comes next once the spaces (and a block's line feeds) that no glyph gives
// are passed over. A TeX page with fi and fl ligatures and word gaps made
// by adjustments, in both text modes.
TEST_F(QvtTextObjects, TextIsTheGlyphsTextsWithGapSpacesAndLigaturesSpeltOut)
{
    const std::map<wchar_t, std::wstring> ligatures = {{0xFB00, L"ff"},  {0xFB01, L"fi"},  {0xFB02, L"fl"},
                                                       {0xFB03, L"ffi"}, {0xFB04, L"ffl"}, {0xFB06, L"st"}};
    for (const bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "blocks" : "runs");
        QVTDocument document = nullptr;
        const std::string path = TestData("pdfjs-tracemonkey-p2.pdf");
        ASSERT_EQ(Failure(QVTDocOpenFromFile(path.c_str(), 1, 0, blocks ? 1 : 0, nullptr, &document, nullptr,
                                             nullptr)),
                  "");
        m_Doc.reset(document);
        // Count the ligatures spelt out and the spaces passed over, so the test cannot pass on a
        // page that has neither.
        std::size_t spelt = 0, gaps = 0;
        for (QVTTextObject object : Texts(1)) {
            const std::wstring text = TextOf(object);
            // The position reached in the object's text. It only moves forward and never passes
            // the end, which the compare calls below rely on, as they throw for a start beyond it.
            std::size_t at = 0;
            for (int line = 0; line < Lines(object); ++line) {
                if (line > 0) {
                    ASSERT_LT(at, text.size());
                    ASSERT_EQ(text[at], L'\n');
                    ++at;
                }
                const std::size_t lineStart = at;
                for (int index = 0; index < Glyphs(object, line); ++index) {
                    wchar_t own[5];
                    unsigned char code[4];
                    int length = 0;
                    double v = 0;
                    ASSERT_EQ(Failure(QVTTextObjectGetGlyph(object, line, index, own, code, &length, &v, &v, &v, &v,
                                                            &v, &v, &v)),
                              "");
                    // What the glyph should contribute to the text: a ligature gives its letters,
                    // such as "fi" for U+FB01, and another character gives itself.
                    std::wstring piece;
                    for (const wchar_t* c = own; *c; ++c) {
                        const auto ligature = ligatures.find(*c);
                        spelt += ligature != ligatures.end();
                        piece += ligature != ligatures.end() ? ligature->second : std::wstring(1, *c);
                    }
                    // The piece is tried before a space is skipped, so a glyph that is itself a
                    // space matches at once and does not count as a gap. At " fi" the piece "fi"
                    // fails, the space is passed over, and then it matches.
                    for (; text.compare(at, piece.size(), piece) != 0 && at < text.size() && text[at] == L' '; ++at)
                        ++gaps;
                    ASSERT_EQ(text.compare(at, piece.size(), piece), 0)
                        << "glyph " << index << " of line " << line << " in \"" << Printable(text) << "\"";
                    at += piece.size();
                }
                // Spaces after the last glyph of the line have no later glyph to skip them, so
                // they are passed over here, before the line feed is expected.
                for (; at < text.size() && text[at] == L' '; ++at)
                    ++gaps;
                // A line's text is its piece of the whole.
                if (blocks) {
                    EXPECT_EQ(LineTextOf(object, line), text.substr(lineStart, at - lineStart));
                }
            }
            // Nothing may be left over: text that no glyph, gap or line feed accounts for would
            // show here.
            EXPECT_EQ(at, text.size()) << Printable(text);
        }
        EXPECT_LT(0u, spelt);
        EXPECT_LT(0u, gaps);
        m_Kept.clear();
        m_Doc.reset();
    }
}

} // namespace

} // namespace QVT_UNITY_ID
