// The creators of polygons, polylines, ink, stamps, file attachments, text
// markups, popups, links and watermarks, and the link and watermark
// functions, through qvt.h alone. What we save is read back with qpdf,
// pdftotext and pdfdetach, and drawn beside pdftoppm and mutool.
#include <cmath>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "AnnotsTestSupport.h"
#include "BitmapTestSupport.h"
#include "pdl/dal/rendering/RenderMetric.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;
namespace Metric = Talvorennick::PDL::DAL::Rendering::Testing;

namespace {

// page 1: a line of Helvetica text, baseline 700, from x 72
// page 2: /UserUnit 2; 10 a watermark whose form has /BBox [0 0 100 50],
//         with a fixed-print entry; 11 a link with both /A and /Dest and an
//         appearance
// pages 3 and 4: blank
std::string CreatorFixture()
{
    // Object numbers matter because the dictionaries refer to each other by number: pages 1 to 4
    // are objects 3 to 6. Pages 1, 3 and 4 inherit the 612 by 792 /MediaBox of the page tree node,
    // the size the rendering check assumes. Page 2 has its own box of 300 by 300, which /UserUnit
    // 2 makes 600 by 600 in points.
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 /MediaBox [0 0 612 792] >>"},
            {3, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 7 0 R >> >> /Contents 8 0 R >>"},
            {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /UserUnit 2 /Annots [10 0 R 11 0 R] >>"},
            {5, "<< /Type /Page /Parent 2 0 R >>"},
            {6, "<< /Type /Page /Parent 2 0 R >>"},
            {7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
            {8, StreamObject("", "BT /F1 24 Tf 72 700 Td (Quarterly figures) Tj ET")},
            {10, "<< /Type /Annot /Subtype /Watermark /P 4 0 R /Rect [10 20 110 70] /NM (wm)"
                 " /AP << /N 12 0 R >> /FixedPrint << /Type /FixedPrint /Matrix [1 0 0 1 8 6] /H 8 /V 6 >> >>"},
            {11, "<< /Type /Annot /Subtype /Link /P 4 0 R /Rect [10 10 60 30] /NM (both)"
                 " /A << /S /URI /URI (http://example.org/) >> /Dest [4 0 R /Fit] /AP << /N 13 0 R >> >>"},
            {12, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 50]", "0 0 1 rg 0 0 100 50 re f")},
            {13, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 50 20]", "")},
        },
        "/Root 1 0 R");
}

// The numbers of an array entry as qpdf shows it ("/Rect [ 1 2 3 4 ]").
std::vector<double> Numbers(const std::string& dictionary, const std::string& key)
{
    // Stays empty when the key is missing or its value is not a direct array, so a comparison with
    // the expected numbers fails instead of passing by accident.
    std::vector<double> numbers;
    std::smatch found;
    // The slash before the key and the space after it stop a longer key from matching. The first
    // match wins, even inside a nested dictionary. The capture ends at the first closing bracket,
    // so an array of arrays cannot be read here.
    if (!std::regex_search(dictionary, found, std::regex("/" + key + " \\[([^\\]]*)\\]")))
        return numbers;
    std::istringstream items(found[1].str());
    double value;
    // Reading stops at the first token that is not a number. For "/Rect [ 15 15 100 25 ]" it gives
    // 15, 15, 100, 25; for an array whose first item is another array it gives nothing.
    while (items >> value)
        numbers.push_back(value);
    return numbers;
}

// A number entry ("/CA .2"); NaN when absent.
double Number(const std::string& dictionary, const std::string& key)
{
    // The pattern admits a number without a leading zero, as in "/CA .2", which stod reads as 0.2.
    // NaN is equal to no number, so a missing entry fails an equality check on the result.
    std::smatch found;
    return std::regex_search(dictionary, found, std::regex("/" + key + " (-?[0-9.]+)")) ? std::stod(found[1].str())
                                                                                         : NAN;
}

// Plain substring search that depends on the spacing qpdf prints. The entry text must be specific
// enough: "/A <<" does not match "/AP <<", while "/AP" alone matches wherever those three
// characters occur.
bool Has(const std::string& dictionary, const std::string& entry)
{
    return dictionary.find(entry) != std::string::npos;
}

// Gives each test its own copy of the fixture document, opened for editing, with the helpers that
// make a round trip: change through handles, save, then read the saved file with other tools.
// Handles that a test receives go through Hold, so the test body can return early from a failed
// ASSERT without cleaning up.
class QvtAnnotCreators : public PageTest {
protected:
    // The path is kept beside the open document because the file on disk stays as the unedited
    // reference that a saved copy can be compared with.
    void SetUp() override
    {
        PageTest::SetUp();
        m_Path = WriteScratch("creators.pdf", CreatorFixture());
        m_Doc = Open(m_Path, nullptr, 0);
    }
    void TearDown() override
    {
        // Handles go first, then the document, then the base. Without the explicit clearing, these
        // members would live until the fixture object is destroyed, which is after the base has
        // been torn down.
        m_Held.clear();
        m_Doc.reset();
        PageTest::TearDown();
    }

    // Pages are numbered from 1. The page comes from the document being edited, not from a saved
    // copy.
    QVTPage Page(int n) { return PageOf(m_Doc.get(), n); }

    // Takes ownership of a handle until TearDown and returns the same handle, so it can wrap an
    // argument, as in Rect(Hold(out)). Pass each handle received once. The variable may then be
    // reused for the next creation, since the list keeps the earlier handle.
    QVTHandle Hold(QVTHandle handle)
    {
        m_Held.emplace_back(handle);
        return handle;
    }

    // Starts at -1 so that a call which fails without writing cannot pass for an empty page.
    // Inside the fixture this name hides the helper Count of QvtTest, which therefore has to be
    // called with its namespace.
    static int Count(QVTPage page)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTPageGetNumOfAnnots(page, &count)), "");
        return count;
    }

    // The root of the page with the unique name given.
    QVTAnnot Named(QVTPage page, const std::wstring& name)
    {
        // Fetches the annotations one at a time and compares names until the first match. Handles
        // of annotations passed over are held too, since each one fetched has to be released. A
        // miss records a failure and returns null, and the test goes on with that null.
        const int count = Count(page);
        for (int i = 0; i < count; ++i) {
            QVTAnnot annot = nullptr;
            EXPECT_EQ(Failure(QVTPageGetAnnots(page, i, 1, &annot)), "");
            Hold(annot);
            QVTString text = nullptr;
            EXPECT_EQ(Failure(QVTAnnotGetName(annot, &text)), "");
            // An annotation may have no name, in which case the string is null and must not be
            // taken.
            if (text && TakeText(text) == name)
                return annot;
        }
        ADD_FAILURE() << "no annotation named so";
        return nullptr;
    }

    // Left, bottom, right, top as the interface reports them, which on page 2 is twice what the
    // file stores. The -1 values show up in the comparison if the call fails without writing.
    static std::vector<double> Rect(QVTAnnot annot)
    {
        std::vector<double> r(4, -1);
        EXPECT_EQ(Failure(QVTAnnotGetRect(annot, &r[0], &r[1], &r[2], &r[3])), "");
        return r;
    }

    std::string SaveChecked(const std::string& name)
    {
        // The path is returned even when qpdf rejects the file, so later checks still run and add
        // detail. The second qpdf run sits in the failure message and is executed only if the
        // check fails, to show what qpdf complained about.
        const std::string path = SaveCopy(m_Doc.get(), name);
        EXPECT_TRUE(QpdfAccepts(path)) << Shell("qpdf --check " + Quote(path) + " 2>&1");
        return path;
    }

    // The dictionary of the annotation named `name` on page n of a saved file.
    static std::string Saved(const std::string& path, int n, const std::string& name)
    {
        // The parentheses are part of the search, so the name must match as a whole: looking for
        // "pg" does not find "halfpg". Page n counts from 1.
        return WithEntry(QpdfAnnots(path, n), "/NM (" + name + ")");
    }

    // Page n at 72 dpi by us, mutool and pdftoppm, held to the renderer metric.
    void ExpectRendersAlike(const std::string& saved, int n)
    {
        // Opens the saved file afresh, so that what is drawn comes from the bytes written and not
        // from state still held by the edited document. A failed ASSERT in here leaves only this
        // helper, and the calling test continues.
        Owned doc = Open(saved);
        const QVTPage page = PageOf(doc.get(), n);
        QVTBitmap bitmap = nullptr;
        // One pixel per point, at 612 by 792. This matches mutool and pdftoppm at 72 dpi only for
        // a page of that size without a user unit, so page 2 does not fit this helper.
        ASSERT_EQ(Failure(QVTPageRender(page, 612, 792, 1, 2, nullptr, 0, 0, 612, 792, 0, 0, 612, 792, 0, 0, 1,
                                        &bitmap, nullptr, nullptr)),
                  "");
        // Converted to the pixel layout that the metric compares, the same one ReadPnm fills for
        // the two peers.
        const Metric::RgbImage ours = ToRgb(TakeImage(bitmap));
        const std::string number = std::to_string(n);
        // Error output of both tools is discarded. A run that draws nothing is noticed when its
        // image is read below.
        Shell("mutool draw -q -r 72 -c rgb -o " + Quote(Scratch("m.ppm")) + " " + Quote(saved) + " " + number +
              " 2>/dev/null");
        // With -singlefile pdftoppm adds no page number to the name, so the prefix p gives exactly
        // p.ppm, the name read below.
        Shell("pdftoppm -r 72 -f " + number + " -l " + number + " -singlefile " + Quote(saved) + " " +
              Quote(Scratch("p")) + " 2>/dev/null");
        Metric::RgbImage mutool, poppler;
        // Both images must be readable before the comparison, since an empty one would say nothing
        // about our drawing.
        ASSERT_TRUE(Metric::ReadPnm(Scratch("m.ppm"), mutool));
        ASSERT_TRUE(Metric::ReadPnm(Scratch("p.ppm"), poppler));
        const Metric::MetricResult result = Metric::Compare(ours, mutool, poppler, 72);
        EXPECT_TRUE(result.Passes()) << result.Describe();
        // Something beyond the white page was drawn.
        EXPECT_NE(mutool.pixels, std::vector<std::uint8_t>(mutool.pixels.size(), 255));
    }

    // The fixture file as first written; edits go to saved copies under other names.
    std::string m_Path;
    // The document under edit. Several saves may be made from it in one test, each showing the
    // state at that moment.
    Owned m_Doc;
    // Owners of the handles received during a test, filled by Hold and Named and emptied in
    // TearDown.
    std::vector<Owned> m_Held;
};

