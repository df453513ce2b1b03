// Annotations as viewers show them, through qvt.h alone: replies drawn on the
// page, new annotations visible without a colour set, rectangles read and
// written as stored, deletion of annotations that share a popup, and notes
// that stay upright on turned pages. Drawings are held beside pdftoppm and
// mutool draw, stored values beside qpdf's JSON.
#include <cstdint>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AnnotsTestSupport.h"
#include "BitmapTestSupport.h"
#include "pdl/dal/rendering/RenderMetric.h"

using namespace QvtTest;
namespace Metric = Talvorennick::PDL::DAL::Rendering::Testing;

namespace {

// page 1 (612 x 792), /Annots in this order:
//   10 a blue square with popup 13
//   11 a red circle replying to 10, 12 a hidden red square replying to 10
//   13 the square's popup, 14 an ink of border width 4
// page 2: 20 and 21 share popup 22, whose /Parent is 20
// page 3: 30 with popup 32, whose /Parent is 31; 31 with popup 33
// page 4: /Rotate 90, a line of text
// page 5: blank
std::string ViewsFixture()
{
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 9 0 R] /Count 5 /MediaBox [0 0 612 792] >>"},
            {3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] >>"},
            {4, "<< /Type /Page /Parent 2 0 R /Annots [20 0 R 21 0 R 22 0 R] >>"},
            {5, "<< /Type /Page /Parent 2 0 R /Annots [30 0 R 31 0 R 32 0 R 33 0 R] >>"},
            {6, "<< /Type /Page /Parent 2 0 R /Rotate 90 /Resources << /Font << /F1 7 0 R >> >>"
                " /Contents 8 0 R >>"},
            {7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
            {8, StreamObject("", "BT /F1 24 Tf 72 700 Td (Turned page) Tj ET")},
            {9, "<< /Type /Page /Parent 2 0 R >>"},
            {10, "<< /Type /Annot /Subtype /Square /P 3 0 R /Rect [100 600 200 700] /C [0 0 1]"
                 " /BS << /W 3 >> /NM (root) /Popup 13 0 R >>"},
            {11, "<< /Type /Annot /Subtype /Circle /P 3 0 R /Rect [300 600 400 700] /C [1 0 0]"
                 " /BS << /W 3 >> /IRT 10 0 R /NM (reply) >>"},
            {12, "<< /Type /Annot /Subtype /Square /P 3 0 R /Rect [300 400 400 500] /C [1 0 0]"
                 " /BS << /W 3 >> /IRT 10 0 R /F 2 /NM (hidden) >>"},
            {13, "<< /Type /Annot /Subtype /Popup /P 3 0 R /Rect [100 300 250 400] /Parent 10 0 R /Open true >>"},
            {14, "<< /Type /Annot /Subtype /Ink /P 3 0 R /Rect [100 100 200 200] /BS << /W 4 >> /C [0 0 1]"
                 " /InkList [[102 102 198 198]] /NM (ink) >>"},
            {20, "<< /Type /Annot /Subtype /Square /P 4 0 R /Rect [100 600 200 700] /Popup 22 0 R /NM (a) >>"},
            {21, "<< /Type /Annot /Subtype /Circle /P 4 0 R /Rect [300 600 400 700] /Popup 22 0 R /NM (b) >>"},
            {22, "<< /Type /Annot /Subtype /Popup /P 4 0 R /Rect [100 300 250 400] /Parent 20 0 R >>"},
            {30, "<< /Type /Annot /Subtype /Square /P 5 0 R /Rect [100 600 200 700] /Popup 32 0 R /NM (c) >>"},
            {31, "<< /Type /Annot /Subtype /Circle /P 5 0 R /Rect [300 600 400 700] /Popup 33 0 R /NM (d) >>"},
            {32, "<< /Type /Annot /Subtype /Popup /P 5 0 R /Rect [100 300 250 400] /Parent 31 0 R >>"},
            {33, "<< /Type /Annot /Subtype /Popup /P 5 0 R /Rect [300 300 450 400] /Parent 31 0 R >>"},
        },
        "/Root 1 0 R");
}

// The numbers of an array entry of object `number` as qpdf's JSON shows it.
std::vector<double> JsonNumbers(const std::string& path, int number, const std::string& key)
{
    const std::string json = Shell("qpdf --json=2 --json-key=qpdf --json-object=" + std::to_string(number) + " " +
                                   Quote(path) + " 2>/dev/null");
    std::vector<double> numbers;
    std::smatch found;
    if (!std::regex_search(json, found, std::regex("\"/" + key + "\": \\[([^\\]]*)\\]")))
        return numbers;
    std::string items = found[1].str();
    for (char& c : items)
        if (c == ',')
            c = ' ';
    std::istringstream in(items);
    double value;
    while (in >> value)
        numbers.push_back(value);
    return numbers;
}

