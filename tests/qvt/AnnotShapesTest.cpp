// The functions over line, square, circle, polygon and polyline handles,
// through qvt.h alone: line geometry, caption and measure, line endings,
// interior colour and border effect. What we save is checked with qpdf, and
// a moved line is drawn by pdftoppm, mutool and ourselves.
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

// Page 1 has user unit 2; its roots in this order:
//   0 "ln"  line with /AP, gray /IC [.5 .5 .5], an indirect measure (GEO)
//   1 "bad" line with /AP, a /CO of three numbers, an /IC above 1
//   2 "sq"  square, border width 2, CMYK /IC, no /BE
//   3 "ci"  circle, an /IC of two numbers
//   4 "pg"  polygon with an indirect cloudy /BE of intensity 0.5
//   5 "pl"  polyline with /AP, /LE [/Circle /Diamond], /IC [1 0 0]
//   6 "bx"  square whose indirect /BE has an unknown style
// Page 2 (no user unit): "dr", a red line of width 4 whose appearance is
// drawn in its small /Rect. Page 3, of a negative user unit (counted as 1):
// "neg", a line. Every /M is of the year 2000.
std::string ShapeFixture()
{
    const std::string m = " /M (D:20000101000000Z)";
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 50 50]";
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 300 300] >>"},
            {3, "<< /Type /Page /Parent 2 0 R /UserUnit 2"
                " /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R] >>"},
            {4, "<< /Type /Page /Parent 2 0 R /Annots [17 0 R] >>"},
            {5, "<< /Type /Page /Parent 2 0 R /UserUnit -2 /Annots [18 0 R] >>"},
            {10, "<< /Type /Annot /Subtype /Line /NM (ln) /P 3 0 R /Rect [10 10 60 60] /L [10 10 60 60]"
                 " /C [1 0 0] /IC [0.5 0.5 0.5] /Measure 31 0 R /AP << /N 30 0 R >>" + m + " >>"},
            {11, "<< /Type /Annot /Subtype /Line /NM (bad) /P 3 0 R /Rect [0 0 10 10] /L [0 0 10 10]"
                 " /CO [1 2 3] /IC [0 0 1.5] /AP << /N 30 0 R >>" + m + " >>"},
            {12, "<< /Type /Annot /Subtype /Square /NM (sq) /P 3 0 R /Rect [100 100 140 140] /BS << /W 2 >>"
                 " /IC [0 1 1 0]" + m + " >>"},
            {13, "<< /Type /Annot /Subtype /Circle /NM (ci) /P 3 0 R /Rect [150 100 190 140] /IC [0.2 0.4]" + m +
                     " >>"},
            {14, "<< /Type /Annot /Subtype /Polygon /NM (pg) /P 3 0 R /Rect [10 150 60 200]"
                 " /Vertices [10 150 60 150 35 200] /BE 32 0 R" + m + " >>"},
            {15, "<< /Type /Annot /Subtype /PolyLine /NM (pl) /P 3 0 R /Rect [100 150 150 200]"
                 " /Vertices [100 150 125 200 150 150] /LE [/Circle /Diamond] /IC [1 0 0]"
                 " /AP << /N 30 0 R >>" + m + " >>"},
            {16, "<< /Type /Annot /Subtype /Square /NM (bx) /P 3 0 R /Rect [200 200 240 240] /BE 33 0 R >>"},
            {17, "<< /Type /Annot /Subtype /Line /NM (dr) /P 4 0 R /Rect [50 50 100 100] /L [50 50 100 100]"
                 " /C [1 0 0] /BS << /W 4 >> /AP << /N 34 0 R >>" + m + " >>"},
            {18, "<< /Type /Annot /Subtype /Line /NM (neg) /P 5 0 R /Rect [0 0 10 10] /L [0 0 10 10] >>"},
            {30, StreamObject(form, "0 0 1 RG 0 0 m 50 50 l S")},
            {31, "<< /Type /Measure /Subtype /GEO >>"},
            {32, "<< /S /C /I 0.5 >>"},
            {33, "<< /S /X >>"},
            {34, StreamObject("/Type /XObject /Subtype /Form /BBox [50 50 100 100]", "1 0 0 RG 4 w 50 50 m 100 100 l S")},
        },
        "/Root 1 0 R");
}

enum Root { Ln, Bad, Sq, Ci, Pg, Pl, Bx };

class QvtShapes : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        m_Doc = Open(WriteScratch("shapes.pdf", ShapeFixture()), nullptr, 0);
        m_Roots = RootsOf(PageOf(m_Doc.get(), 1));
    }
    void TearDown() override
    {
        m_Held.clear();
        m_Doc.reset();
        PageTest::TearDown();
    }

    std::vector<QVTAnnot> RootsOf(QVTPage page)
    {
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(QVTPageGetAllAnnots(page, &memory)), "");
        const std::string bytes = TakeBytes(memory);
        std::vector<QVTAnnot> roots(bytes.size() / sizeof(QVTAnnot));
        std::memcpy(roots.data(), bytes.data(), bytes.size());
        for (QVTAnnot annot : roots)
            m_Held.emplace_back(annot);
        return roots;
    }

    QVTAnnot operator[](Root root) const { return m_Roots.at(root); }

    QVTAnnot NewLine(double x1, double y1, double x2, double y2)
    {
        QVTLineAnnot line = nullptr;
        EXPECT_EQ(Failure(QVTPageCreateRootLineAnnot(PageOf(m_Doc.get(), 1), x1, y1, x2, y2, nullptr, &line)), "");
        m_Held.emplace_back(line);
        return line;
    }

    // The year of /M: 2000 until a change stamps it.
    static int Year(QVTAnnot annot)
    {
        int v[8] = {};
        QVTString text = nullptr;
        EXPECT_EQ(Failure(QVTAnnotGetModificationDateTime(annot, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                                                          &v[7], &text)),
                  "");
        TakeText(text);
        return v[0];
    }

    static std::vector<double> Rect(QVTAnnot annot)
    {
        std::vector<double> r(4, -1);
        EXPECT_EQ(Failure(QVTAnnotGetRect(annot, &r[0], &r[1], &r[2], &r[3])), "");
        return r;
    }

    // Saves, checks the file with qpdf and returns the annotation
    // dictionaries of page 1 by their /NM.
    std::function<std::string(const std::string&)> Saved(const std::string& name)
    {
        const std::string path = SaveCopy(m_Doc.get(), name);
        EXPECT_TRUE(QpdfAccepts(path)) << Shell("qpdf --check " + Quote(path) + " 2>&1");
        const std::vector<std::string> annots = QpdfAnnots(path, 1);
        return [annots](const std::string& nm) { return WithEntry(annots, "/NM (" + nm + ")"); };
    }

    Owned m_Doc;
    std::vector<QVTAnnot> m_Roots;
    std::vector<Owned> m_Held;
};

