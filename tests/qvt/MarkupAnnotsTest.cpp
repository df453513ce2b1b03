// Markup annotations through qvt.h alone: replies of every kind, groups,
// marked and review states, the markup, sticky-note and popup functions.
// The fixture is a document our writer makes; what we save is read back
// with qpdf, and a changed icon is drawn beside pdftoppm and mutool.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "AnnotsTestSupport.h"
#include "BitmapTestSupport.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;

namespace {

// The numbers the tests expect Type to return for each kind of annotation. They stand for values
// of the interface under test, so they must not be renumbered to close the gaps. Two more kinds
// are written as bare numbers where they are tested: 9 for the free text and 7 for the 3D
// annotation.
const int PopupType = 1, StickyNote = 8, Line = 10, Square = 11, Circle = 12, Polygon = 13, PolyLine = 14,
          Stamp = 15, Ink = 17, FileAttachment = 18, Highlight = 20, Underline = 21, Squiggly = 22, StrikeOut = 23;

// Gives each test a new document whose first page holds four root annotations named "note", "sq",
// "ci" and "ln". The tests find them again by these names in saved files, and the order in which
// they are made is the order of /Annots, on which the group test relies. A fifth root added here
// would break the counts of 4 in several tests.
class QvtMarkupAnnots : public AnnotTest {
protected:
    // Runs before every test, so a test may change the four annotations freely without disturbing
    // the next one.
    void SetUp() override
    {
        // The base class is set up first, because the helpers used below (Hold, PageOf, Made's
        // error reading) belong to it or to the support headers.
        AnnotTest::SetUp();
        QVTDocument document = nullptr;
        ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &document)), "");
        // The document is handed to m_Doc before anything else can fail, so it is released even
        // when a later step of the set-up goes wrong.
        m_Doc.reset(document);
        m_Page = PageOf(document, 1);
        // Made's argument is evaluated before its body runs, so m_Out already holds the new handle
        // when Made reads it. Hold returns the handle it is given, which lets the two calls be
        // nested.
        m_Note = Hold(Made(QVTPageCreateRootStickyNoteAnnot(m_Page, 100, 600, 124, 624, L"note", &m_Out)));
        m_Square = Hold(Made(QVTPageCreateRootSquareAnnot(m_Page, 100, 400, 200, 500, L"sq", &m_Out)));
        m_Circle = Hold(Made(QVTPageCreateRootCircleAnnot(m_Page, 300, 400, 400, 500, L"ci", &m_Out)));
        m_Line = Hold(Made(QVTPageCreateRootLineAnnot(m_Page, 100, 300, 200, 350, L"ln", &m_Out)));
    }
    // The annotation handles go first, then the document, then the base class cleans up. Without
    // the explicit reset m_Doc, being a member, would live until the fixture object is destroyed,
    // which happens after TearDown.
    void TearDown() override
    {
        m_Held.clear();
        m_Doc.reset();
        AnnotTest::TearDown();
    }

    // The handle a successful call wrote to m_Out.
    QVTAnnot Made(QVTError error)
    {
        EXPECT_EQ(Failure(error), "");
        QVTAnnot made = m_Out;
        // m_Out is cleared after each use, so a later call that fails without writing its output
        // yields null and not the handle of the annotation made before.
        m_Out = nullptr;
        return made;
    }

    // Reads one yes/no property through the getter passed in, so a test can compare the answer in
    // a single expression.
    static QVTBool Flag(QVTError (*get)(QVTAnnot, QVTBool*), QVTAnnot annot)
    {
        // The start value -1 is neither of the answers 0 and 1 the tests compare with, so a getter
        // that reports success without writing its output still fails the comparison.
        QVTBool value = -1;
        EXPECT_EQ(Failure(get(annot, &value)), "");
        return value;
    }

    // Reads an integer property in the same way. It serves the count functions and also the review
    // state, which is a number from 0 to 4.
    static int Number(QVTError (*get)(QVTAnnot, int*), QVTAnnot annot)
    {
        // No count and no review state is -1, so an output left unwritten shows up in the
        // comparison.
        int count = -1;
        EXPECT_EQ(Failure(get(annot, &count)), "");
        return count;
    }

    // A whole list written by a get function sized by its count function.
    std::vector<QVTAnnot> List(QVTError (*count)(QVTAnnot, int*), QVTError (*get)(QVTAnnot, QVTAnnot*),
                               QVTAnnot annot)
    {
        // The get function receives only a pointer and no length, so the buffer must have exactly
        // the size its count function reports. The two functions passed in therefore have to
        // belong together.
        std::vector<QVTAnnot> list(std::size_t(Number(count, annot)), nullptr);
        // An empty list is not fetched: the get functions answer NotAvailable when there is
        // nothing to list, as the tests of replies, states and groups show, and that would fail
        // the check below.
        if (!list.empty()) {
            EXPECT_EQ(Failure(get(annot, list.data())), "");
        }
        // Each handle written into the list is passed to Hold, so callers may use the items until
        // the end of the test without releasing them.
        for (QVTAnnot item : list)
            Hold(item);
        return list;
    }

    // Reads a text property. A value that is absent comes back as L"<null>", which is what the
    // tests compare with after a title, a rich text or an intent has been removed.
    static std::wstring Text(QVTError (*get)(QVTAnnot, QVTString*), QVTAnnot annot)
    {
        QVTString text = nullptr;
        EXPECT_EQ(Failure(get(annot, &text)), "");
        return TakeText(text);
    }

    // Saves the fixture's own document. This overload hides the base function of the same name,
    // hence the qualified call. Tests that save a document they opened themselves use SaveCopy and
    // ask QpdfAccepts separately.
    std::string SaveChecked(const std::string& name) { return AnnotTest::SaveChecked(m_Doc.get(), name); }

    // Object number and dictionary of each annotation of page 1 of a file.
    static std::vector<std::pair<std::string, std::string>> Annots(const std::string& path)
    {
        // The way to the page follows the file's structure: trailer, /Root, /Pages, first of
        // /Kids, /Annots. Everything is read from qpdf's output, so the result does not depend on
        // the library under test.
        const std::string catalog = QpdfObject(path, Referenced(QpdfObject(path, "trailer"), "Root"));
        // The first entry of /Kids is taken to be a page, so this works for a flat page tree and
        // not for one with nested nodes.
        const std::vector<std::string> kids = ReferencedAll(QpdfObject(path, Referenced(catalog, "Pages")), "Kids");
        std::vector<std::pair<std::string, std::string>> annots;
        // The pairs keep the order of /Annots. Replies, state replies and popups are included,
        // unlike in the page's own list, which holds roots only.
        for (const std::string& number : ReferencedAll(QpdfObject(path, kids.at(0)), "Annots"))
            annots.emplace_back(number, QpdfObject(path, number));
        return annots;
    }

    // The object number of the annotation of page 1 with this /NM.
    static std::string NumberOf(const std::string& path, const std::string& name)
    {
        // The search text includes both parentheses, so the whole name must match: looking for "s"
        // does not find "sq". The name must be one that qpdf prints as a plain literal string.
        for (const auto& annot : Annots(path))
            if (annot.second.find("/NM (" + name + ")") != std::string::npos)
                return annot.first;
        // An empty result means that no annotation has this name. Tests that go on to use the
        // number check it against "" first where a wrong match could pass unnoticed.
        return "";
    }

    // Our saved file rewritten by qpdf with classic cross-reference tables,
    // each pattern replaced, then put right by fix-qdf.
    std::string XrefTableVariant(const std::string& saved,
                                 const std::vector<std::pair<std::string, std::string>>& edits)
    {
        // The scratch names are fixed, so a second call within one test overwrites the files of
        // the first.
        const std::string qdf = Scratch("variant.qdf");
        // The QDF form is uncompressed text, which makes the patterns applicable, and with object
        // streams disabled the file gets a classic cross-reference table.
        Shell("qpdf --qdf --object-streams=disable " + Quote(saved) + " " + Quote(qdf));
        std::string text = ReadFile(qdf);
        for (const auto& edit : edits) {
            const std::string before = text;
            // The edits run one after another, each on the result of the one before, and each
            // replaces only the first match in the file. A pattern must therefore meet its
            // intended object first.
            text = std::regex_replace(text, std::regex(edit.first), edit.second,
                                      std::regex_constants::format_first_only);
            // A pattern that matches nothing would leave the file as it was, and the test would
            // then pass or fail for a file it did not mean to use. The message names that pattern.
            EXPECT_NE(text, before) << edit.first;
        }
        const std::string edited = WriteScratch("variant.edited", text);
        const std::string path = Scratch("variant.pdf");
        // An edit shifts the objects behind it, so the offsets and stream lengths in the file no
        // longer fit. fix-qdf computes them anew and writes to standard output, hence the
        // redirection.
        Shell("fix-qdf " + Quote(edited) + " > " + Quote(path));
        EXPECT_TRUE(QpdfAccepts(path));
        return path;
    }

    // The only owner declared here. The handles below are plain copies, usable until TearDown lets
    // the held annotations and the document go.
    Owned m_Doc;
    QVTPage m_Page = nullptr;
    // The output slot for calls wrapped in Made. It is null between calls.
    QVTAnnot m_Out = nullptr;
    QVTAnnot m_Note = nullptr, m_Square = nullptr, m_Circle = nullptr, m_Line = nullptr;
};

