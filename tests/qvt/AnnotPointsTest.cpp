// Point lists and icons of the annotation kinds through qvt.h alone:
// text-markup quadrilaterals, polygon and polyline vertices, ink paths,
// stamps and file attachments. What we save is read back with qpdf; the
// attachment's bytes are compared with pdfdetach's, and the turned stamp and
// the new attachment icon are rendered beside pdftoppm and mutool.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AnnotsTestSupport.h"
#include "BitmapTestSupport.h"
#include "pdl/dal/rendering/RenderMetric.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;
namespace Metric = Talvorennick::PDL::DAL::Rendering::Testing;

namespace {

// Sixteen printable characters and a newline, 17 bytes in all. The fixture's /Size 17, the size
// test and the byte comparisons depend on this length, so a changed text needs a changed /Size
// too.
const std::string Seventeen = "seventeen bytes!\n";

// Page 1 (612 x 792), /Annots in this order:
//   0 highlight over (72, 695)-(290, 722), with an appearance
//   1 ink, paths A (2 points), B (3 points), C (1 point), with an appearance
//   2 file attachment: "a.txt", "desc", 17 bytes, /ModDate, an appearance
//   3 stamp without /Name, /AP or /Rotate
//   4 polygon of three vertices, with an appearance
//   5 polyline without /Vertices
//   6 square
//   7 underline without /QuadPoints
//   8 file attachment /Name /Tag, a name and no embedded file
//   9 file attachment whose file specification has only /DOS
//   10 file attachment with an empty file and no /Params
//   11 file attachment whose /Params has no /ModDate
//   12 stamp with /Rotate 90
// Page 2 (/UserUnit 2): 0 highlight [10 20 30 20 10 5 30 5] with an
//   appearance, 1 polygon (10, 20) (30, 40) (50, 60), 2 ink, 3 the stamp of
//   page 1, same /Rect.
std::string Fixture()
{
    // One black square of 10 x 10 units serves as object 40, the appearance shared by the five
    // annotations that have /AP. The tests look for its absence after an edit, and its blackness
    // and its "0 0 10 10 re" tell the old drawing from a new one.
    const std::string form = StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 g 0 0 10 10 re f");
    // The same /M goes to annotations on both pages, so a date read from one of them can stand as
    // the "before" value of another.
    const std::string m = " /M (D:20210315143000Z)";
    // The index a test uses is the position in /Annots, not the object number. The two part ways
    // near the end of page 1: index 10 is object 24, index 11 is object 26 and index 12 is object
    // 25. A new annotation belongs at the end of the array, or the indexes in the tests shift.
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] >>"},
            {3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R"
                " 18 0 R 19 0 R 24 0 R 26 0 R 25 0 R] >>"},
            {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /UserUnit 2"
                " /Annots [20 0 R 21 0 R 22 0 R 23 0 R] >>"},
            {10, "<< /Type /Annot /Subtype /Highlight /P 3 0 R /Rect [72 695 290 722]"
                 " /QuadPoints [72 722 290 722 72 695 290 695] /C [1 1 0] /AP << /N 40 0 R >>" + m + " >>"},
            {11, "<< /Type /Annot /Subtype /Ink /P 3 0 R /Rect [395 395 455 455] /C [1 0 0]"
                 " /InkList [[400 400 410 410] [420 420 430 430 440 440] [450 450]] /AP << /N 40 0 R >>" + m +
                     " >>"},
            {12, "<< /Type /Annot /Subtype /FileAttachment /P 3 0 R /Rect [300 600 320 625] /C [0 0 1]"
                 " /FS 30 0 R /AP << /N 40 0 R >>" + m + " >>"},
            {13, "<< /Type /Annot /Subtype /Stamp /P 3 0 R /Rect [100 100 250 160]" + m + " >>"},
            {14, "<< /Type /Annot /Subtype /Polygon /P 3 0 R /Rect [400 100 500 200] /C [0 0 1]"
                 " /Vertices [410 110 490 110 450 190] /AP << /N 40 0 R >>" + m + " >>"},
            {15, "<< /Type /Annot /Subtype /PolyLine /P 3 0 R /Rect [400 250 500 300]" + m + " >>"},
            {16, "<< /Type /Annot /Subtype /Square /P 3 0 R /Rect [500 500 550 550] >>"},
            {17, "<< /Type /Annot /Subtype /Underline /P 3 0 R /Rect [500 600 550 620] >>"},
            {18, "<< /Type /Annot /Subtype /FileAttachment /P 3 0 R /Rect [350 600 370 625] /Name /Tag"
                 " /FS << /Type /Filespec /F (b.txt) >> >>"},
            {19, "<< /Type /Annot /Subtype /FileAttachment /P 3 0 R /Rect [380 600 400 625]"
                 " /FS << /Type /Filespec /DOS (c.txt) >> >>"},
            {24, "<< /Type /Annot /Subtype /FileAttachment /P 3 0 R /Rect [410 600 430 625]"
                 " /FS << /Type /Filespec /F (e.txt) /EF << /F 33 0 R >> >> >>"},
            {26, "<< /Type /Annot /Subtype /FileAttachment /P 3 0 R /Rect [440 600 460 625]"
                 " /FS << /Type /Filespec /F (f.txt) /EF << /F 34 0 R >> >> >>"},
            {25, "<< /Type /Annot /Subtype /Stamp /P 3 0 R /Rect [300 700 400 750] /Rotate 90 >>"},
            {20, "<< /Type /Annot /Subtype /Highlight /P 4 0 R /Rect [10 5 30 20]"
                 " /QuadPoints [10 20 30 20 10 5 30 5] /C [1 1 0] /AP << /N 40 0 R >>" + m + " >>"},
            {21, "<< /Type /Annot /Subtype /Polygon /P 4 0 R /Rect [10 20 50 60] /Vertices [10 20 30 40 50 60] >>"},
            {22, "<< /Type /Annot /Subtype /Ink /P 4 0 R /Rect [10 10 20 20] /InkList [[10 10 20 20]] >>"},
            {23, "<< /Type /Annot /Subtype /Stamp /P 4 0 R /Rect [100 100 250 160] >>"},
            {30, "<< /Type /Filespec /F (a.txt) /UF (a.txt) /Desc (desc) /EF << /F 31 0 R >> >>"},
            {31, StreamObject("/Type /EmbeddedFile /Params << /ModDate (D:20200102030405-05'30) /Size 17 >>",
                              Seventeen)},
            {33, StreamObject("/Type /EmbeddedFile", "")},
            {34, StreamObject("/Type /EmbeddedFile /Params << /Size 3 >>", "abc")},
            {40, form},
        },
        "/Root 1 0 R");
}

// The numbers of an array entry of a dictionary as qpdf shows it (arrays of
// arrays flattened).
std::vector<double> Numbers(const std::string& dictionary, const std::string& key)
{
    // An absent key gives an empty list, which no expected list here equals, so a missing entry
    // shows up as a failed comparison.
    std::vector<double> numbers;
    // The search needs a blank between key and bracket, as qpdf prints it, and it takes the first
    // match in the text.
    const std::size_t at = dictionary.find("/" + key + " [");
    if (at == std::string::npos)
        return numbers;
    // Depth goes up at each opening bracket and down at each closing one, so the scan ends at the
    // bracket that closes the outer array and not at the end of the first inner one. "[ [ 1 2 ] [
    // 3 ] ]" runs through depths 1, 2, 1, 2, 1, 0 and gives 1 2 3.
    int depth = 0;
    std::string items;
    for (std::size_t i = dictionary.find('[', at); i < dictionary.size(); ++i) {
        const char c = dictionary[i];
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        // Brackets turn into blanks so that numbers on either side of them stay apart when the
        // stream splits the text.
        items += c == '[' || c == ']' ? ' ' : c;
        if (depth == 0)
            break;
    }
    std::istringstream in(items);
    double value;
    // Reading ends at the first item that is no number, so this suits arrays of plain numbers. A
    // reference such as "5 0 R" would add 5 and 0 and then stop.
    while (in >> value)
        numbers.push_back(value);
    return numbers;
}

// The number of arrays inside an array entry (the paths of /InkList).
int Subarrays(const std::string& dictionary, const std::string& key)
{
    const std::size_t at = dictionary.find("/" + key + " [");
    // -1 tells a missing key from an array that is there but has no arrays inside, which counts 0.
    if (at == std::string::npos)
        return -1;
    // The outer array ends where two closing brackets follow each other with one blank between
    // them. If there is no such place, `end` is the largest size value and the loop is bounded by
    // the length of the text.
    const std::size_t end = dictionary.find("] ]", at);
    int count = 0;
    // Starting one past the outer bracket leaves that bracket out of the count: "[ [ 1 2 ] [ 450
    // 450 ] ]" gives 2.
    for (std::size_t i = dictionary.find('[', at) + 1; i <= end && i < dictionary.size(); ++i)
        count += dictionary[i] == '[';
    return count;
}