bool Has(const std::string& dictionary, const std::string& pattern)
{
    return std::regex_search(dictionary, std::regex(pattern));
}

struct Case {
    const char* name;
    std::function<QVTError()> call;
    int code;
    std::vector<std::wstring> data;
    // Raised by a converter, which names itself.
    bool converter = false;
};

// Each call fails with one entry of the code and data given; entries of the
// C layer name the C function.
void ExpectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVTError error = c.call();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(QvtTest::Count(error), 1);
        const std::wstring function = Function(error);
        const Outcome outcome = Take(error);
        EXPECT_EQ(outcome.code, c.code);
        if (c.code == BadCast)
            continue;
        for (std::size_t d = 0; d < 4; ++d)
            EXPECT_EQ(outcome.data[d], d < c.data.size() ? c.data[d] : L"<null>") << d;
        if (c.code == WrongParam && !c.converter) {
            EXPECT_NE(function.find(L" QVT"), std::wstring::npos) << std::string(function.begin(), function.end());
        }
    }
}

// Geometry on the page of user unit 2: the segment and the leader lengths
// cross halved and doubled; a moved line drops /AP, stamps /M and keeps
// /Rect over itself; the same segment changes nothing.
TEST_F(QvtShapes, LineGeometry)
{
    const QVTAnnot line = (*this)[Ln], bad = (*this)[Bad];
    double c[4] = {-1, -1, -1, -1};
    ASSERT_EQ(Failure(QVTLineAnnotGetCoordinates(line, &c[0], &c[1], &c[2], &c[3])), "");
    EXPECT_EQ(std::vector<double>(c, c + 4), (std::vector<double>{20, 20, 120, 120}));

    // Inside the stored /Rect [10 10 60 60]: it stays. Then partly outside:
    // it grows over the new line and half the border width.
    ASSERT_EQ(Failure(QVTLineAnnotSetCoordinates(line, 40, 40, 100, 100)), "");
    EXPECT_EQ(Rect(line), (std::vector<double>{20, 20, 120, 120}));
    ASSERT_EQ(Failure(QVTLineAnnotSetCoordinates(line, 10, 20, 30, 40)), "");
    EXPECT_EQ(Rect(line), (std::vector<double>{9, 19, 120, 120}));
    ASSERT_EQ(Failure(QVTLineAnnotGetCoordinates(line, &c[0], &c[1], &c[2], &c[3])), "");
    EXPECT_EQ(std::vector<double>(c, c + 4), (std::vector<double>{10, 20, 30, 40}));
    EXPECT_NE(Year(line), 2000);
    // The segment already held (0 0 10 10 in user space) changes nothing.
    ASSERT_EQ(Failure(QVTLineAnnotSetCoordinates(bad, 0, 0, 20, 20)), "");
    EXPECT_EQ(Year(bad), 2000);

    // Lengths: /LL any sign, extension and offset not below 0 (-0 passes).
    double v = 0;
    ASSERT_EQ(Failure(QVTLineAnnotSetLeaderLineLen(line, 3)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetLeaderLineLen(line, &v)), "");
    EXPECT_EQ(v, 3);
    ASSERT_EQ(Failure(QVTLineAnnotSetLeaderLineLen(line, -4)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetLeaderLineLen(line, &v)), "");
    EXPECT_EQ(v, -4);
    ASSERT_EQ(Failure(QVTLineAnnotSetLeaderLineExtensionLen(line, 5)), "");
    EXPECT_EQ(Result(QVTLineAnnotSetLeaderLineExtensionLen(line, -1)), "3008");
    EXPECT_EQ(Result(QVTLineAnnotSetLeaderLineOffsetLen(line, -1)), "3008");
    EXPECT_EQ(Result(QVTLineAnnotSetLeaderLineLen(line, NAN)), "3008 nan");
    EXPECT_EQ(Result(QVTLineAnnotSetLeaderLineExtensionLen(line, INFINITY)), "3008 inf");
    ASSERT_EQ(Failure(QVTLineAnnotGetLeaderLineExtensionLen(line, &v)), "");
    EXPECT_EQ(v, 5);
    ASSERT_EQ(Failure(QVTLineAnnotSetLeaderLineOffsetLen(line, -0.0)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetLeaderLineOffsetLen(line, &v)), "");
    EXPECT_EQ(v, 0);
    // Every length set stamps /M and keeps /AP, whatever the value held.
    ASSERT_EQ(Failure(QVTLineAnnotSetLeaderLineExtensionLen(bad, 0)), "");
    EXPECT_NE(Year(bad), 2000);
    ASSERT_EQ(Failure(QVTLineAnnotGetLeaderLineOffsetLen(bad, &v)), "");
    EXPECT_EQ(v, 0);

    const auto saved = Saved("geometry.pdf");
    const std::string ln = saved("ln"), b = saved("bad");
    EXPECT_TRUE(Has(ln, "/L \\[ 5 10 15 20 \\]")) << ln;
    EXPECT_FALSE(Has(ln, "/AP")) << ln;
    EXPECT_TRUE(Has(ln, "/Rect \\[ 4\\.5 9\\.5 60 60 \\]")) << ln;
    EXPECT_TRUE(Has(ln, "/LL -2\\b")) << ln;
    EXPECT_TRUE(Has(ln, "/LLE 2\\.5\\b")) << ln;
    // An offset once set is written, also 0; a zero extension is not.
    EXPECT_TRUE(Has(ln, "/LLO -?0\\b")) << ln;
    EXPECT_TRUE(Has(b, "/AP")) << b;
    EXPECT_TRUE(Has(b, "/L \\[ 0 0 10 10 \\]")) << b;
    EXPECT_FALSE(Has(b, "/LLE")) << b;

    // A negative user unit counts as 1: nothing is flipped.
    const QVTAnnot neg = RootsOf(PageOf(m_Doc.get(), 3)).at(0);
    ASSERT_EQ(Failure(QVTLineAnnotSetLeaderLineLen(neg, 3)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetLeaderLineLen(neg, &v)), "");
    EXPECT_EQ(v, 3);
    ASSERT_EQ(Failure(QVTLineAnnotSetLeaderLineExtensionLen(neg, 3)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetCoordinates(neg, &c[0], &c[1], &c[2], &c[3])), "");
    EXPECT_EQ(std::vector<double>(c, c + 4), (std::vector<double>{0, 0, 10, 10}));

    // A new line reads 0 for each length.
    const QVTAnnot fresh = NewLine(0, 0, 10, 10);
    for (const auto get : {QVTLineAnnotGetLeaderLineLen, QVTLineAnnotGetLeaderLineExtensionLen,
                           QVTLineAnnotGetLeaderLineOffsetLen}) {
        v = -1;
        ASSERT_EQ(Failure(get(fresh, &v)), "");
        EXPECT_EQ(v, 0);
    }
}