// A reply of every kind lands on the answered annotation's page, points at it
// through /IRT, is no root, and is listed in the order made; replies of
// replies belong to the reply; state replies and popups cannot be answered.
TEST_F(QvtMarkupAnnots, RepliesOfEveryKindListAndSave)
{
    // The attachment reply takes a path, so a real file has to exist before the table below is
    // run.
    const std::string file = WriteScratch("attached.txt", "attached bytes");
    const QVTPoint points[] = {{100, 100}, {150, 120}, {120, 160}};
    const QVTQuadrilateral quads[] = {{{{100, 700}, {200, 700}, {200, 720}, {100, 720}}}};
    // The functions differ in their parameters, so each is wrapped to take just the answered
    // annotation and the output. One loop can then test them all.
    struct Kind {
        const char* name;
        std::function<QVTError(QVTAnnot, QVTAnnot*)> reply;
        int type;
    };
    // The order matters twice. The list of replies is compared with this table index by index, and
    // two rows are used by position later: row 0, the note "r1", receives a reply of its own, and
    // row 2, the square, has its rectangle checked. New rows belong at the end.
    const std::vector<Kind> kinds = {
        {"note", [](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithStickyNote(a, 10, 10, 30, 30, L"r1", o); },
         StickyNote},
        {"line", [](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithLine(a, 300, 10, 10, 40, L"r2", o); }, Line},
        {"square", [](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithSquare(a, 50, 50, 10, 10, nullptr, o); },
         Square},
        {"circle", [](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithCircle(a, 10, 10, 50, 50, nullptr, o); },
         Circle},
        {"polygon", [&](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithPolygon(a, points, 3, L"pg", o); },
         Polygon},
        {"polyline", [&](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithPolyLine(a, points, 3, L"pl", o); },
         PolyLine},
        {"stamp",
         [](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithStamp(a, 10, 10, 110, 40, L"Approved", nullptr, o); },
         Stamp},
        {"ink", [&](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithInk(a, points, 3, nullptr, o); }, Ink},
        {"attachment",
         [&](QVTAnnot a, QVTAnnot* o) {
             return QVTAnnotReplyWithFileAttachment(a, 20, 20, 40, 40, file.c_str(), L"described", nullptr, o);
         },
         FileAttachment},
        {"highlight", [&](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithHighlight(a, quads, 1, nullptr, o); },
         Highlight},
        {"underline", [&](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithUnderline(a, quads, 1, nullptr, o); },
         Underline},
        {"squiggly", [&](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithSquiggly(a, quads, 1, nullptr, o); },
         Squiggly},
        {"strikeout", [&](QVTAnnot a, QVTAnnot* o) { return QVTAnnotReplyWithStrikeOut(a, quads, 1, nullptr, o); },
         StrikeOut},
    };
    // Without replies the count function succeeds with 0, while the get function reports
    // NotAvailable and leaves its output alone.
    EXPECT_EQ(Number(QVTAnnotGetNumOfReplies, m_Square), 0);
    QVTAnnot untouched = nullptr;
    EXPECT_EQ(Take(QVTAnnotGetReplies(m_Square, &untouched)).code, NotAvailable);
    EXPECT_EQ(untouched, nullptr);

    std::vector<QVTAnnot> made;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QVTAnnot reply = nullptr;
        // The assertion stops the test at the first failing kind, since the list comparison below
        // needs a reply for every row.
        ASSERT_EQ(Failure(kind.reply(m_Square, &reply)), "");
        made.push_back(Hold(reply));
        EXPECT_EQ(Type(reply), kind.type);
        EXPECT_EQ(Flag(QVTAnnotIsRoot, reply), 0);
        EXPECT_EQ(Flag(QVTMarkupAnnotIsReply, reply), 1);
        QVTAnnot to = nullptr;
        ASSERT_EQ(Failure(QVTMarkupAnnotGetRepliedTo(reply, &to)), "");
        // The replied-to annotation is recognised by its name and not by its handle, so the test
        // does not demand that the same handle value is returned.
        EXPECT_EQ(Text(QVTAnnotGetName, Hold(to)), L"sq");
    }
    // The line keeps its start; the square's corners are put in order.
    EXPECT_EQ(Rect(made[2]), (std::vector<double>{10, 10, 50, 50}));

    const std::vector<QVTAnnot> listed = List(QVTAnnotGetNumOfReplies, QVTAnnotGetReplies, m_Square);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(listed.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(Type(listed[i]), kinds[i].type) << kinds[i].name;
    // The page lists roots only.
    int roots = -1;
    EXPECT_EQ(Failure(QVTPageGetNumOfAnnots(m_Page, &roots)), "");
    // The four roots of the fixture. The thirteen replies made above do not count.
    EXPECT_EQ(roots, 4);

    // A reply to a reply belongs to that reply.
    QVTAnnot deeper = nullptr;
    // The reply goes to made[0], the note named "r1", and not to the square.
    ASSERT_EQ(Failure(QVTAnnotReplyWithSquare(made[0], 60, 60, 80, 80, L"deeper", &deeper)), "");
    Hold(deeper);
    EXPECT_EQ(Number(QVTAnnotGetNumOfReplies, made[0]), 1);
    // Still thirteen: the count covers direct replies only, so the nested one does not raise it.
    EXPECT_EQ(Number(QVTAnnotGetNumOfReplies, m_Square), int(kinds.size()));

    // A state reply and a popup with a parent neither list nor take replies,
    // and a refused reply leaves nothing behind.
    ASSERT_EQ(Failure(QVTAnnotSetReviewState(m_Circle, 0, L"Ann")), "");
    // The circle is used from here on, so the state reply and the popup leave the square's replies
    // untouched.
    QVTStickyNoteAnnot state = nullptr;
    ASSERT_EQ(Failure(QVTAnnotGetReviewStateReply(m_Circle, &state)), "");
    QVTPopupAnnot popup = nullptr;
    ASSERT_EQ(Failure(QVTMarkupAnnotAddMarkupPopup(m_Circle, &popup)), "");
    for (QVTAnnot answered : {Hold(state), Hold(popup)}) {
        // The start value must survive: a refused count writes nothing to its output.
        int count = -1;
        EXPECT_EQ(Take(QVTAnnotGetNumOfReplies(answered, &count)).code, PdlNotSupported);
        EXPECT_EQ(count, -1);
        QVTAnnot refused = nullptr;
        EXPECT_EQ(Take(QVTAnnotReplyWithSquare(answered, 10, 10, 20, 20, nullptr, &refused)).code, PdlNotSupported);
        EXPECT_EQ(Take(QVTAnnotReplyWithHighlight(answered, quads, 1, nullptr, &refused)).code, PdlNotSupported);
        EXPECT_EQ(refused, nullptr);
    }
    // Refusals of the kind: a name taken, no area, an empty icon, a missing
    // template, an unreadable file; none leaves an annotation on the page.
    const std::size_t annotsBefore = Annots(SaveChecked("before.pdf")).size();
    QVTAnnot refused = nullptr;
    // The name is already borne by the square itself. The error hands the name back as its first
    // datum.
    const Outcome taken = Take(QVTAnnotReplyWithCircle(m_Square, 10, 10, 20, 20, L"sq", &refused));
    EXPECT_EQ(taken.code, PdlWrongParam);
    EXPECT_EQ(taken.data[0], L"sq");
    // Both x values are 10, so the rectangle has a height of 10 but no width.
    EXPECT_EQ(Take(QVTAnnotReplyWithStickyNote(m_Square, 10, 10, 10, 20, nullptr, &refused)).code, PdlWrongParam);
    EXPECT_EQ(Take(QVTAnnotReplyWithStamp(m_Square, 10, 10, 20, 20, L"", nullptr, &refused)).code, PdlWrongParam);
    // An unknown stamp name passes the check for an empty one and fails only when its template is
    // looked up, hence the different code.
    EXPECT_EQ(Take(QVTAnnotReplyWithStamp(m_Square, 10, 10, 20, 20, L"NoSuchStamp", nullptr, &refused)).code,
              CelResourceNotFound);
    // Only the failure as such is checked for a missing file, not a particular code.
    EXPECT_NE(Take(QVTAnnotReplyWithFileAttachment(m_Square, 10, 10, 20, 20, Scratch("missing").c_str(), nullptr,
                                                   nullptr, &refused))
                  .code,
              0);
    EXPECT_EQ(Take(QVTAnnotReplyWithFileAttachment(m_Square, 10, 10, 20, 20, "", nullptr, nullptr, &refused)).code,
              PdlWrongParam);
    // All refused calls share this one variable, so a single check covers them: had one of them
    // written its output, it would not be null.
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(Number(QVTAnnotGetNumOfReplies, m_Square), int(kinds.size()));

    // In the saved file every reply names the square through /IRT and
    // carries no /RT (R is the default).
    const std::string saved = SaveChecked("replies.pdf");
    const std::vector<std::pair<std::string, std::string>> annots = Annots(saved);
    // The refusals between the two saves must not have added an annotation, so the counts agree.
    EXPECT_EQ(annots.size(), annotsBefore);
    const std::string square = NumberOf(saved, "sq");
    ASSERT_NE(square, "");
    int pointing = 0;
    // Only direct replies to the square are counted. The nested square points at "r1", and the
    // circle's state reply points at the circle.
    for (const auto& annot : annots)
        if (Referenced(annot.second, "IRT") == square) {
            ++pointing;
            EXPECT_EQ(annot.second.find("/RT"), std::string::npos) << annot.second;
        }
    EXPECT_EQ(pointing, int(kinds.size()));
    // The nested reply names the reply it answers and not the root above it.
    EXPECT_EQ(Referenced(WithEntry(QpdfAnnots(saved, 1), "/NM (deeper)"), "IRT"), NumberOf(saved, "r1"));
}

// Replies on a page of user unit 2: corners and points given in page units
// are stored halved, and read back as given.
TEST_F(QvtMarkupAnnots, RepliesConvertByTheUserUnit)
{
    // This test needs a document whose second page has a user unit of 2, so it opens its own file
    // and leaves the fixture's document aside.
    const std::string path = WriteScratch("annots.pdf", AnnotFixture());
    Owned document = Open(path, nullptr, 0);
    const QVTPage second = PageOf(document.get(), 2);
    QVTCircleAnnot circle = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootCircleAnnot(second, 20, 20, 60, 60, L"c", &circle)), "");
    Hold(circle);
    QVTSquareAnnot square = nullptr;
    // The x values are given in the wrong order, 300 before 100, so this call covers the ordering
    // of corners together with the conversion.
    ASSERT_EQ(Failure(QVTAnnotReplyWithSquare(circle, 300, 50, 100, 200, L"s", &square)), "");
    EXPECT_EQ(Rect(Hold(square)), (std::vector<double>{100, 50, 300, 200}));
    // The points of an ink stroke keep their order, unlike the corners of a rectangle, because the
    // order is the stroke itself.
    const QVTPoint points[] = {{100, 200}, {300, 50}};
    QVTInkAnnot ink = nullptr;
    ASSERT_EQ(Failure(QVTAnnotReplyWithInk(circle, points, 2, L"i", &ink)), "");
    Hold(ink);
    const std::string saved = SaveCopy(document.get(), "units.pdf");
    EXPECT_TRUE(QpdfAccepts(saved));
    const std::vector<std::string> annots = QpdfAnnots(saved, 2);
    // The ordered rectangle 100, 50, 300, 200 divided by 2 gives 50, 25, 150, 100.
    EXPECT_NE(WithEntry(annots, "/NM (s)").find("/Rect [ 50 25 150 100 ]"), std::string::npos)
        << WithEntry(annots, "/NM (s)");
    // The points (100, 200) and (300, 50) divided by 2 give 50 100 and 150 25, still in the order
    // given.
    EXPECT_NE(WithEntry(annots, "/NM (i)").find("/InkList [ [ 50 100 150 25 ] ]"), std::string::npos)
        << WithEntry(annots, "/NM (i)");
}

