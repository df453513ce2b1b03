// The annotation frame of the C interface, through qvt.h alone: page lists
// and deletion, kinds, the first creators, rendering one annotation, common
// properties, border and colour; what we save is checked with qpdf and the
// rendering beside pdftoppm and mutool.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AnnotsTestSupport.h"
#include "BitmapTestSupport.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;

namespace {

// Numbers that Type() is compared with. Link is 0, so a type variable must not start at 0: an
// output left unwritten would pass for a link. The tests preset it to -1 instead.
const int Link = 0, PrinterMark = 4, TrapNet = 5, ThreeD = 7, StickyNote = 8, Line = 10, Square = 11, Circle = 12,
          Ink = 17, FileAttachment = 18, Highlight = 20;

// Gives each test its own scratch PDF and open document. GoogleTest builds a new fixture object
// per test, so edits, deletions and names from one test do not reach the next, and each test can
// count from the same starting pages.
class QvtAnnots : public AnnotTest {
protected:
    void SetUp() override
    {
        AnnotTest::SetUp();
        m_Path = WriteScratch("annots.pdf", AnnotFixture());
        m_Doc = Open(m_Path, nullptr, 0);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the held handles go first, then the document they came from,
        // and the base class cleans up last.
        m_Held.clear();
        m_Doc.reset();
        AnnotTest::TearDown();
    }

    QVTPage Page(int n) { return PageOf(m_Doc.get(), n); }

    // Returns red, green, blue and the "no colour" flag as one vector, so that one comparison
    // covers them. {1, 0, 0, 0} is red, {0, 0, 0, 1} is no colour. The presets of -1 lie outside
    // the range of a component, so an output left unwritten fails the comparison.
    static std::vector<double> Color(QVTAnnot annot)
    {
        std::vector<double> c(3, -1);
        QVTBool none = -1;
        EXPECT_EQ(Failure(QVTAnnotGetColor(annot, &c[0], &c[1], &c[2], &none)), "");
        c.push_back(none);
        return c;
    }

    // Returns the phase followed by the dash lengths, so {0} alone means a solid line and {0, 6,
    // 4} a dash of 6 and a gap of 4.
    static std::vector<double> Dashes(QVTAnnot annot)
    {
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(QVTAnnotGetBorderDashPattern(annot, &memory)), "");
        EXPECT_NE(memory, nullptr);
        const std::string bytes = TakeBytes(memory);
        // The memory object holds raw doubles without a count, so the number comes from the size:
        // 24 bytes give 3 values. They are copied out because the bytes of a string need not be
        // aligned for double.
        std::vector<double> values(bytes.size() / sizeof(double));
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
        return values;
    }

    // The preset of -1 cannot be mistaken for a stored width, since the setter refuses negative
    // widths.
    static double Width(QVTAnnot annot)
    {
        double width = -1;
        EXPECT_EQ(Failure(QVTAnnotGetBorderLineWidth(annot, &width)), "");
        return width;
    }

    // The new handle goes through Hold, so callers use the result without closing it. Without a
    // name the library generates one, which lets a test create several squares on one page without
    // a clash.
    QVTAnnot NewSquare(QVTPage page, double x1, double y1, double x2, double y2, const wchar_t* name = nullptr)
    {
        QVTSquareAnnot square = nullptr;
        EXPECT_EQ(Failure(QVTPageCreateRootSquareAnnot(page, x1, y1, x2, y2, name, &square)), "");
        return Hold(square);
    }

    // Within the fixture this name hides QvtTest::Count, which counts the entries of an error.
    // Code in a test that means the other one has to qualify it, as the argument error test does.
    static int Count(QVTPage page)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTPageGetNumOfAnnots(page, &count)), "");
        return count;
    }

    // Hides the two-argument version of the base class. The qualified call is needed, because an
    // unqualified one would find just this overload and not compile.
    std::string SaveChecked(const std::string& name) { return AnnotTest::SaveChecked(m_Doc.get(), name); }

    std::string m_Path;
    Owned m_Doc;
};