// Lays points out as x y x y, so that whole lists compare with one EXPECT_EQ and print readably
// when they differ.
std::vector<double> Flat(const std::vector<QVTPoint>& points)
{
    std::vector<double> values;
    for (const QVTPoint& p : points) {
        values.push_back(p.x);
        values.push_back(p.y);
    }
    return values;
}

// The four corners in the order the structure holds them, which is how the tests check the corner
// order as well as the values.
std::vector<double> Flat(const QVTQuadrilateral& quad)
{
    return Flat(std::vector<QVTPoint>(quad.points, quad.points + 4));
}

// Narrows each character by itself with no encoding step, so it is right for ASCII text such as
// dates and scratch paths and would garble anything else.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Each test gets a freshly written fixture file and its own open document, so edits in one test
// don't reach the next. Handles fetched through Annot stay owned by the fixture object until
// TearDown, which lets the tests pass them around as plain values.
class QvtAnnotPoints : public PageTest {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so its set-up surrounds the life of
        // the document.
        PageTest::SetUp();
        m_Path = WriteScratch("points.pdf", Fixture());
        m_Doc = Open(m_Path, nullptr, 0);
    }
    void TearDown() override
    {
        // Annotation handles are released before m_Doc, and both before the base class tears down.
        // Members left to their destructors would outlive PageTest::TearDown.
        m_Held.clear();
        m_Doc.reset();
        PageTest::TearDown();
    }

    // Annotation `index` of page `n` of a document (ours by default).
    QVTAnnot Annot(int n, int index, QVTDocument document = nullptr)
    {
        // `n` counts pages from 1 while `index` counts annotations from 0. If the call fails, the
        // handle returned is whatever it left here, null at the start, and the test goes on with a
        // recorded failure.
        QVTAnnot annot = nullptr;
        EXPECT_EQ(Failure(QVTPageGetAnnots(PageOf(document ? document : m_Doc.get(), n), index, 1, &annot)), "");
        // Ownership goes to m_Held and the caller gets a borrowed handle, which must not be
        // released or wrapped in another Owned.
        m_Held.emplace_back(annot);
        return annot;
    }

    // Saves the document as it stands in memory and has qpdf check the result, so each test that
    // ends in a save also tests the file's structure. The second run of qpdf, in the message,
    // takes place only when the check fails.
    std::string SaveChecked(const std::string& name)
    {
        const std::string path = SaveCopy(m_Doc.get(), name);
        EXPECT_TRUE(QpdfAccepts(path)) << Shell("qpdf --check " + Quote(path) + " 2>&1");
        return path;
    }

    // The modification date as its text parts, to tell whether /M moved.
    static std::string Modified(QVTAnnot annot)
    {
        // Year to seconds and the two offset parts fill the eight places in order; the text form
        // of the date comes through the ninth output.
        int v[8] = {};
        QVTString text = nullptr;
        EXPECT_EQ(Failure(QVTAnnotGetModificationDateTime(annot, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                                                          &v[7], &text)),
                  "");
        // Text and numbers go into one string, so a single comparison notices a change in either
        // form of the date. The result is meant for comparing two readings, not for reading
        // itself.
        std::string out = Narrow(TakeText(text));
        for (int value : v)
            out += " " + std::to_string(value);
        return out;
    }

    static std::vector<double> Rect(QVTAnnot annot)
    {
        // Starting from -1 keeps an output the call never wrote from passing as a real 0.
        std::vector<double> r(4, -1);
        EXPECT_EQ(Failure(QVTAnnotGetRect(annot, &r[0], &r[1], &r[2], &r[3])), "");
        return r;
    }

    static std::vector<QVTQuadrilateral> Quads(QVTTextMarkupAnnot annot)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTTextMarkupAnnotGetNumOfQuadrilaterals(annot, &count)), "");
        // A failed count leaves -1 behind. Turned straight into a size it would ask for a gigantic
        // vector, so it is raised to 0 first.
        std::vector<QVTQuadrilateral> quads(std::size_t(std::max(count, 0)));
        // An empty vector may have a null data pointer, and the getter refuses a null array, so
        // nothing is fetched when the count is 0.
        if (count > 0) {
            EXPECT_EQ(Failure(QVTTextMarkupAnnotGetQuadrilaterals(annot, quads.data())), "");
        }
        return quads;
    }

    static std::vector<QVTPoint> Vertices(QVTPolygonAnnot annot)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTPolygonAnnotGetNumOfPoints(annot, &count)), "");
        std::vector<QVTPoint> points(std::size_t(std::max(count, 0)));
        // Here the getter is called even for no vertices, to see that it succeeds. The spare point
        // gives it a non-null array, since a null one is an error of its own.
        QVTPoint spare = {};
        EXPECT_EQ(Failure(QVTPolygonAnnotGetPoints(annot, points.empty() ? &spare : points.data())), "");
        return points;
    }

    // The paths of an ink annotation, one flat x y list per path.
    static std::vector<std::vector<double>> Paths(QVTInkAnnot annot)
    {
        // The loop below runs from 0 up to this count, so a failed call, which leaves -1, gives an
        // empty list instead of a run of further errors.
        int paths = -1;
        EXPECT_EQ(Failure(QVTInkAnnotGetNumOfPaths(annot, &paths)), "");
        std::vector<std::vector<double>> all;
        for (int i = 0; i < paths; ++i) {
            int count = -1;
            EXPECT_EQ(Failure(QVTInkAnnotGetNumOfPoints(annot, i, &count)), "");
            std::vector<QVTPoint> points(std::size_t(std::max(count, 0)));
            EXPECT_EQ(Failure(QVTInkAnnotGetPoints(annot, i, points.data())), "");
            // One inner list per path keeps the borders between paths visible. A flat list could
            // not tell two paths of one point from one path of two.
            all.push_back(Flat(points));
        }
        return all;
    }

    // The untouched fixture on disk. Outside tools read it directly, so edits to m_Doc don't show
    // in what they report.
    std::string m_Path;
    Owned m_Doc;
    // Owners of the handles that Annot gave out; emptied first in TearDown.
    std::vector<Owned> m_Held;
};

// An error table: each call fails with one entry of the code and data given;
// the data of a failed cast are its own.
struct Case {
    // Shown in the trace of a failure, since the line number alone would point into the shared
    // loop.
    const char* name;
    // Run from the loop and not while the table is built. The lambdas capture by reference, so the
    // test's local variables have to outlive the ExpectFailures call.
    std::function<QVTError()> call;
    int code;
    // The leading data strings of the error. Places not listed must read "<null>", so an empty
    // list demands that the error carries no data at all, except for a failed cast, whose data are
    // not compared.
    std::vector<std::wstring> data;
};

void ExpectFailures(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVTError error = c.call();
        // A call that unexpectedly succeeds ends the whole table here, because the lines below
        // need an error to inspect. The calling test itself carries on.
        ASSERT_NE(error, nullptr);
        // Counted before Take, which consumes the error handle.
        EXPECT_EQ(QvtTest::Count(error), 1);
        const Outcome outcome = Take(error);
        EXPECT_EQ(outcome.code, c.code);
        if (c.code == BadCast)
            continue;
        // All four places are compared, so surplus data fail too: an expected {3, 3} demands 3, 3,
        // <null>, <null>.
        for (std::size_t d = 0; d < 4; ++d)
            EXPECT_EQ(outcome.data[d], d < c.data.size() ? c.data[d] : L"<null>") << d;
    }
}

// ---- Text-markup quadrilaterals