// Pixels of a window that are mostly red, green, blue ('r', 'g', 'b'), yellow
// ('y') or drawn at all ('i': not white, a translucent yellow included).
int Count(const Metric::RgbImage& image, char kind, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            const std::uint8_t* p = image.At(x, y);
            const bool hi[] = {p[0] > 180, p[1] > 180, p[2] > 180}, lo[] = {p[0] < 90, p[1] < 90, p[2] < 90};
            switch (kind) {
            case 'r': count += hi[0] && lo[1] && lo[2]; break;
            case 'g': count += lo[0] && hi[1] && lo[2]; break;
            case 'b': count += lo[0] && lo[1] && hi[2]; break;
            case 'y': count += hi[0] && hi[1] && lo[2]; break;
            default: count += p[0] < 230 || p[1] < 230 || p[2] < 230;
            }
        }
    return count;
}

class QvtAnnotViews : public AnnotTest {
protected:
    void SetUp() override
    {
        AnnotTest::SetUp();
        m_Path = WriteScratch("views.pdf", ViewsFixture());
        m_Doc = Open(m_Path, nullptr, 0);
    }
    void TearDown() override
    {
        m_Held.clear();
        m_Doc.reset();
        AnnotTest::TearDown();
    }

    QVTPage Page(int n) { return PageOf(m_Doc.get(), n); }

    // The annotation of the page named so, held.
    QVTAnnot Named(QVTPage page, const std::wstring& name)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTPageGetNumOfAnnots(page, &count)), "");
        for (int i = 0; i < count; ++i) {
            QVTAnnot annot = nullptr;
            EXPECT_EQ(Failure(QVTPageGetAnnots(page, i, 1, &annot)), "");
            Hold(annot);
            QVTString text = nullptr;
            EXPECT_EQ(Failure(QVTAnnotGetName(annot, &text)), "");
            if (text && TakeText(text) == name)
                return annot;
        }
        ADD_FAILURE() << "no root annotation named so";
        return nullptr;
    }

    // Page n of a file at 72 dpi by us (612 x 792, turned clockwise by
    // `rotation` as the page's /Rotate turns it), mutool and pdftoppm.
    struct Drawings {
        Metric::RgbImage ours, mutool, poppler;
    };
    Drawings Draw(const std::string& path, int n, int rotation = 0)
    {
        Drawings d;
        Owned doc = Open(path);
        const QVTPage page = PageOf(doc.get(), n);
        const bool turned = rotation % 180 != 0;
        const int width = turned ? 792 : 612, height = turned ? 612 : 792;
        QVTBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(QVTPageRender(page, width, height, 1, 2, nullptr, 0, 0, 612, 792, 0, 0, 612, 792,
                                        rotation, 0, 1, &bitmap, nullptr, nullptr)),
                  "");
        if (bitmap)
            d.ours = ToRgb(TakeImage(bitmap));
        const std::string number = std::to_string(n);
        Shell("mutool draw -q -r 72 -c rgb -o " + Quote(Scratch("m.ppm")) + " " + Quote(path) + " " + number +
              " 2>/dev/null");
        Shell("pdftoppm -r 72 -f " + number + " -l " + number + " -singlefile " + Quote(path) + " " +
              Quote(Scratch("p")) + " 2>/dev/null");
        EXPECT_TRUE(Metric::ReadPnm(Scratch("m.ppm"), d.mutool));
        EXPECT_TRUE(Metric::ReadPnm(Scratch("p.ppm"), d.poppler));
        return d;
    }

    static void ExpectAlike(const Drawings& d)
    {
        ASSERT_EQ(d.ours.width, d.mutool.width);
        ASSERT_EQ(d.ours.height, d.mutool.height);
        const Metric::MetricResult result = Metric::Compare(d.ours, d.mutool, d.poppler, 72);
        EXPECT_TRUE(result.Passes()) << result.Describe();
    }

    std::string m_Path;
    Owned m_Doc;
};