// The popup of a markup annotation: placed beside the page's right edge
// (turned pages use their height), /F 28 and /Parent; one per annotation.
TEST_F(QvtMarkupAnnots, MarkupPopupPlacementAndFunctions)
{
    QVTPopupAnnot popup = nullptr;
    // A missing popup is no error: the call succeeds and the output is null. The state reply
    // getters behave alike, while the list getters answer NotAvailable.
    ASSERT_EQ(Failure(QVTMarkupAnnotGetMarkupPopup(m_Square, &popup)), "");
    EXPECT_EQ(popup, nullptr);
    ASSERT_EQ(Failure(QVTMarkupAnnotAddMarkupPopup(m_Square, &popup)), "");
    Hold(popup);
    EXPECT_EQ(Type(popup), PopupType);
    // The popup is 100 by 100 and starts at x 612. The circle lies at the same height as the
    // square, from 400 to 500, so its popup further down has the same vertical position and
    // differs in x only.
    EXPECT_EQ(Rect(popup), (std::vector<double>{612, 346, 712, 446}));
    QVTPopupAnnot second = nullptr;
    // The second request is refused and does not return the existing popup. To reach that one, the
    // getter has to be used.
    EXPECT_EQ(Take(QVTMarkupAnnotAddMarkupPopup(m_Square, &second)).code, PdlNotSupported);
    EXPECT_EQ(second, nullptr);
    QVTPopupAnnot found = nullptr;
    ASSERT_EQ(Failure(QVTMarkupAnnotGetMarkupPopup(m_Square, &found)), "");
    EXPECT_EQ(Rect(Hold(found)), (std::vector<double>{612, 346, 712, 446}));

    // The popup functions: parent, open flag.
    EXPECT_EQ(Flag(QVTPopupAnnotIsMarkupPopup, popup), 1);
    QVTMarkupAnnot parent = nullptr;
    ASSERT_EQ(Failure(QVTPopupAnnotGetParent(popup, &parent)), "");
    EXPECT_EQ(Text(QVTAnnotGetName, Hold(parent)), L"sq");
    EXPECT_EQ(Flag(QVTPopupAnnotIsOpen, popup), 0);
    // A value other than 0 and 1 is accepted and means open: 5 is set here and 1 is read back.
    ASSERT_EQ(Failure(QVTPopupAnnotSetOpen(popup, 5)), "");
    EXPECT_EQ(Flag(QVTPopupAnnotIsOpen, popup), 1);

    // On a page turned by 90 degrees the page's height decides.
    ASSERT_EQ(Failure(QVTPageSetRotation(m_Page, 90)), "");
    QVTPopupAnnot turned = nullptr;
    ASSERT_EQ(Failure(QVTMarkupAnnotAddMarkupPopup(m_Circle, &turned)), "");
    EXPECT_EQ(Rect(Hold(turned)), (std::vector<double>{702, 346, 802, 446}));

    const std::string saved = SaveChecked("popup.pdf");
    const std::string square = NumberOf(saved, "sq");
    // The popup is reached through the square's /Popup entry, and its /Parent must lead back to
    // the square, so both directions of the link are checked.
    const std::string popupNumber = Referenced(QpdfObject(saved, square), "Popup");
    ASSERT_NE(popupNumber, "");
    const std::string dictionary = QpdfObject(saved, popupNumber);
    EXPECT_NE(dictionary.find("/Subtype /Popup"), std::string::npos) << dictionary;
    EXPECT_NE(dictionary.find("/F 28"), std::string::npos) << dictionary;
    // The popup made before the page was turned keeps its place: turning the page does not move
    // it.
    EXPECT_NE(dictionary.find("/Rect [ 612 346 712 446 ]"), std::string::npos) << dictionary;
    EXPECT_NE(dictionary.find("/Open true"), std::string::npos) << dictionary;
    EXPECT_EQ(Referenced(dictionary, "Parent"), square);
}