TEST_F(QvtAnnotPoints, QuadrilateralsReadCounterClockwiseAndScaleByTheUserUnit)
{
    const QVTTextMarkupAnnot highlight = Annot(1, 0);
    std::vector<QVTQuadrilateral> quads = Quads(highlight);
    ASSERT_EQ(quads.size(), 1u);
    // The file stores the corners as upper left, upper right, lower left, lower right, and the
    // interface gives them counterclockwise from the lower left. So the third stored pair (72,
    // 695) comes first, and the second and first pairs come last.
    EXPECT_EQ(Flat(quads[0]), (std::vector<double>{72, 695, 290, 695, 290, 722, 72, 722}));

    // /QuadPoints [10 20 30 20 10 5 30 5] on the page of user unit 2.
    const QVTTextMarkupAnnot scaled = Annot(2, 0);
    quads = Quads(scaled);
    ASSERT_EQ(quads.size(), 1u);
    // Reordering and scaling together: the stored lower left (10, 5) comes out first, as (20, 10),
    // and the stored upper left (10, 20) comes out last, as (20, 40).
    EXPECT_EQ(Flat(quads[0]), (std::vector<double>{20, 10, 60, 10, 60, 40, 20, 40}));
    // Written back as read: nothing changes, /M and /AP included.
    const std::string before = Modified(scaled);
    // The setter has to undo both the scaling and the reordering before it can see that the values
    // are equal. A slip in either would look like an edit and move /M.
    EXPECT_EQ(Failure(QVTTextMarkupAnnotSetQuadrilaterals(scaled, quads.data(), 1)), "");
    EXPECT_EQ(Modified(scaled), before);

    // The unit square, inside the rectangle: /Rect stays, /AP goes.
    const QVTQuadrilateral square = {{{100, 700}, {110, 700}, {110, 710}, {100, 710}}};
    ASSERT_EQ(Failure(QVTTextMarkupAnnotSetQuadrilaterals(highlight, &square, 1)), "");
    EXPECT_EQ(Rect(highlight), (std::vector<double>{72, 695, 290, 722}));
    // `before` was read from the other highlight. The comparison holds because the fixture gives
    // both the same /M.
    EXPECT_NE(Modified(highlight), before);

    // Two quadrilaterals, one outside: /Rect becomes their bounds, at user
    // unit 2 halved.
    const QVTQuadrilateral two[] = {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, {{{40, 40}, {60, 40}, {60, 50}, {40, 50}}}};
    // Halved, the corners span (0, 0)-(5, 5) and (20, 20)-(30, 25). The old /Rect was (10, 5)-(30,
    // 20), so its edges at 0, 0 and 25 have to move.
    ASSERT_EQ(Failure(QVTTextMarkupAnnotSetQuadrilaterals(scaled, two, 2)), "");
    quads = Quads(scaled);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(Flat(quads[1]), Flat(two[1]));

    const std::string saved = SaveChecked("quads.pdf");
    const std::vector<std::string> first = QpdfAnnots(saved, 1), second = QpdfAnnots(saved, 2);
    // Back in the file's order, upper corners first: the given fourth and third corners (100, 710)
    // and (110, 710) lead, then the first and second.
    EXPECT_EQ(Numbers(first[0], "QuadPoints"), (std::vector<double>{100, 710, 110, 710, 100, 700, 110, 700}));
    EXPECT_EQ(Numbers(first[0], "Rect"), (std::vector<double>{72, 695, 290, 722}));
    EXPECT_EQ(first[0].find("/AP"), std::string::npos) << first[0];
    // The same reordering with each number halved: the given (0, 10) (10, 10) (0, 0) (10, 0) is
    // stored as 0 5, 5 5, 0 0, 5 0.
    EXPECT_EQ(Numbers(second[0], "QuadPoints"),
              (std::vector<double>{0, 5, 5, 5, 0, 0, 5, 0, 20, 25, 30, 25, 20, 20, 30, 20}));
    EXPECT_EQ(Numbers(second[0], "Rect"), (std::vector<double>{0, 0, 30, 25}));

    // Another kind (underline), and a real highlight made by Word.
    const QVTTextMarkupAnnot underline = Annot(1, 7);
    int count = -1;
    // The underline passes the cast, being text markup, and fails for its missing /QuadPoints. The
    // setter fails in the same way and doesn't add the entry; `count` keeps its -1 in both cases.
    EXPECT_EQ(Take(QVTTextMarkupAnnotGetNumOfQuadrilaterals(underline, &count)).code, PdlStructure);
    EXPECT_EQ(Take(QVTTextMarkupAnnotSetQuadrilaterals(underline, &square, 1)).code, PdlStructure);
    EXPECT_EQ(count, -1);
    Owned word = Open(TestData("pdfjs-annotation-highlight.pdf"));
    QVTAnnot found = nullptr;
    // The loop has no bound of its own. It ends at the first annotation whose public type number
    // is 20, or through the ASSERT as soon as reading a type fails.
    for (int i = 0; !found; ++i) {
        QVTAnnot annot = Annot(1, i, word.get());
        int type = -1;
        ASSERT_EQ(Failure(QVTAnnotGetType(annot, &type)), "");
        found = type == 20 ? annot : nullptr;
    }
    quads = Quads(found);
    ASSERT_EQ(quads.size(), 1u);
    // Compared without a tolerance, so the decimals must come through exactly as they were parsed.
    EXPECT_EQ(Flat(quads[0]),
              (std::vector<double>{70.86, 736.177, 193.88, 736.177, 193.88, 745.586, 70.86, 745.586}));
}

TEST_F(QvtAnnotPoints, QuadrilateralArgumentErrors)
{
    // The stamp is an annotation but no text markup, and the page below is no annotation at all.
    // Both have to end in a failed cast, not in a read of the wrong object.
    const QVTTextMarkupAnnot highlight = Annot(1, 0), stamp = Annot(1, 3);
    const QVTAnnot page = PageOf(m_Doc.get(), 1);
    int count = 0;
    QVTQuadrilateral out[1] = {};
    // Fifteen ordinary zeros and ones would hide little, so the bad value sits in the very last
    // coordinate and the check has to reach the end of the quadrilateral.
    const QVTQuadrilateral quad = {{{0, 0}, {1, 0}, {1, 1}, {0, NAN}}};
    const QVTQuadrilateral huge = {{{0, 0}, {1, 0}, {1, 1}, {0, 1e308}}};
    // Several rows fix the order of the checks. A null array with count 0 reports no data, so the
    // array is looked at before the count. A count of 0 or -1 on a stamp reports the count and not
    // the cast, so plain arguments come before the type. The NaN row reports 0, the index of the
    // quadrilateral that holds it.
    ExpectFailures({
        {"count null", [&] { return QVTTextMarkupAnnotGetNumOfQuadrilaterals(nullptr, &count); }, WrongParam, {}},
        {"count out", [&] { return QVTTextMarkupAnnotGetNumOfQuadrilaterals(highlight, nullptr); }, WrongParam, {}},
        {"count kind", [&] { return QVTTextMarkupAnnotGetNumOfQuadrilaterals(stamp, &count); }, BadCast, {}},
        {"count family", [&] { return QVTTextMarkupAnnotGetNumOfQuadrilaterals(page, &count); }, BadCast, {}},
        {"get array", [&] { return QVTTextMarkupAnnotGetQuadrilaterals(highlight, nullptr); }, WrongParam, {}},
        {"get kind", [&] { return QVTTextMarkupAnnotGetQuadrilaterals(stamp, out); }, BadCast, {}},
        {"set null", [&] { return QVTTextMarkupAnnotSetQuadrilaterals(nullptr, &quad, 1); }, WrongParam, {}},
        {"set array", [&] { return QVTTextMarkupAnnotSetQuadrilaterals(highlight, nullptr, 0); }, WrongParam, {}},
        {"set 0", [&] { return QVTTextMarkupAnnotSetQuadrilaterals(stamp, &quad, 0); }, WrongParam, {L"0"}},
        {"set -1", [&] { return QVTTextMarkupAnnotSetQuadrilaterals(stamp, &quad, -1); }, WrongParam, {L"-1"}},
        {"set kind", [&] { return QVTTextMarkupAnnotSetQuadrilaterals(stamp, &quad, 1); }, BadCast, {}},
        {"set NaN", [&] { return QVTTextMarkupAnnotSetQuadrilaterals(highlight, &quad, 1); }, WrongParam, {L"0"}},
    });
    // A large finite value is taken (halved on user unit 2); the NaN above
    // was refused before anything changed.
    EXPECT_EQ(Failure(QVTTextMarkupAnnotSetQuadrilaterals(Annot(2, 0), &huge, 1)), "");
    // The NaN stood in the last corner, so unchanged corners show that the setter checked the
    // whole input before storing its first value.
    EXPECT_EQ(Flat(Quads(highlight)[0]), (std::vector<double>{72, 695, 290, 695, 290, 722, 72, 722}));
    EXPECT_EQ(count, 0);
}

// ---- Polygon and polyline vertices