// A highlight over the line of text keeps its quadrilateral in stored order,
// is translucent and has an appearance; both peers draw a yellow band under
// the dark glyphs, and the text reads as before. The other three kinds are
// more opaque, and coordinates on a page of user unit 2 are halved.
TEST_F(QvtAnnotCreators, TextMarkupOverText)
{
    const QVTPage first = Page(1);
    // Corners run counterclockwise from the lower left. The band reaches from 5 below the baseline
    // at 700 to 22 above it, enough to enclose the 24 point text.
    const QVTQuadrilateral band = {{{72, 695}, {290, 695}, {290, 722}, {72, 722}}};
    QVTHighlightAnnot highlight = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootHighlightAnnot(first, &band, 1, L"hl", &highlight)), "");
    Hold(highlight);
    // The rectangle is derived from the quadrilateral: the smallest x and y, then the largest x
    // and y.
    EXPECT_EQ(Rect(highlight), (std::vector<double>{72, 695, 290, 722}));
    ASSERT_EQ(Failure(QVTAnnotSetColor(highlight, 1, 1, 0, 0)), "");
    const QVTQuadrilateral lower = {{{72, 600}, {200, 600}, {200, 620}, {72, 620}}};
    // Two separate areas in one annotation. Their common box takes left and top from the first
    // (72, 620) and bottom and right from the second (500, 400), which is the rectangle expected
    // next.
    const QVTQuadrilateral two[] = {lower, {{{300, 500}, {400, 500}, {400, 510}, {300, 510}}}};
    QVTAnnot out = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootUnderlineAnnot(first, two, 2, L"ul", &out)), "");
    EXPECT_EQ(Rect(Hold(out)), (std::vector<double>{72, 500, 400, 620}));
    ASSERT_EQ(Failure(QVTPageCreateRootSquigglyAnnot(first, &lower, 1, L"sq", &out)), "");
    Hold(out);
    // Passing no name is allowed; the saved file is searched below for the name made up in its
    // place.
    ASSERT_EQ(Failure(QVTPageCreateRootStrikeOutAnnot(first, &lower, 1, nullptr, &out)), "");
    Hold(out);
    // On the page of user unit 2.
    ASSERT_EQ(Failure(QVTPageCreateRootStrikeOutAnnot(Page(2), &lower, 1, L"half", &out)), "");
    Hold(out);

    const std::string saved = SaveChecked("markup.pdf");
    const std::string hl = Saved(saved, 1, "hl");
    // Markup points are stored in the order upper left, upper right, lower left, lower right, not
    // in the order they were passed. The band given as corners 0, 1, 2, 3 is therefore written as
    // corners 3, 2, 0, 1.
    EXPECT_EQ(Numbers(hl, "QuadPoints"), (std::vector<double>{72, 722, 290, 722, 72, 695, 290, 695})) << hl;
    // The opacities belong to the kinds themselves, as none was passed or set above: 0.2 for the
    // highlight, 0.8 for the underline and the squiggly line.
    EXPECT_DOUBLE_EQ(Number(hl, "CA"), 0.2) << hl;
    EXPECT_TRUE(Has(hl, "/AP <<")) << hl;
    for (const char* name : {"ul", "sq"})
        EXPECT_DOUBLE_EQ(Number(Saved(saved, 1, name), "CA"), 0.8) << name;
    // The annotations come in the order of creation, so the strike-out without a name is the
    // fourth, at index 3.
    const std::vector<std::string> annots = QpdfAnnots(saved, 1);
    // The count is an ASSERT because index 3 is read right after it.
    EXPECT_EQ(Subtypes(annots), "Highlight Underline Squiggly StrikeOut");
    // The strike-out made without a name got a generated one.
    ASSERT_EQ(annots.size(), 4u);
    EXPECT_TRUE(std::regex_search(annots[3], std::regex("/NM \\([^)]+\\)"))) << annots[3];
    const std::string half = Saved(saved, 2, "half");
    // The quadrilateral was given as 72, 600 to 200, 620 in page units; the file holds each number
    // divided by the user unit of 2.
    EXPECT_EQ(Numbers(half, "Rect"), (std::vector<double>{36, 300, 100, 310})) << half;

    // Compared with the unedited input first and with the literal text second; without the
    // literal, two empty extractions would count as equal.
    EXPECT_EQ(PageTexts(saved)[0], PageTexts(m_Path)[0]);
    EXPECT_EQ(PageTexts(saved)[0], "Quarterly figures");

    Shell("pdftoppm -r 72 -f 1 -l 1 -singlefile " + Quote(saved) + " " + Quote(Scratch("p")) + " 2>/dev/null");
    Shell("mutool draw -q -r 72 -c rgb -o " + Quote(Scratch("m.ppm")) + " " + Quote(saved) + " 1 2>/dev/null");
    // The same pixel test for both peers, so an appearance that only one of them can read is
    // caught.
    for (const char* peer : {"p.ppm", "m.ppm"}) {
        SCOPED_TRACE(peer);
        const Image image = ReadPpm(Scratch(peer));
        ASSERT_EQ(image.width, 612);
        int yellow = 0, dark = 0;
        // Image rows count down from the top, so page height y lies at row 792 - y. Rows 72 to 94
        // and columns 74 to 287 stay two points or so inside the band, which keeps blended edge
        // pixels out of the count.
        for (int y = 792 - 720; y < 792 - 697; ++y)
            for (int x = 74; x < 288; ++x) {
                const std::string p = image.At(x, y, 3);
                // The bytes arrive as char, which may be signed; without the cast a value such as
                // 204 could turn negative. Yellow at opacity 0.2 over white leaves red and green
                // at 255 and lowers blue to 0.8 * 255 = 204, inside the range of 170 to 225 tested
                // next.
                const int r = std::uint8_t(p[0]), g = std::uint8_t(p[1]), b = std::uint8_t(p[2]);
                // The translucent yellow over white, and glyphs seen through it.
                yellow += r > 240 && g > 240 && b > 170 && b < 225;
                // A black glyph under the same yellow has at most 0.2 * 255 = 51 in red and green
                // and no blue, well below these limits. An opaque band would hide the glyphs and
                // leave this count near zero.
                dark += r < 120 && g < 120 && b < 100;
            }
        // 214 columns by 23 rows are 4922 pixels, so more than 1640 must be yellow and more than
        // 246 dark. The loose shares leave room for the antialiasing of each renderer.
        const int area = (288 - 74) * 23;
        EXPECT_GT(yellow, area / 3);
        EXPECT_GT(dark, area / 20);
    }
}