// A line moved outside its /Rect drops its appearance, which drew the old
// segment, and grows /Rect over the new one: the peers draw it again from its
// entries, whole, and so do we.
TEST_F(QvtShapes, MovedLineDrawnWhole)
{
    const QVTAnnot line = RootsOf(PageOf(m_Doc.get(), 2)).at(0);
    ASSERT_EQ(Failure(QVTLineAnnotSetCoordinates(line, 50, 250, 250, 50)), "");
    const std::vector<double> rect = Rect(line);
    EXPECT_LE(rect[0], 48);
    EXPECT_LE(rect[1], 48);
    EXPECT_GE(rect[2], 252);
    EXPECT_GE(rect[3], 252);

    const std::string path = SaveCopy(m_Doc.get(), "moved.pdf");
    ASSERT_TRUE(QpdfAccepts(path));
    Shell("pdftoppm -r 72 -f 2 -l 2 -singlefile " + Quote(path) + " " + Quote(Scratch("p")) + " 2>/dev/null");
    Shell("mutool draw -q -r 72 -c rgb -o " + Quote(Scratch("m.ppm")) + " " + Quote(path) + " 2 2>/dev/null");
    QVTBitmap bitmap = nullptr;
    ASSERT_EQ(Failure(QVTAnnotRender(line, 300, 300, 1, 2, nullptr, 0, 0, 300, 300, 0, 0, &bitmap)), "");
    const Image ours = TakeImage(bitmap);
    const Image poppler = ReadPpm(Scratch("p.ppm")), mutool = ReadPpm(Scratch("m.ppm"));
    // Points along the line, from near one end to near the other (x, and
    // the row from the top): red in every drawing.
    const int along[][2] = {{55, 55}, {100, 100}, {150, 150}, {200, 200}, {245, 245}};
    for (const Image* image : {&ours, &poppler, &mutool}) {
        ASSERT_EQ(image->width, 300);
        ASSERT_EQ(image->height, 300);
        for (const auto& point : along) {
            const std::string pixel = image->At(point[0], point[1], 3);
            SCOPED_TRACE(std::to_string(point[0]) + " in image " + std::to_string(image - &ours));
            EXPECT_GE(std::uint8_t(pixel[0]), 200);
            EXPECT_LE(std::uint8_t(pixel[1]), 80);
            EXPECT_LE(std::uint8_t(pixel[2]), 80);
        }
    }
}

TEST_F(QvtShapes, LineGeometryArgumentErrors)
{
    const QVTAnnot square = (*this)[Sq];
    const QVTAnnot notAnnot = PageOf(m_Doc.get(), 1);
    double v = 7;
    const std::vector<Case> cases = {
        {"GetCoordinates null", [&] { return QVTLineAnnotGetCoordinates(nullptr, &v, &v, &v, &v); }, WrongParam, {}},
        {"GetCoordinates y1", [&] { return QVTLineAnnotGetCoordinates(notAnnot, &v, nullptr, &v, &v); }, WrongParam,
         {L"0", L"1", L"0", L"0"}},
        {"GetCoordinates kind", [&] { return QVTLineAnnotGetCoordinates(square, &v, &v, &v, &v); }, BadCast, {}},
        {"SetCoordinates null", [&] { return QVTLineAnnotSetCoordinates(nullptr, 0, 0, 1, 1); }, WrongParam, {}},
        {"SetCoordinates family", [&] { return QVTLineAnnotSetCoordinates(notAnnot, 0, 0, 1, 1); }, BadCast, {}},
        {"SetCoordinates kind", [&] { return QVTLineAnnotSetCoordinates(square, 0, 0, 1, 1); }, BadCast, {}},
        {"SetCoordinates NaN", [&] { return QVTLineAnnotSetCoordinates((*this)[Ln], 0, NAN, 1, 1); }, WrongParam,
         {L"0", L"nan", L"1", L"1"}, true},
        {"GetLL null", [&] { return QVTLineAnnotGetLeaderLineLen(nullptr, &v); }, WrongParam, {}},
        {"GetLL out", [&] { return QVTLineAnnotGetLeaderLineLen(square, nullptr); }, WrongParam, {}},
        {"GetLL kind", [&] { return QVTLineAnnotGetLeaderLineLen(square, &v); }, BadCast, {}},
        {"SetLL null", [&] { return QVTLineAnnotSetLeaderLineLen(nullptr, 1); }, WrongParam, {}},
        {"SetLL kind", [&] { return QVTLineAnnotSetLeaderLineLen(square, 1); }, BadCast, {}},
        {"GetLLE out", [&] { return QVTLineAnnotGetLeaderLineExtensionLen(notAnnot, nullptr); }, WrongParam, {}},
        {"GetLLE family", [&] { return QVTLineAnnotGetLeaderLineExtensionLen(notAnnot, &v); }, BadCast, {}},
        {"SetLLE null", [&] { return QVTLineAnnotSetLeaderLineExtensionLen(nullptr, 1); }, WrongParam, {}},
        {"SetLLE kind", [&] { return QVTLineAnnotSetLeaderLineExtensionLen(square, -1); }, BadCast, {}},
        {"GetLLO null", [&] { return QVTLineAnnotGetLeaderLineOffsetLen(nullptr, &v); }, WrongParam, {}},
        {"GetLLO kind", [&] { return QVTLineAnnotGetLeaderLineOffsetLen(square, &v); }, BadCast, {}},
        {"SetLLO null", [&] { return QVTLineAnnotSetLeaderLineOffsetLen(nullptr, 1); }, WrongParam, {}},
        {"SetLLO family", [&] { return QVTLineAnnotSetLeaderLineOffsetLen(notAnnot, 1); }, BadCast, {}},
    };
    ExpectCases(cases);
    EXPECT_EQ(v, 7);
}