// Title, subject, rich text and opacity land as /T, /Subj, /RC and /CA; empty
// texts remove them; the creation date reads back; long rich text goes into a
// stream only in a file with cross-reference tables.
TEST_F(QvtMarkupAnnots, PropertiesSaveAndReadBack)
{
    // A new annotation has no title and is fully opaque, with an opacity of 1 even though none was
    // set.
    EXPECT_EQ(Text(QVTMarkupAnnotGetTitle, m_Square), L"<null>");
    double opacity = -1;
    ASSERT_EQ(Failure(QVTMarkupAnnotGetOpacity(m_Square, &opacity)), "");
    EXPECT_EQ(opacity, 1);
    ASSERT_EQ(Failure(QVTMarkupAnnotSetTitle(m_Square, L"Ann")), "");
    ASSERT_EQ(Failure(QVTMarkupAnnotSetSubject(m_Square, L"Budget")), "");
    ASSERT_EQ(Failure(QVTMarkupAnnotSetText(m_Square, L"<p>rich</p>")), "");
    ASSERT_EQ(Failure(QVTMarkupAnnotSetOpacity(m_Square, 0.5)), "");
    EXPECT_EQ(Text(QVTMarkupAnnotGetTitle, m_Square), L"Ann");
    EXPECT_EQ(Text(QVTMarkupAnnotGetSubject, m_Square), L"Budget");
    EXPECT_EQ(Text(QVTMarkupAnnotGetText, m_Square), L"<p>rich</p>");
    ASSERT_EQ(Failure(QVTMarkupAnnotGetOpacity(m_Square, &opacity)), "");
    EXPECT_EQ(opacity, 0.5);
    // Out of range and NaN are refused with the value, for a plain kind and
    // for one whose appearance follows the opacity.
    for (QVTAnnot annot : {m_Square, m_Note})
        for (double wrong : {1.5, -0.1, double(NAN)}) {
            // NaN is in the list because it is neither below 0 nor above 1, so a check written as
            // two such comparisons would let it through.
            const Outcome refused = Take(QVTMarkupAnnotSetOpacity(annot, wrong));
            EXPECT_EQ(refused.code, PdlWrongParam) << wrong;
            // Here it is enough that the refused value is reported at all. The exact text, L"1.5"
            // for the value 1.5, is checked in the table of argument errors.
            EXPECT_NE(refused.data[0], L"<null>");
        }
    // The refused values must not have replaced the 0.5 set before.
    ASSERT_EQ(Failure(QVTMarkupAnnotGetOpacity(m_Square, &opacity)), "");
    EXPECT_EQ(opacity, 0.5);
    // NULL and "" remove the title and the text.
    ASSERT_EQ(Failure(QVTMarkupAnnotSetTitle(m_Circle, L"gone")), "");
    ASSERT_EQ(Failure(QVTMarkupAnnotSetTitle(m_Circle, nullptr)), "");
    ASSERT_EQ(Failure(QVTMarkupAnnotSetText(m_Circle, L"gone")), "");
    ASSERT_EQ(Failure(QVTMarkupAnnotSetText(m_Circle, L"")), "");
    EXPECT_EQ(Text(QVTMarkupAnnotGetTitle, m_Circle), L"<null>");
    EXPECT_EQ(Text(QVTMarkupAnnotGetText, m_Circle), L"<null>");

    // Each element starts at -1, which no month or day can be. The first three are year, month and
    // day. Their exact values depend on when the test runs, so only their ranges are checked.
    int date[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    ASSERT_EQ(Failure(QVTMarkupAnnotGetCreationDateTime(m_Square, &date[0], &date[1], &date[2], &date[3], &date[4],
                                                        &date[5], &date[6], &date[7])),
              "");
    EXPECT_GE(date[0], 2020);
    EXPECT_TRUE(date[1] >= 1 && date[1] <= 12 && date[2] >= 1 && date[2] <= 31) << date[1] << " " << date[2];

    // A new document keeps 1024 characters as a string.
    const std::wstring longText(1024, L'x');
    ASSERT_EQ(Failure(QVTMarkupAnnotSetText(m_Line, longText.c_str())), "");
    const std::string saved = SaveChecked("properties.pdf");
    const std::string square = QpdfObject(saved, NumberOf(saved, "sq"));
    for (const char* entry : {"/T (Ann)", "/Subj (Budget)", "/RC (<p>rich</p>)", "/CA 0.5"})
        EXPECT_NE(square.find(entry), std::string::npos) << entry << " in " << square;
    const std::string circle = QpdfObject(saved, NumberOf(saved, "ci"));
    // The blank after /T matters: without it the search would find /Type, which every annotation
    // here has.
    EXPECT_EQ(circle.find("/T "), std::string::npos) << circle;
    EXPECT_EQ(circle.find("/RC"), std::string::npos) << circle;
    // Referenced yields an empty result for an entry that is no reference, so this shows that the
    // 1024 characters were written directly into the dictionary.
    EXPECT_EQ(Referenced(QpdfObject(saved, NumberOf(saved, "ln")), "RC"), "");

    // The same file with cross-reference tables: 1024 characters go into a
    // stream, the string they replace is gone, and the text reads back.
    const std::string variant = XrefTableVariant(saved, {});
    Owned reopened = Open(variant, nullptr, 0);
    QVTAnnot line = nullptr;
    for (QVTAnnot root : Roots(PageOf(reopened.get(), 1)))
        if (Text(QVTAnnotGetName, root) == L"ln")
            line = root;
    // The line is looked up by name in the reopened document, because m_Line belongs to the
    // fixture's document and not to this one.
    ASSERT_NE(line, nullptr);
    // The additional "y" makes the new text differ from the 1024 characters already stored, so
    // reading it back proves that the old value was replaced.
    const std::wstring longer = longText + L"y";
    ASSERT_EQ(Failure(QVTMarkupAnnotSetText(line, longer.c_str())), "");
    EXPECT_EQ(Text(QVTMarkupAnnotGetText, line), longer);
    const std::string path = SaveCopy(reopened.get(), "stream.pdf");
    EXPECT_TRUE(QpdfAccepts(path));
    // Now /RC must be a reference, in contrast to the first save, where the same lookup gave
    // nothing.
    const std::string stream = Referenced(QpdfObject(path, NumberOf(path, "ln")), "RC");
    ASSERT_NE(stream, "");
    // The text is plain ASCII, so each wide character corresponds to one byte of the stream and
    // the two can be compared directly.
    EXPECT_EQ(Shell("qpdf --show-object=" + stream + " --filtered-stream-data " + Quote(path)),
              std::string(longer.begin(), longer.end()));
}

// Intents: four kinds take only their own, the others any name; NULL removes.
TEST_F(QvtMarkupAnnots, IntentsByKind)
{
    const QVTPoint points[] = {{10, 10}, {40, 40}};
    QVTAnnot polygon = nullptr, polyline = nullptr;
    // The polygon and the polyline are replies only because the fixture has no such roots. The
    // intent rules are tested by kind, not by relation.
    ASSERT_EQ(Failure(QVTAnnotReplyWithPolygon(m_Square, points, 2, nullptr, &polygon)), "");
    ASSERT_EQ(Failure(QVTAnnotReplyWithPolyLine(m_Square, points, 2, nullptr, &polyline)), "");
    Hold(polygon);
    Hold(polyline);
    // A free text from our saved file, its subtype changed by an edit.
    const std::string saved = SaveChecked("intents.pdf");
    // Only the first /Subtype /Circle is replaced, which is the fixture's single circle. The added
    // /DA supplies the default appearance string that a free text annotation requires.
    const std::string variant =
        XrefTableVariant(saved, {{"/Subtype /Circle", "/Subtype /FreeText /DA (/Helv 12 Tf 0 g)"}});
    Owned reopened = Open(variant, nullptr, 0);
    QVTAnnot freeText = nullptr;
    for (QVTAnnot root : Roots(PageOf(reopened.get(), 1)))
        if (Type(root) == 9)
            freeText = root;
    ASSERT_NE(freeText, nullptr);

    // A code of 0 means that the intent is accepted and reads back. Any other code means that it
    // is refused and the earlier intent stays.
    struct Case {
        const char* name;
        QVTAnnot annot;
        const wchar_t* intent;
        int code;
    };
    // The rows of one annotation build on each other. After "line dimension" the line holds
    // LineDimension, so "line cloud" must leave exactly that in place. "free text arrow" comes
    // first for its annotation, so there the refused call must leave it without an intent.
    const std::vector<Case> cases = {
        {"square any", m_Square, L"LineArrow", 0},
        {"line arrow", m_Line, L"LineArrow", 0},
        {"line dimension", m_Line, L"LineDimension", 0},
        {"line cloud", m_Line, L"PolygonCloud", PdlWrongParam},
        {"free text arrow", freeText, L"LineArrow", PdlWrongParam},
        {"free text callout", freeText, L"FreeTextCallout", 0},
        {"free text typewriter", freeText, L"FreeTextTypeWriter", 0},
        {"polygon cloud", polygon, L"PolygonCloud", 0},
        {"polygon dimension", polygon, L"PolygonDimension", 0},
        {"polygon arrow", polygon, L"LineArrow", PdlWrongParam},
        {"polyline dimension", polyline, L"PolyLineDimension", 0},
        {"polyline cloud", polyline, L"PolygonCloud", PdlWrongParam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old intent is read before the call, since it is the expected value of a refused row.
        const std::wstring before = Text(QVTMarkupAnnotGetIntent, c.annot);
        const Outcome outcome = Take(QVTMarkupAnnotSetIntent(c.annot, c.intent));
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(Text(QVTMarkupAnnotGetIntent, c.annot), c.code ? before : std::wstring(c.intent));
        if (c.code) {
            EXPECT_EQ(outcome.data[0], c.intent);
        }
    }
    // Null is accepted also by the four kinds that restrict their names.
    for (QVTAnnot annot : {m_Square, m_Line, freeText, polygon, polyline}) {
        ASSERT_EQ(Failure(QVTMarkupAnnotSetIntent(annot, nullptr)), "");
        EXPECT_EQ(Text(QVTMarkupAnnotGetIntent, annot), L"<null>");
    }
    // A name outside the lists of the restricted kinds: the square takes it, and it must arrive
    // unchanged in the file as /IT.
    ASSERT_EQ(Failure(QVTMarkupAnnotSetIntent(m_Square, L"SquareSketch")), "");
    // Two documents are saved because the free text lives in the reopened one, while the other
    // annotations belong to the fixture's document.
    const std::string path = SaveCopy(reopened.get(), "intent.pdf");
    EXPECT_TRUE(QpdfAccepts(path));
    const std::string after = SaveChecked("intent-new.pdf");
    EXPECT_NE(QpdfObject(after, NumberOf(after, "sq")).find("/IT /SquareSketch"), std::string::npos);
}

// The sticky note's icon: "Note" by default, a new normal appearance from
// the icon's template that the peers draw as we do, no rollover or down
// appearance left; the open flag.
TEST_F(QvtMarkupAnnots, StickyNoteIconAndOpenFlag)
{
    EXPECT_EQ(Text(QVTStickyNoteAnnotGetIcon, m_Note), L"Note");
    EXPECT_EQ(Flag(QVTStickyNoteAnnotIsOpen, m_Note), 0);
    // The flag is normalised: 2 is set and 1 is read back.
    ASSERT_EQ(Failure(QVTStickyNoteAnnotSetOpen(m_Note, 2)), "");
    EXPECT_EQ(Flag(QVTStickyNoteAnnotIsOpen, m_Note), 1);

    // Our file with rollover and down appearances added by an edit.
    const std::string saved = SaveChecked("note.pdf");
    const std::string noteNumber = NumberOf(saved, "note");
    // The object number of the note's first normal appearance. Its stream is compared later with
    // the one made for the new icon.
    const std::string normal = Referenced(QpdfObject(saved, noteNumber), "N");
    ASSERT_NE(normal, "");
    // The pattern captures the reference of /N and uses it again for /R and /D, so all three
    // entries share one appearance object. Setting an icon must then drop the two added entries.
    const std::string variant = XrefTableVariant(saved, {{"/AP <<\\s*/N ([0-9]+ 0 R)", "/AP << /N $1 /R $1 /D $1"}});
    Owned reopened = Open(variant, nullptr, 0);
    QVTAnnot note = nullptr;
    // The note is the first root because the fixture made it first. The name check below guards
    // this assumption.
    ASSERT_EQ(Failure(QVTPageGetAnnots(PageOf(reopened.get(), 1), 0, 1, &note)), "");
    Hold(note);
    ASSERT_EQ(Text(QVTAnnotGetName, note), L"note");

    // The error names the template that was looked for, which shows how an icon name is turned
    // into a resource path.
    EXPECT_EQ(Take(QVTStickyNoteAnnotSetIcon(note, L"NoSuchIcon")).data[0], L"Annots/Text-NoSuchIcon-N.pdf");
    EXPECT_EQ(Take(QVTStickyNoteAnnotSetIcon(note, L"")).code, PdlWrongParam);
    // Null is refused with WrongParam, the empty name with PdlWrongParam: two different checks, so
    // the two codes must not be mixed up.
    EXPECT_EQ(Take(QVTStickyNoteAnnotSetIcon(note, nullptr)).code, WrongParam);
    // After three refused icons the note still has its first one.
    EXPECT_EQ(Text(QVTStickyNoteAnnotGetIcon, note), L"Note");
    ASSERT_EQ(Failure(QVTAnnotSetColor(note, 1, .8, 0, 0)), "");
    ASSERT_EQ(Failure(QVTStickyNoteAnnotSetIcon(note, L"Key")), "");
    EXPECT_EQ(Text(QVTStickyNoteAnnotGetIcon, note), L"Key");

    const std::string path = SaveCopy(reopened.get(), "key.pdf");
    EXPECT_TRUE(QpdfAccepts(path));
    const std::string dictionary = QpdfObject(path, NumberOf(path, "note"));
    EXPECT_NE(dictionary.find("/Name /Key"), std::string::npos) << dictionary;
    // The blank after the key is needed here as well: "/R" alone would also match /Rect.
    EXPECT_EQ(dictionary.find("/R "), std::string::npos) << dictionary;
    EXPECT_EQ(dictionary.find("/D "), std::string::npos) << dictionary;
    const std::string key = Referenced(dictionary, "N");
    ASSERT_NE(key, "");
    // Returns the decoded content of an appearance stream, so two drawings can be compared
    // whatever their compression.
    const auto drawing = [](const std::string& file, const std::string& number) {
        return Shell("qpdf --show-object=" + number + " --filtered-stream-data " + Quote(file));
    };
    // The new icon must bring a new drawing. A changed /Name alone would not be enough.
    EXPECT_NE(drawing(path, key), drawing(saved, normal));

    // Ours, pdftoppm and mutool draw the saved key alike.
    const std::vector<double> r = Rect(note);
    // Four pixels per point, so a note 24 points wide is drawn 96 pixels wide.
    const int scale = 4, width = int((r[2] - r[0]) * scale), height = int((r[3] - r[1]) * scale);
    QVTBitmap bitmap = nullptr;
    ASSERT_EQ(Failure(QVTAnnotRender(note, width, height, 1, 2, nullptr, r[0], r[1], r[2], r[3], 0, 0, &bitmap)),
              "");
    const Image mine = TakeImage(bitmap);
    // The resolution follows from the same scale: 72 times 4 is 288 dpi. PDF measures y from the
    // bottom and images from the top, so the upper edge is subtracted from the page height of 792.
    // For an upper edge at 624 this gives (792 - 624) * 4 = 672 pixels.
    const int dpi = 72 * scale, left = int(r[0] * scale), top = int((792 - r[3]) * scale);
    // pdftoppm cuts out the note's rectangle itself, so its image has the same size and origin as
    // ours.
    Shell("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile -x " + std::to_string(left) + " -y " +
          std::to_string(top) + " -W " + std::to_string(width) + " -H " + std::to_string(height) + " " +
          Quote(path) + " " + Quote(Scratch("p")) + " 2>/dev/null");
    // mutool draws the whole page, so the note has to be looked up in its image at left and top.
    Shell("mutool draw -q -r " + std::to_string(dpi) + " -c rgb -o " + Quote(Scratch("m.ppm")) + " " + Quote(path) +
          " 1 2>/dev/null");
    const Image poppler = ReadPpm(Scratch("p.ppm")), mutool = ReadPpm(Scratch("m.ppm"));
    ASSERT_EQ(mine.width, width);
    ASSERT_EQ(poppler.width, width);
    // The page image must reach beyond the note, otherwise the comparison would read outside it.
    ASSERT_GT(mutool.width, left + width);
    // The three renderers smooth edges differently, so a small mean difference is allowed instead
    // of equal bytes.
    EXPECT_LE(MeanDifference(mine, poppler, 0, 0, width, height), 8);
    EXPECT_LE(MeanDifference(mine, mutool, left, top, width, height), 8);
    // Three blank images would agree as well, so our image must contain something other than
    // white.
    EXPECT_NE(mine.bytes, std::string(mine.bytes.size(), '\xFF'));
}

// Marked and review states: one marked reply rewritten in place, review
// changes chained to the latest state reply, and what a review reply holds.
TEST_F(QvtMarkupAnnots, MarkedAndReviewStates)
{
    // An annotation without states: counting gives 0, fetching the list is NotAvailable, and the
    // two getters for the latest reply succeed with null.
    EXPECT_EQ(Number(QVTAnnotGetNumOfStateReplies, m_Square), 0);
    QVTStickyNoteAnnot none = nullptr;
    EXPECT_EQ(Take(QVTAnnotGetStateReplies(m_Square, &none)).code, NotAvailable);
    ASSERT_EQ(Failure(QVTAnnotGetMarkedStateReply(m_Square, &none)), "");
    ASSERT_EQ(Failure(QVTAnnotGetReviewStateReply(m_Square, &none)), "");
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Flag(QVTAnnotIsMarked, m_Square), 0);
    // The state None has the number 4, and it is also the answer when no review reply exists.
    EXPECT_EQ(Number(QVTAnnotGetReviewState, m_Square), 4);
    // Review state None without review replies adds nothing.
    ASSERT_EQ(Failure(QVTAnnotSetReviewState(m_Square, 4, L"Ann")), "");
    EXPECT_EQ(Number(QVTAnnotGetNumOfStateReplies, m_Square), 0);

    // An empty author is refused for the marked state, before anything else.
    EXPECT_EQ(Take(QVTAnnotSetMarked(m_Square, 1, L"")).code, PdlWrongParam);
    // The flag is given as -1, 2, 0 and 1 in turn. Values other than 0 mark the annotation, and
    // the calls are meant to change one reply, not to add four.
    ASSERT_EQ(Failure(QVTAnnotSetMarked(m_Square, -1, L"Ann")), "");
    ASSERT_EQ(Failure(QVTAnnotSetMarked(m_Square, 2, L"Ann")), "");
    ASSERT_EQ(Failure(QVTAnnotSetMarked(m_Square, 0, L"Bob")), "");
    ASSERT_EQ(Failure(QVTAnnotSetMarked(m_Square, 1, L"Bob")), "");
    EXPECT_EQ(Flag(QVTAnnotIsMarked, m_Square), 1);
    const std::vector<QVTAnnot> marked = List(QVTAnnotGetNumOfStateReplies, QVTAnnotGetStateReplies, m_Square);
    ASSERT_EQ(marked.size(), 1u);
    // The contents follow the last call, so the reply is rewritten with the new author as well as
    // the new state.
    EXPECT_EQ(Text(QVTAnnotGetContents, marked[0]), L"Marked set by Bob");
    EXPECT_EQ(Flag(QVTMarkupAnnotIsStateReply, marked[0]), 1);
    // A state reply also points at the annotation through /IRT, but it does not count as an
    // ordinary reply.
    EXPECT_EQ(Flag(QVTMarkupAnnotIsReply, marked[0]), 0);
    QVTAnnot answered = nullptr;
    ASSERT_EQ(Failure(QVTStickyNoteAnnotGetStateRepliedTo(marked[0], &answered)), "");
    EXPECT_EQ(Text(QVTAnnotGetName, Hold(answered)), L"sq");
    // The note is of the right kind but answers nothing, so the refusal is PdlNotSupported and not
    // a failed cast.
    EXPECT_EQ(Take(QVTStickyNoteAnnotGetStateRepliedTo(m_Note, &answered)).code, PdlNotSupported);

    // A review change answers the latest state reply, here the marked one.
    ASSERT_EQ(Failure(QVTAnnotSetReviewState(m_Square, 1, L"Bob")), "");
    EXPECT_EQ(Number(QVTAnnotGetReviewState, m_Square), 1);
    // The square still has one state reply, since the review reply hangs on the marked one. The
    // review getters nevertheless find it from the square.
    EXPECT_EQ(Number(QVTAnnotGetNumOfStateReplies, m_Square), 1);
    QVTStickyNoteAnnot review = nullptr;
    ASSERT_EQ(Failure(QVTAnnotGetReviewStateReply(m_Square, &review)), "");
    Hold(review);
    EXPECT_EQ(Text(QVTAnnotGetContents, review), L"Rejected set by Bob");
    const std::vector<QVTAnnot> chained = List(QVTAnnotGetNumOfStateReplies, QVTAnnotGetStateReplies, marked[0]);
    ASSERT_EQ(chained.size(), 1u);
    EXPECT_EQ(Text(QVTAnnotGetContents, chained[0]), L"Rejected set by Bob");
    // An empty author is written for a review state.
    ASSERT_EQ(Failure(QVTAnnotSetReviewState(m_Square, 3, L"")), "");
    EXPECT_EQ(Number(QVTAnnotGetReviewState, m_Square), 3);
    // A state reply has state replies but no states of its own.
    QVTBool flag = -1;
    // Both setters and the query refuse the review reply, and the query leaves its output at -1.
    EXPECT_EQ(Take(QVTAnnotSetMarked(review, 1, L"Ann")).code, PdlNotSupported);
    EXPECT_EQ(Take(QVTAnnotSetReviewState(review, 0, L"Ann")).code, PdlNotSupported);
    EXPECT_EQ(Take(QVTAnnotIsMarked(review, &flag)).code, PdlNotSupported);
    EXPECT_EQ(flag, -1);

    const std::string saved = SaveChecked("states.pdf");
    const std::vector<std::string> annots = QpdfAnnots(saved, 1);
    // The rejected reply must still be in the file although the state was set to 3 afterwards: a
    // review change adds a reply, while marking rewrites the existing one.
    const std::string rejected = WithEntry(annots, "/State (Rejected)");
    ASSERT_NE(rejected, "");
    for (const char* entry : {"/StateModel (Review)", "/Rect [ 100 82 118 100 ]", "/F 30", "/Subj (Sticky Note)",
                              "/Name /Comment", "/T (Bob)", "/Contents (Rejected set by Bob)", "/Popup", "/RC (<?xml"})
        EXPECT_NE(rejected.find(entry), std::string::npos) << entry << " in " << rejected;
    const std::string markedReply = WithEntry(annots, "/StateModel (Marked)");
    EXPECT_NE(markedReply.find("/State (Marked)"), std::string::npos) << markedReply;
    EXPECT_NE(markedReply.find("/F 30"), std::string::npos) << markedReply;
    // The review reply answers the marked reply, which answers the square.
    std::string markedNumber;
    // The marked reply has no name known to the test, so its number is found through its state
    // model.
    for (const auto& annot : Annots(saved))
        if (annot.second.find("/StateModel (Marked)") != std::string::npos)
            markedNumber = annot.first;
    EXPECT_EQ(Referenced(markedReply, "IRT"), NumberOf(saved, "sq"));
    // The chain in the file is rejected reply, marked reply, square. The review reply does not
    // point at the square directly.
    EXPECT_EQ(Referenced(rejected, "IRT"), markedNumber);
}

// Groups: members listed by the primary in /Annots order, joined and quit
// from the member's side, refusals; /RT /Group in the saved file.
TEST_F(QvtMarkupAnnots, GroupsJoinQuitAndRefusals)
{
    // A group exists only through its members, so an annotation without any reports 0 and has no
    // list to fetch.
    EXPECT_EQ(Number(QVTAnnotGetNumOfGroupSubordinates, m_Note), 0);
    QVTMarkupAnnot none = nullptr;
    EXPECT_EQ(Take(QVTAnnotGetGroupSubordinates(m_Note, &none)).code, NotAvailable);
    EXPECT_EQ(none, nullptr);
    // Added in reverse /Annots order, listed in /Annots order.
    ASSERT_EQ(Failure(QVTAnnotAddGroupSubordinate(m_Note, m_Line)), "");
    ASSERT_EQ(Failure(QVTAnnotAddGroupSubordinate(m_Note, m_Square)), "");
    const std::vector<QVTAnnot> members = List(QVTAnnotGetNumOfGroupSubordinates, QVTAnnotGetGroupSubordinates, m_Note);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(Type(members[0]), Square);
    EXPECT_EQ(Type(members[1]), Line);
    // A group member stays a root of the page and is no reply, although it refers to the primary
    // through /IRT just as a reply does.
    EXPECT_EQ(Flag(QVTMarkupAnnotIsGroupSubordinate, m_Square), 1);
    EXPECT_EQ(Flag(QVTAnnotIsRoot, m_Square), 1);
    EXPECT_EQ(Flag(QVTMarkupAnnotIsReply, m_Square), 0);
    QVTAnnot primary = nullptr;
    ASSERT_EQ(Failure(QVTMarkupAnnotGetGroupPrimary(m_Square, &primary)), "");
    EXPECT_EQ(Text(QVTAnnotGetName, Hold(primary)), L"note");
    // Asking a member which annotation it replies to is refused, so callers must first find out
    // which relation it has.
    EXPECT_EQ(Take(QVTMarkupAnnotGetRepliedTo(m_Square, &primary)).code, PdlNotSupported);
    ASSERT_EQ(Failure(QVTMarkupAnnotQuitGroup(m_Line)), "");
    EXPECT_EQ(Take(QVTMarkupAnnotGetGroupPrimary(m_Line, &primary)).code, PdlNotSupported);

    // A reply on another page, a popup, a page handle, the annotation itself.
    QVTPage other = nullptr;
    // The second page is needed for an annotation that cannot share a group with those of page 1.
    ASSERT_EQ(Failure(QVTDocCreatePage(m_Doc.get(), 2, &other)), "");
    m_Pages.emplace_back(other);
    QVTAnnot away = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootSquareAnnot(other, 10, 10, 50, 50, L"away", &away)), "");
    Hold(away);
    QVTPopupAnnot popup = nullptr;
    ASSERT_EQ(Failure(QVTMarkupAnnotAddMarkupPopup(m_Circle, &popup)), "");
    Hold(popup);
    QVTAnnot reply = nullptr;
    ASSERT_EQ(Failure(QVTAnnotReplyWithCircle(m_Circle, 10, 10, 20, 20, nullptr, &reply)), "");
    Hold(reply);
    // Every row is a refusal, so the rows do not change the state the others start from.
    struct Case {
        const char* name;
        std::function<QVTError()> call;
        int code;
    };
    // At this point the note leads a group with the square as its only member, the line belongs to
    // no group, and the circle has a popup and a reply. The expected codes depend on this. "join
    // member", for example, is refused because the square is itself a member and cannot lead a
    // group.
    const std::vector<Case> cases = {
        {"add popup", [&] { return QVTAnnotAddGroupSubordinate(m_Note, popup); }, PdlWrongParam},
        {"add page", [&] { return QVTAnnotAddGroupSubordinate(m_Note, m_Page); }, BadCast},
        {"add member again", [&] { return QVTAnnotAddGroupSubordinate(m_Note, m_Square); }, PdlNotSupported},
        {"add reply", [&] { return QVTAnnotAddGroupSubordinate(m_Note, reply); }, PdlNotSupported},
        {"add to member", [&] { return QVTAnnotAddGroupSubordinate(m_Square, m_Line); }, PdlNotSupported},
        {"add other page", [&] { return QVTAnnotAddGroupSubordinate(m_Note, away); }, PdlNotSupported},
        {"add itself", [&] { return QVTAnnotAddGroupSubordinate(m_Line, m_Line); }, PdlNotSupported},
        {"join itself", [&] { return QVTMarkupAnnotJoinGroup(m_Line, m_Line); }, PdlNotSupported},
        {"join again", [&] { return QVTMarkupAnnotJoinGroup(m_Square, m_Circle); }, PdlNotSupported},
        {"join member", [&] { return QVTMarkupAnnotJoinGroup(m_Line, m_Square); }, PdlNotSupported},
        {"join other page", [&] { return QVTMarkupAnnotJoinGroup(away, m_Circle); }, PdlNotSupported},
        {"join page", [&] { return QVTMarkupAnnotJoinGroup(m_Line, m_Page); }, BadCast},
        {"quit no member", [&] { return QVTMarkupAnnotQuitGroup(m_Line); }, PdlNotSupported},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Take(c.call()).code, c.code) << c.name;
    // The refused calls must have left the groups as they were: none for the line, and just the
    // square for the note.
    EXPECT_EQ(Number(QVTAnnotGetNumOfGroupSubordinates, m_Line), 0);
    EXPECT_EQ(Number(QVTAnnotGetNumOfGroupSubordinates, m_Note), 1);

    // A reply that joins stops being a reply; the primary may be of any kind.
    ASSERT_EQ(Failure(QVTMarkupAnnotQuitGroup(m_Square)), "");
    // The popup is accepted as primary here, although the table above shows that it cannot be
    // added as a member.
    ASSERT_EQ(Failure(QVTMarkupAnnotJoinGroup(m_Line, popup)), "");
    // The reply joins a group led by the circle it answered. It now counts as a member instead of
    // a reply.
    ASSERT_EQ(Failure(QVTMarkupAnnotJoinGroup(reply, m_Circle)), "");
    EXPECT_EQ(Flag(QVTMarkupAnnotIsReply, reply), 0);
    EXPECT_EQ(Flag(QVTMarkupAnnotIsGroupSubordinate, reply), 1);
    const std::string joined = SaveChecked("joined.pdf");
    const std::string line = QpdfObject(joined, NumberOf(joined, "ln"));
    EXPECT_NE(line.find("/RT /Group"), std::string::npos) << line;
    EXPECT_NE(Referenced(line, "IRT"), "");
    ASSERT_EQ(Failure(QVTMarkupAnnotQuitGroup(m_Line)), "");
    const std::string quit = SaveChecked("quit.pdf");
    const std::string after = QpdfObject(quit, NumberOf(quit, "ln"));
    // Quitting removes both entries. With only /RT removed, the remaining /IRT would turn the
    // member into an ordinary reply.
    EXPECT_EQ(after.find("/RT"), std::string::npos) << after;
    EXPECT_EQ(after.find("/IRT"), std::string::npos) << after;
}