// Point kinds take their points in order (one point is enough), the stamp
// its template, the attachment its file; all are saved as valid files, the
// stamp drawn as the peers draw it and the file listed by pdfdetach.
// Refused creations leave the page's list as it was.
TEST_F(QvtAnnotCreators, PointRectangleAndFileKinds)
{
    const QVTPage blank = Page(3);
    const QVTPoint triangle[] = {{100, 100}, {200, 100}, {150, 180}};
    QVTAnnot out = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootPolygonAnnot(blank, triangle, 3, L"pg", &out)), "");
    // The box of the three points exactly, with nothing added for the line width.
    EXPECT_EQ(Rect(Hold(out)), (std::vector<double>{100, 100, 200, 180}));
    // Starts at the third point of the triangle and takes one. The rectangle that results has no
    // width or height, which is accepted here, whereas a flat stamp or attachment is refused
    // below.
    ASSERT_EQ(Failure(QVTPageCreateRootPolyLineAnnot(blank, triangle + 2, 1, L"dot", &out)), "");
    EXPECT_EQ(Rect(Hold(out)), (std::vector<double>{150, 180, 150, 180}));
    // The five points go in as one array and form a single stroke, seen later as one inner array
    // in /InkList.
    const QVTPoint stroke[] = {{300, 100}, {310, 120}, {320, 100}, {330, 120}, {340, 100}};
    ASSERT_EQ(Failure(QVTPageCreateRootInkAnnot(blank, stroke, 5, L"ink", &out)), "");
    Hold(out);
    // The corners are passed right before left and top before bottom; the rectangle read back is
    // put in order.
    ASSERT_EQ(Failure(QVTPageCreateRootStampAnnot(blank, 400, 700, 100, 600, L"Approved", L"st", &out)), "");
    EXPECT_EQ(Rect(Hold(out)), (std::vector<double>{100, 600, 400, 700}));
    ASSERT_EQ(Failure(QVTPageCreateRootPopupAnnot(blank, 400, 300, 500, 400, L"pu", &out)), "");
    Hold(out);
    // A popup made on its own counts as a root annotation, like the other kinds here, and so takes
    // part in the page's count.
    QVTBool isRoot = 0;
    ASSERT_EQ(Failure(QVTAnnotIsRoot(out, &isRoot)), "");
    EXPECT_EQ(isRoot, 1);

    // A file whose name is not ASCII, given as UTF-8.
    const std::string file = WriteScratch("r\xC3\xA9sum\xC3\xA9.txt", "attached bytes\n");
    ASSERT_EQ(Failure(QVTPageCreateRootFileAttachmentAnnot(blank, 500, 500, 520, 520, file.c_str(), nullptr,
                                                           nullptr, &out)),
              "");
    Hold(out);
    // Polygon vertices on the page of user unit 2 are halved.
    const QVTPoint onHalf[] = {{10, 20}, {30, 60}};
    ASSERT_EQ(Failure(QVTPageCreateRootPolygonAnnot(Page(2), onHalf, 2, L"halfpg", &out)), "");
    // Read back in page units, the same numbers that went in. Only the stored /Vertices are
    // halved, as checked after the save.
    EXPECT_EQ(Rect(Hold(out)), (std::vector<double>{10, 20, 30, 60}));
    // Polygon, polyline, ink, stamp, popup and attachment; the second polygon went to page 2 and
    // does not count. The refusals below must leave this number alone.
    EXPECT_EQ(Count(blank), 6);

    // One creation that must fail, kept as a deferred call so that it runs in the loop under its
    // own trace name, with the code it must report.
    struct Refusal {
        const char* name;
        std::function<QVTError()> call;
        int code;
    };
    // Only the path is formed; no file is written there.
    const std::string missing = Scratch("missing.txt");
    // The lambdas capture by reference and run after this list is built, so out, stroke and file
    // must outlive it. The ink case fails only because an annotation named ink is already on this
    // page. The stamp cases differ in their code: an empty icon name is a wrong parameter, an
    // unknown one a resource not found.
    const std::vector<Refusal> refusals = {
        {"name in use", [&] { return QVTPageCreateRootInkAnnot(blank, stroke, 2, L"ink", &out); }, PdlWrongParam},
        {"stamp flat", [&] { return QVTPageCreateRootStampAnnot(blank, 1, 1, 50, 1, L"Approved", nullptr, &out); },
         PdlWrongParam},
        {"empty icon", [&] { return QVTPageCreateRootStampAnnot(blank, 1, 1, 50, 50, L"", nullptr, &out); },
         PdlWrongParam},
        {"no template",
         [&] { return QVTPageCreateRootStampAnnot(blank, 1, 1, 50, 50, L"NoSuchFace", nullptr, &out); },
         CelResourceNotFound},
        {"empty path",
         [&] { return QVTPageCreateRootFileAttachmentAnnot(blank, 1, 1, 9, 9, "", nullptr, nullptr, &out); },
         PdlWrongParam},
        {"bad UTF-8",
         [&] { return QVTPageCreateRootFileAttachmentAnnot(blank, 1, 1, 9, 9, "\xC3", nullptr, nullptr, &out); },
         CelWrongFormat},
        {"attachment flat",
         [&] {
             // Left and right are both 5, so the rectangle has no width although the file itself
             // exists.
             return QVTPageCreateRootFileAttachmentAnnot(blank, 5, 1, 5, 9, file.c_str(), nullptr, nullptr, &out);
         },
         PdlWrongParam},
    };
    // Still holds the handle of the last successful creation; cleared so that the null check after
    // the loop proves that no refused call wrote to it.
    out = nullptr;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Take(r.call()).code, r.code);
    }
    // A file that is not there fails with the system's error.
    const Outcome absent = Take(
        QVTPageCreateRootFileAttachmentAnnot(blank, 1, 1, 9, 9, missing.c_str(), nullptr, nullptr, &out));
    // Only a failure is required, without naming the code, because it comes from the operating
    // system.
    EXPECT_NE(absent.code, 0);
    EXPECT_EQ(out, nullptr);
    // Neither the refusals in the table nor the missing file left a half-made annotation behind.
    EXPECT_EQ(Count(blank), 6);

    const std::string saved = SaveChecked("kinds.pdf");
    const std::vector<std::string> annots = QpdfAnnots(saved, 3);
    EXPECT_EQ(Subtypes(annots), "Polygon PolyLine Ink Stamp Popup FileAttachment");
    // Vertices are stored as a flat list of x and y in the order the points were given.
    EXPECT_EQ(Numbers(Saved(saved, 3, "pg"), "Vertices"), (std::vector<double>{100, 100, 200, 100, 150, 180}));
    const std::string ink = Saved(saved, 3, "ink");
    // Compared as text because Numbers cannot read an array inside an array.
    EXPECT_TRUE(Has(ink, "/InkList [ [ 300 100 310 120 320 100 330 120 340 100 ] ]")) << ink;
    EXPECT_TRUE(Has(Saved(saved, 3, "st"), "/Name /Approved"));
    // On the page of user unit 2 the points 10, 20 and 30, 60 are written as 5, 10 and 15, 30.
    EXPECT_EQ(Numbers(Saved(saved, 2, "halfpg"), "Vertices"), (std::vector<double>{5, 10, 15, 30}));
    // The listing must show the same UTF-8 bytes that were in the path, so the name has survived
    // the conversion into the PDF and back.
    const std::string listed = Shell("pdfdetach -list " + Quote(saved) + " 2>&1");
    EXPECT_NE(listed.find("r\xC3\xA9sum\xC3\xA9.txt"), std::string::npos) << listed;
    ExpectRendersAlike(saved, 3);
}

