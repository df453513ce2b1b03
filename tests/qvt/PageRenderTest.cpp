// QVTPageRender: what is drawn and where, beside mutool and pdftoppm, the
// bitmap it makes, progress and cancelling.
#include <cstdio>
#include <vector>

#include "BitmapTestSupport.h"
#include "PageTestSupport.h"
#include "pdl/cos/CorpusSupport.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;

namespace {

const std::string White("\xFF\xFF\xFF", 3);

bool IsRed(const std::string& pixel)
{
    return pixel.size() == 3 && std::uint8_t(pixel[0]) > 200 && std::uint8_t(pixel[1]) < 60 &&
           std::uint8_t(pixel[2]) < 60;
}

class QvtPageRender : public PageTest {
protected:
    // Page `page` (caller units) of width x height, RGB unless told.
    Image Render(QVTPage page, int width, int height, double x1, double y1, double x2, double y2, int rotation = 0,
                 QVTBool annotations = 1, int model = 1, const double* background = nullptr)
    {
        QVTBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(QVTPageRender(page, width, height, model, model == 0 ? 1 : 2, background, x1, y1, x2, y2,
                                        x1, y1, x2, y2, rotation, 0, annotations, &bitmap, nullptr, nullptr)),
                  "");
        return TakeImage(bitmap);
    }
};

// The square flagged Hidden and the one whose optional content is off leave
// no pixel, as in both peers; the widget is drawn. The page of user unit 2
// shows 400 x 200 of the caller's units.
TEST_F(QvtPageRender, HiddenAndOffAnnotationsAreLeftOutAsThePeersDo)
{
    const std::string path = WriteScratch("fixture.pdf", PageFixture());
    Owned doc = Open(path);
    const QVTPage page = PageOf(doc.get(), 3);
    const Image ours = Render(page, 400, 200, 0, 0, 400, 200);
    ASSERT_EQ(ours.stride, 1200);
    Shell("mutool draw -q -r 72 -c rgb -o " + Quote(Scratch("m.ppm")) + " " + Quote(path) + " 3 2>/dev/null");
    Shell("pdftoppm -r 72 -f 3 -l 3 -singlefile " + Quote(path) + " " + Quote(Scratch("p")) + " 2>/dev/null");
    const Image mutool = ReadPpm(Scratch("m.ppm")), poppler = ReadPpm(Scratch("p.ppm"));
    ASSERT_EQ(mutool.width, 400);
    ASSERT_EQ(poppler.width, 200);
    // Centres of the hidden square, the square that is off, and the widget,
    // in user space; ours and mutool's at 2 pixels per unit, poppler's at 1.
    const int centres[3][2] = {{60, 60}, {120, 60}, {170, 60}};
    for (int i = 0; i < 3; ++i) {
        const int x = centres[i][0], y = centres[i][1];
        SCOPED_TRACE(i);
        const bool drawn = i == 2;
        EXPECT_EQ(IsRed(ours.At(2 * x, 200 - 2 * y, 3)), drawn);
        EXPECT_EQ(IsRed(mutool.At(2 * x, 200 - 2 * y, 3)), drawn);
        EXPECT_EQ(IsRed(poppler.At(x, 100 - y, 3)), drawn);
        if (!drawn) {
            EXPECT_EQ(ours.At(2 * x, 200 - 2 * y, 3), White);
        }
    }
    // Without annotations the fields are not drawn either.
    EXPECT_EQ(Render(page, 400, 200, 0, 0, 400, 200, 0, 0).At(340, 80, 3), White);
}

