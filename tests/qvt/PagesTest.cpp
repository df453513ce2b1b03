// The geometry functions of pages: boxes, rotation, scaling and explicit
// destinations, judged by pdfinfo, mutool, qpdf and pdftotext.
#include <cmath>
#include <functional>
#include <regex>

#include "PageTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/document/Document.h"
#include "qvt/ErrorCodes.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;

// C linkage keeps the enclosing namespace out of the symbol name, so this declaration still finds
// the function although it stands inside QVT_UNITY_ID. A result of 0 is what the argument test
// expects from it.
extern "C" int QvtPagesHeaderCheckRun(void);

namespace {

// Left, bottom, right and top edge as a getter hands them out. The edges start at -1, so one that
// a failing getter left unwritten shows up as "-1.00" in the compared text.
struct Box {
    double l = -1, b = -1, r = -1, t = -1;
    // Two decimals match the way pdfinfo prints its boxes, so a box can be compared with the
    // tool's output as a string, without a tolerance.
    std::string Text() const
    {
        char text[128];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", l, b, r, t);
        return text;
    }
};

// The five box getters share this signature, which lets a test keep them in a table. The pointers
// stand for left, bottom, right and top in that order, and Read passes its edges accordingly.
typedef QVTError (*BoxGetter)(QVTPage, double*, double*, double*, double*);

// A failing getter is reported here but does not end the test, because EXPECT_EQ goes on. The
// caller then gets a box that still holds -1 edges, and its own comparison fails too.
Box Read(BoxGetter getter, QVTPage page)
{
    Box box;
    EXPECT_EQ(Failure(getter(page, &box.l, &box.b, &box.r, &box.t)), "");
    return box;
}

// The start value -1 is no multiple of 90, so a call that writes nothing cannot pass for a page
// without rotation.
int Rotation(QVTPage page)
{
    int rotation = -1;
    EXPECT_EQ(Failure(QVTPageGetRotation(page, &rotation)), "");
    return rotation;
}

class QvtPages : public PageTest {};

TEST_F(QvtPages, BoxesAreWhatPdfinfoAndMutoolSee)
{
    const std::string path = WriteScratch("fixture.pdf", PageFixture());
    Owned doc = Open(path);
    // With a page range, pdfinfo puts the page number before the name of each box ("Page    1
    // MediaBox: ..."). The pattern below relies on that form to tell the two pages apart.
    const std::string info = Shell("pdfinfo -box -f 1 -l 2 " + Quote(path));
    const struct {
        const char* name;
        BoxGetter getter;
    } boxes[] = {{"MediaBox", QVTPageGetMediaBox},
                 {"CropBox", QVTPageGetCropBox},
                 {"BleedBox", QVTPageGetBleedBox},
                 {"TrimBox", QVTPageGetTrimBox},
                 {"ArtBox", QVTPageGetArtBox}};
    for (int n = 1; n <= 2; ++n)
        for (const auto& box : boxes) {
            const Box ours = Read(box.getter, PageOf(doc.get(), n));
            std::smatch match;
            // One column of the report: the padding, then a captured number that may be negative.
            // It is used four times, so groups 1 to 4 are left, bottom, right and top.
            const std::string number = " +([-0-9.]+)";
            const std::regex line("Page +" + std::to_string(n) + " " + box.name + ":" + number + number + number +
                                  number);
            // The assertion has to end the test on a mismatch, because the groups read next are
            // only filled by a successful search.
            ASSERT_TRUE(std::regex_search(info, match, line)) << info;
            EXPECT_EQ(ours.Text(), match[1].str() + " " + match[2].str() + " " + match[3].str() + " " + match[4].str())
                << n << " " << box.name;
        }
    EXPECT_EQ(Rotation(PageOf(doc.get(), 1)), 90);
    EXPECT_EQ(Rotation(PageOf(doc.get(), 2)), 270);

    // The user unit scales what the caller sees, as it scales mutool's page.
    const Box unit = Read(QVTPageGetMediaBox, PageOf(doc.get(), 3));
    // The values are in scaled units: with a user unit of 2, a stored box of 200 by 100 reads as
    // 400 by 200.
    EXPECT_EQ(unit.Text(), "0.00 0.00 400.00 200.00");
    // At 72 dpi one point becomes one pixel, so the size of the image in pixels can be compared
    // directly with the box above.
    Shell("mutool draw -q -r 72 -o " + Quote(Scratch("p3.png")) + " " + Quote(path) + " 3 2>/dev/null");
    EXPECT_NE(Shell("file " + Quote(Scratch("p3.png"))).find("400 x 200"), std::string::npos);
}

TEST_F(QvtPages, SettersWriteThePagesOwnEntriesInUserSpace)
{
    const std::string path = WriteScratch("fixture.pdf", PageFixture());
    Owned doc = Open(path, nullptr, 0);
    const QVTPage first = PageOf(doc.get(), 1);
    const QVTPage third = PageOf(doc.get(), 3);
    // Rotations reduce by whole turns; the stored value is what qpdf shows.
    const struct {
        int given, read;
    } turns[] = {{-90, 270}, {360, 0}, {450, 90}, {-720, 0}, {630, 270}, {180, 180}};
    // Whole turns are added or taken away until the angle lies from 0 to 270: -90 + 360 = 270, 450
    // - 360 = 90, 630 - 360 = 270. The list has to end with 180, as the checks after the refused
    // angles and in the saved file expect that value.
    for (const auto& turn : turns) {
        EXPECT_EQ(Failure(QVTPageSetRotation(first, turn.given)), "") << turn.given;
        EXPECT_EQ(Rotation(first), turn.read) << turn.given;
    }
    // The error names the reduced angle, not the one given: -45 + 360 = 315 and 1000 - 720 = 280.
    for (const auto& bad : {std::make_pair(45, L"45"), std::make_pair(-45, L"315"), std::make_pair(1000, L"280")}) {
        const Outcome failed = Take(QVTPageSetRotation(first, bad.first));
        EXPECT_EQ(failed.code, CelWrongParam);
        EXPECT_EQ(failed.data[0], bad.second);
    }
    EXPECT_EQ(Rotation(first), 180);

    // Corners in any order; the third page's values are halved on the way in.
    EXPECT_EQ(Failure(QVTPageSetCropBox(first, 100, 200, 10, 20)), "");
    // The corners were given as (100, 200) and (10, 20). The getter returns the smaller
    // coordinates as left and bottom, whichever corner came first.
    EXPECT_EQ(Read(QVTPageGetCropBox, first).Text(), "10.00 20.00 100.00 200.00");
    EXPECT_EQ(Failure(QVTPageSetMediaBox(third, 0, 0, 400, 200)), "");
    EXPECT_EQ(Failure(QVTPageSetTrimBox(third, 20, 20, 30, 60)), "");
    // A box without width or height is refused, and nothing changes.
    const struct {
        QVTError (*set)(QVTPage, double, double, double, double);
        double x1, y1, x2, y2;
    } empty[] = {{QVTPageSetMediaBox, 0, 0, 0, 792},   {QVTPageSetCropBox, 10, 20, 100, 20},
                 {QVTPageSetBleedBox, 5, 5, 5, 5},     {QVTPageSetTrimBox, 20, 20, 20, 60},
                 {QVTPageSetArtBox, 50, 0, 50, 100}};
    // Each entry has equal x values, equal y values or both. They go to the third page, whose
    // media and trim boxes were set just before, so a refused call that still wrote something
    // would show in the checks after the loop.
    for (const auto& e : empty) {
        const Outcome failed = Take(e.set(third, e.x1, e.y1, e.x2, e.y2));
        EXPECT_EQ(failed.code, WrongParam) << e.x1 << " " << e.y1 << " " << e.x2 << " " << e.y2;
        // The third item of the error data is x2 as the caller gave it, before the user unit is
        // applied: the crop box case reports 100, not 50. The cast to int loses nothing because
        // the x2 values in the table are whole numbers.
        EXPECT_EQ(failed.data[2], std::to_wstring(int(e.x2))) << e.x1;
    }
    EXPECT_EQ(Read(QVTPageGetMediaBox, third).Text(), "0.00 0.00 400.00 200.00");
    EXPECT_EQ(Read(QVTPageGetTrimBox, third).Text(), "20.00 20.00 30.00 60.00");
    const std::string saved = SaveCopy(doc.get(), "out.pdf");
    const std::string page3 = Shell("qpdf --show-object=3 " + Quote(saved));
    EXPECT_NE(page3.find("/Rotate 180"), std::string::npos) << page3;
    EXPECT_NE(page3.find("/CropBox [ 10 20 100 200 ]"), std::string::npos) << page3;
    // Nothing in this test sets the bleed box of page 1. It has to stand at 0 0 300 200 although
    // the crop box has shrunk to 10 20 100 200.
    EXPECT_NE(page3.find("/BleedBox [ 0 0 300 200 ]"), std::string::npos) << page3;
    const std::string page5 = Shell("qpdf --show-object=5 " + Quote(saved));
    EXPECT_NE(page5.find("/MediaBox [ 0 0 200 100 ]"), std::string::npos) << page5;
    // The trim box was given as 20 20 30 60 and is stored divided by the user unit of 2, hence 10
    // 10 15 30.
    EXPECT_NE(page5.find("/TrimBox [ 10 10 15 30 ]"), std::string::npos) << page5;
    // The only art box given to this page was the refused one of zero width, so the refusal must
    // not leave an entry behind.
    EXPECT_EQ(page5.find("/ArtBox"), std::string::npos) << page5;
    // Object 2 keeps its /Rotate 90 while page 1 now has 180 in object 3: the setter writes to the
    // page itself and leaves this object alone.
    EXPECT_NE(Shell("qpdf --show-object=2 " + Quote(saved)).find("/Rotate 90"), std::string::npos);
}

TEST_F(QvtPages, ArgumentsAreCheckedInParameterOrder)
{
    Owned doc = Open(WriteScratch("fixture.pdf", PageFixture()));
    double v = 0;
    // The handle and two of the pointers are null at once. The error data starts with "<null>",
    // which shows that the handle is checked before the pointers.
    Outcome failed = Take(QVTPageGetTrimBox(nullptr, nullptr, &v, nullptr, &v));
    EXPECT_EQ(failed.code, WrongParam);
    EXPECT_EQ(failed.data[0], L"<null>");
    failed = Take(QVTPageGetTrimBox(doc.get(), &v, &v, nullptr, &v));
    EXPECT_EQ(failed.code, WrongParam);
    // One digit per output pointer, 1 where it is null. Only the third is null here, hence 0010.
    // The handle is a document and not a page, yet the pointers are reported first.
    EXPECT_EQ(failed.data[0] + failed.data[1] + failed.data[2] + failed.data[3], L"0010");
    EXPECT_EQ(Take(QVTPageGetTrimBox(doc.get(), &v, &v, &v, &v)).code, BadCast);
    // Both the kind of handle and the angle are wrong. BadCast shows that the handle is converted
    // before the angle is checked.
    EXPECT_EQ(Take(QVTPageSetRotation(doc.get(), 45)).code, BadCast);
    EXPECT_EQ(Take(QVTPageGetRotation(PageOf(doc.get(), 1), nullptr)).code, WrongParam);
    EXPECT_EQ(Take(QVTPageScale(doc.get(), 2, 2)).code, BadCast);
    EXPECT_EQ(Take(QVTPageRedactContent(nullptr, 0, 0, 1, 1)).code, WrongParam);
    // Coordinates that are not numbers could not be written.
    EXPECT_EQ(Take(QVTPageSetMediaBox(PageOf(doc.get(), 1), 0, 0, std::nan(""), 1)).code, WrongParam);
    // HUGE_VAL is infinity, refused with the same code as the NaN above.
    EXPECT_EQ(Take(QVTPageSetCropBox(PageOf(doc.get(), 1), 0, 0, HUGE_VAL, 1)).code, WrongParam);
    EXPECT_EQ(QvtPagesHeaderCheckRun(), 0);
}

// Scaling by (2, 2) changes the user unit alone, by (2, 1) the numbers: the
// text that pdftotext finds and the highlight's quadrilateral move with it.
TEST_F(QvtPages, ScalingMovesTextAndAnnotationsWithThePage)
{
    const std::string text = "BT /F1 12 Tf 100 150 Td (Hello) Tj ET";
    const std::string path = WriteScratch(
        "text.pdf", PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                           {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                           {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R"
                               " /Resources << /Font << /F1 6 0 R >> >> /Annots [5 0 R] >>"},
                           {4, StreamObject("", text)},
                           {5, "<< /Type /Annot /Subtype /Highlight /Rect [100 148 130 162]"
                               " /QuadPoints [100 162 130 162 100 148 130 148] >>"},
                           {6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}},
                          "/Root 1 0 R"));
    Owned doc = Open(path, nullptr, 0);
    const QVTPage page = PageOf(doc.get(), 1);
    // One factor is valid in each pair, so a zero or a negative value in either direction is
    // enough for a refusal. The error data carries both factors in the order given.
    for (const auto& bad : {std::make_pair(0.0, 1.0), std::make_pair(1.0, -2.0)}) {
        const Outcome failed = Take(QVTPageScale(page, bad.first, bad.second));
        EXPECT_EQ(failed.code, PdlWrongParam);
        EXPECT_EQ(std::stod(failed.data[0]), bad.first);
        EXPECT_EQ(std::stod(failed.data[1]), bad.second);
    }
    EXPECT_EQ(Failure(QVTPageScale(page, 1, 1)), "");
    EXPECT_EQ(Failure(QVTPageScale(page, 2, 2)), "");
    EXPECT_EQ(Read(QVTPageGetMediaBox, page).Text(), "0.00 0.00 600.00 400.00");
    EXPECT_NE(Shell("qpdf --show-object=3 " + Quote(SaveCopy(doc.get(), "unit.pdf"))).find("/UserUnit 2"),
              std::string::npos);
    // Halving takes back the doubling before it (2 * 0.5 = 1), so the uneven scaling that follows
    // starts from the 300 by 200 page again and its results can be compared with the unedited
    // file.
    EXPECT_EQ(Failure(QVTPageScale(page, 0.5, 0.5)), "");