// A reply is drawn where both peers draw it, in /Annots order with the roots;
// a hidden reply and a popup are not. Drawing the reply alone gives what the
// page shows over its rectangle.
TEST_F(QvtAnnotViews, RepliesAreDrawnWithThePage)
{
    const Drawings d = Draw(m_Path, 1);
    ExpectAlike(d);
    // The reply circle at (300, 600)-(400, 700): top 92 to 192 in the image.
    for (const Metric::RgbImage* image : {&d.ours, &d.mutool, &d.poppler})
        EXPECT_GT(Count(*image, 'r', 295, 87, 405, 197), 150);
    // The hidden reply and the popup: nothing drawn in either place.
    for (const Metric::RgbImage* image : {&d.ours, &d.mutool, &d.poppler}) {
        EXPECT_EQ(Count(*image, 'i', 295, 287, 405, 397), 0);
        EXPECT_EQ(Count(*image, 'i', 95, 387, 255, 497), 0);
    }

    // The reply drawn alone over its rectangle, against the page's pixels.
    QVTAnnot root = Named(Page(1), L"root");
    int replies = -1;
    ASSERT_EQ(Failure(QVTAnnotGetNumOfReplies(root, &replies)), "");
    ASSERT_EQ(replies, 2);
    QVTMarkupAnnot both[2] = {nullptr, nullptr};
    ASSERT_EQ(Failure(QVTAnnotGetReplies(root, both)), "");
    Hold(both[1]);
    const QVTAnnot reply = Hold(both[0]);
    QVTBitmap bitmap = nullptr;
    ASSERT_EQ(Failure(QVTAnnotRender(reply, 100, 100, 1, 2, nullptr, 300, 600, 400, 700, 0, 0, &bitmap)), "");
    const Metric::RgbImage alone = ToRgb(TakeImage(bitmap));
    Metric::RgbImage window(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            for (int c = 0; c < 3; ++c)
                window.At(x, y)[c] = d.ours.At(300 + x, 92 + y)[c];
    EXPECT_EQ(window.pixels, alone.pixels);
}

// A new annotation of a kind drawn from /C shows on the white page without a
// colour set, and reports the colour its appearance uses; a colour read from
// a file or set by the caller stands.
TEST_F(QvtAnnotViews, NewAnnotationsAreVisible)
{
    const QVTPage page = Page(1);
    const auto color = [](QVTAnnot annot) {
        std::vector<double> c(4, -1);
        QVTBool none = -1;
        EXPECT_EQ(Failure(QVTAnnotGetColor(annot, &c[0], &c[1], &c[2], &none)), "");
        c[3] = none;
        return c;
    };
    const std::vector<double> red = {1, 0, 0, 0}, yellow = {1, 1, 0, 0};
    QVTAnnot annot = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootCircleAnnot(page, 400, 100, 500, 200, L"new circle", &annot)), "");
    EXPECT_EQ(color(Hold(annot)), red);
    const QVTQuadrilateral band = {{{100, 720}, {300, 720}, {300, 740}, {100, 740}}};
    ASSERT_EQ(Failure(QVTPageCreateRootHighlightAnnot(page, &band, 1, L"new highlight", &annot)), "");
    EXPECT_EQ(color(Hold(annot)), yellow);
    ASSERT_EQ(Failure(QVTPageCreateRootStickyNoteAnnot(page, 500, 700, 524, 724, L"new note", &annot)), "");
    EXPECT_EQ(color(Hold(annot)), yellow);
    // A reply is a new annotation too.
    QVTAnnot root = Named(page, L"root");
    ASSERT_EQ(Failure(QVTAnnotReplyWithSquare(root, 450, 450, 550, 550, L"new reply", &annot)), "");
    EXPECT_EQ(color(Hold(annot)), red);
    ASSERT_EQ(Failure(QVTAnnotSetColor(annot, 0, 1, 0, 0)), "");
    // Read from the file.
    EXPECT_EQ(color(root), (std::vector<double>{0, 0, 1, 0}));

    const std::string saved = SaveChecked(m_Doc.get(), "new.pdf");
    const std::vector<std::string> annots = QpdfAnnots(saved, 1);
    EXPECT_NE(WithEntry(annots, "/NM (root)").find("/C [ 0 0 1 ]"), std::string::npos);
    EXPECT_NE(WithEntry(annots, "/NM (new reply)").find("/C [ 0 1 0 ]"), std::string::npos);
    const Drawings d = Draw(saved, 1);
    ExpectAlike(d);
    for (const Metric::RgbImage* image : {&d.ours, &d.mutool, &d.poppler}) {
        EXPECT_GT(Count(*image, 'r', 395, 587, 505, 697), 100);  // the circle
        EXPECT_GT(Count(*image, 'g', 445, 237, 555, 347), 100);  // the reply, recoloured
        EXPECT_GT(Count(*image, 'y', 500, 68, 524, 92), 20);     // the note
    }
}