// The whole road: lists and kinds, creation with names and units, colour,
// deleting a highlight with its reply, state reply and popup, and the saved
// file as qpdf reads it.
TEST_F(QvtAnnots, ListsCreatesColoursDeletesAndSaves)
{
    // Pages are numbered from 1. In the fixture file page 1 has five root annotations, page 2 has
    // a user unit of 2 and three annotations of odd kinds, and page 3 is empty.
    const QVTPage first = Page(1), second = Page(2);
    EXPECT_EQ(Count(first), 5);
    QVTMemory memory = nullptr;
    ASSERT_EQ(Failure(QVTPageGetAllAnnots(first, &memory)), "");
    const std::string bytes = TakeBytes(memory);
    // Five handles of 8 bytes each, so the number holds for a build with 64-bit pointers.
    EXPECT_EQ(bytes.size(), 40u);
    // The memory object owned only the list: each handle is closed on its own.
    for (std::size_t at = 0; at + sizeof(QVTAnnot) <= bytes.size(); at += sizeof(QVTAnnot)) {
        // Each handle is copied out bytewise, because the string that holds the list need not be
        // aligned for pointers.
        QVTAnnot listed = nullptr;
        std::memcpy(&listed, bytes.data() + at, sizeof listed);
        Hold(listed);
    }
    const std::vector<QVTAnnot> roots = Roots(first);
    ASSERT_EQ(roots.size(), 5u);
    const int types[] = {Highlight, Square, Link, Ink, FileAttachment};
    // Runs parallel to types: the link, at index 2, is the one kind here that is not a markup.
    const QVTBool markup[] = {1, 1, 0, 1, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Type(roots[i]), types[i]);
        // -1 is neither true nor false, so a flag that was not written fails the checks below.
        QVTBool isMarkup = -1, isRoot = -1;
        EXPECT_EQ(Failure(QVTAnnotIsMarkup(roots[i], &isMarkup)), "");
        EXPECT_EQ(Failure(QVTAnnotIsRoot(roots[i], &isRoot)), "");
        EXPECT_EQ(isMarkup, markup[i]);
        EXPECT_EQ(isRoot, 1);
    }

    // A window of one at the end, and one beyond it.
    QVTAnnot last = nullptr;
    // The index counts from 0, so a start of 4 with a count of 1 is the last of five annotations,
    // and a start of 5 is the first one past the end.
    ASSERT_EQ(Failure(QVTPageGetAnnots(first, 4, 1, &last)), "");
    EXPECT_EQ(Type(Hold(last)), FileAttachment);
    Outcome beyond = Take(QVTPageGetAnnots(first, 5, 1, &last));
    EXPECT_EQ(beyond.code, WrongParam);
    // The entry carries the start asked for, the count asked for and the number of annotations on
    // the page. The empty page in the next test gives "0 1 0" by the same scheme.
    EXPECT_EQ(beyond.data[0] + L" " + beyond.data[1] + L" " + beyond.data[2], L"5 1 5");

    // A square from reversed corners keeps the name; the name again is refused
    // and the page keeps its count.
    const QVTAnnot square = NewSquare(first, 300, 400, 100, 200, L"sq");
    EXPECT_EQ(Rect(square), (std::vector<double>{100, 200, 300, 400}));
    QVTSquareAnnot again = nullptr;
    const Outcome taken = Take(QVTPageCreateRootSquareAnnot(first, 10, 10, 20, 20, L"sq", &again));
    EXPECT_EQ(taken.code, PdlWrongParam);
    EXPECT_EQ(taken.data[0], L"sq");
    // A refused creation leaves the output as it was, and the count of 6 is the original five plus
    // the first square, so nothing half made stays on the page.
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(Count(first), 6);

    // On the page of user unit 2 the circle is stored halved and read back as given.
    QVTCircleAnnot circle = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootCircleAnnot(second, 100, 100, 300, 200, L"c", &circle)), "");
    EXPECT_EQ(Rect(Hold(circle)), (std::vector<double>{100, 100, 300, 200}));

    ASSERT_EQ(Failure(QVTAnnotSetColor(square, 1, .5, 0, 0)), "");
    // A component is rounded to a byte: .5 * 255 = 127.5 becomes 128 and reads back as 128 / 255.
    // The vectors are compared exactly, so the expected value is written as the same division and
    // not as a decimal.
    EXPECT_EQ(Color(square), (std::vector<double>{1, 128 / 255.0, 0, 0}));

    // The highlight goes with its reply, its state reply and its popup; the
    // handle stays open and reports the deletion.
    ASSERT_EQ(Failure(QVTDeleteAnnots(&roots[0], 1)), "");
    // Five at the start, plus the new square, less the highlight. The replies and the popup that
    // go with the highlight were not part of the count, so it drops by just one.
    EXPECT_EQ(Count(first), 5);
    int type = -1;
    EXPECT_EQ(Take(QVTAnnotGetType(roots[0], &type)).code, PdlStructure);
    EXPECT_EQ(type, -1);

    const std::string saved = SaveChecked("saved.pdf");
    const std::vector<std::string> annots = QpdfAnnots(saved, 1);
    // The subtypes come in the order of the page, with the new square at the end. No text or popup
    // annotation appears, which shows that the replies and the popup left the file together with
    // the highlight.
    EXPECT_EQ(Subtypes(annots), "Square Link Ink FileAttachment Square");
    const std::string sq = WithEntry(annots, "/NM (sq)");
    EXPECT_NE(sq.find("/Rect [ 100 200 300 400 ]"), std::string::npos) << sq;
    const std::string c = WithEntry(QpdfAnnots(saved, 2), "/NM (c)");
    // The file holds the halved corners: 100 100 300 200 in the user's units divided by 2 gives 50
    // 50 150 100. Reading back through the library alone would not show a factor missing in both
    // directions.
    EXPECT_NE(c.find("/Rect [ 50 50 150 100 ]"), std::string::npos) << c;
}

// Kinds the library does not edit are still listed and answer the base
// functions; widgets are left out; an empty page lists nothing.
TEST_F(QvtAnnots, OddKindsAndEmptyPages)
{
    const std::vector<QVTAnnot> roots = Roots(Page(2));
    ASSERT_EQ(roots.size(), 3u);
    const int types[] = {PrinterMark, TrapNet, ThreeD};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Type(roots[i]), types[i]);
        QVTBool isMarkup = -1;
        EXPECT_EQ(Failure(QVTAnnotIsMarkup(roots[i], &isMarkup)), "");
        EXPECT_EQ(isMarkup, 0);
    }
    // User unit 2: the PrinterMark's /Rect [10 10 20 30] reads doubled.
    EXPECT_EQ(Rect(roots[0]), (std::vector<double>{20, 20, 40, 60}));
    // Widths follow the user unit as well: 2 here stands for 1 in the units of the file.
    EXPECT_EQ(Width(roots[0]), 2);

    const QVTPage empty = Page(3);
    EXPECT_EQ(Count(empty), 0);
    QVTAnnot annot = nullptr;
    const Outcome none = Take(QVTPageGetAnnots(empty, 0, 1, &annot));
    EXPECT_EQ(none.code, WrongParam);
    EXPECT_EQ(none.data[0] + L" " + none.data[1] + L" " + none.data[2], L"0 1 0");
    // Starts as a pointer that is not null and is never followed. The check below then proves that
    // the call itself writes null for an empty list, which a preset of null would not show.
    QVTMemory memory = reinterpret_cast<QVTMemory>(&annot);
    EXPECT_EQ(Failure(QVTPageGetAllAnnots(empty, &memory)), "");
    EXPECT_EQ(memory, nullptr);
}

// Every handle is checked before the first deletion; an annotation gone
// with an earlier element ends the call, the earlier deletions standing.
TEST_F(QvtAnnots, DeletionChecksEveryHandleFirst)
{
    const QVTPage first = Page(1);
    const std::vector<QVTAnnot> roots = Roots(first);
    // The valid handle comes first on purpose: were the elements checked one by one while
    // deleting, roots[1] would be gone before the null is met. The datum "1" is the index of the
    // bad element, counted from 0.
    const QVTAnnot withNull[] = {roots[1], nullptr};
    const Outcome null = Take(QVTDeleteAnnots(withNull, 2));
    EXPECT_EQ(null.code, WrongParam);
    EXPECT_EQ(null.data[0], L"1");
    // A page handle passes the null check and fails at the cast. The count of 5 afterwards covers
    // both calls: neither deleted roots[1].
    const QVTHandle withPage[] = {roots[1], first};
    EXPECT_EQ(Take(QVTDeleteAnnots(withPage, 2)).code, BadCast);
    EXPECT_EQ(Count(first), 5);

    // The first two elements are deleted and the third fails, because its annotation went with the
    // first. That leaves 5 - 2 = 3: highlight, ink and file attachment, so index 1 is now the ink.
    const QVTAnnot twice[] = {roots[1], roots[2], roots[1]};
    EXPECT_EQ(Take(QVTDeleteAnnots(twice, 3)).code, PdlStructure);
    EXPECT_EQ(Count(first), 3);
    EXPECT_EQ(Type(Roots(first)[1]), Ink);

    // A handle deleted with an earlier element: the check passes, the
    // deletion fails.
    const QVTAnnot goneTwice[] = {roots[3], roots[3]};
    EXPECT_EQ(Take(QVTDeleteAnnots(goneTwice, 2)).code, PdlStructure);
    EXPECT_EQ(Count(first), 2);
    SaveChecked("deleted.pdf");
}