TEST_F(QvtAnnotPoints, VerticesScaleByTheUserUnitAndKeepRectCovering)
{
    const QVTPolygonAnnot scaled = Annot(2, 1);
    EXPECT_EQ(Flat(Vertices(scaled)), (std::vector<double>{20, 40, 60, 80, 100, 120}));
    // Five points are at hand but the calls pass 3, so (1, 1) and (2, 2) must not turn up in the
    // result.
    const std::vector<QVTPoint> given = {{20, 40}, {200, 40}, {120, 160}, {1, 1}, {2, 2}};
    ASSERT_EQ(Failure(QVTPolygonAnnotSetPoints(scaled, given.data(), 3)), "");
    EXPECT_EQ(Flat(Vertices(scaled)), (std::vector<double>{20, 40, 200, 40, 120, 160}));

    // Five vertices read into eight: the last three keep their values.
    const QVTPolygonAnnot polygon = Annot(1, 4);
    const std::string before = Modified(polygon);
    // The getter gets no buffer size and writes as many points as the annotation has. The -7 fill
    // shows where it stopped.
    std::vector<QVTPoint> eight(8, QVTPoint{-7, -7});
    // The point (450, 210) lies above the fixture's /Rect, whose top is 200, so this edit has to
    // enlarge the rectangle as well.
    const std::vector<QVTPoint> five = {{410, 110}, {490, 110}, {490, 190}, {450, 210}, {410, 190}};
    ASSERT_EQ(Failure(QVTPolygonAnnotSetPoints(polygon, five.data(), 5)), "");
    EXPECT_NE(Modified(polygon), before);
    ASSERT_EQ(Failure(QVTPolygonAnnotGetPoints(polygon, eight.data())), "");
    EXPECT_EQ(Flat(eight), (std::vector<double>{410, 110, 490, 110, 490, 190, 450, 210, 410, 190, -7, -7, -7, -7,
                                                -7, -7}));

    // A polyline without /Vertices counts 0 and writes nothing; one point is
    // enough.
    const QVTPolyLineAnnot polyline = Annot(1, 5);
    // Unlike the underline without /QuadPoints, whose count is an error, a polyline without
    // /Vertices is read as having none.
    int count = -1;
    ASSERT_EQ(Failure(QVTPolyLineAnnotGetNumOfPoints(polyline, &count)), "");
    EXPECT_EQ(count, 0);
    ASSERT_EQ(Failure(QVTPolyLineAnnotGetPoints(polyline, eight.data())), "");
    // The buffer still holds the polygon's first vertex from the read above, which shows that the
    // empty polyline wrote nothing over it.
    EXPECT_EQ(eight[0].x, 410);
    ASSERT_EQ(Failure(QVTPolyLineAnnotSetPoints(polyline, five.data(), 1)), "");
    ASSERT_EQ(Failure(QVTPolyLineAnnotGetNumOfPoints(polyline, &count)), "");
    EXPECT_EQ(count, 1);

    const std::string saved = SaveChecked("vertices.pdf");
    const std::vector<std::string> first = QpdfAnnots(saved, 1), second = QpdfAnnots(saved, 2);
    // Stored in halves: (200, 40) becomes 100 20 and (120, 160) becomes 60 80.
    EXPECT_EQ(Numbers(second[1], "Vertices"), (std::vector<double>{10, 20, 100, 20, 60, 80}));
    // The rectangle grew to the vertices it no longer held, from (10 20 50 60).
    const std::vector<double> grown = Numbers(second[1], "Rect");
    // The entries are indexed below, so a missing /Rect has to stop the test here.
    ASSERT_EQ(grown.size(), 4u);
    // Bounds instead of exact values, since the rectangle may lie somewhat outside the vertices
    // and still cover them.
    EXPECT_LE(grown[0], 10);
    EXPECT_LE(grown[1], 20);
    EXPECT_GE(grown[2], 100);
    EXPECT_GE(grown[3], 80);
    EXPECT_EQ(first[4].find("/AP"), std::string::npos) << first[4];
    EXPECT_GE(Numbers(first[4], "Rect")[3], 210);
    EXPECT_EQ(Numbers(first[5], "Vertices"), (std::vector<double>{410, 110}));
}

TEST_F(QvtAnnotPoints, VertexArgumentErrors)
{
    const QVTPolygonAnnot polygon = Annot(1, 4);
    const QVTPolyLineAnnot polyline = Annot(1, 5);
    const QVTAnnot page = PageOf(m_Doc.get(), 1);
    int count = 0;
    QVTPoint out[3] = {};
    // The first point is sound and the second is not. Rows that pass count 1 thus offer valid
    // points, and their failure can come only from the cast.
    const QVTPoint points[] = {{1, 1}, {2, INFINITY}};
    // An infinite coordinate is reported as the point's index followed by its x and y, here 1, 2,
    // inf. The row that sets 0 points does so on a page handle and still expects the count's
    // error, which places that check ahead of the cast.
    ExpectFailures({
        {"count null", [&] { return QVTPolygonAnnotGetNumOfPoints(nullptr, &count); }, WrongParam, {}},
        {"count out", [&] { return QVTPolygonAnnotGetNumOfPoints(polygon, nullptr); }, WrongParam, {}},
        {"count kind", [&] { return QVTPolygonAnnotGetNumOfPoints(polyline, &count); }, BadCast, {}},
        {"get array", [&] { return QVTPolygonAnnotGetPoints(polygon, nullptr); }, WrongParam, {}},
        {"get family", [&] { return QVTPolygonAnnotGetPoints(page, out); }, BadCast, {}},
        {"set array", [&] { return QVTPolygonAnnotSetPoints(polygon, nullptr, 0); }, WrongParam, {}},
        {"set 0", [&] { return QVTPolygonAnnotSetPoints(page, points, 0); }, WrongParam, {L"0"}},
        {"set -1", [&] { return QVTPolygonAnnotSetPoints(polygon, points, -1); }, WrongParam, {L"-1"}},
        {"set kind", [&] { return QVTPolygonAnnotSetPoints(polyline, points, 1); }, BadCast, {}},
        {"set infinite", [&] { return QVTPolygonAnnotSetPoints(polygon, points, 2); }, WrongParam,
         {L"1", L"2", L"inf"}},
        {"line count", [&] { return QVTPolyLineAnnotGetNumOfPoints(polygon, &count); }, BadCast, {}},
        {"line get", [&] { return QVTPolyLineAnnotGetPoints(polyline, nullptr); }, WrongParam, {}},
        {"line set", [&] { return QVTPolyLineAnnotSetPoints(polygon, points, 1); }, BadCast, {}},
    });
    // The failed setters included one whose first point was valid, so this also shows that no part
    // of a refused list is kept.
    EXPECT_EQ(Flat(Vertices(polygon)), (std::vector<double>{410, 110, 490, 110, 450, 190}));
    EXPECT_EQ(count, 0);
}

// ---- Ink paths

TEST_F(QvtAnnotPoints, InkPathsInsertRemoveAndReplace)
{
    const QVTInkAnnot ink = Annot(1, 1);
    const std::vector<double> a = {400, 400, 410, 410}, b = {420, 420, 430, 430, 440, 440}, c = {450, 450};
    ASSERT_EQ(Paths(ink), (std::vector<std::vector<double>>{a, b, c}));
    const std::string before = Modified(ink);

    // Removing every path is refused and leaves the paths as they were.
    EXPECT_EQ(Take(QVTInkAnnotRemovePaths(ink, 0, 3)).code, PdlWrongParam);
    // The refused removal must not count as an edit, so the date is compared before the real edits
    // begin.
    EXPECT_EQ(Modified(ink), before);

    const QVTPoint d[] = {{1, 2}}, e[] = {{500, 500}, {510, 520}};
    // An index equal to the number of paths appends, and one below it inserts in front of that
    // path. Index 3 puts d after c, and index 0 then puts e before a.
    ASSERT_EQ(Failure(QVTInkAnnotAddPath(ink, 3, d, 1)), "");
    ASSERT_EQ(Failure(QVTInkAnnotAddPath(ink, 0, e, 2)), "");
    EXPECT_EQ(Paths(ink), (std::vector<std::vector<double>>{Flat(std::vector<QVTPoint>{e[0], e[1]}), a, b, c, {1, 2}}));
    EXPECT_NE(Modified(ink), before);
    // The arguments are a first index and a count. From e a b c d this takes a and b, leaving e c
    // d, and the two calls below then overwrite the outer paths.
    ASSERT_EQ(Failure(QVTInkAnnotRemovePaths(ink, 1, 2)), "");
    // Passing count 1 stores only the first point of e, so the path shrinks to (500, 500).
    ASSERT_EQ(Failure(QVTInkAnnotSetPathPoints(ink, 2, e, 1)), "");
    ASSERT_EQ(Failure(QVTInkAnnotSetPathPoints(ink, 0, d, 1)), "");
    EXPECT_EQ(Paths(ink), (std::vector<std::vector<double>>{{1, 2}, c, {500, 500}}));
    ASSERT_EQ(Failure(QVTInkAnnotRemovePaths(ink, 2, 1)), "");

    // User unit 2: points go in halved and come out as given.
    const QVTInkAnnot scaled = Annot(2, 2);
    const QVTPoint f[] = {{100, 60}, {140, 80}};
    ASSERT_EQ(Failure(QVTInkAnnotAddPath(scaled, 1, f, 2)), "");
    // The path already there, stored as 10 10 20 20, reads doubled. The added one reads as it was
    // given, because halving on the way in and doubling on the way out cancel.
    EXPECT_EQ(Paths(scaled), (std::vector<std::vector<double>>{{20, 20, 40, 40}, {100, 60, 140, 80}}));

    const std::string saved = SaveChecked("ink.pdf");
    const std::vector<std::string> first = QpdfAnnots(saved, 1), second = QpdfAnnots(saved, 2);
    EXPECT_EQ(Numbers(first[1], "InkList"), (std::vector<double>{1, 2, 450, 450}));
    // Numbers flattens the paths, so their count is checked apart: one path of two points would
    // give the same four numbers.
    EXPECT_EQ(Subarrays(first[1], "InkList"), 2);
    EXPECT_EQ(first[1].find("/AP"), std::string::npos) << first[1];
    // /Rect grew over (1, 2) from (395 395 455 455).
    const std::vector<double> rect = Numbers(first[1], "Rect");
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_LE(rect[0], 1);
    EXPECT_LE(rect[1], 2);
    // The path at (500, 500) is gone by now, so the test asks only that the old right edge is
    // still covered.
    EXPECT_GE(rect[2], 455);
    // This is where the halving shows: (100, 60) and (140, 80) are stored as 50 30 and 70 40. The
    // new right end 70 lies beyond the old edge of 20, so /Rect has to follow.
    EXPECT_EQ(Numbers(second[2], "InkList"), (std::vector<double>{10, 10, 20, 20, 50, 30, 70, 40}));
    EXPECT_GE(Numbers(second[2], "Rect")[2], 70);
}