// Caption and measure: the defaults of a new line, the flag and position
// (/M only on a real position change), offsets halved on the page of user
// unit 2 and refused for a /CO of three numbers, and the measure subtype
// (never stamping /M) with its indirect dictionary deleted for "RL".
TEST_F(QvtShapes, CaptionAndMeasure)
{
    const QVTAnnot fresh = NewLine(0, 0, 10, 10), line = (*this)[Ln], bad = (*this)[Bad];
    QVTBool display = -1;
    int position = -1;
    double h = -1, v = -1;
    QVTString text = nullptr;
    ASSERT_EQ(Failure(QVTLineAnnotGetDisplayCaption(fresh, &display)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetCaptionPos(fresh, &position)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetCaptionOffset(fresh, &h, &v)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetMeasure(fresh, &text)), "");
    EXPECT_EQ(display, 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(TakeText(text), L"RL");

    // Position 0 on a line without /CP changes nothing, /M included.
    ASSERT_EQ(Failure(QVTLineAnnotSetCaptionPos(bad, 0)), "");
    EXPECT_EQ(Year(bad), 2000);
    ASSERT_EQ(Failure(QVTLineAnnotSetCaptionPos(line, 1)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetCaptionPos(line, &position)), "");
    EXPECT_EQ(position, 1);
    EXPECT_NE(Year(line), 2000);

    ASSERT_EQ(Failure(QVTLineAnnotSetDisplayCaption(line, 7)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetDisplayCaption(line, &display)), "");
    EXPECT_EQ(display, 1);
    // Showing the caption stamps /M even when it does not change.
    ASSERT_EQ(Failure(QVTLineAnnotSetDisplayCaption(bad, 0)), "");
    EXPECT_NE(Year(bad), 2000);

    ASSERT_EQ(Failure(QVTLineAnnotSetCaptionOffset(line, 4, -6)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetCaptionOffset(line, &h, &v)), "");
    EXPECT_EQ(h, 4);
    EXPECT_EQ(v, -6);
    // A pair that cannot be stored whole is not stored in part.
    EXPECT_EQ(Result(QVTLineAnnotSetCaptionOffset(line, 8, NAN)), "2 8 nan");
    h = v = 9;
    // 3005: the /CO of three numbers is inconsistent.
    EXPECT_EQ(Result(QVTLineAnnotGetCaptionOffset(bad, &h, &v)), "3005");
    EXPECT_EQ(Result(QVTLineAnnotSetCaptionOffset(bad, 1, 1)), "3005");
    EXPECT_EQ(h, 9);

    // The measure: GEO, held in an object of its own, goes for "RL".
    ASSERT_EQ(Failure(QVTLineAnnotGetMeasure(line, &text)), "");
    EXPECT_EQ(TakeText(text), L"GEO");
    ASSERT_EQ(Failure(QVTLineAnnotSetMeasure(fresh, L"RL")), "");
    const int stamped = Year(bad);
    ASSERT_EQ(Failure(QVTLineAnnotSetMeasure(bad, L"NTS")), "");
    ASSERT_EQ(Failure(QVTLineAnnotSetMeasure(bad, L"NTS")), "");
    EXPECT_EQ(Year(bad), stamped);
    // 3006: the empty name is no measure.
    EXPECT_EQ(Result(QVTLineAnnotSetMeasure(bad, L"")), "3006");
    EXPECT_EQ(Result(QVTLineAnnotSetMeasure(bad, nullptr)), "2");
    // A character that is no Unicode text, whatever the locale.
    EXPECT_EQ(Take(QVTLineAnnotSetMeasure(bad, L"\xDFFF")).code, CelWrongFormat);
    ASSERT_EQ(Failure(QVTLineAnnotSetMeasure(line, L"RL")), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetMeasure(line, &text)), "");
    EXPECT_EQ(TakeText(text), L"RL");

    const std::string path = SaveCopy(m_Doc.get(), "caption.pdf");
    ASSERT_TRUE(QpdfAccepts(path));
    const std::vector<std::string> annots = QpdfAnnots(path, 1);
    const std::string ln = WithEntry(annots, "/NM (ln)"), b = WithEntry(annots, "/NM (bad)");
    EXPECT_TRUE(Has(ln, "/CO \\[ 2 -3 \\]")) << ln;
    EXPECT_TRUE(Has(ln, "/Cap true")) << ln;
    EXPECT_TRUE(Has(ln, "/CP /Top")) << ln;
    EXPECT_FALSE(Has(ln, "/Measure")) << ln;
    EXPECT_TRUE(Has(b, "/CO \\[ 1 2 3 \\]")) << b;
    EXPECT_FALSE(Has(b, "/Cap")) << b;
    EXPECT_TRUE(Has(b, "/Measure << /Subtype /NTS /Type /Measure >>|/Measure << /Type /Measure /Subtype /NTS >>"))
        << b;
    // The indirect GEO dictionary is no longer in the file.
    EXPECT_EQ(Shell("qpdf --qdf " + Quote(path) + " - 2>/dev/null | grep -c '/Subtype /GEO'"), "0\n");
}