// A link made with a URI action carries it and no border; a named
// destination set later takes the place of the action. Both or neither
// target, or an action of another document, are refused before the page
// changes. Quadrilaterals keep their order; those outside the rectangle
// reset it and drop the appearance.
TEST_F(QvtAnnotCreators, Links)
{
    const QVTPage first = Page(1);
    QVTAction uri = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateURIAction(m_Doc.get(), L"https://example.com/report", 0, &uri)), "");
    Hold(uri);
    // The first quadrilateral sets left and top, the second bottom and right, so their box is 80,
    // 60 to 300, 120. Using only one of them would give another rectangle.
    const QVTQuadrilateral quads[] = {{{{80, 100}, {180, 100}, {180, 120}, {80, 120}}},
                                      {{{200, 60}, {300, 60}, {300, 80}, {200, 80}}}};
    QVTLinkAnnot link = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootLinkAnnot(first, quads, 2, nullptr, uri, L"lk", &link)), "");
    Hold(link);
    EXPECT_EQ(Rect(link), (std::vector<double>{80, 60, 300, 120}));
    int count = 0;
    ASSERT_EQ(Failure(QVTLinkAnnotGetNumOfQuadrilaterals(link, &count)), "");
    ASSERT_EQ(count, 2);
    // The getter is given no capacity, so the array must have room for the number reported before;
    // hence the ASSERT on that number.
    QVTQuadrilateral read[2] = {};
    ASSERT_EQ(Failure(QVTLinkAnnotGetQuadrilaterals(link, read)), "");
    // A point from the middle of the second quadrilateral's data shows that neither the two
    // quadrilaterals nor their corners have changed places.
    EXPECT_EQ(read[1].points[0].x, 200);
    EXPECT_EQ(read[1].points[2].y, 80);
    QVTAction action = nullptr;
    ASSERT_EQ(Failure(QVTLinkAnnotGetAction(link, &action)), "");
    EXPECT_NE(Hold(action), nullptr);
    // A value other than null, so that the check below proves that the getter wrote null itself.
    // It is no handle and must not be held or used.
    QVTDestination destination = reinterpret_cast<QVTDestination>(1);
    ASSERT_EQ(Failure(QVTLinkAnnotGetDestination(link, &destination)), "");
    EXPECT_EQ(destination, nullptr);

    // Refused creations: the page keeps its list.
    QVTDestination fit = nullptr;
    // Made on the page itself, so the destination belongs to the same document as the link. It
    // serves the refusal with two targets first and a valid link afterwards.
    ASSERT_EQ(Failure(QVTPageCreateExplicitDest(first, 1, 0, 0, 0, 0, 1, &fit)), "");
    Hold(fit);
    QVTDocument other = nullptr;
    // A second document, needed only as the owner of an action that a link in the first document
    // must not accept.
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &other)), "");
    Owned otherDoc(other);
    QVTAction foreign = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateURIAction(other, L"https://example.com/", 0, &foreign)), "");
    Hold(foreign);
    QVTLinkAnnot none = nullptr;
    // The two data values tell for the destination and the action, in this order, whether each is
    // null: 0 0 when both are given, 1 1 when neither is.
    Outcome both = Take(QVTPageCreateRootLinkAnnot(first, quads, 1, fit, uri, nullptr, &none));
    EXPECT_EQ(both.code, WrongParam);
    EXPECT_EQ(both.data[0] + L" " + both.data[1], L"0 0");
    Outcome neither = Take(QVTPageCreateRootLinkAnnot(first, quads, 1, nullptr, nullptr, nullptr, &none));
    EXPECT_EQ(neither.data[0] + L" " + neither.data[1], L"1 1");
    // A foreign action is refused at creation and also when set on an existing link.
    EXPECT_EQ(Take(QVTPageCreateRootLinkAnnot(first, quads, 1, nullptr, foreign, nullptr, &none)).code, WrongParam);
    EXPECT_EQ(Take(QVTLinkAnnotSetAction(link, foreign)).code, WrongParam);
    EXPECT_EQ(none, nullptr);
    // Only the first link is on the page; none of the refused creations was added.
    EXPECT_EQ(Count(first), 1);

    // An explicit destination, and the highlighting mode.
    ASSERT_EQ(Failure(QVTPageCreateRootLinkAnnot(first, quads, 1, fit, nullptr, L"fit", &link)), "");
    // The variable link now refers to this second link. The first one stays in the held list and
    // is looked up by its name again further down.
    const QVTLinkAnnot toFit = Hold(link);
    // A new link reports mode 1 before anything is set. Mode 3, set below, is the one that appears
    // as /H /P in the saved file.
    int mode = -1;
    ASSERT_EQ(Failure(QVTLinkAnnotGetHighlightMode(toFit, &mode)), "");
    EXPECT_EQ(mode, 1);
    ASSERT_EQ(Failure(QVTLinkAnnotSetHighlightMode(toFit, 3)), "");
    ASSERT_EQ(Failure(QVTLinkAnnotGetHighlightMode(toFit, &mode)), "");
    EXPECT_EQ(mode, 3);

    const std::string saved = SaveChecked("links.pdf");
    const std::string lk = Saved(saved, 1, "lk");
    // The pattern leaves room for other keys of the action dictionary ahead of /S.
    EXPECT_TRUE(std::regex_search(lk, std::regex("/A << .*/S /URI"))) << lk;
    EXPECT_TRUE(Has(lk, "(https://example.com/report)")) << lk;
    EXPECT_EQ(Numbers(lk, "Border"), (std::vector<double>{0, 0, 0})) << lk;
    // Links store the corners in the order given, unlike the text markups, which rearrange them.
    EXPECT_EQ(Numbers(lk, "QuadPoints"),
              (std::vector<double>{80, 100, 180, 100, 180, 120, 80, 120, 200, 60, 300, 60, 300, 80, 200, 80}));
    const std::string toFitSaved = Saved(saved, 1, "fit");
    EXPECT_TRUE(Has(toFitSaved, "/Dest [")) << toFitSaved;
    EXPECT_TRUE(Has(toFitSaved, "/H /P")) << toFitSaved;

    // A named destination replaces the action; the handle's link reports it.
    const QVTLinkAnnot lkHandle = Named(first, L"lk");
    QVTDestination named = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateNamedDest(m_Doc.get(), L"chapter", &named)), "");
    Hold(named);
    // No call clears the action first: setting the destination has to remove it, since a link
    // carries one target at a time here.
    ASSERT_EQ(Failure(QVTLinkAnnotSetDestination(lkHandle, named)), "");
    // Again a value that is no handle, to make sure that null is really written.
    action = reinterpret_cast<QVTAction>(1);
    ASSERT_EQ(Failure(QVTLinkAnnotGetAction(lkHandle, &action)), "");
    EXPECT_EQ(action, nullptr);
    ASSERT_EQ(Failure(QVTLinkAnnotGetDestination(lkHandle, &destination)), "");
    Hold(destination);
    QVTString name = nullptr;
    ASSERT_EQ(Failure(QVTDestGetName(destination, &name)), "");
    EXPECT_EQ(TakeText(name), L"chapter");
    // A second save from the same document shows the change after the first file was written. The
    // name of the destination may be stored as a string or as a name object, and either is
    // accepted.
    const std::string renamed = Saved(SaveChecked("named.pdf"), 1, "lk");
    EXPECT_TRUE(Has(renamed, "/Dest (chapter)") || Has(renamed, "/Dest /chapter")) << renamed;
    // The action must be gone from the file too, not merely hidden by the getter.
    EXPECT_FALSE(Has(renamed, "/A <<")) << renamed;
}