// A real file: the paths of Skia's ink annotations as qpdf reads them.
TEST_F(QvtAnnotPoints, InkPathsOfARealFile)
{
    // The lookup below takes object 2 of this file as its page tree, so a replacement file would
    // need its own way to the page.
    const std::string path = TestData("pdfium-annotation-ink.pdf");
    Owned skia = Open(path);
    // Its page holds /Annots as an indirect array.
    const std::string page = QpdfObject(path, ReferencedAll(QpdfObject(path, "2"), "Kids").at(0));
    std::vector<std::string> dictionaries;
    // The array object has no key of its own. Putting "/A " in front makes it look like a
    // dictionary entry, which is the form ReferencedAll searches.
    for (const std::string& number : ReferencedAll("/A " + QpdfObject(path, Referenced(page, "Annots")), "A"))
        dictionaries.push_back(QpdfObject(path, number));
    int checked = 0;
    for (std::size_t i = 0; i < dictionaries.size(); ++i) {
        // Other kinds are passed over but still use up an index, since `i` must stay the position
        // in /Annots that Annot expects.
        if (dictionaries[i].find("/Subtype /Ink") == std::string::npos)
            continue;
        std::vector<double> ours;
        for (const std::vector<double>& p : Paths(Annot(1, int(i), skia.get())))
            ours.insert(ours.end(), p.begin(), p.end());
        const std::vector<double> theirs = Numbers(dictionaries[i], "InkList");
        // The loop below indexes both lists up to the length of ours, so unequal lengths must end
        // the test first.
        ASSERT_EQ(ours.size(), theirs.size());
        for (std::size_t k = 0; k < ours.size(); ++k)
            EXPECT_NEAR(ours[k], theirs[k], 1e-9);
        ++checked;
    }
    // Without this the test would pass on a file in which no ink annotation was found.
    EXPECT_GE(checked, 1);
}

TEST_F(QvtAnnotPoints, InkArgumentErrors)
{
    // Rows that use the stamp with a bad index or count expect the argument's own error, so those
    // checks come before the cast. Rows with good arguments expect the cast to fail.
    const QVTInkAnnot ink = Annot(1, 1), stamp = Annot(1, 3);
    int count = 0;
    QVTPoint out[3] = {};
    const QVTPoint points[] = {{1, 1}, {NAN, 2}};
    // Index errors carry the index and then the number of paths. Adding at 4 fails with 4, 3,
    // though 3 would append. Removing 3 paths from index 1 needs 4 and fails with 1, 3, 3. In the
    // overflow row a wrapped 32-bit sum of the two arguments would be -2 and look small enough.
    // NaN rows name the point, not the path: adding at path 0 still reports 1.
    ExpectFailures({
        {"paths null", [&] { return QVTInkAnnotGetNumOfPaths(nullptr, &count); }, WrongParam, {}},
        {"paths out", [&] { return QVTInkAnnotGetNumOfPaths(ink, nullptr); }, WrongParam, {}},
        {"paths kind", [&] { return QVTInkAnnotGetNumOfPaths(stamp, &count); }, BadCast, {}},
        {"points -1", [&] { return QVTInkAnnotGetNumOfPoints(stamp, -1, &count); }, WrongParam, {L"-1"}},
        {"points out", [&] { return QVTInkAnnotGetNumOfPoints(stamp, 0, nullptr); }, WrongParam, {}},
        {"points 3", [&] { return QVTInkAnnotGetNumOfPoints(ink, 3, &count); }, WrongParam, {L"3", L"3"}},
        {"get -1", [&] { return QVTInkAnnotGetPoints(stamp, -1, out); }, WrongParam, {L"-1"}},
        {"get array", [&] { return QVTInkAnnotGetPoints(ink, 0, nullptr); }, WrongParam, {}},
        {"get 3", [&] { return QVTInkAnnotGetPoints(ink, 3, out); }, WrongParam, {L"3", L"3"}},
        {"get kind", [&] { return QVTInkAnnotGetPoints(stamp, 0, out); }, BadCast, {}},
        {"add -1", [&] { return QVTInkAnnotAddPath(stamp, -1, points, 1); }, WrongParam, {L"-1"}},
        {"add array", [&] { return QVTInkAnnotAddPath(ink, 0, nullptr, 1); }, WrongParam, {}},
        {"add 0 points", [&] { return QVTInkAnnotAddPath(stamp, 0, points, 0); }, WrongParam, {L"0"}},
        {"add 4", [&] { return QVTInkAnnotAddPath(ink, 4, points, 1); }, WrongParam, {L"4", L"3"}},
        {"add NaN", [&] { return QVTInkAnnotAddPath(ink, 0, points, 2); }, WrongParam, {L"1", L"nan", L"2"}},
        {"add kind", [&] { return QVTInkAnnotAddPath(stamp, 0, points, 1); }, BadCast, {}},
        {"remove -1", [&] { return QVTInkAnnotRemovePaths(stamp, -1, 1); }, WrongParam, {L"-1"}},
        {"remove 0", [&] { return QVTInkAnnotRemovePaths(stamp, 0, 0); }, WrongParam, {L"0"}},
        {"remove 1 3", [&] { return QVTInkAnnotRemovePaths(ink, 1, 3); }, WrongParam, {L"1", L"3", L"3"}},
        {"remove overflow", [&] { return QVTInkAnnotRemovePaths(ink, INT_MAX, INT_MAX); }, WrongParam,
         {L"2147483647", L"2147483647", L"3"}},
        {"remove all", [&] { return QVTInkAnnotRemovePaths(ink, 0, 3); }, PdlWrongParam, {}},
        {"remove kind", [&] { return QVTInkAnnotRemovePaths(stamp, 0, 1); }, BadCast, {}},
        {"set -1", [&] { return QVTInkAnnotSetPathPoints(stamp, -1, points, 1); }, WrongParam, {L"-1"}},
        {"set array", [&] { return QVTInkAnnotSetPathPoints(ink, 0, nullptr, 1); }, WrongParam, {}},
        {"set 0 points", [&] { return QVTInkAnnotSetPathPoints(ink, 0, points, 0); }, WrongParam, {L"0"}},
        {"set 3", [&] { return QVTInkAnnotSetPathPoints(ink, 3, points, 1); }, WrongParam, {L"3", L"3"}},
        {"set NaN", [&] { return QVTInkAnnotSetPathPoints(ink, 1, points, 2); }, WrongParam, {L"1", L"nan", L"2"}},
    });
    EXPECT_EQ(Paths(ink).size(), 3u);
    EXPECT_EQ(count, 0);
    // Nothing changed: the saved /InkList and /AP are the fixture's.
    const std::vector<std::string> saved = QpdfAnnots(SaveChecked("ink-errors.pdf"), 1);
    // The saved file is checked as well as the live object, so a change that the getters don't
    // show would still be found.
    EXPECT_EQ(Numbers(saved[1], "InkList"), (std::vector<double>{400, 400, 410, 410, 420, 420, 430, 430, 440, 440,
                                                                 450, 450}));
    // An edit drops the appearance, as the other ink test shows, so its presence here means that
    // no failed call got as far as editing.
    EXPECT_NE(saved[1].find("/AP"), std::string::npos);
}

// ---- Stamps