    EXPECT_EQ(Failure(QVTPageScale(page, 2, 1)), "");
    EXPECT_EQ(Read(QVTPageGetMediaBox, page).Text(), "0.00 0.00 600.00 200.00");
    const std::string saved = SaveCopy(doc.get(), "scaled.pdf");
    // Returns xMin, yMin and xMax of the first word that pdftotext reports. "Hello" is the page's
    // only word, so the first match is the right one.
    const auto words = [&](const std::string& file) {
        std::smatch match;
        const std::string box = Shell("pdftotext -bbox " + Quote(file) + " - 2>/dev/null");
        EXPECT_TRUE(std::regex_search(box, match,
                                      std::regex(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)")re")))
            << box;
        return std::vector<double>{std::stod(match[1]), std::stod(match[2]), std::stod(match[3])};
    };
    const std::vector<double> before = words(path), after = words(saved);
    // The x factor is 2 and the y factor 1: both horizontal edges double and the vertical one
    // stays. The tolerance allows for the rounding in the tool's printed coordinates.
    EXPECT_NEAR(after[0], 2 * before[0], 0.01);
    EXPECT_NEAR(after[1], before[1], 0.01);
    EXPECT_NEAR(after[2], 2 * before[2], 0.01);
    const std::string highlight = Shell("qpdf --show-object=5 " + Quote(saved));
    // The x values double (100 to 200, 130 to 260) and the y values 148 and 162 stay, in the
    // quadrilateral as in the rectangle.
    EXPECT_NE(highlight.find("/QuadPoints [ 200 162 260 162 200 148 260 148 ]"), std::string::npos) << highlight;
    EXPECT_NE(highlight.find("/Rect [ 200 148 260 162 ]"), std::string::npos) << highlight;
}