// A link read from a file: both targets report the action; removing the
// action uncovers the destination. Quadrilaterals outside the rectangle
// (none stored here) fall back to it, and setting points outside it resets
// it and removes the appearance; on a page of user unit 2 the points are
// read doubled and written halved.
TEST_F(QvtAnnotCreators, LinkReadFromFile)
{
    // The fixture gives this link both /A and /Dest, a state the creator refuses to produce but a
    // file may contain.
    const QVTAnnot link = Named(Page(2), L"both");
    QVTDestination destination = reinterpret_cast<QVTDestination>(1);
    ASSERT_EQ(Failure(QVTLinkAnnotGetDestination(link, &destination)), "");
    EXPECT_EQ(destination, nullptr);
    // With the action in place the link reports no destination, and clearing it now does not
    // delete the stored /Dest: once the action is removed, the destination below is still found.
    ASSERT_EQ(Failure(QVTLinkAnnotSetDestination(link, nullptr)), "");
    ASSERT_EQ(Failure(QVTLinkAnnotSetAction(link, nullptr)), "");
    ASSERT_EQ(Failure(QVTLinkAnnotGetDestination(link, &destination)), "");
    EXPECT_NE(Hold(destination), nullptr);

    // The link has no /QuadPoints, yet one quadrilateral is reported, made from its rectangle.
    int count = 0;
    ASSERT_EQ(Failure(QVTLinkAnnotGetNumOfQuadrilaterals(link, &count)), "");
    ASSERT_EQ(count, 1);
    QVTQuadrilateral rect = {};
    ASSERT_EQ(Failure(QVTLinkAnnotGetQuadrilaterals(link, &rect)), "");
    // The stored rectangle 10, 10, 60, 30 doubled, as corners counterclockwise from the lower
    // left.
    const double corners[] = {20, 20, 120, 20, 120, 60, 20, 60};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rect.points[i].x, corners[2 * i]) << i;
        EXPECT_EQ(rect.points[i].y, corners[2 * i + 1]) << i;
    }
    // The same quadrilateral changes nothing: the appearance stays.
    ASSERT_EQ(Failure(QVTLinkAnnotSetQuadrilaterals(link, &rect, 1)), "");
    // Writing back what was just read must not count as a change, or a mere read and write would
    // cost the link its appearance.
    EXPECT_TRUE(Has(Saved(SaveChecked("same.pdf"), 2, "both"), "/AP")) << "unchanged points";
    // Inside: the rectangle stays. Outside: it becomes the points' box.
    const QVTQuadrilateral inside = {{{30, 30}, {40, 30}, {40, 40}, {30, 40}}};
    // All four points lie within 20, 20 to 120, 60, so the rectangle expected next is the old one.
    ASSERT_EQ(Failure(QVTLinkAnnotSetQuadrilaterals(link, &inside, 1)), "");
    EXPECT_EQ(Rect(link), (std::vector<double>{20, 20, 120, 60}));
    // The right side at 200 lies beyond 120. The rectangle becomes the box of the new points
    // rather than a union with the old one, which is why its left side moves from 20 to 30.
    const QVTQuadrilateral outside = {{{30, 30}, {200, 30}, {200, 50}, {30, 50}}};
    ASSERT_EQ(Failure(QVTLinkAnnotSetQuadrilaterals(link, &outside, 1)), "");
    EXPECT_EQ(Rect(link), (std::vector<double>{30, 30, 200, 50}));
    const std::string saved = Saved(SaveChecked("outside.pdf"), 2, "both");
    // The old appearance was drawn for the old rectangle and is dropped with it.
    EXPECT_FALSE(Has(saved, "/AP")) << saved;
    EXPECT_EQ(Numbers(saved, "Rect"), (std::vector<double>{15, 15, 100, 25})) << saved;
    EXPECT_EQ(Numbers(saved, "QuadPoints"), (std::vector<double>{15, 15, 100, 15, 100, 25, 15, 25})) << saved;
    // A link read from a file keeps its border entries.
    EXPECT_FALSE(Has(saved, "/Border")) << saved;
}

