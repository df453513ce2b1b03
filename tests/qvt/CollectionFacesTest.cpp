// Japanese, Chinese and Korean text in fonts that are not embedded, drawn
// with the shipped faces that hold the glyphs of the four collections and
// set beside mutool's drawing of the same page: the glyphs span what the
// peer's span and cover about as much (their shapes differ by face). Text reads
// as before. The fault's file is read from ../shared/corpus-faults (skipped
// where it is missing); the fixture has one page for each collection, one
// written vertically and one of a CIDFontType2.
#include <algorithm>
#include <cmath>
#include <string>

#include "BitmapTestSupport.h"
#include "PageTestSupport.h"
#include "pdl/cos/CorpusSupport.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;

namespace {

// The dark pixels of an area: how many, and the box that holds them.
struct Ink {
    int count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
};

Ink InkOf(const Image& image, int left, int top, int right, int bottom)
{
    Ink ink;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width); ++x) {
            const std::string pixel = image.At(x, y, 3);
            if (std::uint8_t(pixel[0]) + std::uint8_t(pixel[1]) + std::uint8_t(pixel[2]) >= 3 * 128)
                continue;
            if (ink.count++ == 0) {
                ink.left = ink.right = x;
                ink.top = ink.bottom = y;
            }
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

class QvtCollectionFaces : public PageTest {
protected:
    // Pixels per point of the drawings compared.
    static constexpr int kScale = 2;

    // The page drawn at 144 dpi in RGB; its height in points in `height`.
    static Image Render(QVTPage page, int& height)
    {
        double l = 0, b = 0, r = 0, t = 0;
        EXPECT_EQ(Failure(QVTPageGetMediaBox(page, &l, &b, &r, &t)), "");
        height = static_cast<int>(t - b);
        QVTBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(QVTPageRender(page, kScale * static_cast<int>(r - l), kScale * height, 1, 2, nullptr, l, b,
                                        r, t, l, b, r, t, 0, 0, 1, &bitmap, nullptr, nullptr)),
                  "");
        return TakeImage(bitmap);
    }

    // The text object of the page whose text is `text`: its box in user
    // space (left, bottom, right, top); false when the page has none.
    static bool TextPlace(QVTPage page, const std::wstring& text, double (&rect)[4])
    {
        int count = 0;
        EXPECT_EQ(Failure(QVTPageGetNumOfTextObjects(page, &count)), "");
        for (int i = 0; i < count; ++i) {
            QVTTextObject object = nullptr;
            EXPECT_EQ(Failure(QVTPageGetTextObjects(page, i, 1, &object)), "");
            Owned owned(object);
            QVTString string = nullptr;
            EXPECT_EQ(Failure(QVTTextObjectGetText(object, &string)), "");
            if (TakeText(string) != text)
                continue;
            double box[4], m[6];
            EXPECT_EQ(Failure(QVTContentObjectGetRect(object, &box[0], &box[1], &box[2], &box[3])), "");
            EXPECT_EQ(Failure(QVTContentObjectGetTransformation(object, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5])),
                      "");
            rect[0] = rect[1] = HUGE_VAL;
            rect[2] = rect[3] = -HUGE_VAL;
            for (const double x : {box[0], box[2]})
                for (const double y : {box[1], box[3]}) {
                    const double u = m[0] * x + m[2] * y + m[4], v = m[1] * x + m[3] * y + m[5];
                    rect[0] = std::min(rect[0], u);
                    rect[1] = std::min(rect[1], v);
                    rect[2] = std::max(rect[2], u);
                    rect[3] = std::max(rect[3], v);
                }
            return true;
        }
        return false;
    }

    // Page n of the file: its text object `text` is drawn where mutool
    // draws it and covers about as much.
    void ExpectDrawnAsThePeer(const std::string& path, QVTDocument document, int n, const std::wstring& text)
    {
        SCOPED_TRACE("page " + std::to_string(n));
        const QVTPage page = PageOf(document, n);
        double rect[4];
        ASSERT_TRUE(TextPlace(page, text, rect));
        int height = 0;
        const Image ours = Render(page, height);
        const std::string peer = Scratch("m" + std::to_string(n) + ".ppm");
        Shell("mutool draw -q -r 144 -c rgb -o " + Quote(peer) + " " + Quote(path) + " " + std::to_string(n) +
              " 2>/dev/null");
        const Image mutool = ReadPpm(peer);
        ASSERT_EQ(mutool.width, ours.width);
        // The object's box, a few points wider: the faces' boxes differ.
        const int left = kScale * (int(std::floor(rect[0])) - 4), right = kScale * (int(std::ceil(rect[2])) + 4);
        const int top = kScale * (height - int(std::ceil(rect[3])) - 4);
        const int bottom = kScale * (height - int(std::floor(rect[1])) + 4);
        const Ink drawn = InkOf(ours, left, top, right, bottom), expected = InkOf(mutool, left, top, right, bottom);
        ASSERT_GT(expected.count, 100);
        EXPECT_GT(drawn.count, expected.count / 2) << "mutool " << expected.count;
        EXPECT_LT(drawn.count, expected.count * 2) << "mutool " << expected.count;
        // The glyphs' ink spans what the peer's spans, to 3 points.
        EXPECT_NEAR(drawn.left, expected.left, 3 * kScale);
        EXPECT_NEAR(drawn.right, expected.right, 3 * kScale);
        EXPECT_NEAR(drawn.top, expected.top, 3 * kScale);
        EXPECT_NEAR(drawn.bottom, expected.bottom, 3 * kScale);
    }
};

TEST_F(QvtCollectionFaces, EachCollectionIsDrawnWithItsGlyphs)
{
    const std::string path = TestData("cjk-collections-not-embedded.pdf");
    Owned document = Open(path);
    const wchar_t* const texts[] = {L"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8",
                                    L"\u7B80\u4F53\u4E2D\u6587",
                                    L"\u7E41\u9AD4\u4E2D\u6587",
                                    L"\uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8",
                                    L"\u7E26\u66F8\u304D",
                                    L"\u4E2D\u6587"};
    for (int n = 1; n <= 6; ++n)
        ExpectDrawnAsThePeer(path, document.get(), n, texts[n - 1]);
}

// Ryumin-Light through the CMap H, beside text of an embedded Type 1 font.
TEST_F(QvtCollectionFaces, TheFaultsFile)
{
    const std::string path = Talvorennick::PDL::COS::Testing::CorpusFaultFile("pdfjs-noembed-jis7.pdf");
    if (path.empty())
        GTEST_SKIP() << "no ../shared/corpus-faults beside the repository";
    Owned document = Open(path);
    ExpectDrawnAsThePeer(path, document.get(), 1, L"\u3042\u3044\u3046\u3048\u304A");
}

} // namespace

} // namespace QVT_UNITY_ID