TEST_F(QvtShapes, CaptionAndMeasureArgumentErrors)
{
    const QVTAnnot square = (*this)[Sq];
    const QVTAnnot notAnnot = PageOf(m_Doc.get(), 1);
    QVTBool flag = 7;
    int i = 7;
    double v = 7;
    QVTString text = nullptr;
    const std::vector<Case> cases = {
        {"GetDisplay null", [&] { return QVTLineAnnotGetDisplayCaption(nullptr, &flag); }, WrongParam, {}},
        {"GetDisplay out", [&] { return QVTLineAnnotGetDisplayCaption(notAnnot, nullptr); }, WrongParam, {}},
        {"GetDisplay kind", [&] { return QVTLineAnnotGetDisplayCaption(square, &flag); }, BadCast, {}},
        {"SetDisplay null", [&] { return QVTLineAnnotSetDisplayCaption(nullptr, 1); }, WrongParam, {}},
        {"SetDisplay kind", [&] { return QVTLineAnnotSetDisplayCaption(square, 1); }, BadCast, {}},
        {"GetPos null", [&] { return QVTLineAnnotGetCaptionPos(nullptr, &i); }, WrongParam, {}},
        {"GetPos out", [&] { return QVTLineAnnotGetCaptionPos(square, nullptr); }, WrongParam, {}},
        {"GetPos family", [&] { return QVTLineAnnotGetCaptionPos(notAnnot, &i); }, BadCast, {}},
        {"SetPos null", [&] { return QVTLineAnnotSetCaptionPos(nullptr, 1); }, WrongParam, {}},
        {"SetPos family", [&] { return QVTLineAnnotSetCaptionPos(notAnnot, 2); }, BadCast, {}},
        // The value is tested before the kind.
        {"SetPos 2", [&] { return QVTLineAnnotSetCaptionPos(square, 2); }, WrongParam, {L"2"}},
        {"SetPos -1", [&] { return QVTLineAnnotSetCaptionPos((*this)[Ln], -1); }, WrongParam, {L"-1"}},
        {"SetPos kind", [&] { return QVTLineAnnotSetCaptionPos(square, 1); }, BadCast, {}},
        {"GetOffset null", [&] { return QVTLineAnnotGetCaptionOffset(nullptr, &v, &v); }, WrongParam, {}},
        {"GetOffset second", [&] { return QVTLineAnnotGetCaptionOffset(square, &v, nullptr); }, WrongParam,
         {L"0", L"1"}},
        {"GetOffset kind", [&] { return QVTLineAnnotGetCaptionOffset(square, &v, &v); }, BadCast, {}},
        {"SetOffset null", [&] { return QVTLineAnnotSetCaptionOffset(nullptr, 1, 1); }, WrongParam, {}},
        {"SetOffset kind", [&] { return QVTLineAnnotSetCaptionOffset(square, 1, 1); }, BadCast, {}},
        {"GetMeasure null", [&] { return QVTLineAnnotGetMeasure(nullptr, &text); }, WrongParam, {}},
        {"GetMeasure out", [&] { return QVTLineAnnotGetMeasure(square, nullptr); }, WrongParam, {}},
        {"GetMeasure kind", [&] { return QVTLineAnnotGetMeasure(square, &text); }, BadCast, {}},
        {"SetMeasure null", [&] { return QVTLineAnnotSetMeasure(nullptr, L"RL"); }, WrongParam, {}},
        {"SetMeasure text", [&] { return QVTLineAnnotSetMeasure(square, nullptr); }, WrongParam, {}},
        {"SetMeasure kind", [&] { return QVTLineAnnotSetMeasure(square, L"RL"); }, BadCast, {}},
    };
    ExpectCases(cases);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(text, nullptr);
}

// Line endings of lines and polylines: None (5) by default, any change
// drops /AP, the styles already stored keep /LE and /M, and the names are
// written in the order start, end.
TEST_F(QvtShapes, LineEndings)
{
    const QVTAnnot fresh = NewLine(0, 0, 10, 10), line = (*this)[Ln], polyline = (*this)[Pl];
    int start = -1, end = -1;
    ASSERT_EQ(Failure(QVTLineAnnotGetLineEnding(fresh, &start, &end)), "");
    EXPECT_EQ(start * 10 + end, 55);
    ASSERT_EQ(Failure(QVTPolyLineAnnotGetLineEnding(polyline, &start, &end)), "");
    EXPECT_EQ(start * 10 + end, 12);

    ASSERT_EQ(Failure(QVTLineAnnotSetLineEnding(line, 0, 9)), "");
    ASSERT_EQ(Failure(QVTLineAnnotGetLineEnding(line, &start, &end)), "");
    EXPECT_EQ(start * 10 + end, 9);
    EXPECT_NE(Year(line), 2000);
    // The stored styles again: /AP goes, /M and /LE stay.
    ASSERT_EQ(Failure(QVTPolyLineAnnotSetLineEnding(polyline, 1, 2)), "");
    EXPECT_EQ(Year(polyline), 2000);
    // None and None on a line without /LE: only /AP goes.
    ASSERT_EQ(Failure(QVTLineAnnotSetLineEnding((*this)[Bad], 5, 5)), "");
    EXPECT_EQ(Year((*this)[Bad]), 2000);

    auto saved = Saved("endings.pdf");
    EXPECT_TRUE(Has(saved("ln"), "/LE \\[ /Square /Slash \\]")) << saved("ln");
    EXPECT_TRUE(Has(saved("pl"), "/LE \\[ /Circle /Diamond \\]")) << saved("pl");
    EXPECT_FALSE(Has(saved("pl"), "/AP")) << saved("pl");
    EXPECT_FALSE(Has(saved("bad"), "/AP|/LE")) << saved("bad");

    // Back to None and None: /LE is no longer written.
    ASSERT_EQ(Failure(QVTPolyLineAnnotSetLineEnding(polyline, 5, 5)), "");
    saved = Saved("none.pdf");
    EXPECT_FALSE(Has(saved("pl"), "/LE")) << saved("pl");
}