TEST_F(QvtAnnotPoints, StampRotationIconAndGeometry)
{
    // Three states of one kind: unturned, stored with /Rotate 90, and on the page of user unit 2.
    // The first and third have the same /Rect, so their geometry can be compared number by number.
    const QVTStampAnnot stamp = Annot(1, 3), turned = Annot(1, 12), scaled = Annot(2, 3);
    double degrees = -1;
    ASSERT_EQ(Failure(QVTStampAnnotGetRotation(stamp, &degrees)), "");
    EXPECT_EQ(degrees, 0);
    ASSERT_EQ(Failure(QVTStampAnnotGetRotation(turned, &degrees)), "");
    // The interface counts the angle the other way round from the stored entry: /Rotate 90 reads
    // as 360 - 90 = 270.
    EXPECT_EQ(degrees, 270);
    // The stamp has no /Name, so this is the default icon. The lambda lets the fetched handle go
    // straight into TakeText, which takes it over.
    EXPECT_EQ(TakeText([&] {
                  QVTString icon = nullptr;
                  EXPECT_EQ(Failure(QVTStampAnnotGetIcon(stamp, &icon)), "");
                  return icon;
              }()),
              L"Draft");

    // The same stamp on a page of user unit 2: every number doubled, a to d
    // included.
    std::vector<double> box(4), doubled(4), m(6), m2(6);
    ASSERT_EQ(Failure(QVTStampAnnotGetNonTransRect(stamp, &box[0], &box[1], &box[2], &box[3])), "");
    ASSERT_EQ(Failure(QVTStampAnnotGetNonTransRect(scaled, &doubled[0], &doubled[1], &doubled[2], &doubled[3])), "");
    ASSERT_EQ(Failure(QVTStampAnnotGetTransformation(stamp, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5])), "");
    ASSERT_EQ(Failure(QVTStampAnnotGetTransformation(scaled, &m2[0], &m2[1], &m2[2], &m2[3], &m2[4], &m2[5])), "");
    // A box of zeros would satisfy the doubling check below, so the box is first shown to have a
    // width.
    EXPECT_LT(box[0], box[2]);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(doubled[i], 2 * box[i]) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(m2[i], 2 * m[i]) << i;
    // The matrix places the artwork's box on /Rect.
    EXPECT_NEAR(m[0] * box[0] + m[4], 100, 1e-6);
    // The box's upper left corner lands on (100, 160), the upper left of /Rect. Leaving out the b
    // and c terms works because this stamp isn't turned.
    EXPECT_NEAR(m[3] * box[3] + m[5], 160, 1e-6);

    // Turns reduce by whole turns; the angle it has changes nothing.
    for (const std::pair<double, double>& turn : {std::make_pair(725.5, 5.5), std::make_pair(360.0, 0.0),
                                                  std::make_pair(-720.0, 0.0), std::make_pair(-90.0, 270.0)}) {
        // 725.5 loses two turns of 360 and leaves 5.5, while -90 gains one and becomes 270.
        // Because -90 comes last, the stamp stands at 270 when the loop ends, and the check after
        // it relies on that.
        ASSERT_EQ(Failure(QVTStampAnnotSetRotation(scaled, turn.first)), "");
        ASSERT_EQ(Failure(QVTStampAnnotGetRotation(scaled, &degrees)), "");
        EXPECT_NEAR(degrees, turn.second, 1e-9) << turn.first;
    }
    // Taken after the turns, which are edits, so that it stands for the state that the next calls
    // must leave alone.
    const std::string before = Modified(scaled);
    const std::vector<double> rect = Rect(scaled);
    ASSERT_EQ(Failure(QVTStampAnnotSetRotation(scaled, 270)), "");
    // Setting -90 gave 270, so setting 270 is the same angle in other words and must not count as
    // an edit.
    EXPECT_EQ(Modified(scaled), before);
    EXPECT_EQ(Rect(scaled), rect);

    // Icons: the one it has changes nothing; another is stored as given.
    ASSERT_EQ(Failure(QVTStampAnnotSetIcon(scaled, L"Draft")), "");
    // The stamp on page 2 has no /Name either. Setting the default by name is therefore compared
    // with the icon in effect, not with the stored entry.
    EXPECT_EQ(Modified(scaled), before);
    // A stamp takes any name that isn't empty, unlike the file attachment, which refuses an icon
    // it doesn't know.
    ASSERT_EQ(Failure(QVTStampAnnotSetIcon(scaled, L"NoSuchStamp")), "");
    QVTString icon = nullptr;
    ASSERT_EQ(Failure(QVTStampAnnotGetIcon(scaled, &icon)), "");
    EXPECT_EQ(TakeText(icon), L"NoSuchStamp");

    const std::vector<std::string> saved = QpdfAnnots(SaveChecked("stamps.pdf"), 2);
    // The angle 270 goes back to the file as 360 - 270 = 90.
    EXPECT_NE(saved[3].find("/Rotate 90"), std::string::npos) << saved[3];
    EXPECT_NE(saved[3].find("/Name /NoSuchStamp"), std::string::npos) << saved[3];
    EXPECT_EQ(saved[3].find("/AP"), std::string::npos) << saved[3];
}

TEST_F(QvtAnnotPoints, StampArgumentErrors)
{
    const QVTStampAnnot stamp = Annot(1, 3), ink = Annot(1, 1);
    double v = 0;
    QVTString text = nullptr;
    // The box call names its null outputs with one flag per place, 1 for null: 0, 0, 1, 0. The
    // matrix call reports the same mistake without data. A null icon and an empty one fail with
    // different codes, because the empty string is refused at another level.
    ExpectFailures({
        {"rect null", [&] { return QVTStampAnnotGetNonTransRect(nullptr, &v, &v, &v, &v); }, WrongParam, {}},
        {"rect outs", [&] { return QVTStampAnnotGetNonTransRect(stamp, &v, &v, nullptr, &v); }, WrongParam,
         {L"0", L"0", L"1", L"0"}},
        {"rect kind", [&] { return QVTStampAnnotGetNonTransRect(ink, &v, &v, &v, &v); }, BadCast, {}},
        {"matrix outs", [&] { return QVTStampAnnotGetTransformation(stamp, &v, &v, nullptr, &v, &v, &v); },
         WrongParam, {}},
        {"matrix kind", [&] { return QVTStampAnnotGetTransformation(ink, &v, &v, &v, &v, &v, &v); }, BadCast, {}},
        {"rotation out", [&] { return QVTStampAnnotGetRotation(stamp, nullptr); }, WrongParam, {}},
        {"rotation kind", [&] { return QVTStampAnnotGetRotation(ink, &v); }, BadCast, {}},
        {"turn null", [&] { return QVTStampAnnotSetRotation(nullptr, 90); }, WrongParam, {}},
        {"turn NaN", [&] { return QVTStampAnnotSetRotation(stamp, NAN); }, WrongParam, {L"nan"}},
        {"turn kind", [&] { return QVTStampAnnotSetRotation(ink, 90); }, BadCast, {}},
        {"icon out", [&] { return QVTStampAnnotGetIcon(stamp, nullptr); }, WrongParam, {}},
        {"icon kind", [&] { return QVTStampAnnotGetIcon(ink, &text); }, BadCast, {}},
        {"set icon null", [&] { return QVTStampAnnotSetIcon(stamp, nullptr); }, WrongParam, {}},
        {"set icon empty", [&] { return QVTStampAnnotSetIcon(stamp, L""); }, PdlWrongParam, {}},
        {"set icon kind", [&] { return QVTStampAnnotSetIcon(ink, L"Draft"); }, BadCast, {}},
    });
    // A name that is no Unicode text (a lone surrogate) is refused before the
    // stamp changes.
    const Outcome foreign = Take(QVTStampAnnotSetIcon(stamp, L"Caf\xD800"));
    EXPECT_EQ(foreign.code, CelWrongFormat);
    // The offending unit in decimal: hexadecimal D800 is 55296.
    EXPECT_EQ(foreign.data[0], L"55296");
    ASSERT_EQ(Failure(QVTStampAnnotGetIcon(stamp, &text)), "");
    // The text before the surrogate is valid, so an unchanged icon shows that no shortened name
    // was stored.
    EXPECT_EQ(TakeText(text), L"Draft");
    EXPECT_EQ(v, 0);
}

// Ours, mutool's and pdftoppm's pictures of the page area (x1, y1)-(x2, y2)
// of page `n` of a saved file (792 pt high), at `dpi`.
struct Pictures {
    // All three cover the same area with the same width and height, as the comparison goes by
    // pixel position.
    Metric::RgbImage ours, mutool, poppler;
};