// Watermarks made from text and from an image; the text is extracted and
// drawn as the peers draw it. The watermark read from the file follows the
// worked example: its placement, a clockwise quarter turn (the same for
// -270 and 450), and a fixed-print entry scaled with the rectangle and
// removed by the translation 0, 0.
TEST_F(QvtAnnotCreators, Watermarks)
{
    const QVTPage blank = Page(4);
    // An embedded face: every renderer draws the same outlines.
    const std::string face = std::string(QVT_BUILD_DIR) + "/res/Fonts/LiberationSans-Regular.ttf";
    QVTPDFFont font = nullptr;
    // The font is added to this document, as the creator refuses a font of another one.
    ASSERT_EQ(Failure(QVTDocAddFontFromFile(m_Doc.get(), face.c_str(), 1, &font)), "");
    Hold(font);
    QVTWatermarkAnnot text = nullptr;
    // The line break in the text asks for two lines. The last number before the name is the
    // opacity; 0.5 needs a graphics state in the form, looked for below as /GS0.
    ASSERT_EQ(Failure(QVTPageCreateRootWatermarkAnnotFromText(blank, 100, 300, 500, 500, L"DRAFT\nnot final", font,
                                                              48, 0.5, 0, 1, 1, 1.2, 360, 0.5, L"tx", &text)),
              "");
    Hold(text);

    // Two rows of two pixels at three bytes each make the 12 bytes passed next. With all bytes
    // equal the colour is the same grey in any channel order.
    const std::string pixels(2 * 2 * 3, '\x40');
    QVTPDFBitmap bitmap = nullptr;
    ASSERT_EQ(Failure(QVTDocAddBitmapFromMemory(m_Doc.get(), 0, reinterpret_cast<const unsigned char*>(pixels.data()),
                                                12, 2, 6, 2, 1, 2, 8, nullptr, 0, 0, 0, 0, 0, nullptr, 0, &bitmap)),
              "");
    Hold(bitmap);
    QVTWatermarkAnnot image = nullptr;
    // Placed at its natural 100 by 50 with an angle of -90 and full opacity, so that the matrix
    // and the lack of a graphics state can be checked in the saved form.
    ASSERT_EQ(Failure(QVTPageCreateRootWatermarkAnnotFromPDFBitmap(blank, 100, 100, 200, 150, bitmap, 100, 50, -90, 1,
                                                                   L"im", &image)),
              "");
    Hold(image);
    double rotation = -1;
    // The angle is not returned as given: -90 comes back as its equal between 0 and 360, here 270.
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetRotation(image, &rotation)), "");
    EXPECT_NEAR(rotation, 270, 1e-6);
    // Refusals after the handles are read leave the page as it was.
    QVTDocument other = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &other)), "");
    Owned otherDoc(other);
    // Belongs to the second document, so it passes as a font but must be refused for the page of
    // the first.
    QVTPDFFont foreignFont = nullptr;
    ASSERT_EQ(Failure(QVTDocAddFontStandard(other, 4, &foreignFont)), "");
    Hold(foreignFont);
    QVTWatermarkAnnot out = nullptr;
    // Same shape as in the test of the point kinds: a named, deferred call and the code it must
    // fail with.
    struct Refusal {
        const char* name;
        std::function<QVTError()> call;
        int code;
    };
    // Three different codes for bad values show which check refuses. An infinite angle or a NaN
    // opacity gives WrongParam, while an opacity of 1.5 is a finite number and gets as far as
    // PdlWrongParam.
    const std::vector<Refusal> refusals = {
        {"foreign font",
         [&] {
             return QVTPageCreateRootWatermarkAnnotFromText(blank, 0, 0, 9, 9, L"x", foreignFont, 9, 0, 0, 0, 0, 1, 0,
                                                            1, nullptr, &out);
         },
         WrongParam},
        {"infinite angle",
         [&] {
             return QVTPageCreateRootWatermarkAnnotFromPDFBitmap(blank, 0, 0, 9, 9, bitmap, 1, 1, INFINITY, 1,
                                                                 nullptr, &out);
         },
         WrongParam},
        {"NaN opacity",
         [&] {
             return QVTPageCreateRootWatermarkAnnotFromText(blank, 0, 0, 9, 9, L"x", font, 9, 0, 0, 0, 0, 1, 0, NAN,
                                                            nullptr, &out);
         },
         WrongParam},
        {"negative width",
         [&] {
             // A width of -1 is refused with another code than the width of 0 in the next case, so
             // the two do not share one check.
             return QVTPageCreateRootWatermarkAnnotFromPDFBitmap(blank, 0, 0, 9, 9, bitmap, -1, 1, 0, 1, nullptr,
                                                                 &out);
         },
         CelWrongParam},
        {"zero width",
         [&] {
             return QVTPageCreateRootWatermarkAnnotFromPDFBitmap(blank, 0, 0, 9, 9, bitmap, 0, 1, 0, 1, nullptr,
                                                                 &out);
         },
         PdlWrongParam},
        {"opacity 1.5",
         [&] {
             return QVTPageCreateRootWatermarkAnnotFromPDFBitmap(blank, 0, 0, 9, 9, bitmap, 1, 1, 0, 1.5, nullptr,
                                                                 &out);
         },
         PdlWrongParam},
        {"empty text",
         [&] {
             return QVTPageCreateRootWatermarkAnnotFromText(blank, 0, 0, 9, 9, L"", font, 9, 0, 0, 0, 0, 1, 0, 1,
                                                            nullptr, &out);
         },
         PdlWrongParam},
        {"flat rectangle",
         [&] {
             // Bottom and top are both 5, so there is no height to place the text in.
             return QVTPageCreateRootWatermarkAnnotFromText(blank, 0, 5, 9, 5, L"x", font, 9, 0, 0, 0, 0, 1, 0, 1,
                                                            nullptr, &out);
         },
         PdlWrongParam},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Take(r.call()).code, r.code);
    }
    EXPECT_EQ(out, nullptr);
    // The text and the image watermark only.
    EXPECT_EQ(Count(blank), 2);

    const std::string saved = SaveChecked("watermarks.pdf");
    const std::string tx = Saved(saved, 4, "tx");
    EXPECT_EQ(Numbers(tx, "Rect"), (std::vector<double>{100, 300, 500, 500})) << tx;
    // Follows /AP to the form object that /N refers to, since font, graphics state and matrix are
    // entries of the form and not of the annotation.
    const std::string form = QpdfObject(saved, Referenced(tx, "N"));
    EXPECT_TRUE(Has(form, "/F0")) << form;
    EXPECT_TRUE(Has(form, "/GS0")) << form;
    const std::string im = QpdfObject(saved, Referenced(Saved(saved, 4, "im"), "N"));
    EXPECT_TRUE(Has(im, "/Im0")) << im;
    // At full opacity no graphics state is written, in contrast to the half transparent text.
    EXPECT_FALSE(Has(im, "/GS0")) << im;
    // Turned clockwise by 270: (w cos t, w sin t, -h sin t, h cos t) with t = 90.
    EXPECT_EQ(Numbers(im, "Matrix"), (std::vector<double>{0, 100, -50, 0, 0, 0})) << im;
    // The list of page texts counts from 0, so index 3 is page 4. The two lines are searched for
    // separately because their spacing and order depend on the extractor.
    const std::string extracted = PageTexts(saved)[3];
    EXPECT_NE(extracted.find("DRAFT"), std::string::npos) << extracted;
    EXPECT_NE(extracted.find("not final"), std::string::npos) << extracted;
    ExpectRendersAlike(saved, 4);
}