// An ink annotation reads and writes /Rect as stored, whatever its border.
TEST_F(QvtAnnotViews, InkRectangleAsStored)
{
    QVTAnnot ink = Named(Page(1), L"ink");
    EXPECT_EQ(Rect(ink), (std::vector<double>{100, 100, 200, 200}));
    ASSERT_EQ(Failure(QVTAnnotSetRect(ink, 90, 95, 210, 215)), "");
    EXPECT_EQ(Rect(ink), (std::vector<double>{90, 95, 210, 215}));
    const std::string saved = SaveChecked(m_Doc.get(), "ink.pdf");
    EXPECT_EQ(JsonNumbers(saved, 14, "Rect"), (std::vector<double>{90, 95, 210, 215}));
}

// Two roots sharing a popup, and a popup whose /Parent is another root: each
// root can be deleted, in either order; a shared popup goes with the last
// root that uses it.
TEST_F(QvtAnnotViews, DeletingRootsOfSharedAndForeignPopups)
{
    for (const bool reversed : {false, true})
        for (const int n : {2, 3}) {
            const std::string run = std::string(reversed ? "second root first" : "first root first") + ", page " +
                                    std::to_string(n);
            SCOPED_TRACE(run);
            const std::string tag = std::to_string(n) + (reversed ? "r" : "");
            Owned doc = Open(m_Path, nullptr, 0);
            const QVTPage page = PageOf(doc.get(), n);
            const std::vector<QVTAnnot> roots = Roots(page);
            ASSERT_EQ(roots.size(), 2u);
            const QVTAnnot first = roots[reversed ? 1 : 0], second = roots[reversed ? 0 : 1];
            EXPECT_EQ(Failure(QVTDeleteAnnots(&first, 1)), "");
            const std::vector<std::string> left = QpdfAnnots(SaveChecked(doc.get(), "half" + tag + ".pdf"), n);
            // One popup stays, naming the root left as its parent: the shared
            // one, or the one whose parent was deleted.
            EXPECT_EQ(Subtypes(left), reversed ? "Square Popup" : "Circle Popup");
            if (left.size() == 2u) {
                EXPECT_EQ(Referenced(left[1], "Parent"), std::to_string(n * 10 + (reversed ? 0 : 1))) << left[1];
            }
            EXPECT_EQ(Failure(QVTDeleteAnnots(&second, 1)), "");
            EXPECT_EQ(Roots(page).size(), 0u);
            EXPECT_EQ(QpdfAnnots(SaveChecked(doc.get(), "deleted" + tag + ".pdf"), n).size(), 0u);
        }
}

// A popup whose dictionary lacks /Rect (pdfjs-firefox_logo.pdf has one) goes
// with the annotation it belongs to, by reference: the deletion does not
// fail on it.
TEST_F(QvtAnnotViews, ADamagedPopupGoesWithItsParent)
{
    const std::string path = WriteScratch(
        "damaged-popup.pdf",
        PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
               {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>"},
               {3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R 11 0 R] >>"},
               {10, "<< /Type /Annot /Subtype /Square /Rect [10 10 60 60] /C [1 0 0] /Popup 11 0 R >>"},
               {11, "<< /Type /Annot /Subtype /Popup /Parent 10 0 R /Open false >>"}},
              "/Root 1 0 R"));
    Owned doc = Open(path, nullptr, 0);
    const QVTPage page = PageOf(doc.get(), 1);
    const std::vector<QVTAnnot> roots = Roots(page);
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(Failure(QVTDeleteAnnots(&roots[0], 1)), "");
    EXPECT_EQ(Roots(page).size(), 0u);
    EXPECT_EQ(QpdfAnnots(SaveChecked(doc.get(), "popup-deleted.pdf"), 1).size(), 0u);
}

// A new sticky note (NoRotate set) on a page turned by 90 degrees is drawn
// upright at its rectangle's top-left corner, as both peers draw it.
TEST_F(QvtAnnotViews, NoRotateNoteStaysUpright)
{
    QVTAnnot note = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootStickyNoteAnnot(Page(4), 300, 300, 324, 324, L"turned", &note)), "");
    Hold(note);
    ASSERT_EQ(Failure(QVTAnnotSetColor(note, 1, 0, 0, 0)), "");
    const std::string saved = SaveChecked(m_Doc.get(), "turned.pdf");
    const Drawings d = Draw(saved, 4, 90);
    ExpectAlike(d);
    // Over the note alone: user (x, y) lands at (y, x) in the turned image,
    // so the rectangle covers x and y 300 to 324; the upright icon hangs
    // right of its top-left corner, user (300, 324), at (324, 300).
    Metric::RgbImage ours(48, 40), mutool(48, 40), poppler(48, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            for (int c = 0; c < 3; ++c) {
                ours.At(x, y)[c] = d.ours.At(316 + x, 292 + y)[c];
                mutool.At(x, y)[c] = d.mutool.At(316 + x, 292 + y)[c];
                poppler.At(x, y)[c] = d.poppler.At(316 + x, 292 + y)[c];
            }
    EXPECT_LE(Metric::BadShare(ours, mutool), std::max(0.05, 1.5 * Metric::BadShare(poppler, mutool)));
    EXPECT_LE(Metric::BadShare(mutool, ours), std::max(0.05, 1.5 * Metric::BadShare(mutool, poppler)));
    // Drawn right of the corner, none left of it.
    EXPECT_GT(Count(ours, 'r', 8, 8, 32, 32), 100);
    EXPECT_EQ(Count(ours, 'r', 0, 0, 7, 40), 0);
}