// The argument checks of every function, in tables by family: NULL outputs
// and inputs, counts and values with their data, then a handle of another
// family or kind. Nothing is written and the page keeps its annotations.
TEST_F(QvtMarkupAnnots, ArgumentErrors)
{
    // The popup serves as an annotation of the wrong kind for the markup and sticky-note
    // functions.
    QVTPopupAnnot popup = nullptr;
    ASSERT_EQ(Failure(QVTMarkupAnnotAddMarkupPopup(m_Circle, &popup)), "");
    Hold(popup);
    // A page handle stands for a wrong family: a valid handle, but of no annotation.
    const QVTHandle notAnnot = m_Page;
    const QVTAnnot a = m_Square;
    // These outputs are shared by all rows. They start at zero or null and are compared with that
    // at the end, so a single refused call that writes something is noticed.
    int i = 0;
    QVTBool flag = 0;
    double v = 0;
    QVTAnnot out = nullptr;
    QVTString text = nullptr;
    const QVTPoint points[] = {{1, 2}};
    const QVTQuadrilateral quads[] = {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}};
    struct Case {
        const char* name;
        std::function<QVTError()> call;
        int code;
        // The texts expected in the error, in order. For the creation date they tell which outputs
        // of a group are missing: in "Created minute" the first and third pointers are given and
        // the second is null, which yields 0, 1, 0.
        std::vector<std::wstring> data;
        // Raised by a converter, which names itself.
        bool converter = false;
    };
    // Many rows combine a null argument or a bad count with a page handle and still expect
    // WrongParam, which fixes the order of the checks: plain arguments first, the handle's type
    // afterwards. The rows with \xD800 pass half of a surrogate pair, reported in decimal as
    // 55296.
    const std::vector<Case> replies = {
        {"NumOfReplies out", [&] { return QVTAnnotGetNumOfReplies(a, nullptr); }, WrongParam, {}},
        {"NumOfReplies family", [&] { return QVTAnnotGetNumOfReplies(notAnnot, &i); }, BadCast, {}},
        {"Replies out", [&] { return QVTAnnotGetReplies(a, nullptr); }, WrongParam, {}},
        {"Replies family", [&] { return QVTAnnotGetReplies(notAnnot, &out); }, BadCast, {}},
        {"Note out", [&] { return QVTAnnotReplyWithStickyNote(a, 0, 0, 1, 1, nullptr, nullptr); }, WrongParam, {}},
        {"Note family", [&] { return QVTAnnotReplyWithStickyNote(notAnnot, 0, 0, 1, 1, nullptr, &out); }, BadCast,
         {}},
        {"Line out", [&] { return QVTAnnotReplyWithLine(a, 0, 0, 1, 1, nullptr, nullptr); }, WrongParam, {}},
        {"Line NaN", [&] { return QVTAnnotReplyWithLine(a, 0, 0, NAN, 1, nullptr, &out); }, WrongParam,
         {L"0", L"0", L"nan", L"1"}, true},
        {"Square family", [&] { return QVTAnnotReplyWithSquare(notAnnot, 0, 0, 1, 1, nullptr, &out); }, BadCast, {}},
        {"Circle out", [&] { return QVTAnnotReplyWithCircle(a, 0, 0, 1, 1, nullptr, nullptr); }, WrongParam, {}},
        {"Polygon points", [&] { return QVTAnnotReplyWithPolygon(notAnnot, nullptr, 0, nullptr, &out); }, WrongParam,
         {}},
        {"Polygon count", [&] { return QVTAnnotReplyWithPolygon(notAnnot, points, 0, nullptr, &out); }, WrongParam,
         {}},
        {"Polygon out", [&] { return QVTAnnotReplyWithPolygon(a, points, 1, nullptr, nullptr); }, WrongParam, {}},
        {"PolyLine count", [&] { return QVTAnnotReplyWithPolyLine(notAnnot, points, -1, nullptr, &out); },
         WrongParam, {}},
        {"PolyLine family", [&] { return QVTAnnotReplyWithPolyLine(notAnnot, points, 1, nullptr, &out); }, BadCast,
         {}},
        {"Stamp icon", [&] { return QVTAnnotReplyWithStamp(notAnnot, 0, 0, 1, 1, nullptr, nullptr, &out); },
         WrongParam, {}},
        {"Stamp out", [&] { return QVTAnnotReplyWithStamp(a, 0, 0, 1, 1, L"Approved", nullptr, nullptr); },
         WrongParam, {}},
        {"Stamp icon form", [&] { return QVTAnnotReplyWithStamp(a, 0, 0, 1, 1, L"\xD800x", nullptr, &out); },
         CelWrongFormat, {L"55296"}},
        {"Ink points", [&] { return QVTAnnotReplyWithInk(notAnnot, nullptr, 1, nullptr, &out); }, WrongParam, {}},
        {"Ink count", [&] { return QVTAnnotReplyWithInk(notAnnot, points, 0, nullptr, &out); }, WrongParam, {}},
        {"Ink family", [&] { return QVTAnnotReplyWithInk(notAnnot, points, 1, nullptr, &out); }, BadCast, {}},
        {"Attachment path",
         [&] { return QVTAnnotReplyWithFileAttachment(notAnnot, 0, 0, 1, 1, nullptr, nullptr, nullptr, &out); },
         WrongParam, {}},
        {"Attachment out",
         [&] { return QVTAnnotReplyWithFileAttachment(a, 0, 0, 1, 1, "f", nullptr, nullptr, nullptr); }, WrongParam,
         {}},
        {"Attachment UTF-8",
         [&] { return QVTAnnotReplyWithFileAttachment(a, 0, 0, 1, 1, "\xFF", nullptr, nullptr, &out); },
         CelWrongFormat, {}},
        {"Highlight quads", [&] { return QVTAnnotReplyWithHighlight(notAnnot, nullptr, 0, nullptr, &out); },
         WrongParam, {}},
        {"Underline count", [&] { return QVTAnnotReplyWithUnderline(notAnnot, quads, 0, nullptr, &out); },
         WrongParam, {L"0"}},
        {"Squiggly out", [&] { return QVTAnnotReplyWithSquiggly(a, quads, 1, nullptr, nullptr); }, WrongParam, {}},
        {"StrikeOut family", [&] { return QVTAnnotReplyWithStrikeOut(notAnnot, quads, 1, nullptr, &out); }, BadCast,
         {}},
    };
    // The SetReview rows fix an order of three checks. State 9 with a null author gives WrongParam
    // without data, state 9 with a page handle gives BadCast, and only with a proper annotation is
    // the state itself checked. The values 5 and -1 lie just outside the range 0 to 4.
    const std::vector<Case> groupsAndStates = {
        {"NumOfMembers out", [&] { return QVTAnnotGetNumOfGroupSubordinates(a, nullptr); }, WrongParam, {}},
        {"NumOfMembers family", [&] { return QVTAnnotGetNumOfGroupSubordinates(notAnnot, &i); }, BadCast, {}},
        {"Members out", [&] { return QVTAnnotGetGroupSubordinates(a, nullptr); }, WrongParam, {}},
        {"Members family", [&] { return QVTAnnotGetGroupSubordinates(notAnnot, &out); }, BadCast, {}},
        {"AddMember member", [&] { return QVTAnnotAddGroupSubordinate(notAnnot, nullptr); }, WrongParam, {}},
        {"AddMember family", [&] { return QVTAnnotAddGroupSubordinate(notAnnot, a); }, BadCast, {}},
        {"NumOfStates out", [&] { return QVTAnnotGetNumOfStateReplies(a, nullptr); }, WrongParam, {}},
        {"NumOfStates family", [&] { return QVTAnnotGetNumOfStateReplies(notAnnot, &i); }, BadCast, {}},
        {"States out", [&] { return QVTAnnotGetStateReplies(a, nullptr); }, WrongParam, {}},
        {"States family", [&] { return QVTAnnotGetStateReplies(notAnnot, &out); }, BadCast, {}},
        {"MarkedReply out", [&] { return QVTAnnotGetMarkedStateReply(a, nullptr); }, WrongParam, {}},
        {"MarkedReply family", [&] { return QVTAnnotGetMarkedStateReply(notAnnot, &out); }, BadCast, {}},
        {"ReviewReply out", [&] { return QVTAnnotGetReviewStateReply(a, nullptr); }, WrongParam, {}},
        {"ReviewReply family", [&] { return QVTAnnotGetReviewStateReply(notAnnot, &out); }, BadCast, {}},
        {"IsMarked out", [&] { return QVTAnnotIsMarked(a, nullptr); }, WrongParam, {}},
        {"IsMarked family", [&] { return QVTAnnotIsMarked(notAnnot, &flag); }, BadCast, {}},
        {"SetMarked author", [&] { return QVTAnnotSetMarked(notAnnot, 1, nullptr); }, WrongParam, {}},
        {"SetMarked family", [&] { return QVTAnnotSetMarked(notAnnot, 1, L"a"); }, BadCast, {}},
        {"ReviewState out", [&] { return QVTAnnotGetReviewState(a, nullptr); }, WrongParam, {}},
        {"ReviewState family", [&] { return QVTAnnotGetReviewState(notAnnot, &i); }, BadCast, {}},
        {"SetReview author", [&] { return QVTAnnotSetReviewState(notAnnot, 9, nullptr); }, WrongParam, {}},
        {"SetReview family", [&] { return QVTAnnotSetReviewState(notAnnot, 9, L"a"); }, BadCast, {}},
        {"SetReview 5", [&] { return QVTAnnotSetReviewState(a, 5, L"a"); }, WrongParam, {L"5"}},
        {"SetReview -1", [&] { return QVTAnnotSetReviewState(a, -1, L"a"); }, WrongParam, {L"-1"}},
    };
    // The markup functions refuse a popup (no markup kind) as a cast failure.
    const std::vector<Case> markup = {
        {"IsReply out", [&] { return QVTMarkupAnnotIsReply(a, nullptr); }, WrongParam, {}},
        {"IsReply kind", [&] { return QVTMarkupAnnotIsReply(popup, &flag); }, BadCast, {}},
        {"IsStateReply out", [&] { return QVTMarkupAnnotIsStateReply(a, nullptr); }, WrongParam, {}},
        {"IsStateReply family", [&] { return QVTMarkupAnnotIsStateReply(notAnnot, &flag); }, BadCast, {}},
        {"IsTextMarkup out", [&] { return QVTMarkupAnnotIsTextMarkup(a, nullptr); }, WrongParam, {}},
        {"IsTextMarkup kind", [&] { return QVTMarkupAnnotIsTextMarkup(popup, &flag); }, BadCast, {}},
        {"RepliedTo out", [&] { return QVTMarkupAnnotGetRepliedTo(a, nullptr); }, WrongParam, {}},
        {"RepliedTo kind", [&] { return QVTMarkupAnnotGetRepliedTo(popup, &out); }, BadCast, {}},
        {"RepliedTo root", [&] { return QVTMarkupAnnotGetRepliedTo(a, &out); }, PdlNotSupported, {}},
        {"GetPopup out", [&] { return QVTMarkupAnnotGetMarkupPopup(a, nullptr); }, WrongParam, {}},
        {"GetPopup kind", [&] { return QVTMarkupAnnotGetMarkupPopup(popup, &out); }, BadCast, {}},
        {"AddPopup out", [&] { return QVTMarkupAnnotAddMarkupPopup(a, nullptr); }, WrongParam, {}},
        {"AddPopup kind", [&] { return QVTMarkupAnnotAddMarkupPopup(popup, &out); }, BadCast, {}},
        {"IsMember out", [&] { return QVTMarkupAnnotIsGroupSubordinate(a, nullptr); }, WrongParam, {}},
        {"IsMember kind", [&] { return QVTMarkupAnnotIsGroupSubordinate(popup, &flag); }, BadCast, {}},
        {"Primary out", [&] { return QVTMarkupAnnotGetGroupPrimary(a, nullptr); }, WrongParam, {}},
        {"Primary kind", [&] { return QVTMarkupAnnotGetGroupPrimary(popup, &out); }, BadCast, {}},
        {"Join primary", [&] { return QVTMarkupAnnotJoinGroup(a, nullptr); }, WrongParam, {}},
        {"Join kind", [&] { return QVTMarkupAnnotJoinGroup(popup, a); }, BadCast, {}},
        {"Quit kind", [&] { return QVTMarkupAnnotQuitGroup(popup); }, BadCast, {}},
        {"GetTitle out", [&] { return QVTMarkupAnnotGetTitle(a, nullptr); }, WrongParam, {}},
        {"GetTitle kind", [&] { return QVTMarkupAnnotGetTitle(popup, &text); }, BadCast, {}},
        {"SetTitle kind", [&] { return QVTMarkupAnnotSetTitle(popup, L"t"); }, BadCast, {}},
        {"GetOpacity out", [&] { return QVTMarkupAnnotGetOpacity(a, nullptr); }, WrongParam, {}},
        {"GetOpacity kind", [&] { return QVTMarkupAnnotGetOpacity(popup, &v); }, BadCast, {}},
        {"SetOpacity kind", [&] { return QVTMarkupAnnotSetOpacity(popup, 0.5); }, BadCast, {}},
        {"SetOpacity 1.5", [&] { return QVTMarkupAnnotSetOpacity(a, 1.5); }, PdlWrongParam, {L"1.5"}},
        {"GetText out", [&] { return QVTMarkupAnnotGetText(a, nullptr); }, WrongParam, {}},
        {"GetText kind", [&] { return QVTMarkupAnnotGetText(popup, &text); }, BadCast, {}},
        {"SetText family", [&] { return QVTMarkupAnnotSetText(notAnnot, L"t"); }, BadCast, {}},
        {"Created first group",
         [&] { return QVTMarkupAnnotGetCreationDateTime(a, &i, nullptr, nullptr, &i, &i, &i, &i, &i); }, WrongParam,
         {L"0", L"1", L"1"}},
        {"Created minute",
         [&] { return QVTMarkupAnnotGetCreationDateTime(a, &i, &i, &i, &i, nullptr, &i, &i, &i); }, WrongParam,
         {L"0", L"1", L"0"}},
        {"Created offsets",
         [&] { return QVTMarkupAnnotGetCreationDateTime(a, &i, &i, &i, &i, &i, &i, &i, nullptr); }, WrongParam,
         {L"0", L"1"}},
        {"Created kind",
         [&] { return QVTMarkupAnnotGetCreationDateTime(popup, &i, &i, &i, &i, &i, &i, &i, &i); }, BadCast, {}},
        {"GetSubject out", [&] { return QVTMarkupAnnotGetSubject(a, nullptr); }, WrongParam, {}},
        {"GetSubject kind", [&] { return QVTMarkupAnnotGetSubject(popup, &text); }, BadCast, {}},
        {"SetSubject kind", [&] { return QVTMarkupAnnotSetSubject(popup, L"s"); }, BadCast, {}},
        {"GetIntent out", [&] { return QVTMarkupAnnotGetIntent(a, nullptr); }, WrongParam, {}},
        {"GetIntent kind", [&] { return QVTMarkupAnnotGetIntent(popup, &text); }, BadCast, {}},
        {"SetIntent kind", [&] { return QVTMarkupAnnotSetIntent(popup, L"LineArrow"); }, BadCast, {}},
        {"SetIntent form", [&] { return QVTMarkupAnnotSetIntent(a, L"\xD800"); }, CelWrongFormat, {L"55296"}},
    };
    // Sticky notes refuse a square; popups refuse a square.
    const std::vector<Case> notes = {
        {"StateRepliedTo out", [&] { return QVTStickyNoteAnnotGetStateRepliedTo(m_Note, nullptr); }, WrongParam, {}},
        {"StateRepliedTo kind", [&] { return QVTStickyNoteAnnotGetStateRepliedTo(a, &out); }, BadCast, {}},
        {"GetIcon out", [&] { return QVTStickyNoteAnnotGetIcon(m_Note, nullptr); }, WrongParam, {}},
        {"GetIcon kind", [&] { return QVTStickyNoteAnnotGetIcon(a, &text); }, BadCast, {}},
        {"SetIcon null before kind", [&] { return QVTStickyNoteAnnotSetIcon(a, nullptr); }, WrongParam, {}},
        {"SetIcon kind", [&] { return QVTStickyNoteAnnotSetIcon(a, L"Key"); }, BadCast, {}},
        {"SetIcon form", [&] { return QVTStickyNoteAnnotSetIcon(m_Note, L"\xD800"); }, CelWrongFormat, {L"55296"}},
        {"IsOpen out", [&] { return QVTStickyNoteAnnotIsOpen(m_Note, nullptr); }, WrongParam, {}},
        {"IsOpen kind", [&] { return QVTStickyNoteAnnotIsOpen(a, &flag); }, BadCast, {}},
        {"SetOpen kind", [&] { return QVTStickyNoteAnnotSetOpen(popup, 1); }, BadCast, {}},
        {"IsMarkupPopup out", [&] { return QVTPopupAnnotIsMarkupPopup(popup, nullptr); }, WrongParam, {}},
        {"IsMarkupPopup kind", [&] { return QVTPopupAnnotIsMarkupPopup(a, &flag); }, BadCast, {}},
        {"Popup IsOpen out", [&] { return QVTPopupAnnotIsOpen(popup, nullptr); }, WrongParam, {}},
        {"Popup IsOpen kind", [&] { return QVTPopupAnnotIsOpen(m_Note, &flag); }, BadCast, {}},
        {"Popup SetOpen family", [&] { return QVTPopupAnnotSetOpen(notAnnot, 1); }, BadCast, {}},
        {"Parent out", [&] { return QVTPopupAnnotGetParent(popup, nullptr); }, WrongParam, {}},
        {"Parent kind", [&] { return QVTPopupAnnotGetParent(a, &out); }, BadCast, {}},
    };
    // The tables are visited through pointers, so their rows are not copied.
    for (const std::vector<Case>* table : {&replies, &groupsAndStates, &markup, &notes})
        for (const Case& c : *table) {
            SCOPED_TRACE(c.name);
            QVTError error = c.call();
            // A null error means success, and every row has to fail. The check comes first because
            // the error is examined next.
            ASSERT_NE(error, nullptr);
            // Each refusal consists of a single entry, so no inner error is wrapped in another
            // one.
            EXPECT_EQ(QvtTest::Count(error), 1);
            // The function name is read before Take, to which the error is then handed over.
            const std::wstring function = Function(error);
            const Outcome outcome = Take(error);
            // Of the four data texts, those a row does not list must read as L"<null>". For
            // BadCast the loop below starts at 4 and so compares nothing.
            EXPECT_EQ(outcome.code, c.code);
            // A failed cast carries its own texts; the other entries the data listed.
            for (std::size_t d = c.code == BadCast ? 4 : 0; d < 4; ++d)
                EXPECT_EQ(outcome.data[d], d < c.data.size() ? c.data[d] : L"<null>") << d;
            // The C layer's own entries name the C function.
            if (!c.converter && (c.code == WrongParam || c.code == BadCast)) {
                // The blank before QVT ties the match to the start of a name inside the function's
                // text. Rows marked as converter are left out because the entry there names the
                // converter.
                EXPECT_NE(function.find(L" QVT"), std::wstring::npos) << std::string(function.begin(), function.end());
            }
        }
    // Still the starting values, although the outputs were passed to a great many of the refused
    // calls.
    EXPECT_EQ(i, 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(text, nullptr);
    int count = -1;
    EXPECT_EQ(Failure(QVTPageGetNumOfAnnots(m_Page, &count)), "");
    // The four roots of the fixture. The circle's popup is not counted among them.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Number(QVTAnnotGetNumOfReplies, m_Square), 0);
}

} // namespace