TEST_F(QvtPageRender, RotationsCornersAndTheBackground)
{
    Owned doc = Open(WriteScratch("fixture.pdf", PageFixture()));
    const QVTPage page = PageOf(doc.get(), 3);
    const Image r270 = Render(page, 100, 200, 0, 0, 400, 200, 270);
    EXPECT_EQ(r270.bytes, Render(page, 100, 200, 0, 0, 400, 200, -90).bytes);
    EXPECT_EQ(Render(page, 100, 200, 0, 0, 400, 200, 90).bytes, Render(page, 100, 200, 0, 0, 400, 200, 450).bytes);
    EXPECT_NE(r270.bytes, Render(page, 100, 200, 0, 0, 400, 200, 90).bytes);
    // The widget turns with the page: a quarter turn clockwise puts its
    // rectangle (user x 150 to 190) near the bottom.
    EXPECT_TRUE(IsRed(Render(page, 100, 200, 0, 0, 400, 200, 90).At(50, 170, 3)));
    EXPECT_EQ(Render(page, 200, 100, 400, 200, 0, 0).bytes, Render(page, 200, 100, 0, 0, 400, 200).bytes);

    // One row holds the background alone; RGBA starts white with alpha 0.
    const Image row = Render(page, 50, 1, 0, 0, 400, 200);
    EXPECT_EQ(row.bytes, std::string(150, '\xFF'));
    const Image clear = Render(PageOf(doc.get(), 1), 4, 3, 0, 0, 300, 200, 0, 0, 4);
    EXPECT_EQ(clear.stride, 16);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(clear.bytes.substr(i * 4, 4), std::string("\xFF\xFF\xFF\x00", 4));
    const double gray = 0.5;
    EXPECT_EQ(Render(PageOf(doc.get(), 1), 3, 2, 0, 0, 300, 200, 0, 1, 0, &gray).bytes, std::string(6, '\x80'));

    // An area drawn inside the area shown keeps the rest at the background;
    // one outside it fails.
    QVTBitmap bitmap = nullptr;
    ASSERT_EQ(Failure(QVTPageRender(page, 400, 200, 1, 2, nullptr, 0, 0, 400, 200, 0, 0, 320, 200, 0, 0, 1, &bitmap,
                                    nullptr, nullptr)),
              "");
    EXPECT_EQ(TakeImage(bitmap).At(340, 80, 3), White);
    const Outcome missed = QvtTest::Take(QVTPageRender(page, 10, 10, 1, 2, nullptr, 0, 0, 400, 200, 500, 500, 600,
                                                       600, 0, 0, 1, &bitmap, nullptr, nullptr));
    EXPECT_EQ(missed.code, PdlWrongParam);
}

// DeviceGray is gray of gamma 2.2, as every peer paints it: flat fills of
// `g` match pdftoppm within 3 levels in an RGB bitmap, as does the same gray
// set by `rg`, and pass unchanged into a gray bitmap of gamma 2.2.
TEST_F(QvtPageRender, DeviceGrayFillsMatchThePeers)
{
    const double levels[] = {0, 0.25, 0.5, 0.75, 1};
    std::string content;
    for (int i = 0; i < 5; ++i) {
        const std::string x = std::to_string(20 * i), v = std::to_string(levels[i]);
        content += v + " g " + x + " 0 20 10 re f " + v + " " + v + " " + v + " rg " + x + " 10 20 10 re f ";
    }
    const std::string path = WriteScratch(
        "gray.pdf", PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                           {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                           {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 20] /Contents 4 0 R >>"},
                           {4, StreamObject("", content)}},
                          "/Root 1 0 R"));
    Owned doc = Open(path);
    const QVTPage page = PageOf(doc.get(), 1);
    const Image rgb = Render(page, 100, 20, 0, 0, 100, 20, 0, 0);
    const Image gray = Render(page, 100, 20, 0, 0, 100, 20, 0, 0, 0);
    Shell("pdftoppm -r 72 -singlefile " + Quote(path) + " " + Quote(Scratch("p")) + " 2>/dev/null");
    const Image poppler = ReadPpm(Scratch("p.ppm"));
    ASSERT_EQ(poppler.width, 100);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(levels[i]);
        const int x = 20 * i + 10;
        const int peer = std::uint8_t(poppler.At(x, 15, 3)[0]);
        for (char c : rgb.At(x, 15, 3) + rgb.At(x, 5, 3))
            EXPECT_NEAR(std::uint8_t(c), peer, 3);
        EXPECT_NEAR(std::uint8_t(gray.At(x, 15, 1)[0]), 255 * levels[i], 1);
    }
}