// The requested area is cut from each renderer in its own way: ours and pdftoppm draw just that
// part, while mutool draws the page and is cropped here. `dir` is put directly in front of the
// output names, so it must end with a separator.
Pictures Render(const std::string& dir, const std::string& path, int n, double x1, double y1,
                double x2, double y2, int dpi)
{
    Pictures pictures;
    const double scale = dpi / 72.0;
    // Points to pixels, rounded: 40 x 45 points at 288 dpi, a scale of 4, give 160 x 180 pixels.
    const int width = int(std::lround((x2 - x1) * scale)), height = int(std::lround((y2 - y1) * scale));
    // Ours: the saved file opened anew.
    QVTDocument raw = nullptr;
    // Rendering from the file and not from the live document means that all three pictures start
    // from the same bytes.
    EXPECT_EQ(Failure(QVTDocOpenFromFile(path.c_str(), 1, 0, 0, nullptr, &raw, nullptr, nullptr)), "");
    Owned document(raw);
    QVTPage page = nullptr;
    EXPECT_EQ(Failure(QVTDocGetPages(raw, n, 1, &page)), "");
    Owned ownedPage(page);
    QVTBitmap bitmap = nullptr;
    EXPECT_EQ(Failure(QVTPageRender(page, width, height, 1, 2, nullptr, x1, y1, x2, y2, x1, y1, x2, y2, 0, 0, 1,
                                    &bitmap, nullptr, nullptr)),
              "");
    pictures.ours = ToRgb(TakeImage(bitmap));

    // The peers: the same area of the page at the same resolution.
    const double pageHeight = 792;
    // PDF counts y from the bottom and the images from the top, so the upper edge y2 decides the
    // first row. With y2 = 635 and scale 4 that is (792 - 635) * 4 = 628. The fixed height suits
    // page 1 but not page 2, which is 300 high.
    const int left = int(std::lround(x1 * scale)), top = int(std::lround((pageHeight - y2) * scale));
    // With -singlefile the output is named without a page number, which makes it the p.ppm read
    // below.
    Shell("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(n) + " -l " + std::to_string(n) +
          " -singlefile -x " + std::to_string(left) + " -y " + std::to_string(top) + " -W " + std::to_string(width) +
          " -H " + std::to_string(height) + " " + Quote(path) + " " + Quote(dir + "p") + " 2>/dev/null");
    Shell("mutool draw -q -r " + std::to_string(dpi) + " -c rgb -o " + Quote(dir + "m.ppm") + " " + Quote(path) +
          " " + std::to_string(n) + " 2>/dev/null");
    Metric::RgbImage whole;
    EXPECT_TRUE(Metric::ReadPnm(dir + "p.ppm", pictures.poppler));
    EXPECT_TRUE(Metric::ReadPnm(dir + "m.ppm", whole));
    pictures.mutool = Metric::RgbImage(width, height);
    // Both bounds are tested, so an area that reaches past the page's edge reads nothing outside
    // mutool's picture.
    for (int y = 0; y < height && top + y < whole.height; ++y)
        for (int x = 0; x < width && left + x < whole.width; ++x)
            for (int c = 0; c < 3; ++c)
                pictures.mutool.At(x, y)[c] = whole.At(left + x, top + y)[c];
    return pictures;
}

// ---- File attachments

TEST_F(QvtAnnotPoints, AttachmentFileNameDateAndBytes)
{
    const QVTFileAttachmentAnnot attachment = Annot(1, 2);
    QVTString text = nullptr;
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetIcon(attachment, &text)), "");
    // The annotation has no /Name, so the answer is the default icon.
    EXPECT_EQ(TakeText(text), L"PushPin");
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetFileName(attachment, &text)), "");
    EXPECT_EQ(TakeText(text), L"a.txt");
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetFileDescription(attachment, &text)), "");
    EXPECT_EQ(TakeText(text), L"desc");
    int size = -1;
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetFileSize(attachment, &size)), "");
    EXPECT_EQ(size, 17);
    int d[8] = {};
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetFileModificationDateTime(attachment, &d[0], &d[1], &d[2], &d[3],
                                                                         &d[4], &d[5], &d[6], &d[7])),
              "");
    // The stored offset -05'30 comes out as -5 and 30: the sign is on the hours alone, and the
    // time itself isn't converted.
    EXPECT_EQ(std::vector<int>(d, d + 8), (std::vector<int>{2020, 1, 2, 3, 4, 5, -5, 30}));

    // The bytes as pdfdetach saves them, from memory and into a new file.
    QVTMemory memory = nullptr;
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetFile(attachment, &memory)), "");
    const std::string bytes = TakeBytes(memory);
    EXPECT_EQ(bytes, Seventeen);
    // pdfdetach saves by number, so the number is looked up by file name instead of assuming a
    // place in its list.
    const std::string list = Shell("pdfdetach -list " + Quote(m_Path) + " 2>/dev/null");
    std::smatch entry;
    ASSERT_TRUE(std::regex_search(list, entry, std::regex("([0-9]+): a\\.txt"))) << list;
    const std::string detached = Scratch("detached.txt");
    Shell("pdfdetach -save " + entry[1].str() + " -o " + Quote(detached) + " " + Quote(m_Path) + " 2>/dev/null");
    // Two independent readers agreeing on the bytes guards against a mistake that the fixture's
    // own constant could share.
    EXPECT_EQ(ReadFile(detached), bytes);
    const std::string copy = Scratch("copy.txt");
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotSaveFile(attachment, copy.c_str())), "");
    EXPECT_EQ(ReadFile(copy), bytes);
    // An existing file or folder is refused and left as it was.
    const std::string taken = WriteScratch("taken.txt", "keep");
    const Outcome exists = Take(QVTFileAttachmentAnnotSaveFile(attachment, taken.c_str()));
    EXPECT_EQ(exists.code, PdlWrongParam);
    // The error names the path it refused, and the next line shows that the refusal came before
    // the file was opened for writing.
    EXPECT_EQ(Narrow(exists.data[0]), taken);
    EXPECT_EQ(ReadFile(taken), "keep");
    // An empty name gives the scratch folder itself as the target.
    EXPECT_EQ(Take(QVTFileAttachmentAnnotSaveFile(attachment, Scratch("").c_str())).code, PdlWrongParam);

    // An empty file: size 0 and a block of length 0, not a null handle.
    const QVTFileAttachmentAnnot empty = Annot(1, 10);
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetFileSize(empty, &size)), "");
    EXPECT_EQ(size, 0);
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetFile(empty, &memory)), "");
    // Checked before TakeBytes, since a null handle would leave no block to measure.
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(TakeBytes(memory), "");
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetFileDescription(empty, &text)), "");
    // A missing /Desc gives a null string handle, so callers can tell it from a description that
    // is there.
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotSaveFile(empty, Scratch("empty.txt").c_str())), "");
    EXPECT_EQ(ReadFile(Scratch("empty.txt")), "");

    // A name and no embedded file: the name, and no file is made.
    const QVTFileAttachmentAnnot named = Annot(1, 8);
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetFileName(named, &text)), "");
    EXPECT_EQ(TakeText(text), L"b.txt");
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetIcon(named, &text)), "");
    EXPECT_EQ(TakeText(text), L"Tag");
    // The lookup has to fail before the target is created, or an empty file would be left behind.
    EXPECT_EQ(Take(QVTFileAttachmentAnnotSaveFile(named, Scratch("none.txt").c_str())).code, PdlObjectNotFound);
    // The shell prints "made" only if the file exists, so empty output is the pass.
    EXPECT_EQ(Shell("test -e " + Quote(Scratch("none.txt")) + " && echo made"), "");

    // The embedded file compressed by qpdf comes back decompressed.
    const std::string packed = Scratch("packed.pdf");
    Shell("qpdf --compress-streams=y " + Quote(m_Path) + " " + Quote(packed));
    const std::string spec = QpdfObject(packed, Referenced(QpdfAnnots(packed, 1)[2], "FS"));
    // Makes sure that qpdf really compressed the stream. Otherwise the read below would prove
    // nothing about decompression.
    ASSERT_NE(QpdfObject(packed, Referenced(spec, "F")).find("/FlateDecode"), std::string::npos) << spec;
    Owned document = Open(packed);
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetFile(Annot(1, 2, document.get()), &memory)), "");
    EXPECT_EQ(TakeBytes(memory), Seventeen);
}

TEST_F(QvtAnnotPoints, AttachmentIconBecomesAPaperclipInEveryReader)
{
    const QVTFileAttachmentAnnot attachment = Annot(1, 2);
    const std::string before = Modified(attachment);
    // The icon in effect is PushPin by default, with no /Name stored, so naming it must be seen as
    // no change.
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotSetIcon(attachment, L"PushPin")), "");
    EXPECT_EQ(Modified(attachment), before);
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotSetIcon(attachment, L"Paperclip")), "");
    QVTString text = nullptr;
    ASSERT_EQ(Failure(QVTFileAttachmentAnnotGetIcon(attachment, &text)), "");
    EXPECT_EQ(TakeText(text), L"Paperclip");

    const std::string saved = SaveChecked("paperclip.pdf");
    const std::string dictionary = QpdfAnnots(saved, 1)[2];
    EXPECT_NE(dictionary.find("/Name /Paperclip"), std::string::npos) << dictionary;
    // The object number of the normal appearance. An edit of the icon has to leave a new drawing
    // behind, unlike the edits above, after which /AP is gone.
    const std::string normal = Referenced(dictionary, "N");
    ASSERT_NE(normal, "");
    // The option travels in the argument meant for the object number, so that qpdf prints the
    // decoded drawing and not the dictionary.
    const std::string drawn = QpdfObject(saved, normal + " --filtered-stream-data");
    EXPECT_NE(drawn, "");
    EXPECT_EQ(drawn.find("0 0 10 10 re"), std::string::npos);

    // The icon drawn in blue over its rectangle, alike in all three readers.
    const Pictures pictures = Render(Scratch(""), saved, 1, 290, 590, 330, 635, 288);
    const Metric::MetricResult result = Metric::Compare(pictures.ours, pictures.mutool, pictures.poppler, 288);
    EXPECT_TRUE(result.Passes()) << result.Describe();
    // Something blue was drawn, where the fixture's /N was a black square.
    int blue = 0, black = 0;
    // Agreement among the readers isn't enough, as three pictures of the old square would agree
    // too. Counting colours in mutool's picture shows that the drawing is the new one.
    for (std::size_t i = 0; i + 2 < pictures.mutool.pixels.size(); i += 3) {
        const std::uint8_t* p = &pictures.mutool.pixels[i];
        // Loose limits let the paler pixels along edges count as blue, while the black test asks
        // for all three channels below 40.
        blue += p[2] > 128 && p[0] < 100 && p[1] < 100;
        black += p[0] < 40 && p[1] < 40 && p[2] < 40;
    }
    EXPECT_GT(blue, 100);
    // The old square covered the whole rectangle, 80 x 100 pixels.
    EXPECT_LT(black, 8000 / 4);
}