TEST_F(QvtShapes, LineEndingArgumentErrors)
{
    const QVTAnnot line = (*this)[Ln], polyline = (*this)[Pl];
    const QVTAnnot notAnnot = PageOf(m_Doc.get(), 1);
    int i = 7;
    const std::vector<Case> cases = {
        {"Line get null", [&] { return QVTLineAnnotGetLineEnding(nullptr, &i, &i); }, WrongParam, {}},
        // The outputs are tested one after the other, without data.
        {"Line get start", [&] { return QVTLineAnnotGetLineEnding(line, nullptr, nullptr); }, WrongParam, {}},
        {"Line get end", [&] { return QVTLineAnnotGetLineEnding(line, &i, nullptr); }, WrongParam, {}},
        {"Line get kind", [&] { return QVTLineAnnotGetLineEnding(polyline, &i, &i); }, BadCast, {}},
        {"Line set null", [&] { return QVTLineAnnotSetLineEnding(nullptr, 0, 0); }, WrongParam, {}},
        {"Line set family", [&] { return QVTLineAnnotSetLineEnding(notAnnot, 10, 0); }, BadCast, {}},
        {"Line set 10", [&] { return QVTLineAnnotSetLineEnding(line, 10, 0); }, WrongParam, {L"10"}},
        {"Line set both", [&] { return QVTLineAnnotSetLineEnding(line, -1, 12); }, WrongParam, {L"-1"}},
        // Styles are tested before the kind.
        {"Line set end", [&] { return QVTLineAnnotSetLineEnding(polyline, 0, 10); }, WrongParam, {L"10"}},
        {"Line set kind", [&] { return QVTLineAnnotSetLineEnding(polyline, 0, 9); }, BadCast, {}},
        {"PolyLine get null", [&] { return QVTPolyLineAnnotGetLineEnding(nullptr, &i, &i); }, WrongParam, {}},
        {"PolyLine get end", [&] { return QVTPolyLineAnnotGetLineEnding(polyline, &i, nullptr); }, WrongParam, {}},
        {"PolyLine get kind", [&] { return QVTPolyLineAnnotGetLineEnding(line, &i, &i); }, BadCast, {}},
        {"PolyLine set null", [&] { return QVTPolyLineAnnotSetLineEnding(nullptr, 0, 0); }, WrongParam, {}},
        {"PolyLine set -1", [&] { return QVTPolyLineAnnotSetLineEnding(line, -1, 0); }, WrongParam, {L"-1"}},
        {"PolyLine set kind", [&] { return QVTPolyLineAnnotSetLineEnding(line, 0, 0); }, BadCast, {}},
    };
    ExpectCases(cases);
    EXPECT_EQ(i, 7);
    // The refused calls changed nothing.
    int start = -1, end = -1;
    ASSERT_EQ(Failure(QVTPolyLineAnnotGetLineEnding(polyline, &start, &end)), "");
    EXPECT_EQ(start * 10 + end, 12);
}

// The five interior-colour pairs, one table.
struct InteriorPair {
    const char* kind;
    Root root;
    QVTError (*get)(QVTHandle, double*, double*, double*, QVTBool*);
    QVTError (*set)(QVTHandle, double, double, double, QVTBool);
};
const InteriorPair interiorPairs[] = {
    {"line", Ln, QVTLineAnnotGetInteriorColor, QVTLineAnnotSetInteriorColor},
    {"square", Sq, QVTSquareAnnotGetInteriorColor, QVTSquareAnnotSetInteriorColor},
    {"circle", Ci, QVTCircleAnnotGetInteriorColor, QVTCircleAnnotSetInteriorColor},
    {"polygon", Pg, QVTPolygonAnnotGetInteriorColor, QVTPolygonAnnotSetInteriorColor},
    {"polyline", Pl, QVTPolyLineAnnotGetInteriorColor, QVTPolyLineAnnotSetInteriorColor},
};

// What each kind reads from its stored /IC; a set colour reads back
// quantised to bytes, stored as one gray value when equal; the stored colour
// again keeps /M; no colour removes /IC; /AP stays.
TEST_F(QvtShapes, InteriorColour)
{
    const auto read = [](const InteriorPair& pair, QVTAnnot annot) {
        std::vector<double> c(4, -1);
        QVTBool none = -1;
        EXPECT_EQ(Failure(pair.get(annot, &c[0], &c[1], &c[2], &none)), "") << pair.kind;
        c[3] = none;
        return c;
    };
    const double half = 128 / 255.0;
    const std::vector<std::vector<double>> stored = {
        {half, half, half, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}};
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(read(interiorPairs[k], (*this)[interiorPairs[k].root]), stored[k]) << interiorPairs[k].kind;
    EXPECT_EQ(half, 0.5019607843137255);
    // A stored component above 1 fails the read, writing nothing.
    std::vector<double> c(3, 9);
    QVTBool none = 9;
    const Outcome above = Take(QVTLineAnnotGetInteriorColor((*this)[Bad], &c[0], &c[1], &c[2], &none));
    EXPECT_EQ(above.code, PdlWrongParam);
    EXPECT_EQ(above.data[2], L"1.5");
    EXPECT_EQ(c, std::vector<double>(3, 9));
    EXPECT_EQ(none, 9);

    // The polyline's /IC [1 0 0] set again: nothing changes, /M included.
    // The line's /IC [.5 .5 .5] becomes one gray number: a change.
    ASSERT_EQ(Failure(QVTPolyLineAnnotSetInteriorColor((*this)[Pl], 1, 0, 0, 0)), "");
    EXPECT_EQ(Year((*this)[Pl]), 2000);
    ASSERT_EQ(Failure(QVTLineAnnotSetInteriorColor((*this)[Ln], .5, .5, .5, 0)), "");
    EXPECT_NE(Year((*this)[Ln]), 2000);

    // Every kind: a colour of three, one of bytes 0 and 255, a gray, and
    // none on the last (its components still in range).
    for (const InteriorPair& pair : interiorPairs) {
        SCOPED_TRACE(pair.kind);
        const QVTAnnot annot = (*this)[pair.root];
        ASSERT_EQ(Failure(pair.set(annot, .2, .4, .6, 0)), "");
        EXPECT_EQ(read(pair, annot), (std::vector<double>{.2, .4, .6, 0}));
        EXPECT_NE(Year(annot), 2000);
        ASSERT_EQ(Failure(pair.set(annot, -0.0, 1, 1, 0)), "");
        EXPECT_EQ(read(pair, annot), (std::vector<double>{0, 1, 1, 0}));
        ASSERT_EQ(Failure(pair.set(annot, .5, .5, .5, 0)), "");
        EXPECT_EQ(read(pair, annot), (std::vector<double>{half, half, half, 0}));
    }
    ASSERT_EQ(Failure(QVTCircleAnnotSetInteriorColor((*this)[Ci], 0, 1, 0, 1)), "");
    EXPECT_EQ(read(interiorPairs[2], (*this)[Ci]), (std::vector<double>{0, 0, 0, 1}));

    const auto saved = Saved("interior.pdf");
    EXPECT_TRUE(Has(saved("sq"), "/IC \\[ 0\\.50196078\\d* \\]")) << saved("sq");
    EXPECT_TRUE(Has(saved("pl"), "/AP")) << saved("pl");
    EXPECT_FALSE(Has(saved("ci"), "/IC")) << saved("ci");
}