// The faults folder's glyph W shown in mode 7, the mode set to 0 again
// before ET, then a blue fill of the whole page: the glyph clips the fill,
// as in both peers, which paint W blue and nothing else.
TEST_F(QvtPageRender, GlyphsShownInAClippingModeClipWhateverTheModeAtET)
{
    const std::string path = Talvorennick::PDL::COS::Testing::CorpusFaultFile(
        "hostile/render-text-clip-mode-reset-before-ET-not-clipped.pdf");
    if (path.empty())
        GTEST_SKIP() << "no ../shared/corpus-faults beside the repository";
    Owned doc = Open(path);
    const Image ours = Render(PageOf(doc.get(), 1), 200, 200, 0, 0, 200, 200);
    Shell("mutool draw -q -r 72 -o " + Quote(Scratch("m.ppm")) + " " + Quote(path) + " 1 2>/dev/null");
    Shell("pdftoppm -r 72 -singlefile " + Quote(path) + " " + Quote(Scratch("p")) + " 2>/dev/null");
    const Image mutool = ReadPpm(Scratch("m.ppm")), poppler = ReadPpm(Scratch("p.ppm"));
    const auto blue = [](const Image& image) {
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::string pixel = image.At(x, y, 3);
                count += std::uint8_t(pixel[2]) > 200 && std::uint8_t(pixel[0]) < 60;
            }
        return count;
    };
    ASSERT_EQ(poppler.width, 200);
    ASSERT_EQ(mutool.width, 200);
    const int peers = blue(poppler);
    EXPECT_GT(peers, 200);
    EXPECT_NEAR(blue(mutool), peers, peers / 10);
    EXPECT_NEAR(blue(ours), peers, peers / 10);
    // Beside the glyph the page stays white.
    EXPECT_EQ(ours.At(150, 100, 3), White);
}

// A page 100.5 by 50.5 points at 72 dpi, laid out on the peers' grid (101 by
// 51 pixels, top-left corner on the first pixel) with the page box as the
// area drawn: a dark image bleeding over the page's edges covers the last,
// partly covered column and row as in both peers; no light line is left.
TEST_F(QvtPageRender, APageOfFractionalSizeCoversItsLastColumnAndRow)
{
    const std::string dark("\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E\x1E", 12);
    const std::string path = WriteScratch(
        "bleed.pdf",
        PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
               {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
               {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100.5 50.5] /Contents 4 0 R"
                   " /Resources << /XObject << /Im 5 0 R >> >> >>"},
               {4, StreamObject("", "q 110 0 0 60 -5 -5 cm /Im Do Q")},
               {5, StreamObject("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB"
                                " /BitsPerComponent 8",
                                dark)}},
              "/Root 1 0 R"));
    Owned doc = Open(path);
    QVTBitmap bitmap = nullptr;
    ASSERT_EQ(Failure(QVTPageRender(PageOf(doc.get(), 1), 101, 51, 1, 2, nullptr, 0, -0.5, 101, 50.5, 0, 0, 100.5,
                                    50.5, 0, 0, 0, &bitmap, nullptr, nullptr)),
              "");
    const Image ours = TakeImage(bitmap);
    Shell("mutool draw -q -r 72 -c rgb -o " + Quote(Scratch("m.ppm")) + " " + Quote(path) + " 1 2>/dev/null");
    Shell("pdftoppm -r 72 -singlefile " + Quote(path) + " " + Quote(Scratch("p")) + " 2>/dev/null");
    const Image mutool = ReadPpm(Scratch("m.ppm")), poppler = ReadPpm(Scratch("p.ppm"));
    ASSERT_EQ(mutool.width, 101);
    ASSERT_EQ(poppler.height, 51);
    const int at[][2] = {{100, 5}, {100, 25}, {100, 50}, {10, 50}, {60, 50}, {50, 25}};
    for (const auto& p : at) {
        SCOPED_TRACE(std::to_string(p[0]) + "," + std::to_string(p[1]));
        const int ourValue = std::uint8_t(ours.At(p[0], p[1], 3)[0]);
        EXPECT_NEAR(ourValue, std::uint8_t(mutool.At(p[0], p[1], 3)[0]), 8);
        EXPECT_NEAR(ourValue, std::uint8_t(poppler.At(p[0], p[1], 3)[0]), 8);
    }
}