// The kinds drawn from their entries, each 60 x 40 pt without an appearance
// stream and with NoRotate set, on one page turned by `rotate`. The last
// three are drawn in a shape of their own by each reader (caps, wave length,
// the stamp's lettering).
const char* const kUprightKinds[] = {"Square",    "Circle",    "Line",      "Polygon",  "PolyLine", "Ink",
                                     "Underline", "StrikeOut", "Highlight", "Squiggly", "Stamp"};
const int kUprightCount = sizeof kUprightKinds / sizeof kUprightKinds[0], kUprightAlike = 8;

void UprightRect(int n, int& x1, int& y1, int& x2, int& y2)
{
    x1 = 100 + (n % 3) * 170;
    y2 = 700 - (n / 3) * 170;
    x2 = x1 + 60;
    y1 = y2 - 40;
}

std::string UprightFixture(int rotate)
{
    std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>"},
    };
    std::string annots;
    for (int n = 0; n < kUprightCount; ++n) {
        int x1, y1, x2, y2;
        UprightRect(n, x1, y1, x2, y2);
        const std::string kind = kUprightKinds[n];
        const auto numbers = [](std::initializer_list<int> values) {
            std::string text;
            for (const int value : values)
                text += (text.empty() ? "" : " ") + std::to_string(value);
            return "[" + text + "]";
        };
        const std::string corner = numbers({x1 + 2, y1 + 2, x2 - 2, y1 + 2, x1 + 2, y2 - 2});
        std::string entries;
        if (kind == "Line")
            entries = "/L " + numbers({x1 + 8, y1 + 8, x2 - 8, y2 - 8}) + " /LE [/None /OpenArrow]";
        else if (kind == "Polygon" || kind == "PolyLine")
            entries = "/Vertices " + corner;
        else if (kind == "Ink")
            entries = "/InkList [" + corner + "]";
        else if (kind == "Stamp")
            entries = "/Name /Approved";
        else if (n >= 6)
            entries = "/QuadPoints " + numbers({x1, y2, x2, y2, x1, y1, x2, y1});
        objects[10 + n] = "<< /Type /Annot /Subtype /" + kind + " /P 3 0 R /F 20 /Rect " +
                          numbers({x1, y1, x2, y2}) + " /C [1 0 0] /BS << /W 3 >> " + entries + " >>";
        annots += std::to_string(10 + n) + " 0 R ";
    }
    objects[3] = "<< /Type /Page /Parent 2 0 R /Rotate " + std::to_string(rotate) + " /Annots [" + annots + "] >>";
    return PdfOf(objects, "/Root 1 0 R");
}

// Annotations of the kinds drawn without an appearance stream, NoRotate set,
// on pages turned by 90, 180 and 270 degrees (and one not turned): each is
// drawn upright hanging from its rectangle's top-left corner, as both peers
// draw it.
TEST_F(QvtAnnotViews, NoRotateShapesStayUpright)
{
    for (const int rotate : {0, 90, 180, 270}) {
        SCOPED_TRACE("/Rotate " + std::to_string(rotate));
        const std::string path = WriteScratch("upright" + std::to_string(rotate) + ".pdf", UprightFixture(rotate));
        Drawings d = Draw(path, 1, rotate);
        // The upright 60 x 40 box of annotation n in the image, with a margin:
        // it hangs right of and below where the top-left corner lands.
        const auto box = [&](int n, int margin, int& left, int& top) {
            int x1, y1, x2, y2;
            UprightRect(n, x1, y1, x2, y2);
            switch (rotate) {
            case 90: left = y2, top = x1; break;
            case 180: left = 612 - x1, top = y2; break;
            case 270: left = 792 - y2, top = 612 - x1; break;
            default: left = x1, top = 792 - y2;
            }
            left -= margin;
            top -= margin;
        };
        const auto window = [](const Metric::RgbImage& image, int left, int top, int w, int h) {
            Metric::RgbImage part(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 3; ++c)
                        part.At(x, y)[c] = image.At(left + x, top + y)[c];
            return part;
        };
        for (int n = 0; n < kUprightCount; ++n) {
            SCOPED_TRACE(kUprightKinds[n]);
            const int margin = n < kUprightAlike ? 8 : 24, w = 60 + 2 * margin, h = 40 + 2 * margin;
            int left, top;
            box(n, margin, left, top);
            const Metric::RgbImage ours = window(d.ours, left, top, w, h), mutool = window(d.mutool, left, top, w, h),
                                   poppler = window(d.poppler, left, top, w, h);
            for (const Metric::RgbImage* image : {&ours, &mutool, &poppler})
                EXPECT_GT(Count(*image, 'i', 0, 0, w, h), 40);
            if (n < kUprightAlike) {
                EXPECT_LE(Metric::BadShare(ours, mutool), std::max(0.05, 1.5 * Metric::BadShare(poppler, mutool)));
                EXPECT_LE(Metric::BadShare(mutool, ours), std::max(0.05, 1.5 * Metric::BadShare(mutool, poppler)));
            } else {
                // Out of the page's comparison below, which then finds
                // whatever was drawn elsewhere.
                for (Metric::RgbImage* image : {&d.ours, &d.mutool, &d.poppler})
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            for (int c = 0; c < 3; ++c)
                                image->At(left + x, top + y)[c] = 255;
            }
        }
        ExpectAlike(d);
    }
}