// Follows one watermark through reading, turning, repeated turning and changes of its fixed-print
// entry. The steps build on each other, so the values expected late in the test depend on the
// turns made before.
TEST_F(QvtAnnotCreators, WatermarkFunctionsOnTheWorkedExample)
{
    const QVTPage page = Page(2);
    const QVTAnnot watermark = Named(page, L"wm");
    double v[6] = {-1, -1, -1, -1, -1, -1};
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetNonTransRect(watermark, &v[0], &v[1], &v[2], &v[3])), "");
    // The form's own /BBox, which the user unit does not scale, although the page has a unit of 2.
    EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{0, 0, 100, 50}));
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetTransformation(watermark, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5])), "");
    // Form units to page units: a scale of 2 from the user unit, then the rectangle's corner 10,
    // 20 doubled. The form corner 100, 50 lands on 2 * 100 + 20 = 220 and 2 * 50 + 40 = 140, which
    // is the rectangle's corner 110, 70 doubled.
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{2, 0, 0, 2, 20, 40}));
    double rotation = -1;
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetRotation(watermark, &rotation)), "");
    EXPECT_EQ(rotation, 0);

    ASSERT_EQ(Failure(QVTWatermarkAnnotSetRotation(watermark, 90)), "");
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetRotation(watermark, &rotation)), "");
    EXPECT_NEAR(rotation, 90, 1e-9);
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetTransformation(watermark, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5])), "");
    // The form point x, y now goes to 2y + 70, -2x + 190. The corner 0, 0 lands on 70, 190 and the
    // corner 100, 50 on 170, -10, so the box is 70, -10 to 170, 190 in page units.
    const double expected[] = {0, -2, 2, 0, 70, 190};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-9) << i;
    const std::string turned = SaveChecked("turned.pdf");
    const std::string dict = Saved(turned, 2, "wm");
    // The same box in file units, each number halved. The turn keeps the centre at 60, 45 while
    // the width and height change from 100 by 50 to 50 by 100.
    EXPECT_EQ(Numbers(dict, "Rect"), (std::vector<double>{35, -5, 85, 95})) << dict;
    const std::string form = QpdfObject(turned, Referenced(dict, "N"));
    // Only the turn is kept in the form's matrix; the position is left to the rectangle.
    EXPECT_EQ(Numbers(form, "Matrix"), (std::vector<double>{0, -1, 1, 0, 0, 0})) << form;

    // Back and forth: -270 and 450 are the same quarter turn.
    for (double angle : {-270.0, 450.0}) {
        SCOPED_TRACE(angle);
        // Turned upright first, so that each angle starts from the same state. -270 + 360 and 450
        // - 360 are both 90.
        ASSERT_EQ(Failure(QVTWatermarkAnnotSetRotation(watermark, 0)), "");
        ASSERT_EQ(Failure(QVTWatermarkAnnotSetRotation(watermark, angle)), "");
        ASSERT_EQ(Failure(QVTWatermarkAnnotGetRotation(watermark, &rotation)), "");
        EXPECT_NEAR(rotation, 90, 1e-9);
        // The rectangle must return to the same place after each round trip; the tolerance covers
        // rounding, not drift.
        const std::vector<double> rect = Rect(watermark);
        const double rectExpected[] = {70, -10, 170, 190};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(rect[i], rectExpected[i], 1e-9) << i;
    }

    // The fixed-print entry was scaled with the rectangle: half as wide,
    // twice as high; it is read unscaled by the user unit.
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetFixedPrintTranslation(watermark, &v[0], &v[1])), "");
    // The width went from 100 to 50 and the height from 50 to 100, so the fixture's 8 becomes 4
    // and its 6 becomes 12. The turns back and forth in the loop cancel out.
    EXPECT_NEAR(v[0], 4, 1e-9);
    EXPECT_NEAR(v[1], 12, 1e-9);
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetFixedPrintMatrix(watermark, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5])), "");
    // The translation is the last pair of the matrix, so both getters must agree on it.
    EXPECT_NEAR(v[4], 4, 1e-9);
    EXPECT_NEAR(v[5], 12, 1e-9);
    ASSERT_EQ(Failure(QVTWatermarkAnnotSetFixedPrintMatrix(watermark, 2, 0, 0, 2, 4, 12)), "");
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetFixedPrintMatrix(watermark, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5])), "");
    // Values set directly come back exactly, with no scaling by the user unit in either direction.
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{2, 0, 0, 2, 4, 12}));
    // Translation 0, 0 removes the entry, the matrix with it.
    ASSERT_EQ(Failure(QVTWatermarkAnnotSetFixedPrintTranslation(watermark, 0, 0)), "");
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetFixedPrintMatrix(watermark, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5])), "");
    // Without an entry the getter reports the identity matrix instead of failing. The scale of 2
    // set above is lost too, so a later translation does not bring it back.
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{1, 0, 0, 1, 0, 0}));
    EXPECT_FALSE(Has(Saved(SaveChecked("unfixed.pdf"), 2, "wm"), "/FixedPrint"));
    // One zero is not enough to count as removal: 3, 0 creates the entry anew.
    ASSERT_EQ(Failure(QVTWatermarkAnnotSetFixedPrintTranslation(watermark, 3, 0)), "");
    ASSERT_EQ(Failure(QVTWatermarkAnnotGetFixedPrintTranslation(watermark, &v[0], &v[1])), "");
    EXPECT_EQ(v[0], 3);
    EXPECT_TRUE(Has(Saved(SaveChecked("fixed.pdf"), 2, "wm"), "/FixedPrint"));
}