// Text that redaction cannot remove fails the call with its count and
// leaves the page as it was; the text it can remove goes.
TEST_F(QvtPages, RedactionFailsWhereTextUnderTheBoxWouldStay)
{
    // Each page has the removable "Upright" beside one text that redaction cannot take out:
    // "Inside" is drawn by a form XObject, "Turned" by a text matrix rotated by 30 degrees (cosine
    // 0.866, sine 0.5). Form and font are in the resources of both pages, but the second content
    // stream does not draw the form.
    const struct {
        const char* content;
        const char* stays;
    } cases[] = {
        {"/Fm1 Do BT /F1 12 Tf 100 150 Td (Upright) Tj ET", "Inside"},
        {"BT /F1 12 Tf 0.866 0.5 -0.5 0.866 100 100 Tm (Turned) Tj ET BT /F1 12 Tf 100 150 Td (Upright) Tj ET",
         "Turned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string name = c.stays;
        const std::string path = WriteScratch(
            name + ".pdf",
            PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                   {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                   {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R"
                       " /Resources << /Font << /F1 6 0 R >> /XObject << /Fm1 5 0 R >> >> >>"},
                   {4, StreamObject("", c.content)},
                   {5, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 300 100] "
                                    "/Resources << /Font << /F1 6 0 R >> >>",
                                    "BT /F1 12 Tf 100 40 Td (Inside) Tj ET")},
                   {6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}},
                  "/Root 1 0 R"));
        Owned doc = Open(path, nullptr, 0);
        const QVTPage page = PageOf(doc.get(), 1);
        // The box covers the whole page and so both texts. The error data counts just the one that
        // would stay.
        const Outcome failed = Take(QVTPageRedactContent(page, 0, 0, 300, 200));
        EXPECT_EQ(failed.code, 3010);
        EXPECT_EQ(failed.data[0], L"1");
        // The qdf form writes the streams uncompressed, so the strings of the content and of the
        // form can be searched for as plain text.
        const std::string text =
            Shell("qpdf --qdf --object-streams=disable " + Quote(SaveCopy(doc.get(), name + "-kept.pdf")) + " -");
        // "Upright" could have been removed, but it must still be there: a call that fails for one
        // text removes none of the others.
        EXPECT_NE(text.find("(Upright)"), std::string::npos);
        EXPECT_NE(text.find("(" + name + ")"), std::string::npos);
        // A box that leaves the unremovable text alone removes what it covers.
        EXPECT_EQ(Failure(QVTPageRedactContent(page, 98, 148, 160, 162)), "");
        const std::string after = Shell("pdftotext " + Quote(SaveCopy(doc.get(), name + "-done.pdf")) + " - 2>/dev/null");
        EXPECT_EQ(after.find("Upright"), std::string::npos) << after;
    }
}