// Widgets flagged NoRotate on turned pages: a text field and a check box,
// each 60 x 40 pt with a look of a red bar over a blue one, stay upright
// hanging from their rectangle's top-left corner, as both peers draw them.
TEST_F(QvtAnnotViews, NoRotateWidgetsStayUpright)
{
    const std::string look = "1 0 0 rg 0 30 60 10 re f 0 0 1 rg 0 0 60 10 re f";
    for (const int rotate : {90, 180, 270}) {
        SCOPED_TRACE("/Rotate " + std::to_string(rotate));
        const std::string path = WriteScratch(
            "widgets" + std::to_string(rotate) + ".pdf",
            PdfOf(
                {
                    {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R] >> >>"},
                    {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>"},
                    {3, "<< /Type /Page /Parent 2 0 R /Rotate " + std::to_string(rotate) +
                            " /Annots [10 0 R 11 0 R] >>"},
                    {10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (text) /P 3 0 R /F 20"
                         " /Rect [200 500 260 540] /AP << /N 20 0 R >> >>"},
                    {11, "<< /Type /Annot /Subtype /Widget /FT /Btn /T (box) /V /Yes /AS /Yes /P 3 0 R /F 20"
                         " /Rect [300 300 360 340] /AP << /N << /Yes 20 0 R /Off 21 0 R >> >> >>"},
                    {20, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 60 40]", look)},
                    {21, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 60 40]", "")},
                },
                "/Root 1 0 R"));
        const Drawings d = Draw(path, 1, rotate);
        ExpectAlike(d);
        for (const int x1 : {200, 300}) {
            const int y2 = x1 == 200 ? 540 : 340;
            // The top-left corner in the turned image; the red bar runs
            // along the top of the upright box, the blue one along its foot.
            int left, top;
            switch (rotate) {
            case 90: left = y2, top = x1; break;
            case 180: left = 612 - x1, top = y2; break;
            default: left = 792 - y2, top = 612 - x1;
            }
            for (const Metric::RgbImage* image : {&d.ours, &d.mutool, &d.poppler}) {
                EXPECT_GT(Count(*image, 'r', left, top, left + 60, top + 10), 500);
                EXPECT_GT(Count(*image, 'b', left, top + 30, left + 60, top + 40), 500);
            }
        }
    }
}

// An annotation of a subtype outside the known ones (RichMedia), which the
// library reads as a note, keeps its own flags: without NoRotate it turns
// with its page, drawn from its appearance as both peers draw it.
TEST_F(QvtAnnotViews, AnUnknownSubtypeTurnsWithItsPage)
{
    const std::string look = "1 0 0 rg 0 30 60 10 re f 0 0 1 rg 0 0 60 10 re f";
    const std::string path = WriteScratch(
        "richmedia.pdf",
        PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
               {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>"},
               {3, "<< /Type /Page /Parent 2 0 R /Rotate 90 /Annots [10 0 R] >>"},
               {10, "<< /Type /Annot /Subtype /RichMedia /P 3 0 R /F 4 /Rect [200 500 260 540] /AP << /N 20 0 R >> >>"},
               {20, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 60 40]", look)}},
              "/Root 1 0 R"));
    m_Doc = Open(path, nullptr, 0);
    QVTAnnot annot = nullptr;
    ASSERT_EQ(Failure(QVTPageGetAnnots(Page(1), 0, 1, &annot)), "");
    Hold(annot);
    for (const int flag : {8, 16}) {
        QVTBool set = -1;
        ASSERT_EQ(Failure(QVTAnnotGetFlag(annot, flag, &set)), "");
        EXPECT_EQ(set, 0) << flag;
    }
    const Drawings d = Draw(path, 1, 90);
    ExpectAlike(d);
    // Turned a quarter clockwise: user (x, y) lands at (y, x); the red bar
    // along the box's top runs down its right side.
    for (const Metric::RgbImage* image : {&d.ours, &d.mutool, &d.poppler})
        EXPECT_GT(Count(*image, 'r', 530, 200, 540, 260), 400);
}

// A polygon and a polyline whose vertices lie on their rectangle, drawn
// without an appearance stream: the stroke's outer half and its mitred
// corners show past the rectangle, as both peers draw them.
TEST_F(QvtAnnotViews, PolyShapesOnTheirRectangleEdgesAreWhole)
{
    const QVTPage page = Page(5);
    for (const int n : {0, 1}) {
        const double x1 = 100 + n * 250, y1 = 400, x2 = x1 + 110, y2 = 510;
        const QVTPoint points[] = {{x1, y1}, {x2, (y1 + y2) / 2}, {x1, y2}};
        QVTAnnot annot = nullptr;
        ASSERT_EQ(Failure(n == 0 ? QVTPageCreateRootPolygonAnnot(page, points, 3, nullptr, &annot)
                                 : QVTPageCreateRootPolyLineAnnot(page, points, 3, nullptr, &annot)),
                  "");
        Hold(annot);
        ASSERT_EQ(Failure(QVTAnnotSetBorderLineWidth(annot, 4)), "");
        EXPECT_EQ(Rect(annot), (std::vector<double>{x1, y1, x2, y2}));
    }
    const Drawings d = Draw(SaveChecked(m_Doc.get(), "poly.pdf"), 5);
    ExpectAlike(d);
    for (const int n : {0, 1}) {
        SCOPED_TRACE(n == 0 ? "polygon" : "polyline");
        const int left = 100 + n * 250 - 20, top = 792 - 510 - 20, right = left + 150, bottom = top + 150;
        const int ours = Count(d.ours, 'i', left, top, right, bottom);
        const int peers = std::min(Count(d.mutool, 'i', left, top, right, bottom),
                                   Count(d.poppler, 'i', left, top, right, bottom));
        EXPECT_GE(ours, peers * 95 / 100) << ours << " against " << peers;
    }
}

// Every kind the C interface creates, made without a colour on a blank page,
// one to a cell of a grid: each kind that marks the page shows ink in our
// drawing and in both peers'. A link draws no border and a popup is a window
// the viewer opens, so neither marks the page.
TEST_F(QvtAnnotViews, EveryCreatableKindShows)
{
    const QVTPage page = Page(5);
    // Cell n: 4 columns of 150 pt, rows of 150 pt from the top.
    const auto cell = [](int n, double& x1, double& y1, double& x2, double& y2) {
        x1 = 20 + (n % 4) * 150;
        y2 = 772 - (n / 4) * 150;
        x2 = x1 + 110;
        y1 = y2 - 110;
    };
    struct Kind {
        const char* name;
        std::function<QVTError(double, double, double, double, QVTAnnot*)> create;
    };
    QVTPDFFont font = nullptr;
    ASSERT_EQ(Failure(QVTDocAddFontStandard(m_Doc.get(), 0, &font)), "");
    Hold(font);
    const std::string file = WriteScratch("attached.txt", "attached bytes\n");
    const auto points = [](double x1, double y1, double x2, double y2) {
        return std::vector<QVTPoint>{{x1, y1}, {x2, (y1 + y2) / 2}, {x1, y2}};
    };
    const auto quad = [](double x1, double y1, double x2, double y2) {
        const double mid = (y1 + y2) / 2;
        return QVTQuadrilateral{{{x1, mid - 10}, {x2, mid - 10}, {x2, mid + 10}, {x1, mid + 10}}};
    };
    const std::vector<Kind> kinds = {
        {"note", [&](double a, double b, double, double d, QVTAnnot* out) {
             return QVTPageCreateRootStickyNoteAnnot(page, a, d - 24, a + 24, d, nullptr, out);
         }},
        {"line", [&](double a, double b, double c, double d, QVTAnnot* out) {
             return QVTPageCreateRootLineAnnot(page, a, b, c, d, nullptr, out);
         }},
        {"square", [&](double a, double b, double c, double d, QVTAnnot* out) {
             return QVTPageCreateRootSquareAnnot(page, a, b, c, d, nullptr, out);
         }},
        {"circle", [&](double a, double b, double c, double d, QVTAnnot* out) {
             return QVTPageCreateRootCircleAnnot(page, a, b, c, d, nullptr, out);
         }},
        {"polygon", [&](double a, double b, double c, double d, QVTAnnot* out) {
             const std::vector<QVTPoint> p = points(a, b, c, d);
             return QVTPageCreateRootPolygonAnnot(page, p.data(), 3, nullptr, out);
         }},
        {"polyline", [&](double a, double b, double c, double d, QVTAnnot* out) {
             const std::vector<QVTPoint> p = points(a, b, c, d);
             return QVTPageCreateRootPolyLineAnnot(page, p.data(), 3, nullptr, out);
         }},
        {"ink", [&](double a, double b, double c, double d, QVTAnnot* out) {
             const std::vector<QVTPoint> p = points(a, b, c, d);
             return QVTPageCreateRootInkAnnot(page, p.data(), 3, nullptr, out);
         }},
        {"stamp", [&](double a, double b, double c, double d, QVTAnnot* out) {
             return QVTPageCreateRootStampAnnot(page, a, b + 30, c, d - 30, L"Approved", nullptr, out);
         }},
        {"attachment", [&](double a, double, double, double d, QVTAnnot* out) {
             return QVTPageCreateRootFileAttachmentAnnot(page, a, d - 20, a + 20, d, file.c_str(), nullptr, nullptr,
                                                         out);
         }},
        {"highlight", [&](double a, double b, double c, double d, QVTAnnot* out) {
             const QVTQuadrilateral q = quad(a, b, c, d);
             return QVTPageCreateRootHighlightAnnot(page, &q, 1, nullptr, out);
         }},
        {"underline", [&](double a, double b, double c, double d, QVTAnnot* out) {
             const QVTQuadrilateral q = quad(a, b, c, d);
             return QVTPageCreateRootUnderlineAnnot(page, &q, 1, nullptr, out);
         }},
        {"squiggly", [&](double a, double b, double c, double d, QVTAnnot* out) {
             const QVTQuadrilateral q = quad(a, b, c, d);
             return QVTPageCreateRootSquigglyAnnot(page, &q, 1, nullptr, out);
         }},
        {"strike-out", [&](double a, double b, double c, double d, QVTAnnot* out) {
             const QVTQuadrilateral q = quad(a, b, c, d);
             return QVTPageCreateRootStrikeOutAnnot(page, &q, 1, nullptr, out);
         }},
        {"watermark", [&](double a, double b, double c, double d, QVTAnnot* out) {
             return QVTPageCreateRootWatermarkAnnotFromText(page, a, b, c, d, L"WM", font, 36, 0, 0, 0, 0, 1, 0, 1,
                                                           nullptr, out);
         }},
    };
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        double x1, y1, x2, y2;
        cell(int(n), x1, y1, x2, y2);
        QVTAnnot annot = nullptr;
        ASSERT_EQ(Failure(kinds[n].create(x1, y1, x2, y2, &annot)), "") << kinds[n].name;
        Hold(annot);
    }
    // The two kinds without a mark of their own, in the last cells.
    QVTAnnot annot = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootPopupAnnot(page, 320, 40, 420, 140, nullptr, &annot)), "");
    Hold(annot);
    QVTDestination destination = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateExplicitDest(page, 1, 0, 0, 0, 0, 1, &destination)), "");
    Hold(destination);
    const QVTQuadrilateral area = {{{470, 40}, {580, 40}, {580, 140}, {470, 140}}};
    ASSERT_EQ(Failure(QVTPageCreateRootLinkAnnot(page, &area, 1, destination, nullptr, nullptr, &annot)), "");
    Hold(annot);

    const std::string saved = SaveChecked(m_Doc.get(), "kinds.pdf");
    EXPECT_EQ(QpdfAnnots(saved, 5).size(), kinds.size() + 2);
    const Drawings d = Draw(saved, 5);
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        double x1, y1, x2, y2;
        cell(int(n), x1, y1, x2, y2);
        const int left = int(x1) - 4, top = 792 - int(y2) - 4, right = int(x2) + 4, bottom = 792 - int(y1) + 4;
        EXPECT_GT(Count(d.ours, 'i', left, top, right, bottom), 20) << kinds[n].name << " (ours)";
        EXPECT_GT(Count(d.mutool, 'i', left, top, right, bottom), 20) << kinds[n].name << " (mutool)";
        EXPECT_GT(Count(d.poppler, 'i', left, top, right, bottom), 20) << kinds[n].name << " (pdftoppm)";
    }
}

} // namespace