// The corners of a rectangle come in any order; a line keeps its direction
// and may have no height; shapes without extent are refused; empty names are
// generated, each different.
TEST_F(QvtAnnots, CreatorsOrderCornersAndRefuseEmptyShapes)
{
    const QVTPage first = Page(1);
    // The same rectangle given by each of its two diagonals, in both directions. Each must read
    // back as lower left, then upper right: 50 20 100 200.
    const double corners[][4] = {{100, 200, 50, 20}, {50, 20, 100, 200}, {50, 200, 100, 20}, {100, 20, 50, 200}};
    for (const auto& c : corners)
        EXPECT_EQ(Rect(NewSquare(first, c[0], c[1], c[2], c[3])), (std::vector<double>{50, 20, 100, 200}));

    QVTLineAnnot line = nullptr;
    // Runs from right to left at a constant height of 100. Ordering the corners as for a square
    // would turn it round, so the saved /L is checked further down for 300 100 100 100.
    ASSERT_EQ(Failure(QVTPageCreateRootLineAnnot(first, 300, 100, 100, 100, L"line", &line)), "");
    EXPECT_EQ(Type(Hold(line)), Line);
    QVTStickyNoteAnnot note = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootStickyNoteAnnot(first, 400, 400, 420, 420, nullptr, &note)), "");
    EXPECT_EQ(Type(Hold(note)), StickyNote);
    QVTStickyNoteAnnot other = nullptr;
    // An empty name asks for a generated one just as null does above. Both notes are on the same
    // page, where names must differ.
    ASSERT_EQ(Failure(QVTPageCreateRootStickyNoteAnnot(first, 400, 300, 420, 320, L"", &other)), "");
    QVTString a = nullptr, b = nullptr;
    EXPECT_EQ(Failure(QVTAnnotGetName(note, &a)), "");
    EXPECT_EQ(Failure(QVTAnnotGetName(Hold(other), &b)), "");
    const std::wstring nameA = TakeText(a), nameB = TakeText(b);
    EXPECT_EQ(nameA.size(), 36u);
    EXPECT_NE(nameA, nameB);

    const int before = Count(first);
    QVTAnnot refused = nullptr;
    // Each call lacks extent in its own way: the line starts and ends in one point, the note has
    // no width, the circle has no height. Unlike the horizontal line above, which still has a
    // length, these are refused and add nothing to the page.
    EXPECT_EQ(Take(QVTPageCreateRootLineAnnot(first, 10, 10, 10, 10, nullptr, &refused)).code, PdlWrongParam);
    EXPECT_EQ(Take(QVTPageCreateRootStickyNoteAnnot(first, 10, 10, 10, 50, nullptr, &refused)).code, PdlWrongParam);
    EXPECT_EQ(Take(QVTPageCreateRootCircleAnnot(first, 10, 10, 50, 10, nullptr, &refused)).code, PdlWrongParam);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(Count(first), before);
    // The same name on another page is no clash.
    NewSquare(Page(2), 10, 10, 20, 20, L"line");

    const std::string saved = SaveChecked("created.pdf");
    const std::string l = WithEntry(QpdfAnnots(saved, 1), "/NM (line)");
    EXPECT_NE(l.find("/L [ 300 100 100 100 ]"), std::string::npos) << l;
}