TEST_F(QvtShapes, InteriorColourArgumentErrors)
{
    const QVTAnnot circle = (*this)[Ci];
    const QVTAnnot notAnnot = PageOf(m_Doc.get(), 1);
    double v = 7;
    QVTBool flag = 7;
    std::vector<Case> cases;
    for (const InteriorPair& pair : interiorPairs) {
        const std::string kind = pair.kind;
        // Another kind for each: the circle, or the square for the circle pair.
        const QVTAnnot other = pair.root == Ci ? (*this)[Sq] : circle;
        const auto get = pair.get;
        const auto set = pair.set;
        const std::vector<Case> one = {
            {"get null", [=, &v, &flag] { return get(nullptr, &v, &v, &v, &flag); }, WrongParam, {}},
            {"get outs", [=, &v] { return get(other, &v, &v, &v, nullptr); }, WrongParam, {L"0", L"0", L"0", L"1"}},
            {"get kind", [=, &v, &flag] { return get(other, &v, &v, &v, &flag); }, BadCast, {}},
            {"get family", [=, &v, &flag] { return get(notAnnot, &v, &v, &v, &flag); }, BadCast, {}},
            {"set null", [=] { return set(nullptr, 1, 1, 1, 0); }, WrongParam, {}},
            // The components are tested before the handle, also with none.
            {"set red", [=] { return set(other, 5, 0, 0, 0); }, WrongParam, {L"5", L"0", L"0"}},
            {"set NaN", [=] { return set(notAnnot, 0, NAN, 0, 1); }, WrongParam, {L"0", L"nan", L"0"}},
            {"set over", [=] { return set(other, 0, 0, 1.0000001, 0); }, WrongParam, {L"0", L"0", L"1.0000001"}},
            {"set none", [=] { return set(other, 2, 0, 0, 1); }, WrongParam, {L"2", L"0", L"0"}},
            {"set kind", [=] { return set(other, 1, 1, 1, 0); }, BadCast, {}},
        };
        for (const Case& c : one) {
            SCOPED_TRACE(kind);
            ExpectCases({c});
        }
    }
    EXPECT_EQ(v, 7);
    EXPECT_EQ(flag, 7);
}

// The border-effect twins of squares, circles and polygons.
struct EffectQuad {
    const char* kind;
    Root root;
    QVTError (*getStyle)(QVTHandle, int*);
    QVTError (*setStyle)(QVTHandle, int);
    QVTError (*getIntensity)(QVTHandle, double*);
    QVTError (*setIntensity)(QVTHandle, double);
};
const EffectQuad effectQuads[] = {
    {"square", Sq, QVTSquareAnnotGetBorderEffect, QVTSquareAnnotSetBorderEffect,
     QVTSquareAnnotGetBorderEffectIntensity, QVTSquareAnnotSetBorderEffectIntensity},
    {"circle", Ci, QVTCircleAnnotGetBorderEffect, QVTCircleAnnotSetBorderEffect,
     QVTCircleAnnotGetBorderEffectIntensity, QVTCircleAnnotSetBorderEffectIntensity},
    {"polygon", Pg, QVTPolygonAnnotGetBorderEffect, QVTPolygonAnnotSetBorderEffect,
     QVTPolygonAnnotGetBorderEffectIntensity, QVTPolygonAnnotSetBorderEffectIntensity},
};