namespace {

// Hand-made states and relations our writer does not make:
//   10 square "sq" with state replies 11 to 14 and no /CreationDate
//   11, 12 Marked then Unmarked with the same /M: the later one decides
//   13 an undated Accepted review, 14 a Completed one of 2020: 14 is latest
//   15 a square in the group of the 3D annotation 16
inline std::string StatesFixture()
{
    // The part the four state replies share. All of them answer the square directly through /IRT
    // 10 0 R, whereas the library chains a review reply to the latest state reply.
    const std::string state = "/Type /Annot /Subtype /Text /P 3 0 R /Rect [0 0 10 10] /IRT 10 0 R /F 30";
    // The numbers in /Annots must match the keys of the objects, and their order counts: it
    // decides between replies 11 and 12, whose dates are equal.
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
            {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]"
                " /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R] >>"},
            {10, "<< /Type /Annot /Subtype /Square /P 3 0 R /Rect [100 100 200 200] /NM (sq) >>"},
            {11, "<< " + state + " /NM (m1) /StateModel (Marked) /State (Marked) /M (D:20210316100000Z) >>"},
            {12, "<< " + state + " /NM (m2) /StateModel (Marked) /State (Unmarked) /M (D:20210316100000Z) >>"},
            {13, "<< " + state + " /NM (r1) /StateModel (Review) /State (Accepted) >>"},
            {14, "<< " + state + " /NM (r2) /StateModel (Review) /State (Completed) /M (D:20200101000000Z) >>"},
            {15, "<< /Type /Annot /Subtype /Square /P 3 0 R /Rect [300 100 400 200] /NM (member) /IRT 16 0 R"
                 " /RT /Group >>"},
            {16, "<< /Type /Annot /Subtype /3D /P 3 0 R /Rect [50 10 60 30] >>"},
        },
        "/Root 1 0 R");
}

} // namespace