// Rectangles as each kind reports them, texts, names, pages, dates, flags.
TEST_F(QvtAnnots, CommonProperties)
{
    const QVTPage first = Page(1);
    const std::vector<QVTAnnot> roots = Roots(first);
    const QVTAnnot highlight = roots[0], square = roots[1], link = roots[2];

    // The cloudy square reads grown by 7 x 3 x 1 and is stored shrunk.
    EXPECT_EQ(Rect(square), (std::vector<double>{79, 479, 221, 621}));
    // Setting the very rectangle that was read, with its corners reversed, must change nothing. A
    // setter that did not take the 21 off again would make the next reading 58 458 242 642, and
    // the square would grow with each round trip.
    ASSERT_EQ(Failure(QVTAnnotSetRect(square, 221, 621, 79, 479)), "");
    EXPECT_EQ(Rect(square), (std::vector<double>{79, 479, 221, 621}));
    const std::vector<QVTAnnot> odd = Roots(Page(2));
    ASSERT_EQ(Failure(QVTAnnotSetRect(odd[0], 100, 100, 300, 200)), "");
    EXPECT_EQ(Rect(odd[0]), (std::vector<double>{100, 100, 300, 200}));

    // Dates: a date, a text that is none, no /M at all.
    int d[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // Starts as a pointer that is not null and is never followed, so the null expected after the
    // first call must have been written by the function.
    QVTString dateText = reinterpret_cast<QVTString>(&d);
    // Writes into the shared d and dateText, so each call overwrites what the one before left
    // there. Where a check is about untouched outputs, they are reset first.
    const auto date = [&](QVTAnnot annot) {
        return Take(QVTAnnotGetModificationDateTime(annot, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7],
                                                    &dateText));
    };
    ASSERT_EQ(date(highlight).code, 0);
    // Year, month, day, hour, minute, second, then the offset from UTC in hours and minutes. The
    // sign of the offset stands with the hours alone.
    EXPECT_EQ(std::vector<int>(d, d + 8), (std::vector<int>{2021, 3, 15, 14, 30, 0, -5, 30}));
    EXPECT_EQ(dateText, nullptr);
    ASSERT_EQ(date(square).code, 0);
    // A text that cannot be read as a date is no error: the numbers become 0 and the text is
    // handed out as it stands.
    EXPECT_EQ(std::vector<int>(d, d + 8), std::vector<int>(8, 0));
    EXPECT_EQ(TakeText(dateText), L"yesterday");
    dateText = nullptr;
    // The call before wrote 0 here. With -1 back in place, the check after the failing call shows
    // that nothing was written.
    d[0] = -1;
    EXPECT_EQ(date(link).code, PdlObjectNotFound);
    EXPECT_EQ(d[0], -1);
    QVTString text = nullptr;
    ASSERT_EQ(Failure(QVTAnnotGetContents(highlight, &text)), "");
    EXPECT_EQ(TakeText(text), L"highlighted");
    // Null removes the contents. Reading them then succeeds and gives null, whereas a missing
    // modification date is reported as an error above.
    ASSERT_EQ(Failure(QVTAnnotSetContents(highlight, nullptr)), "");
    ASSERT_EQ(Failure(QVTAnnotGetContents(highlight, &text)), "");
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(Failure(QVTAnnotGetName(highlight, &text)), "");
    EXPECT_EQ(TakeText(text), L"hl");
    // The highlight on the same page already bears this name, so the link may not take it.
    EXPECT_EQ(Take(QVTAnnotSetName(link, L"hl")).code, PdlWrongParam);
    ASSERT_EQ(Failure(QVTAnnotSetName(link, L"ln")), "");
    ASSERT_EQ(Failure(QVTAnnotGetName(link, &text)), "");
    EXPECT_EQ(TakeText(text), L"ln");
    // For an existing annotation null removes the name. The creators treat null differently and
    // generate one.
    ASSERT_EQ(Failure(QVTAnnotSetName(link, nullptr)), "");
    ASSERT_EQ(Failure(QVTAnnotGetName(link, &text)), "");
    EXPECT_EQ(text, nullptr);

    int pageNo = -1;
    ASSERT_EQ(Failure(QVTAnnotGetPageNo(odd[1], &pageNo)), "");
    EXPECT_EQ(pageNo, 2);
    QVTPage p1 = nullptr, p2 = nullptr;
    // Each call makes a new handle for the same page, so the two differ and both have to be
    // closed, which is why each gets an owner of its own. The count of 3 shows that the handle
    // leads to page 2.
    ASSERT_EQ(Failure(QVTAnnotGetPage(odd[1], &p1)), "");
    ASSERT_EQ(Failure(QVTAnnotGetPage(odd[1], &p2)), "");
    Owned own1(p1), own2(p2);
    EXPECT_NE(p1, p2);
    EXPECT_EQ(Count(p1), 3);

    // A change stamps the present date.
    ASSERT_EQ(Failure(QVTAnnotSetContents(link, L"now")), "");
    ASSERT_EQ(date(link).code, 0);
    EXPECT_GE(d[0], 2024);
    EXPECT_EQ(dateText, nullptr);

    // Flags: one single flag at a time; sticky notes keep NoZoom and NoRotate.
    QVTBool set = -1;
    // The last argument is a truth value: 5 counts as set and reads back as 1.
    ASSERT_EQ(Failure(QVTAnnotSetFlag(link, 512, 5)), "");
    ASSERT_EQ(Failure(QVTAnnotGetFlag(link, 512, &set)), "");
    EXPECT_EQ(set, 1);
    ASSERT_EQ(Failure(QVTAnnotSetFlag(link, 512, 0)), "");
    ASSERT_EQ(Failure(QVTAnnotGetFlag(link, 512, &set)), "");
    EXPECT_EQ(set, 0);
    QVTStickyNoteAnnot note = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootStickyNoteAnnot(first, 400, 400, 420, 420, nullptr, &note)), "");
    Hold(note);
    // The call reports success although the flag stays set, so a caller learns the outcome just by
    // reading the flag again.
    ASSERT_EQ(Failure(QVTAnnotSetFlag(note, 8, 0)), "");
    ASSERT_EQ(Failure(QVTAnnotGetFlag(note, 8, &set)), "");
    EXPECT_EQ(set, 1);
    SaveChecked("properties.pdf");
}