TEST_F(QvtAnnotPoints, TurnedStampRendersAlikeInEveryReader)
{
    const QVTStampAnnot stamp = Annot(1, 3);
    ASSERT_EQ(Failure(QVTStampAnnotSetRotation(stamp, -90)), "");
    double degrees = -1;
    ASSERT_EQ(Failure(QVTStampAnnotGetRotation(stamp, &degrees)), "");
    EXPECT_NEAR(degrees, 270, 1e-9);
    // Turned a quarter: the rectangle stands upright about the same centre.
    const std::vector<double> r = Rect(stamp);
    // The fixture's rectangle is 150 wide and 60 high with its centre at (175, 130). After a
    // quarter turn the height must be the larger side and the centre must not have moved.
    EXPECT_GT(r[3] - r[1], r[2] - r[0]);
    EXPECT_NEAR((r[0] + r[2]) / 2, 175, 1e-6);
    EXPECT_NEAR((r[1] + r[3]) / 2, 130, 1e-6);

    const std::string saved = SaveChecked("stamp.pdf");
    const std::string dictionary = QpdfAnnots(saved, 1)[3];
    EXPECT_NE(dictionary.find("/Rotate 90"), std::string::npos) << dictionary;
    // A plain quarter turn of 150 x 60 about that centre covers (145, 55)-(205, 205), so the area
    // drawn leaves white on each side for the measurement below.
    const Pictures pictures = Render(Scratch(""), saved, 1, 60, 40, 290, 220, 144);
    const Metric::MetricResult result = Metric::Compare(pictures.ours, pictures.mutool, pictures.poppler, 144);
    EXPECT_TRUE(result.Passes()) << result.Describe();
    // What mutool drew is taller than wide.
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    const Metric::RgbImage& m = pictures.mutool;
    // Finds the bounding box of what was drawn. A pixel counts when one of its channels is below
    // 200, which passes over white and very pale edges.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.At(x, y)[0] < 200 || m.At(x, y)[1] < 200 || m.At(x, y)[2] < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // `right` is still -1 if nothing was drawn, and the extents below would then be differences of
    // their start values.
    ASSERT_GE(right, 0);
    EXPECT_GT(bottom - top, right - left);
}

TEST_F(QvtAnnotPoints, AttachmentArgumentErrors)
{
    // Each attachment lacks something else: `named` the embedded file, `dos` the usual name entry,
    // `empty` the /Params and `undated` the /ModDate in them.
    const QVTFileAttachmentAnnot attachment = Annot(1, 2), named = Annot(1, 8), dos = Annot(1, 9),
                                 empty = Annot(1, 10), undated = Annot(1, 11), stamp = Annot(1, 3);
    int v = 0;
    QVTString text = nullptr;
    QVTMemory memory = nullptr;
    // The file exists already, yet the stamp row expects a failed cast. So the kind is checked
    // before the target path.
    const std::string taken = WriteScratch("taken", "x");
    // Missing date parts are told apart by code: no file and no /Params are both "not found",
    // while /Params without a date is a wrong parameter.
    ExpectFailures({
        {"icon null", [&] { return QVTFileAttachmentAnnotGetIcon(nullptr, &text); }, WrongParam, {}},
        {"icon out", [&] { return QVTFileAttachmentAnnotGetIcon(attachment, nullptr); }, WrongParam, {}},
        {"icon kind", [&] { return QVTFileAttachmentAnnotGetIcon(stamp, &text); }, BadCast, {}},
        {"set icon null", [&] { return QVTFileAttachmentAnnotSetIcon(attachment, nullptr); }, WrongParam, {}},
        {"set icon empty", [&] { return QVTFileAttachmentAnnotSetIcon(attachment, L""); }, PdlWrongParam, {}},
        {"set icon kind", [&] { return QVTFileAttachmentAnnotSetIcon(stamp, L"Tag"); }, BadCast, {}},
        {"name out", [&] { return QVTFileAttachmentAnnotGetFileName(attachment, nullptr); }, WrongParam, {}},
        {"name DOS only", [&] { return QVTFileAttachmentAnnotGetFileName(dos, &text); }, PdlObjectNotFound, {}},
        {"description kind", [&] { return QVTFileAttachmentAnnotGetFileDescription(stamp, &text); }, BadCast, {}},
        {"size out", [&] { return QVTFileAttachmentAnnotGetFileSize(attachment, nullptr); }, WrongParam, {}},
        {"size no file", [&] { return QVTFileAttachmentAnnotGetFileSize(named, &v); }, PdlObjectNotFound, {}},
        {"date null",
         [&] { return QVTFileAttachmentAnnotGetFileModificationDateTime(nullptr, &v, &v, &v, &v, &v, &v, &v, &v); },
         WrongParam, {}},
        {"date days",
         [&] {
             // Outputs are checked in groups: date, time, offset. Day and seconds are both null
             // here, but only the date group is reported, as 0, 0, 1.
             return QVTFileAttachmentAnnotGetFileModificationDateTime(attachment, &v, &v, nullptr, &v, &v, nullptr,
                                                                      &v, &v);
         },
         WrongParam, {L"0", L"0", L"1"}},
        {"date times",
         [&] {
             // The minutes are the second place of the time group, hence 0, 1, 0.
             return QVTFileAttachmentAnnotGetFileModificationDateTime(attachment, &v, &v, &v, &v, nullptr, &v, &v,
                                                                      &v);
         },
         WrongParam, {L"0", L"1", L"0"}},
        {"date offsets",
         [&] {
             // The offset group has two places, so the null hours give 1, 0 and no third value.
             return QVTFileAttachmentAnnotGetFileModificationDateTime(attachment, &v, &v, &v, &v, &v, &v, nullptr,
                                                                      &v);
         },
         WrongParam, {L"1", L"0"}},
        {"date kind",
         [&] { return QVTFileAttachmentAnnotGetFileModificationDateTime(stamp, &v, &v, &v, &v, &v, &v, &v, &v); },
         BadCast, {}},
        {"date no file",
         [&] { return QVTFileAttachmentAnnotGetFileModificationDateTime(named, &v, &v, &v, &v, &v, &v, &v, &v); },
         PdlObjectNotFound, {}},
        {"date no params",
         [&] { return QVTFileAttachmentAnnotGetFileModificationDateTime(empty, &v, &v, &v, &v, &v, &v, &v, &v); },
         PdlObjectNotFound, {}},
        {"date no ModDate",
         [&] { return QVTFileAttachmentAnnotGetFileModificationDateTime(undated, &v, &v, &v, &v, &v, &v, &v, &v); },
         PdlWrongParam, {}},
        {"save path", [&] { return QVTFileAttachmentAnnotSaveFile(attachment, nullptr); }, WrongParam, {}},
        {"save kind", [&] { return QVTFileAttachmentAnnotSaveFile(stamp, taken.c_str()); }, BadCast, {}},
        {"save not UTF-8", [&] { return QVTFileAttachmentAnnotSaveFile(attachment, "/tmp/\xff.txt"); }, CelWrongFormat,
         {}},
        {"file out", [&] { return QVTFileAttachmentAnnotGetFile(attachment, nullptr); }, WrongParam, {}},
        {"file none", [&] { return QVTFileAttachmentAnnotGetFile(named, &memory); }, PdlObjectNotFound, {}},
    });
    // An attachment icon has to be one that can be drawn, so an unknown name fails here, where a
    // stamp would store it.
    EXPECT_EQ(Take(QVTFileAttachmentAnnotSetIcon(attachment, L"NoSuchIcon")).code, CelResourceNotFound);
    // The many failed calls shared these three variables, so their start values show that no
    // failure wrote to an output.
    EXPECT_EQ(v, 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(memory, nullptr);
}

} // namespace

} // namespace QVT_UNITY_ID