TEST_F(QvtPageRender, ChecksInParameterOrder)
{
    Owned doc = Open(WriteScratch("fixture.pdf", PageFixture()));
    const QVTPage page = PageOf(doc.get(), 1);
    QVTBitmap bitmap = nullptr;
    const auto render = [&](QVTPage p, int w, int h, int model, int space, int adjustment, QVTBitmap* out) {
        return QvtTest::Take(QVTPageRender(p, w, h, model, space, nullptr, 0, 0, 300, 200, 0, 0, 300, 200, 0,
                                           adjustment, 0, out, nullptr, nullptr));
    };
    Outcome o = render(nullptr, 0, 0, 9, 9, 9, nullptr);
    EXPECT_EQ(o.code, WrongParam);
    EXPECT_EQ(o.data[0], L"<null>");
    o = render(page, 0, -3, 1, 2, 0, &bitmap);
    EXPECT_EQ(o.data[0] + L" " + o.data[1], L"0 -3");
    EXPECT_EQ(render(page, 1, 1, 1, 2, 0, nullptr).code, WrongParam);
    EXPECT_EQ(render(doc.get(), 1, 1, 1, 2, 0, &bitmap).code, 4001);
    const struct {
        int model, space, adjustment;
        const wchar_t* data;
    } cases[] = {{0, 2, 0, L"2"}, {4, 1, 0, L"1"}, {2, 2, 0, L"2"}, {3, 0, 0, L"3"}, {1, 2, -1, L"-1"}, {1, 2, 4, L"4"}};
    for (const auto& c : cases) {
        o = render(page, 2, 2, c.model, c.space, c.adjustment, &bitmap);
        EXPECT_EQ(o.code, WrongParam) << c.model;
        EXPECT_EQ(o.data[0], c.data) << c.model;
    }
    EXPECT_EQ(bitmap, nullptr);
}

// Up to three runs reach the callback: the content, the annotations, the
// fields; a non-zero answer cancels, and no bitmap is made.
TEST_F(QvtPageRender, ProgressRunsAndCancelling)
{
    Owned doc = Open(WriteScratch("fixture.pdf", PageFixture()));
    const QVTPage page = PageOf(doc.get(), 3);
    struct Calls {
        std::vector<int> percents;
        bool cancel = false;
    };
    const QVTMonitor monitor = [](void* data, int, int percent) {
        Calls& calls = *static_cast<Calls*>(data);
        calls.percents.push_back(percent);
        return calls.cancel ? 1 : 0;
    };
    for (QVTBool annotations : {0, 1}) {
        Calls calls;
        QVTBitmap bitmap = nullptr;
        ASSERT_EQ(Failure(QVTPageRender(page, 40, 20, 1, 2, nullptr, 0, 0, 400, 200, 0, 0, 400, 200, 0, 0,
                                        annotations, &bitmap, monitor, &calls)),
                  "");
        Owned owned(bitmap);
        int runs = 0;
        for (int percent : calls.percents)
            runs += percent == 100;
        EXPECT_EQ(runs, annotations ? 3 : 1);
    }
    Calls cancelling;
    cancelling.cancel = true;
    QVTBitmap bitmap = nullptr;
    const Outcome o = QvtTest::Take(QVTPageRender(page, 40, 20, 1, 2, nullptr, 0, 0, 400, 200, 0, 0, 400, 200, 0, 0,
                                                  1, &bitmap, monitor, &cancelling));
    EXPECT_EQ(o.code, CelAborted);
    EXPECT_EQ(bitmap, nullptr);
}

} // namespace

} // namespace QVT_UNITY_ID