TEST_F(QvtPages, ExplicitDestinationsOfEveryFitType)
{
    Owned doc = Open(WriteScratch("fixture.pdf", PageFixture()));
    const QVTPage page = PageOf(doc.get(), 3);
    // NaN marks a coordinate or zoom that is left out. The table has it accepted for left and zoom
    // with fit 0 and for top with fit 2, but refused for bottom with fit 4.
    const double none = std::nan("");
    QVTDestination dest = nullptr;
    // A code of 0 means success, and a null data leaves the error text unchecked. Fit -1 with zoom
    // 0 reports "0" and not "-1", so the zoom is checked before the fit; it is refused for fit 1
    // too. Fit 4 takes its edges in reverse order (left 30, right 10).
    const struct {
        int fit;
        double left, bottom, right, top, zoom;
        int code;
        const wchar_t* data;
    } cases[] = {
        {1, 0, 0, 0, 0, 0, WrongParam, L"0"},  {1, 0, 0, 0, 0, 1, 0, L""},
        {0, none, 0, 0, none, 2, 0, L""},      {0, 100, 0, 0, 700, none, 0, L""},
        {2, 0, 0, 0, none, 1, 0, L""},         {4, 30, 20, 10, 5, 1, 0, L""},
        {4, 1, none, 3, 4, 1, PdlWrongParam, nullptr},
        {8, 0, 0, 0, 0, 1, WrongParam, L"8"}, {-1, 0, 0, 0, 0, 0, WrongParam, L"0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fit);
        // Without this reset, a refused case would find the handle that the previous case has
        // already closed, and the null check below would fail.
        dest = nullptr;
        const Outcome outcome = Take(QVTPageCreateExplicitDest(page, c.fit, c.left, c.bottom, c.right, c.top, c.zoom,
                                                               &dest));
        EXPECT_EQ(outcome.code, c.code);
        if (c.code) {
            if (c.data) {
                EXPECT_EQ(outcome.data[0], c.data);
            }
            EXPECT_EQ(dest, nullptr);
        } else {
            EXPECT_NE(dest, nullptr);
            // A created destination is a handle of its own, which the caller has to close.
            QVTCloseHandle(dest);
        }
    }
    // The zoom is 0 here as well, yet the data names the null page: the handle is checked first.
    EXPECT_EQ(Take(QVTPageCreateExplicitDest(nullptr, 1, 0, 0, 0, 0, 0, &dest)).data[0], L"<null>");
}

} // namespace