// Style and intensity independent of each other, read back as set (the
// intensity unscaled on the page of user unit 2); a cloudy border grows
// QVTAnnotGetRect by 7 · width · intensity while the stored /Rect stays; an
// effect in an object of its own changes in place.
TEST_F(QvtShapes, BorderEffect)
{
    const auto style = [](const EffectQuad& quad, QVTAnnot annot) {
        int s = -1;
        EXPECT_EQ(Failure(quad.getStyle(annot, &s)), "") << quad.kind;
        return s;
    };
    const auto intensity = [](const EffectQuad& quad, QVTAnnot annot) {
        double i = -1;
        EXPECT_EQ(Failure(quad.getIntensity(annot, &i)), "") << quad.kind;
        return i;
    };
    const EffectQuad &square = effectQuads[0], &circle = effectQuads[1], &polygon = effectQuads[2];
    const QVTAnnot sq = (*this)[Sq], ci = (*this)[Ci], pg = (*this)[Pg];
    EXPECT_EQ(style(square, sq), 0);
    EXPECT_EQ(intensity(square, sq), 0);
    EXPECT_EQ(style(polygon, pg), 1);
    EXPECT_EQ(intensity(polygon, pg), .5);

    // Cloudy at 1.5 on the square of border width 2 (4 in page units).
    const std::vector<double> before = Rect(sq);
    ASSERT_EQ(Failure(square.setStyle(sq, 1)), "");
    ASSERT_EQ(Failure(square.setIntensity(sq, 1.5)), "");
    EXPECT_EQ(style(square, sq), 1);
    EXPECT_EQ(intensity(square, sq), 1.5);
    const std::vector<double> after = Rect(sq);
    const double margin = 10.5 * 4;
    EXPECT_EQ(after, (std::vector<double>{before[0] - margin, before[1] - margin, before[2] + margin,
                                          before[3] + margin}));
    EXPECT_NE(Year(sq), 2000);

    // Intensity alone on the circle: style stays 0, no /S written. 0 and 2
    // are accepted; out of range, infinite and NaN are refused.
    ASSERT_EQ(Failure(circle.setIntensity(ci, 2)), "");
    ASSERT_EQ(Failure(circle.setIntensity(ci, 0)), "");
    ASSERT_EQ(Failure(circle.setIntensity(ci, 1.25)), "");
    EXPECT_EQ(style(circle, ci), 0);
    for (const double wrong : {-0.1, 2.0001, double(INFINITY), double(-INFINITY), double(NAN)})
        EXPECT_EQ(Take(circle.setIntensity(ci, wrong)).code, PdlWrongParam) << wrong;
    EXPECT_EQ(intensity(circle, ci), 1.25);

    // Style 0 on the polygon: the indirect effect keeps its intensity; the
    // stored style set again still stamps /M.
    ASSERT_EQ(Failure(polygon.setStyle(pg, 0)), "");
    EXPECT_EQ(intensity(polygon, pg), .5);
    EXPECT_NE(Year(pg), 2000);

    // An unknown style reads as no effect and stays in the file when the
    // intensity changes.
    EXPECT_EQ(style(square, (*this)[Bx]), 0);
    ASSERT_EQ(Failure(square.setIntensity((*this)[Bx], 1)), "");

    const std::string path = SaveCopy(m_Doc.get(), "effect.pdf");
    ASSERT_TRUE(QpdfAccepts(path));
    const std::vector<std::string> annots = QpdfAnnots(path, 1);
    const std::string sqSaved = WithEntry(annots, "/NM (sq)");
    EXPECT_TRUE(Has(sqSaved, "/BE << /I 1\\.5 /S /C >>|/BE << /S /C /I 1\\.5 >>")) << sqSaved;
    EXPECT_TRUE(Has(sqSaved, "/Rect \\[ 100 100 140 140 \\]")) << sqSaved;
    EXPECT_TRUE(Has(WithEntry(annots, "/NM (ci)"), "/BE << /I 1\\.25 >>")) << WithEntry(annots, "/NM (ci)");
    const std::string effect = QpdfObject(path, Referenced(WithEntry(annots, "/NM (pg)"), "BE"));
    EXPECT_TRUE(Has(effect, "^<< /I 0?\\.5 >>")) << effect;
    const std::string unknown = QpdfObject(path, Referenced(WithEntry(annots, "/NM (bx)"), "BE"));
    EXPECT_TRUE(Has(unknown, "/S /X")) << unknown;
    EXPECT_TRUE(Has(unknown, "/I 1\\b")) << unknown;

    // Every member on its main road: cloudy at 1 reads back.
    for (const EffectQuad& quad : effectQuads) {
        const QVTAnnot annot = (*this)[quad.root];
        ASSERT_EQ(Failure(quad.setStyle(annot, 1)), "") << quad.kind;
        ASSERT_EQ(Failure(quad.setIntensity(annot, 1)), "") << quad.kind;
        EXPECT_EQ(style(quad, annot), 1);
        EXPECT_EQ(intensity(quad, annot), 1);
    }
    // Style 0 on a new square adds an effect written with no entries.
    QVTSquareAnnot fresh = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootSquareAnnot(PageOf(m_Doc.get(), 1), 0, 0, 10, 10, L"new", &fresh)), "");
    m_Held.emplace_back(fresh);
    EXPECT_EQ(style(square, fresh), 0);
    ASSERT_EQ(Failure(square.setStyle(fresh, 0)), "");
    const auto saved = Saved("empty-effect.pdf");
    EXPECT_TRUE(Has(saved("new"), "/BE << >>")) << saved("new");
}

TEST_F(QvtShapes, BorderEffectArgumentErrors)
{
    const QVTAnnot line = (*this)[Ln];
    const QVTAnnot notAnnot = PageOf(m_Doc.get(), 1);
    int i = 7;
    double v = 7;
    for (const EffectQuad& quad : effectQuads) {
        SCOPED_TRACE(quad.kind);
        const QVTAnnot own = (*this)[quad.root];
        const std::vector<Case> cases = {
            {"get null", [&] { return quad.getStyle(nullptr, &i); }, WrongParam, {}},
            {"get out", [&] { return quad.getStyle(own, nullptr); }, WrongParam, {}},
            {"get kind", [&] { return quad.getStyle(line, &i); }, BadCast, {}},
            {"set null", [&] { return quad.setStyle(nullptr, 1); }, WrongParam, {}},
            {"set family", [&] { return quad.setStyle(notAnnot, 5); }, BadCast, {}},
            // The style is tested before the kind.
            {"set 2", [&] { return quad.setStyle(line, 2); }, WrongParam, {L"2"}},
            {"set -1", [&] { return quad.setStyle(own, -1); }, WrongParam, {L"-1"}},
            {"set kind", [&] { return quad.setStyle(line, 1); }, BadCast, {}},
            {"intensity get null", [&] { return quad.getIntensity(nullptr, &v); }, WrongParam, {}},
            {"intensity get out", [&] { return quad.getIntensity(own, nullptr); }, WrongParam, {}},
            {"intensity get family", [&] { return quad.getIntensity(notAnnot, &v); }, BadCast, {}},
            {"intensity set null", [&] { return quad.setIntensity(nullptr, 1); }, WrongParam, {}},
            {"intensity set kind", [&] { return quad.setIntensity(line, 1); }, BadCast, {}},
            {"intensity set range", [&] { return quad.setIntensity(own, 2.5); }, PdlWrongParam, {L"2.5"}},
        };
        ExpectCases(cases);
    }
    EXPECT_EQ(i, 7);
    EXPECT_EQ(v, 7);
    // No refused style added a /BE.
    const std::string path = SaveCopy(m_Doc.get(), "refused.pdf");
    EXPECT_TRUE(QpdfAccepts(path));
    EXPECT_FALSE(Has(WithEntry(QpdfAnnots(path, 1), "/NM (sq)"), "/BE"));
}

} // namespace

} // namespace QVT_UNITY_ID