// Latest state replies by date (equal dates: the later one; no date: the
// oldest), a 3D annotation as group primary, no creation date.
TEST_F(QvtMarkupAnnots, StatesAndRelationsOfAnotherWriter)
{
    // The fixture's own document plays no part here: all handles below come from the hand-made
    // file.
    Owned document = Open(WriteScratch("states.pdf", StatesFixture()), nullptr, 0);
    const std::vector<QVTAnnot> roots = Roots(PageOf(document.get(), 1));
    // The square, the group member and the 3D annotation. The four state replies are not roots.
    ASSERT_EQ(roots.size(), 3u);
    const QVTAnnot square = roots[0], member = roots[1];
    ASSERT_EQ(Text(QVTAnnotGetName, square), L"sq");

    EXPECT_EQ(Number(QVTAnnotGetNumOfStateReplies, square), 4);
    QVTStickyNoteAnnot latest = nullptr;
    ASSERT_EQ(Failure(QVTAnnotGetMarkedStateReply(square, &latest)), "");
    // Replies m1 and m2 carry the same date, so the one later in /Annots wins. It says Unmarked,
    // which is why the square counts as not marked although a Marked reply exists.
    EXPECT_EQ(Text(QVTAnnotGetName, Hold(latest)), L"m2");
    EXPECT_EQ(Flag(QVTAnnotIsMarked, square), 0);
    ASSERT_EQ(Failure(QVTAnnotGetReviewStateReply(square, &latest)), "");
    // Reply r1 has no date and counts as older than r2 of 2020, so the state is Completed, number
    // 3.
    EXPECT_EQ(Text(QVTAnnotGetName, Hold(latest)), L"r2");
    EXPECT_EQ(Number(QVTAnnotGetReviewState, square), 3);
    // Marking again rewrites the latest marked reply, not the older one.
    ASSERT_EQ(Failure(QVTAnnotSetMarked(square, 1, L"Ann")), "");
    // The count stays at 4 because no reply was added.
    EXPECT_EQ(Number(QVTAnnotGetNumOfStateReplies, square), 4);
    ASSERT_EQ(Failure(QVTAnnotGetMarkedStateReply(square, &latest)), "");
    Hold(latest);
    EXPECT_EQ(Text(QVTAnnotGetName, latest), L"m2");
    EXPECT_EQ(Text(QVTAnnotGetContents, latest), L"Marked set by Ann");

    EXPECT_EQ(Flag(QVTMarkupAnnotIsGroupSubordinate, member), 1);
    QVTAnnot primary = nullptr;
    ASSERT_EQ(Failure(QVTMarkupAnnotGetGroupPrimary(member, &primary)), "");
    // The number 7 is the kind of the 3D annotation, which shows that a primary need not be a
    // markup annotation.
    EXPECT_EQ(Type(Hold(primary)), 7);

    int date[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // A missing creation date is an error, and the outputs keep their -1. This differs from a
    // missing title, which is read successfully as null.
    EXPECT_EQ(Take(QVTMarkupAnnotGetCreationDateTime(square, &date[0], &date[1], &date[2], &date[3], &date[4],
                                                     &date[5], &date[6], &date[7]))
                  .code,
              PdlObjectNotFound);
    EXPECT_EQ(date[0], -1);
    EXPECT_EQ(Flag(QVTMarkupAnnotIsTextMarkup, square), 0);
    // The file must still be well formed after the marked reply was rewritten in a document the
    // library did not make.
    EXPECT_TRUE(QpdfAccepts(SaveCopy(document.get(), "states-saved.pdf")));
}

} // namespace QVT_UNITY_ID