namespace {

// The public code each failure of the page functions reaches the caller
// with, in one table; document-layer failures that no C function reaches
// yet are mapped as the C frame maps them.
TEST_F(QvtPages, PublicCodesOfPageFailures)
{
    using namespace Talvorennick;
    const std::string path = WriteScratch("fixture.pdf", PageFixture());
    Owned doc = Open(path, nullptr, 0);
    const QVTPage page = PageOf(doc.get(), 1);
    QVTBitmap bitmap = nullptr;
    // Runs a document-layer call directly and gives the public code for what it throws, or 0 when
    // it throws nothing, which then fails the comparison with the expected code. Exceptions of
    // other types pass through.
    const auto layer = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const CEL::Errors& errors) {
            return QVT::MapErrorCode(errors);
        }
        return 0;
    };
    // Takes the document-layer page out of the public handle, so that calls without a C function
    // can be made on the same page.
    PDL::DAL::Page& dal = *QVT::Cast<QVT::Page>(page).m_Page;
    boost::shared_ptr<PDL::DAL::Document> fresh(new PDL::DAL::Document(PDL::DAL::DocumentOptions()));
    // The calls run while this table is built, in the order of its entries; the loop below merely
    // compares. The two size cases exceed different limits: 40000 * 30000 * 4 is 4.8 billion bytes
    // in total, while 2^29 pixels of 4 bytes make one row of 2^31 bytes, one more than a signed
    // 32-bit integer holds.
    const struct {
        const char* what;
        int code;
        int expected;
    } cases[] = {
        {"stored rotation 45", Take(QVTPageSetRotation(page, 45)).code, 1001},
        {"user unit below 1", layer([&] { dal.SetUserUnit(0.5); }), 3008},
        {"field of a document without form", layer([&] { fresh->GetPage(1)->GetFormField(0); }), 3006},
        {"field index beyond the page's", layer([&] { dal.GetFormField(0); }), 3004},
        {"scale factor 0", Take(QVTPageScale(page, 0, 1)).code, 3008},
        {"40000 x 30000 RGBA",
         Take(QVTPageRender(page, 40000, 30000, 4, 2, nullptr, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, &bitmap, nullptr,
                            nullptr))
             .code,
         2},
        {"a row of 2^31 bytes",
         Take(QVTPageRender(page, 1 << 29, 1, 4, 2, nullptr, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, &bitmap, nullptr,
                            nullptr))
             .code,
         2},
        {"render rotation 45",
         Take(QVTPageRender(page, 2, 2, 1, 2, nullptr, 0, 0, 1, 1, 0, 0, 1, 1, 45, 0, 0, &bitmap, nullptr, nullptr))
             .code,
         1001},
        {"bitmap file that exists", [&] {
             // A minimal bitmap of one pixel, with three 8-bit components and thus a stride of 3
             // bytes. It is complete, so the save fails because of its target: path is the fixture
             // file written at the start of the test.
             std::unique_ptr<QVT::Bitmap> made(new QVT::Bitmap());
             made->m_Width = made->m_Height = 1;
             made->m_Stride = 3;
             made->m_ColorModel = 1;
             made->m_ColorSpace = 2;
             made->m_BitsPerComponent = 8;
             made->m_Samples.Realloc(3, 0);
             Owned owned(QVT::Release(std::move(made)));
             return Take(QVTBitmapSaveToFile(owned.get(), path.c_str())).code;
         }(), 3038},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, c.expected) << c.what;
    // The failed renders were all given this variable for their result, and none of them may have
    // stored a handle in it.
    EXPECT_EQ(bitmap, nullptr);
}

} // namespace

} // namespace QVT_UNITY_ID