// Each function on its argument errors, with the code and data of its one
// entry: checks in parameter order, then the families, then the values
// tested after them; nothing is written and no page changes.
TEST_F(QvtAnnotCreators, ArgumentErrorsInOrder)
{
    const QVTPage page = Page(2);
    const QVTAnnot watermark = Named(page, L"wm");
    const QVTAnnot link = Named(page, L"both");
    // Valid handles of the wrong family: an annotation where a page is wanted, and a page where an
    // annotation is wanted. The handle types convert freely, so the compiler does not object and
    // the check must happen at run time.
    const QVTHandle notPage = link;
    const QVTAnnot notAnnot = page;
    QVTPDFFont font = nullptr;
    // A valid font for the text watermark cases, and also a handle of the wrong family where an
    // action, destination or image is expected.
    ASSERT_EQ(Failure(QVTDocAddFontStandard(m_Doc.get(), 4, &font)), "");
    Hold(font);
    const QVTQuadrilateral quad = {{{1, 1}, {5, 1}, {5, 5}, {1, 5}}};
    const QVTPoint points[] = {{1, 1}, {2, 2}};
    // The outputs start as null or zero and are shared by the cases, so one look after the loop
    // shows whether a failing call wrote to them.
    QVTAnnot out = nullptr;
    QVTAction action = nullptr;
    QVTDestination destination = nullptr;
    QVTQuadrilateral quads[1] = {};
    int i = 0;
    double v = 0;
    // One failing call with its expected code and the leading data values. Values left out of the
    // list must read as null; for BadCast the data are not compared.
    struct Case {
        const char* name;
        std::function<QVTError()> call;
        int code;
        std::vector<std::wstring> data;
    };
    // Most calls break one rule, but some break two to show which is tested first. Setting the
    // highlight mode gives the order: 9 on a page handle is BadCast, so the family comes before
    // the value, while 4 on a watermark is WrongParam with the 4, so the value comes before the
    // kind of annotation.
    const std::vector<Case> cases = {
        {"Polygon page", [&] { return QVTPageCreateRootPolygonAnnot(nullptr, points, 2, nullptr, &out); }, WrongParam,
         {}},
        {"Polygon points", [&] { return QVTPageCreateRootPolygonAnnot(page, nullptr, 0, nullptr, &out); }, WrongParam,
         {}},
        {"PolyLine count", [&] { return QVTPageCreateRootPolyLineAnnot(page, points, 0, nullptr, &out); }, WrongParam,
         {}},
        {"PolyLine out", [&] { return QVTPageCreateRootPolyLineAnnot(page, points, 2, nullptr, nullptr); },
         WrongParam, {}},
        {"Ink family", [&] { return QVTPageCreateRootInkAnnot(notPage, points, 2, nullptr, &out); }, BadCast, {}},
        {"Ink count", [&] { return QVTPageCreateRootInkAnnot(page, points, -1, nullptr, &out); }, WrongParam, {}},
        {"Stamp icon", [&] { return QVTPageCreateRootStampAnnot(page, 0, 0, 9, 9, nullptr, nullptr, &out); },
         WrongParam, {}},
        {"Stamp out", [&] { return QVTPageCreateRootStampAnnot(page, 0, 0, 9, 9, L"Approved", nullptr, nullptr); },
         WrongParam, {}},
        {"Stamp NaN", [&] { return QVTPageCreateRootStampAnnot(page, 0, NAN, 9, 9, L"Approved", nullptr, &out); },
         WrongParam, {L"0", L"nan", L"9", L"9"}},
        {"Attachment path",
         [&] { return QVTPageCreateRootFileAttachmentAnnot(page, 0, 0, 9, 9, nullptr, nullptr, nullptr, &out); },
         WrongParam, {}},
        {"Attachment family",
         [&] { return QVTPageCreateRootFileAttachmentAnnot(notPage, 0, 0, 9, 9, "f", nullptr, nullptr, &out); },
         BadCast, {}},
        {"Popup out", [&] { return QVTPageCreateRootPopupAnnot(page, 0, 0, 9, 9, nullptr, nullptr); }, WrongParam, {}},
        {"Popup flat", [&] { return QVTPageCreateRootPopupAnnot(page, 0, 5, 9, 5, nullptr, &out); }, PdlWrongParam,
         {}},
        {"Highlight quads", [&] { return QVTPageCreateRootHighlightAnnot(page, nullptr, 0, nullptr, &out); },
         WrongParam, {}},
        {"Underline count", [&] { return QVTPageCreateRootUnderlineAnnot(page, &quad, -3, nullptr, &out); },
         WrongParam, {L"-3"}},
        {"Squiggly out", [&] { return QVTPageCreateRootSquigglyAnnot(page, &quad, 1, nullptr, nullptr); }, WrongParam,
         {}},
        {"StrikeOut family", [&] { return QVTPageCreateRootStrikeOutAnnot(notPage, &quad, 1, nullptr, &out); },
         BadCast, {}},
        {"Link count", [&] { return QVTPageCreateRootLinkAnnot(page, &quad, 0, nullptr, nullptr, nullptr, &out); },
         WrongParam, {L"0"}},
        {"Link targets", [&] { return QVTPageCreateRootLinkAnnot(page, &quad, 1, nullptr, nullptr, nullptr, &out); },
         WrongParam, {L"1", L"1"}},
        {"Link action family",
         [&] { return QVTPageCreateRootLinkAnnot(page, &quad, 1, nullptr, font, nullptr, &out); }, BadCast, {}},
        {"Bitmap image",
         [&] {
             return QVTPageCreateRootWatermarkAnnotFromPDFBitmap(page, 0, 0, 9, 9, nullptr, 1, 1, 0, 1, nullptr, &out);
         },
         WrongParam, {}},
        {"Bitmap family",
         [&] {
             return QVTPageCreateRootWatermarkAnnotFromPDFBitmap(page, 0, 0, 9, 9, font, 1, 1, 0, 1, nullptr, &out);
         },
         BadCast, {}},
        {"Text colour before out",
         [&] {
             // Both the colour and the output pointer are wrong. The error carries the three
             // colour values, which shows that the colour is tested first, as it stands earlier in
             // the parameter list.
             return QVTPageCreateRootWatermarkAnnotFromText(page, 0, 0, 9, 9, L"x", font, 9, 1.5, 0, 0.25, 0, 1, 0, 1,
                                                            nullptr, nullptr);
         },
         WrongParam, {L"1.5", L"0", L"0.25"}},
        {"Text font",
         [&] {
             return QVTPageCreateRootWatermarkAnnotFromText(page, 0, 0, 9, 9, L"x", nullptr, 9, 0, 0, 0, 0, 1, 0, 1,
                                                            nullptr, &out);
         },
         WrongParam, {}},
        {"Text family before alignment",
         [&] {
             // The page handle is of the wrong family and the alignment is 3; the family is what
             // gets reported.
             return QVTPageCreateRootWatermarkAnnotFromText(notPage, 0, 0, 9, 9, L"x", font, 9, 0, 0, 0, 3, 1, 0, 1,
                                                            nullptr, &out);
         },
         BadCast, {}},
        {"Text alignment",
         [&] {
             // With the handles in order, the alignment is reached and its value is reported.
             return QVTPageCreateRootWatermarkAnnotFromText(page, 0, 0, 9, 9, L"x", font, 9, 0, 0, 0, -1, 1, 0, 1,
                                                            nullptr, &out);
         },
         WrongParam, {L"-1"}},
        {"GetAction out", [&] { return QVTLinkAnnotGetAction(link, nullptr); }, WrongParam, {}},
        {"GetAction kind", [&] { return QVTLinkAnnotGetAction(watermark, &action); }, BadCast, {}},
        {"SetAction null", [&] { return QVTLinkAnnotSetAction(nullptr, nullptr); }, WrongParam, {}},
        {"SetAction font", [&] { return QVTLinkAnnotSetAction(link, font); }, BadCast, {}},
        {"GetDestination family", [&] { return QVTLinkAnnotGetDestination(notAnnot, &destination); }, BadCast, {}},
        {"SetDestination font", [&] { return QVTLinkAnnotSetDestination(link, font); }, BadCast, {}},
        {"GetMode out", [&] { return QVTLinkAnnotGetHighlightMode(link, nullptr); }, WrongParam, {}},
        {"SetMode 4 on a watermark", [&] { return QVTLinkAnnotSetHighlightMode(watermark, 4); }, WrongParam, {L"4"}},
        {"SetMode -1", [&] { return QVTLinkAnnotSetHighlightMode(link, -1); }, WrongParam, {L"-1"}},
        {"SetMode family", [&] { return QVTLinkAnnotSetHighlightMode(notAnnot, 9); }, BadCast, {}},
        {"SetMode kind", [&] { return QVTLinkAnnotSetHighlightMode(watermark, 0); }, BadCast, {}},
        {"NumOfQuads out", [&] { return QVTLinkAnnotGetNumOfQuadrilaterals(link, nullptr); }, WrongParam, {}},
        {"GetQuads out", [&] { return QVTLinkAnnotGetQuadrilaterals(link, nullptr); }, WrongParam, {}},
        {"GetQuads kind", [&] { return QVTLinkAnnotGetQuadrilaterals(watermark, quads); }, BadCast, {}},
        {"SetQuads array", [&] { return QVTLinkAnnotSetQuadrilaterals(link, nullptr, 0); }, WrongParam, {}},
        {"SetQuads count", [&] { return QVTLinkAnnotSetQuadrilaterals(link, &quad, -1); }, WrongParam, {L"-1"}},
        {"NonTransRect outs", [&] { return QVTWatermarkAnnotGetNonTransRect(watermark, &v, nullptr, &v, nullptr); },
         WrongParam, {L"0", L"1", L"0", L"1"}},
        {"NonTransRect kind", [&] { return QVTWatermarkAnnotGetNonTransRect(link, &v, &v, &v, &v); }, BadCast, {}},
        {"Transformation outs",
         [&] { return QVTWatermarkAnnotGetTransformation(watermark, &v, &v, &v, &v, &v, nullptr); }, WrongParam, {}},
        {"GetRotation out", [&] { return QVTWatermarkAnnotGetRotation(watermark, nullptr); }, WrongParam, {}},
        {"SetRotation infinite", [&] { return QVTWatermarkAnnotSetRotation(watermark, -INFINITY); }, WrongParam,
         {L"-inf"}},
        {"SetRotation kind", [&] { return QVTWatermarkAnnotSetRotation(link, 90); }, BadCast, {}},
        {"FixedMatrix outs",
         [&] { return QVTWatermarkAnnotGetFixedPrintMatrix(watermark, &v, &v, &v, &v, &v, nullptr); }, WrongParam,
         {}},
        {"SetFixedMatrix NaN",
         [&] { return QVTWatermarkAnnotSetFixedPrintMatrix(watermark, 1, 0, 0, 1, NAN, 0); }, WrongParam, {}},
        {"SetFixedMatrix family",
         [&] { return QVTWatermarkAnnotSetFixedPrintMatrix(notAnnot, 1, 0, 0, 1, 0, 0); }, BadCast, {}},
        {"FixedTranslation outs",
         [&] { return QVTWatermarkAnnotGetFixedPrintTranslation(watermark, &v, nullptr); }, WrongParam,
         {L"0", L"1"}},
        {"SetFixedTranslation kind", [&] { return QVTWatermarkAnnotSetFixedPrintTranslation(link, 1, 1); }, BadCast,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVTError error = c.call();
        // The following lines need a real error. Since this is an ASSERT, a call that unexpectedly
        // succeeds ends the whole test at that case.
        ASSERT_NE(error, nullptr);
        // Qualified because the fixture has its own Count for pages. Exactly one entry means that
        // the first failed check ends the call and no second error is added. The entries are
        // counted before Take is given the error.
        EXPECT_EQ(QvtTest::Count(error), 1);
        const Outcome outcome = Take(error);
        EXPECT_EQ(outcome.code, c.code);
        // For BadCast the index starts at 4 and the loop does not run. Otherwise all four values
        // are compared: with the list holding only -3, the first must be -3 and the other three
        // null.
        for (std::size_t d = c.code == BadCast ? 4 : 0; d < 4; ++d)
            EXPECT_EQ(outcome.data[d], d < c.data.size() ? c.data[d] : L"<null>") << d;
    }
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(action, nullptr);
    EXPECT_EQ(destination, nullptr);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(v, 0);
    // The page still has the watermark and the link of the fixture, so the failed creators and
    // setters added and removed nothing.
    EXPECT_EQ(Count(page), 2);
}

} // namespace

} // namespace QVT_UNITY_ID