// Border lengths scale by the user unit; /BS takes over for styles 2 to 4
// and for more than ten dashes; colours round to bytes, gray and CMYK read
// as RGB; text markups refuse no colour.
TEST_F(QvtAnnots, BorderAndColour)
{
    const std::vector<QVTAnnot> roots = Roots(Page(1));
    const QVTAnnot highlight = roots[0], square = roots[1], link = roots[2], ink = roots[3];
    double value = -1;
    int style = -1;

    // No border entry at all.
    EXPECT_EQ(Failure(QVTAnnotGetBorderHorizontalCornerRadius(link, &value)), "");
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Width(link), 1);
    EXPECT_EQ(Dashes(link), (std::vector<double>{0}));
    EXPECT_EQ(Failure(QVTAnnotGetBorderStyle(link, &style)), "");
    EXPECT_EQ(style, 0);

    // Style 1 without /BS gives the dash [3]; style 0 removes it.
    ASSERT_EQ(Failure(QVTAnnotSetBorderStyle(link, 1)), "");
    EXPECT_EQ(Dashes(link), (std::vector<double>{0, 3}));
    ASSERT_EQ(Failure(QVTAnnotSetBorderStyle(link, 0)), "");
    EXPECT_EQ(Dashes(link), (std::vector<double>{0}));

    // Radii in /Border, then style 2 moves the border into /BS.
    ASSERT_EQ(Failure(QVTAnnotSetBorderHorizontalCornerRadius(link, 2)), "");
    ASSERT_EQ(Failure(QVTAnnotSetBorderVerticalCornerRadius(link, 2)), "");
    ASSERT_EQ(Failure(QVTAnnotSetBorderLineWidth(link, 5)), "");
    EXPECT_EQ(Failure(QVTAnnotGetBorderVerticalCornerRadius(link, &value)), "");
    EXPECT_EQ(value, 2);
    // /BS has no place for corner radii, so they are lost here and read 0 afterwards, while the
    // width of 5 moves along.
    ASSERT_EQ(Failure(QVTAnnotSetBorderStyle(link, 2)), "");
    EXPECT_EQ(Failure(QVTAnnotGetBorderHorizontalCornerRadius(link, &value)), "");
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Width(link), 5);
    EXPECT_EQ(Dashes(link), (std::vector<double>{0}));
    EXPECT_EQ(Take(QVTAnnotSetBorderHorizontalCornerRadius(link, 1)).code, PdlNotSupported);
    // A radius of 0 is what a border in /BS has anyway, so setting it succeeds as a call without
    // effect; any other radius cannot be stored there.
    EXPECT_EQ(Failure(QVTAnnotSetBorderHorizontalCornerRadius(link, 0)), "");
    const Outcome negative = Take(QVTAnnotSetBorderLineWidth(ink, -1));
    EXPECT_EQ(negative.code, PdlWrongParam);
    EXPECT_EQ(negative.data[0], L"-1");

    // Dash patterns: ten dashes stay in /Border, eleven make a /BS; the phase
    // must be 0 and the dashes neither negative nor all 0.
    const double ten[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The count covers the phase too: 11 values are one phase and ten dashes, the longest pattern
    // that stays in /Border. The array called eleven has 12 values for the same reason.
    ASSERT_EQ(Failure(QVTAnnotSetBorderDashPattern(ink, ten, 11)), "");
    EXPECT_EQ(Dashes(ink), std::vector<double>(ten, ten + 11));
    const double eleven[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ASSERT_EQ(Failure(QVTAnnotSetBorderDashPattern(highlight, eleven, 12)), "");
    EXPECT_EQ(Dashes(highlight), std::vector<double>(eleven, eleven + 12));
    ASSERT_EQ(Failure(QVTAnnotGetBorderStyle(highlight, &style)), "");
    EXPECT_EQ(style, 1);
    const double phase[] = {1, 3, 2}, zeros[] = {0, 0, 0}, minus[] = {0, 3, -1};
    EXPECT_EQ(Take(QVTAnnotSetBorderDashPattern(ink, phase, 3)).code, PdlWrongParam);
    EXPECT_EQ(Take(QVTAnnotSetBorderDashPattern(ink, zeros, 3)).code, PdlWrongParam);
    EXPECT_EQ(Take(QVTAnnotSetBorderDashPattern(ink, minus, 3)).code, PdlWrongParam);
    // The same array with a count of 1 is just the phase without a dash. That is allowed and makes
    // the line solid again, whereas the three values above were refused as dashes that are all 0.
    ASSERT_EQ(Failure(QVTAnnotSetBorderDashPattern(ink, zeros, 1)), "");
    EXPECT_EQ(Dashes(ink), (std::vector<double>{0}));

    // The square's /BS: width 3, radii fixed at 0.
    EXPECT_EQ(Width(square), 3);
    EXPECT_EQ(Failure(QVTAnnotSetBorderVerticalCornerRadius(square, 0)), "");
    EXPECT_EQ(Take(QVTAnnotSetBorderVerticalCornerRadius(square, 2)).code, PdlNotSupported);

    // User unit 2: lengths read doubled, written halved.
    const QVTAnnot mark = Roots(Page(2))[0];
    ASSERT_EQ(Failure(QVTAnnotSetBorderLineWidth(mark, 3)), "");
    EXPECT_EQ(Width(mark), 3);
    const double dashes[] = {0, 6, 4};
    ASSERT_EQ(Failure(QVTAnnotSetBorderDashPattern(mark, dashes, 3)), "");
    EXPECT_EQ(Dashes(mark), (std::vector<double>{0, 6, 4}));

    // Colours.
    EXPECT_EQ(Color(ink), (std::vector<double>{0, 1, 1, 0}));
    EXPECT_EQ(Color(link), (std::vector<double>{0, 0, 0, 1}));
    // .2 * 255 is 51, so this value survives the rounding to a byte.
    ASSERT_EQ(Failure(QVTAnnotSetColor(link, .2, .2, .2, 0)), "");
    EXPECT_EQ(Color(link), (std::vector<double>{51 / 255.0, 51 / 255.0, 51 / 255.0, 0}));
    // With the last argument set the three components are ignored: the .3 does not come back, the
    // colour reads as none.
    ASSERT_EQ(Failure(QVTAnnotSetColor(link, .3, .3, .3, 1)), "");
    EXPECT_EQ(Color(link), (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(Take(QVTAnnotSetColor(highlight, 0, 0, 0, 1)).code, PdlWrongParam);
    ASSERT_EQ(Failure(QVTAnnotSetColor(highlight, 1, 0, 0, 0)), "");
    EXPECT_EQ(Color(highlight), (std::vector<double>{1, 0, 0, 0}));

    const std::string saved = SaveChecked("border.pdf");
    const std::vector<std::string> annots = QpdfAnnots(saved, 1);
    // Found by its subtype, because this test gives the link no name.
    const std::string l = WithEntry(annots, "/Subtype /Link");
    // The search would also hit /Contents or any other key that begins with C. It works because
    // the link has no such key in this test; setting its contents earlier would make this line
    // fail although the colour is gone.
    EXPECT_EQ(l.find("/C"), std::string::npos) << l;
    EXPECT_NE(l.find("/S /B"), std::string::npos) << l;
    const std::string m = WithEntry(QpdfAnnots(saved, 2), "/PrinterMark");
    // The lengths set above, halved: width 3 gives 1.5 and the dashes 6 and 4 give 3 and 2. The
    // phase of 0 is not written into the dash array.
    EXPECT_TRUE(std::regex_search(m, std::regex("/Border \\[ 0 0 1\\.5 \\[ 3 2 \\] \\]"))) << m;
}

// A new sticky note drawn alone matches the peers' drawing of the saved page
// over its rectangle; an annotation that has no appearance and no drawing of
// its own leaves white; sizes beyond 32 bits are refused.
TEST_F(QvtAnnots, RenderingBesidePeers)
{
    const QVTPage first = Page(1);
    QVTStickyNoteAnnot note = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootStickyNoteAnnot(first, 500, 100, 524, 124, L"note", &note)), "");
    Hold(note);
    ASSERT_EQ(Failure(QVTAnnotSetColor(note, 0, .5, 1, 0)), "");
    std::vector<double> r = Rect(note);
    // Four pixels for each point: the note of 24 by 24 points becomes a bitmap of 96 by 96 pixels.
    const int scale = 4, size = int(24 * scale);
    QVTBitmap bitmap = nullptr;
    ASSERT_EQ(Failure(QVTAnnotRender(note, size, size, 1, 2, nullptr, r[0], r[1], r[2], r[3], 0, 0, &bitmap)), "");
    Owned owned(bitmap);
    const std::string ours = Scratch("ours.ppm");
    ASSERT_EQ(Failure(QVTBitmapSaveToFile(bitmap, ours.c_str())), "");
    const Image mine = ReadPpm(ours);
    ASSERT_EQ(mine.width, size);

    const std::string saved = SaveChecked("note.pdf");
    // A point is 1/72 inch, so 72 * 4 = 288 dpi gives the other programs the same four pixels for
    // each point.
    const int dpi = 72 * scale;
    // PDF counts y from the bottom of the page and images count rows from the top, so the upper
    // edge r[3] is taken from the page height of 792. For the rectangle 500 100 524 124 this gives
    // left = 2000 and top = (792 - 124) * 4 = 2672.
    const int left = int(r[0] * scale), top = int((792 - r[3]) * scale);
    // With -singlefile the output is named p.ppm without a page number. The options -x, -y, -W and
    // -H cut out the note, so this image has the size of our bitmap.
    Shell("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile -x " + std::to_string(left) + " -y " +
          std::to_string(top) + " -W " + std::to_string(size) + " -H " + std::to_string(size) + " " +
          Quote(saved) + " " + Quote(Scratch("p")) + " 2>/dev/null");
    Shell("mutool draw -q -r " + std::to_string(dpi) + " -c rgb -o " + Quote(Scratch("m.ppm")) + " " +
          Quote(saved) + " 1 2>/dev/null");
    const Image poppler = ReadPpm(Scratch("p.ppm")), mutool = ReadPpm(Scratch("m.ppm"));
    ASSERT_EQ(poppler.width, size);
    // mutool draws the whole page, so the note has to be looked up inside it. This makes sure that
    // the window compared below does not run over the right edge.
    ASSERT_GT(mutool.width, left + size);
    // The two offsets say where the note starts in the other image: 0, 0 in the one already cut
    // out, left, top in the whole page.
    EXPECT_LE(MeanDifference(mine, poppler, 0, 0, size, size), 8);
    EXPECT_LE(MeanDifference(mine, mutool, left, top, size, size), 8);
    // Something was drawn: not all white.
    EXPECT_NE(mine.bytes, std::string(mine.bytes.size(), '\xFF'));

    // The link has no appearance and no drawing of its own: white, alpha 0,
    // whatever the background.
    const QVTAnnot link = Roots(first)[2];
    const double black[] = {0, 0, 0};
    // The variable can be used again, because the first bitmap already belongs to owned. The black
    // background makes the result telling: a bitmap filled with it first would not come out white.
    ASSERT_EQ(Failure(QVTAnnotRender(link, 20, 4, 4, 2, black, 100, 400, 200, 420, 0, 2, &bitmap)), "");
    const Image white = TakeImage(bitmap);
    // The two 80s differ in meaning: a row takes 20 pixels * 4 bytes = 80 bytes, and the loop runs
    // over 20 * 4 rows = 80 pixels.
    EXPECT_EQ(white.stride, 80);
    for (int i = 0; i < 80; ++i)
        ASSERT_EQ(white.bytes.substr(i * 4, 4), std::string("\xFF\xFF\xFF\x00", 4));

    // Corner order and the rotation by whole turns do not change the picture.
    const auto render = [&](double x1, double y1, double x2, double y2, int rotation) {
        QVTBitmap b = nullptr;
        EXPECT_EQ(Failure(QVTAnnotRender(note, 24, 24, 0, 1, nullptr, x1, y1, x2, y2, rotation, 0, &b)), "");
        return TakeImage(b).bytes;
    };
    const std::string upright = render(r[0], r[1], r[2], r[3], 0);
    EXPECT_EQ(render(r[2], r[3], r[0], r[1], 360), upright);
    // -90 and 270 lie one whole turn apart, so they must give the same picture, as 0 and 360 do
    // above.
    EXPECT_EQ(render(r[0], r[1], r[2], r[3], -90), render(r[0], r[1], r[2], r[3], 270));

    // The variable still has the value of a bitmap that TakeImage was given. Null makes the later
    // checks show that none of the refused calls wrote to it.
    bitmap = nullptr;
    // Each side looks harmless, but the product is 1,600,000,000 pixels, and at two or more bytes
    // each that passes 2,147,483,647, the largest signed 32-bit number.
    const Outcome huge = Take(QVTAnnotRender(note, 40000, 40000, 1, 2, nullptr, 0, 0, 10, 10, 0, 0, &bitmap));
    EXPECT_EQ(huge.code, WrongParam);
    EXPECT_EQ(huge.data[0] + L" " + huge.data[1], L"40000 40000");
    EXPECT_EQ(bitmap, nullptr);
    // A rotation of 45 is refused with another code than the two calls after it, which fail on a
    // rectangle without width and on a background component above 1.
    EXPECT_EQ(Take(QVTAnnotRender(note, 10, 10, 1, 2, nullptr, 0, 0, 10, 10, 45, 0, &bitmap)).code, CelWrongParam);
    EXPECT_EQ(Take(QVTAnnotRender(note, 10, 10, 1, 2, nullptr, 5, 0, 5, 10, 0, 0, &bitmap)).code, PdlWrongParam);
    const double over[] = {2, 0, 0};
    EXPECT_EQ(Take(QVTAnnotRender(note, 10, 10, 1, 2, over, 0, 0, 10, 10, 0, 0, &bitmap)).code, PdlWrongParam);
    EXPECT_EQ(bitmap, nullptr);
}

// Every function of the frame on its argument errors: the code and the data
// of the one entry, checks in the order of the parameters, the family cast
// after the pointers and before the value checks that follow it.
TEST_F(QvtAnnots, ArgumentErrorsInOrder)
{
    const QVTPage page = Page(1);
    const QVTAnnot annot = Roots(page)[1];
    // Handles of the wrong family.
    const QVTAnnot notAnnot = page;
    const QVTPage notPage = annot;
    int i = 0;
    double v = 0;
    QVTBool flag = 0;
    QVTString text = nullptr;
    QVTMemory memory = nullptr;
    QVTAnnot out = nullptr;
    QVTBitmap bitmap = nullptr;
    const double dashes[] = {0, 3};
    // One row of the table: a call that must fail, with the code and the leading data of its
    // error. Data not listed are expected as "<null>", so a row with an empty list also demands
    // that the entry carries none, except for failed casts.
    struct Case {
        const char* name;
        std::function<QVTError()> call;
        int code;
        std::vector<std::wstring> data;
        // Raised by a converter, which names itself.
        bool converter = false;
    };
    // Many rows hold two errors at once, and the code expected tells which check comes first.
    // "Annots first" has a wrong page and a start of -1 and expects the -1, so that check precedes
    // the cast. "GetFlag family" has a wrong annotation and the invalid flag 3 and expects the
    // cast. Reordering the checks of a function therefore breaks its row.
    const std::vector<Case> cases = {
        {"GetType null", [&] { return QVTAnnotGetType(nullptr, &i); }, WrongParam, {}},
        {"GetType out", [&] { return QVTAnnotGetType(notAnnot, nullptr); }, WrongParam, {}},
        {"GetType family", [&] { return QVTAnnotGetType(notAnnot, &i); }, BadCast, {}},
        {"IsMarkup out", [&] { return QVTAnnotIsMarkup(annot, nullptr); }, WrongParam, {}},
        {"IsMarkup family", [&] { return QVTAnnotIsMarkup(notAnnot, &flag); }, BadCast, {}},
        {"IsRoot null", [&] { return QVTAnnotIsRoot(nullptr, &flag); }, WrongParam, {}},
        {"IsRoot family", [&] { return QVTAnnotIsRoot(notAnnot, &flag); }, BadCast, {}},
        {"NumOf out", [&] { return QVTPageGetNumOfAnnots(page, nullptr); }, WrongParam, {}},
        {"NumOf family", [&] { return QVTPageGetNumOfAnnots(notPage, &i); }, BadCast, {}},
        {"Annots first", [&] { return QVTPageGetAnnots(notPage, -1, 1, &out); }, WrongParam, {L"-1"}},
        {"Annots count", [&] { return QVTPageGetAnnots(notPage, 0, 0, &out); }, WrongParam, {L"0"}},
        {"Annots array", [&] { return QVTPageGetAnnots(page, 0, 1, nullptr); }, WrongParam, {}},
        {"Annots family", [&] { return QVTPageGetAnnots(notPage, 0, 1, &out); }, BadCast, {}},
        {"All null", [&] { return QVTPageGetAllAnnots(nullptr, &memory); }, WrongParam, {}},
        {"All family", [&] { return QVTPageGetAllAnnots(notPage, &memory); }, BadCast, {}},
        {"Delete array", [&] { return QVTDeleteAnnots(nullptr, 1); }, WrongParam, {}},
        {"Delete count", [&] { return QVTDeleteAnnots(&annot, 0); }, WrongParam, {L"0"}},
        {"Note null", [&] { return QVTPageCreateRootStickyNoteAnnot(nullptr, 0, 0, 1, 1, nullptr, nullptr); },
         WrongParam, {}},
        {"Note family", [&] { return QVTPageCreateRootStickyNoteAnnot(notPage, 0, 0, 1, 1, nullptr, &out); },
         BadCast, {}},
        {"Line out", [&] { return QVTPageCreateRootLineAnnot(page, 0, 0, 1, 1, nullptr, nullptr); }, WrongParam, {}},
        {"Line NaN", [&] { return QVTPageCreateRootLineAnnot(page, 0, 0, NAN, 1, nullptr, &out); }, WrongParam,
         {L"0", L"0", L"nan", L"1"}, true},
        {"Square family", [&] { return QVTPageCreateRootSquareAnnot(notPage, 0, 0, 1, 1, nullptr, &out); }, BadCast,
         {}},
        {"Circle out", [&] { return QVTPageCreateRootCircleAnnot(page, 0, 0, 1, 1, nullptr, nullptr); }, WrongParam,
         {}},
        {"Render size", [&] { return QVTAnnotRender(notAnnot, 0, 5, 1, 2, nullptr, 0, 0, 1, 1, 0, 0, &bitmap); },
         WrongParam, {L"0", L"5"}},
        {"Render out", [&] { return QVTAnnotRender(notAnnot, 1, 1, 1, 2, nullptr, 0, 0, 1, 1, 0, 0, nullptr); },
         WrongParam, {}},
        {"Render family", [&] { return QVTAnnotRender(notAnnot, 1, 1, 9, 2, nullptr, 0, 0, 1, 1, 0, 0, &bitmap); },
         BadCast, {}},
        {"Render model", [&] { return QVTAnnotRender(annot, 1, 1, 2, 2, nullptr, 0, 0, 1, 1, 0, 0, &bitmap); },
         WrongParam, {L"2"}},
        {"Render space", [&] { return QVTAnnotRender(annot, 1, 1, 0, 2, nullptr, 0, 0, 1, 1, 0, 0, &bitmap); },
         WrongParam, {L"2"}},
        {"Render appearance",
         [&] { return QVTAnnotRender(annot, 1, 1, 1, 2, nullptr, 0, 0, 1, 1, 0, 3, &bitmap); }, WrongParam, {L"3"}},
        {"GetRect outs", [&] { return QVTAnnotGetRect(notAnnot, &v, &v, nullptr, &v); }, WrongParam,
         {L"0", L"0", L"1", L"0"}},
        {"GetRect family", [&] { return QVTAnnotGetRect(notAnnot, &v, &v, &v, &v); }, BadCast, {}},
        {"SetRect null", [&] { return QVTAnnotSetRect(nullptr, 0, 0, 1, 1); }, WrongParam, {}},
        {"SetRect family", [&] { return QVTAnnotSetRect(notAnnot, 0, 0, 1, 1); }, BadCast, {}},
        {"GetContents out", [&] { return QVTAnnotGetContents(annot, nullptr); }, WrongParam, {}},
        {"SetContents family", [&] { return QVTAnnotSetContents(notAnnot, L"x"); }, BadCast, {}},
        {"GetName family", [&] { return QVTAnnotGetName(notAnnot, &text); }, BadCast, {}},
        {"SetName null", [&] { return QVTAnnotSetName(nullptr, L"x"); }, WrongParam, {}},
        {"GetPage out", [&] { return QVTAnnotGetPage(annot, nullptr); }, WrongParam, {}},
        {"GetPageNo family", [&] { return QVTAnnotGetPageNo(notAnnot, &i); }, BadCast, {}},
        {"Date first group",
         [&] {
             // Pointers are checked in groups, and each datum marks one of them, with 1 for null:
             // the year is given, month and day are not, hence 0 1 1.
             return QVTAnnotGetModificationDateTime(annot, &i, nullptr, nullptr, &i, &i, &i, &i, &i, &text);
         },
         WrongParam, {L"0", L"1", L"1"}},
        {"Date second group",
         [&] { return QVTAnnotGetModificationDateTime(annot, &i, &i, &i, &i, &i, nullptr, &i, &i, &text); },
         WrongParam, {L"0", L"0", L"1"}},
        {"Date offsets",
         [&] { return QVTAnnotGetModificationDateTime(annot, &i, &i, &i, &i, &i, &i, nullptr, &i, &text); },
         WrongParam, {L"1", L"0"}},
        {"Date text",
         [&] { return QVTAnnotGetModificationDateTime(annot, &i, &i, &i, &i, &i, &i, &i, &i, nullptr); },
         WrongParam, {}},
        {"Date family",
         [&] { return QVTAnnotGetModificationDateTime(notAnnot, &i, &i, &i, &i, &i, &i, &i, &i, &text); },
         BadCast, {}},
        {"GetFlag out", [&] { return QVTAnnotGetFlag(notAnnot, 3, nullptr); }, WrongParam, {}},
        {"GetFlag family", [&] { return QVTAnnotGetFlag(notAnnot, 3, &flag); }, BadCast, {}},
        {"GetFlag 3", [&] { return QVTAnnotGetFlag(annot, 3, &flag); }, WrongParam, {L"3"}},
        {"GetFlag 0", [&] { return QVTAnnotGetFlag(annot, 0, &flag); }, WrongParam, {L"0"}},
        {"GetFlag -1", [&] { return QVTAnnotGetFlag(annot, -1, &flag); }, WrongParam, {L"-1"}},
        {"GetFlag 1024", [&] { return QVTAnnotGetFlag(annot, 1024, &flag); }, WrongParam, {L"1024"}},
        {"SetFlag family", [&] { return QVTAnnotSetFlag(notAnnot, 3, 1); }, BadCast, {}},
        {"SetFlag 6", [&] { return QVTAnnotSetFlag(annot, 6, 1); }, WrongParam, {L"6"}},
        {"GetHRadius out", [&] { return QVTAnnotGetBorderHorizontalCornerRadius(annot, nullptr); }, WrongParam, {}},
        {"SetHRadius null", [&] { return QVTAnnotSetBorderHorizontalCornerRadius(nullptr, 1); }, WrongParam, {}},
        {"GetVRadius family", [&] { return QVTAnnotGetBorderVerticalCornerRadius(notAnnot, &v); }, BadCast, {}},
        {"SetVRadius family", [&] { return QVTAnnotSetBorderVerticalCornerRadius(notAnnot, 1); }, BadCast, {}},
        {"GetWidth out", [&] { return QVTAnnotGetBorderLineWidth(notAnnot, nullptr); }, WrongParam, {}},
        {"SetWidth family", [&] { return QVTAnnotSetBorderLineWidth(notAnnot, 1); }, BadCast, {}},
        {"GetDash out", [&] { return QVTAnnotGetBorderDashPattern(annot, nullptr); }, WrongParam, {}},
        {"GetDash family", [&] { return QVTAnnotGetBorderDashPattern(notAnnot, &memory); }, BadCast, {}},
        {"SetDash array", [&] { return QVTAnnotSetBorderDashPattern(notAnnot, nullptr, 2); }, WrongParam,
         {L"1", L"2"}},
        {"SetDash count", [&] { return QVTAnnotSetBorderDashPattern(notAnnot, dashes, 0); }, WrongParam,
         {L"0", L"0"}},
        {"SetDash family", [&] { return QVTAnnotSetBorderDashPattern(notAnnot, dashes, 2); }, BadCast, {}},
        {"GetStyle out", [&] { return QVTAnnotGetBorderStyle(annot, nullptr); }, WrongParam, {}},
        {"SetStyle family", [&] { return QVTAnnotSetBorderStyle(notAnnot, 5); }, BadCast, {}},
        {"SetStyle 5", [&] { return QVTAnnotSetBorderStyle(annot, 5); }, WrongParam, {L"5"}},
        {"SetStyle -1", [&] { return QVTAnnotSetBorderStyle(annot, -1); }, WrongParam, {L"-1"}},
        {"GetColor outs", [&] { return QVTAnnotGetColor(notAnnot, &v, nullptr, &v, &flag); }, WrongParam,
         {L"0", L"1", L"0", L"0"}},
        {"GetColor family", [&] { return QVTAnnotGetColor(notAnnot, &v, &v, &v, &flag); }, BadCast, {}},
        {"SetColor range", [&] { return QVTAnnotSetColor(notAnnot, 2, 0, 0, 1); }, WrongParam, {L"2", L"0", L"0"}},
        {"SetColor family", [&] { return QVTAnnotSetColor(notAnnot, 1, 0, 0, 0); }, BadCast, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVTError error = c.call();
        // Ends the test if a call succeeds unexpectedly, since the lines below need an error to
        // look into.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(QvtTest::Count(error), 1);
        // Read before Take, which uses the error up.
        const std::wstring function = Function(error);
        const Outcome outcome = Take(error);
        EXPECT_EQ(outcome.code, c.code);
        // A failed cast carries its own texts; the other entries the data listed.
        for (std::size_t d = c.code == BadCast ? 4 : 0; d < 4; ++d)
            EXPECT_EQ(outcome.data[d], d < c.data.size() ? c.data[d] : L"<null>") << d;
        // Entries made here name the C function.
        if (!c.converter) {
            // The blank before QVT asks for a name that begins with these letters after some other
            // text. The wide string is narrowed just for the failure message.
            EXPECT_NE(function.find(L" QVT"), std::wstring::npos) << std::string(function.begin(), function.end());
        }
    }
    // Nothing was written through the outputs.
    EXPECT_EQ(i, 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(memory, nullptr);
    EXPECT_EQ(Count(page), 5);
}

} // namespace

} // namespace QVT_UNITY_ID
