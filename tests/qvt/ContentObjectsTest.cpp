// The functions of every content object: kind, box, placement and its
// transforms, deletion and rendering one object alone; reads from call to
// call give what the walk over the content gives.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "ContentObjectTestSupport.h"
#include "pdl/dal/content/TextObject.h"
#include "qvt/ContentObjectSupport.h"

using namespace QvtTest;

// Runs the C functions for content objects on handles taken from the pages of small PDFs built in
// memory and of three corpus files. A call that should work is checked by an empty Failure text,
// one that should fail by the code and data strings of its Outcome. Changes are judged both by
// reading the handle again and by saving the document and having qpdf, mutool or pdftoppm look at
// the file. The last test reads the same objects through the C calls and straight from their
// tokens, before and after edits, and wants equal lines. Handles and the document live in the base
// fixture, which drops the handles first.
extern "C" int QvtContentHeaderCheckRun(void);

namespace {

class QvtContentObjects : public ContentObjectTest {
protected:
    // A bitmap's properties and a copy of its bytes. Model and space start at -1, so a getter that
    // wrote nothing is told apart from one that answered 0.
    struct Pixels {
        int width = 0, height = 0, stride = 0, model = -1, space = -1, bits = 0;
        std::string bytes;
    };
    // Takes over the bitmap handle. Inside the fixture this name hides the Take of the namespace
    // that reads errors, which is why the tests write QvtTest::Take for an error.
    static Pixels Take(QVTBitmap bitmap)
    {
        Owned owned(bitmap);
        Pixels p;
        const unsigned char* bytes = nullptr;
        int length = 0;
        QVTBitmapGetWidth(bitmap, &p.width);
        QVTBitmapGetHeight(bitmap, &p.height);
        QVTBitmapGetStride(bitmap, &p.stride);
        QVTBitmapGetColorModel(bitmap, &p.model);
        QVTBitmapGetColorSpace(bitmap, &p.space);
        QVTBitmapGetBPC(bitmap, &p.bits);
        QVTBitmapGetBytes(bitmap, &bytes);
        QVTBitmapGetLen(bitmap, &length);
        // The bytes are copied while `owned` still holds the bitmap; the result can then outlive
        // it.
        p.bytes.assign(reinterpret_cast<const char*>(bytes), std::size_t(length));
        return p;
    }
    // The default area is the fixture's blue rectangle, (200 200)-(250 230), so a drawing of 50 x
    // 30 pixels has one pixel for each unit.
    static Pixels Render(QVTContentObject object, int width, int height, int model, int space, int rotation,
                         double x1 = 200, double y1 = 200, double x2 = 250, double y2 = 230)
    {
        QVTBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(QVTContentObjectRender(object, width, height, model, space, nullptr, x1, y1, x2, y2,
                                                 rotation, &bitmap)),
                  "");
        return Take(bitmap);
    }
};

TEST_F(QvtContentObjects, KindBoxAndPlacementInPageUnits)
{
    OpenFixture();
    const std::vector<QVTContentObject> page1 = Objects(1);
    double l = 0, b = 0, r = 0, t = 0;
    // The box is in the object's own space, before its matrix: Im1 is placed 100 x 50 large at
    // (300 500), yet its box is the unit square. The rectangle below has no matrix of its own, so
    // its box equals its place on the page.
    ASSERT_EQ(Failure(QVTContentObjectGetRect(page1[2], &l, &b, &r, &t)), "");
    EXPECT_EQ((std::vector<double>{l, b, r, t}), (std::vector<double>{0, 0, 1, 1}));
    ASSERT_EQ(Failure(QVTContentObjectGetRect(page1[4], &l, &b, &r, &t)), "");
    EXPECT_EQ((std::vector<double>{l, b, r, t}), (std::vector<double>{200, 200, 250, 230}));
    // With a null among the four result pointers the error carries one flag for each of them.
    // Joined they read 0010, the 1 standing at the third, the null one.
    const Outcome nullThird = QvtTest::Take(QVTContentObjectGetRect(page1[4], &l, &b, nullptr, &t));
    EXPECT_EQ(nullThird.data[0] + nullThird.data[1] + nullThird.data[2] + nullThird.data[3], L"0010");

    // The user unit 2: matrices read are doubled, written halved, offsets halved.
    QVTContentObject im1 = Objects(2)[0];
    // The page's content says "100 0 0 50 10 10 cm"; with a user unit of 2 every number is read
    // back doubled.
    EXPECT_EQ(Matrix(im1), (std::vector<double>{200, 0, 0, 100, 20, 20}));
    ASSERT_EQ(Failure(QVTContentObjectSetTransformation(im1, 200, 0, 0, 100, 40, 60)), "");
    EXPECT_EQ(Matrix(im1), (std::vector<double>{200, 0, 0, 100, 40, 60}));
    // The offset is in the same doubled units: from (40 60) by (-20 -40) comes (20 20), which is
    // (10 10) in the content. The saved stream must therefore hold the matrix it started with.
    ASSERT_EQ(Failure(QVTContentObjectTranslate(im1, -20, -40)), "");
    EXPECT_EQ(Matrix(im1), (std::vector<double>{200, 0, 0, 100, 20, 20}));
    EXPECT_NE(PageContent(Saved(), 2).find("100 0 0 50 10 10 cm"), std::string::npos);

    // Rotating by 90 about (100, 0) turns counter-clockwise; 450 is the same.
    QVTContentObject rect = page1[4];
    // About (100, 0) a quarter turn takes (x, y) to (100 - y, x - 100), which gives the matrix 0 1
    // -1 0 100 -100. The comparison allows 1e-9 because sines and cosines are not exact in
    // floating point.
    ASSERT_EQ(Failure(QVTContentObjectRotate(rect, 90, 100, 0)), "");
    std::vector<double> m = Matrix(rect);
    const std::vector<double> turned = {0, 1, -1, 0, 100, -100};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(m[i], turned[i], 1e-9) << i;
    // Turning back first brings the matrix to the identity again, so the scaling is checked by
    // itself. Mirroring x about 10 takes x to 20 - x, hence the offset 20; y is doubled about 0
    // and keeps the offset 0.
    ASSERT_EQ(Failure(QVTContentObjectRotate(rect, -90, 100, 0)), "");
    ASSERT_EQ(Failure(QVTContentObjectScale(rect, -1, 2, 10, 0)), "");
    m = Matrix(rect);
    const std::vector<double> mirrored = {-1, 0, 0, 2, 20, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(m[i], mirrored[i], 1e-9) << i;
    // A skew by no angle must leave the matrix untouched to the last bit, so this comparison has
    // no tolerance.
    ASSERT_EQ(Failure(QVTContentObjectSkew(rect, 0, 0, 5, 5)), "");
    EXPECT_EQ(Matrix(rect), m);
    // A matrix whose first four numbers are 0 cannot be inverted and is refused.
    EXPECT_EQ(PdlWrongParam, QvtTest::Take(QVTContentObjectSetTransformation(rect, 0, 0, 0, 0, 1, 1)).code);
}

TEST_F(QvtContentObjects, TranslatingIm1MovesItForMutool)
{
    OpenFixture();
    ASSERT_EQ(Failure(QVTContentObjectTranslate(Objects(1)[2], 10, 20)), "");
    const std::string saved = Saved();
    const std::string trace = Shell("mutool trace " + Quote(saved) + " 1 2>/dev/null");
    // mutool counts y from the top of the 800 point page. Im1 moves from (300 500) to (310 520)
    // and is 50 high, so its upper edge lies at 800 - 570 = 230.
    EXPECT_NE(trace.find("transform=\"100 0 -0 50 310 230\""), std::string::npos) << trace;
}

// Every public code these functions give, in one table.
// A clip moved, scaled, turned or skewed keeps bounding the fill after it:
// pdftoppm darkens the clip's new area alone, not the whole page.
TEST_F(QvtContentObjects, ATransformedClipStillBoundsItsFill)
{
    // The clip is 50 x 50, an area of 2500. Doubling both sides makes it 10000, while moving,
    // turning and skewing along one axis keep the area. The centres are chosen so that each new
    // clip stays inside the 300 x 300 page; otherwise the page edge would cut the count.
    const struct {
        const char* what;
        std::function<QVTError(QVTContentObject)> transform;
        double area;
    } cases[] = {
        {"translate", [](QVTContentObject o) { return QVTContentObjectTranslate(o, 20, 30); }, 2500},
        {"scale", [](QVTContentObject o) { return QVTContentObjectScale(o, 2, 2, 100, 100); }, 10000},
        {"rotate", [](QVTContentObject o) { return QVTContentObjectRotate(o, 45, 125, 125); }, 2500},
        {"skew", [](QVTContentObject o) { return QVTContentObjectSkew(o, 30, 0, 125, 125); }, 2500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_Doc = OpenBytes(PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                 {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                 {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R >>"},
                                 {4, StreamObject("", "q 100 100 50 50 re W n 0 g 0 0 300 300 re f Q")}},
                                "/Root 1 0 R"));
        const std::vector<QVTContentObject> objects = Objects(1);
        // The clip path and the fill are two objects. Only the first is transformed; the fill
        // still covers the whole page, and a lost clip would darken all 90000 pixels.
        ASSERT_EQ(2u, objects.size());
        ASSERT_EQ(Failure(c.transform(objects[0])), "");
        const std::string saved = Saved();
        const std::string picture = Scratch(std::string("clip-") + c.what);
        // At 72 dpi a pixel is one square point, so the number of dark pixels can be compared with
        // the area directly. pdftoppm adds ".pgm" to the name it is given.
        Shell("pdftoppm -r 72 -gray -singlefile " + Quote(saved) + " " + Quote(picture) + " 2>/dev/null");
        std::ifstream pgm(picture + ".pgm", std::ios::binary);
        std::string magic;
        int width = 0, height = 0, depth = 0;
        pgm >> magic >> width >> height >> depth;
        // Exactly one white space character separates the header from the pixels. The stream
        // operators leave it unread, and without this step every pixel would be shifted by one
        // byte.
        pgm.get();
        ASSERT_EQ("P5", magic);
        ASSERT_EQ(300, width);
        std::string pixels(std::size_t(width * height), '\0');
        pgm.read(&pixels[0], std::streamsize(pixels.size()));
        const double dark = double(std::count_if(pixels.begin(), pixels.end(),
                                                 [](char v) { return static_cast<unsigned char>(v) < 128; }));
        // The 4 percent (100 pixels for an area of 2500) leave room for edges that cut through
        // pixels.
        EXPECT_NEAR(c.area, dark, c.area * 0.04);
    }
}

TEST_F(QvtContentObjects, ChecksComeInTheirOwnOrder)
{
    QVTDocument doc = OpenFixture();
    QVTPage page = PageOf(doc, 1);
    const std::vector<QVTContentObject> page1 = Objects(1);
    QVTContentObject image = page1[2], deleted = page1[4];
    ASSERT_EQ(Failure(QVTDeleteContentObjects(&deleted, 1)), "");
    int type = -1;
    double v = 0;
    // One call with the code it must give and the first data string of its error; an empty `data0`
    // means that string is not compared.
    struct Case {
        const char* what;
        QVTError error;
        int code;
        std::wstring data0;
    };
    // All calls run, in the order of the rows, while the table is built. `page` is a handle of the
    // wrong family and shows which check comes first: a scale of 0 on it gives WrongParam, so the
    // factor is checked before the family, but a render with the bad model 3 gives BadCast on it
    // and WrongParam on the image. The render rows also name `image` as the place for the result,
    // so the later rows rely on a failed render leaving it as it was.
    const Case cases[] = {
        // Changes of nothing succeed before the family is looked at.
        {"translate 0", QVTContentObjectTranslate(page, 0, 0), 0, L""},
        {"rotate -720", QVTContentObjectRotate(page, -720, 5, 5), 0, L""},
        {"scale 1", QVTContentObjectScale(page, 1, 1, 5, 5), 0, L""},
        {"scale 0", QVTContentObjectScale(page, 0, 2, 5, 5), WrongParam, L"<null>"},
        {"scale y 0", QVTContentObjectScale(page, 2, 0, 5, 5), WrongParam, L"<null>"},
        {"translate family", QVTContentObjectTranslate(page, 1, 0), BadCast, L""},
        {"type family", QVTContentObjectGetType(page, &type), BadCast, L""},
        {"null handle", QVTContentObjectGetRect(nullptr, &v, &v, &v, &v), WrongParam, L"<null>"},
        {"nan", QVTContentObjectTranslate(image, NAN, 0), WrongParam, L""},
        {"infinite centre", QVTContentObjectRotate(image, 30, HUGE_VAL, 0), WrongParam, L"30"},
        {"render width", QVTContentObjectRender(image, 0, 5, 1, 2, nullptr, 0, 0, 1, 1, 0, nullptr), WrongParam,
         L"0"},
        {"render space", QVTContentObjectRender(image, 5, 5, 0, 2, nullptr, 0, 0, 1, 1, 0, &image), WrongParam,
         L"2"},
        {"render model", QVTContentObjectRender(image, 5, 5, 3, 2, nullptr, 0, 0, 1, 1, 0, &image), WrongParam,
         L"3"},
        {"render family first", QVTContentObjectRender(page, 5, 5, 3, 2, nullptr, 0, 0, 1, 1, 0, &image), BadCast,
         L""},
        {"render too large", QVTContentObjectRender(image, 65536, 65536, 1, 2, nullptr, 0, 0, 1, 1, 0, &image),
         WrongParam, L"65536"},
        {"render 45", QVTContentObjectRender(image, 5, 5, 1, 2, nullptr, 0, 0, 1, 1, 45, &image), CelWrongParam,
         L"45"},
        // The codes of the layers below, as they pass through.
        {"deleted", QVTContentObjectGetRect(deleted, &v, &v, &v, &v), PdlObjectNotFound, L""},
        {"singular", QVTContentObjectSetTransformation(image, 0, 0, 0, 0, 1, 1), PdlWrongParam, L""},
        {"negative miter limit", QVTPathObjectSetMiterLimit(page1[0], -1), PdlOutOfRange, L""},
        {"even-odd text", QVTPathObjectSetFillMode(page1[1], 2), PdlNotSupported, L""},
    };
    for (const Case& c : cases) {
        const Outcome outcome = QvtTest::Take(c.error);
        EXPECT_EQ(outcome.code, c.code) << c.what;
        if (!c.data0.empty()) {
            EXPECT_EQ(outcome.data[0], c.data0) << c.what;
        }
    }
    EXPECT_EQ(QvtContentHeaderCheckRun(), 0);
}

TEST_F(QvtContentObjects, DeletionIsAllOrNothing)
{
    QVTDocument doc = OpenFixture();
    const std::vector<QVTContentObject> page1 = Objects(1);
    int count = 0;
    // The first entry is valid in each of the failing lists, so a function that deleted as it went
    // would lose the line before it met the bad entry. The error's data names the null's index
    // from 0, here 2.
    const QVTContentObject withNull[] = {page1[0], page1[4], nullptr};
    Outcome failed = QvtTest::Take(QVTDeleteContentObjects(withNull, 3));
    EXPECT_EQ(failed.code, WrongParam);
    EXPECT_EQ(failed.data[0], L"2");
    const QVTContentObject withPage[] = {page1[0], PageOf(doc, 1)};
    EXPECT_EQ(QvtTest::Take(QVTDeleteContentObjects(withPage, 2)).code, BadCast);
    // Each entry may occur once: the repeated handle is reported as an object not found, and the
    // first mention is not deleted either.
    const QVTContentObject twice[] = {page1[0], page1[0]};
    const QVTError twiceError = QVTDeleteContentObjects(twice, 2);
    // The entry names the C function itself (each compiler spells its
    // signature its own way).
    EXPECT_NE(Function(twiceError).find(L" QVTDeleteContentObjects("), std::wstring::npos) << Function(twiceError);
    EXPECT_EQ(QvtTest::Take(twiceError).code, PdlObjectNotFound);
    // An empty list is an error too, with the count 0 as its first data.
    EXPECT_EQ(QvtTest::Take(QVTDeleteContentObjects(page1.data(), 0)).data[0], L"0");
    ASSERT_EQ(Failure(QVTPageGetNumOfContentObjects(PageOf(doc, 1), &count)), "");
    // All seven objects of the page are still there after the four failed calls.
    EXPECT_EQ(count, 7);

    const QVTContentObject two[] = {page1[0], page1[4]};
    ASSERT_EQ(Failure(QVTDeleteContentObjects(two, 2)), "");
    ASSERT_EQ(Failure(QVTPageGetNumOfContentObjects(PageOf(doc, 1), &count)), "");
    EXPECT_EQ(count, 5);
    // The handles stay: the kind still answers, the rest reports the deletion.
    int type = -1;
    ASSERT_EQ(Failure(QVTContentObjectGetType(page1[4], &type)), "");
    EXPECT_EQ(type, 1);
    EXPECT_EQ(QvtTest::Take(QVTContentObjectTranslate(page1[4], 1, 1)).code, PdlObjectNotFound);
    // Moving by nothing succeeds even on a deleted object, because such a call returns before it
    // looks at the object; the move by (1 1) above does look.
    EXPECT_EQ(Failure(QVTContentObjectTranslate(page1[4], 0, 0)), "");
    double width = 0;
    EXPECT_EQ(QvtTest::Take(QVTPathObjectGetLineWidth(page1[4], &width)).code, PdlObjectNotFound);
    const std::string content = PageContent(Saved(), 1);
    // The deleted rectangle was the only path on the page written with "re", so the operator must
    // be gone from the saved content, while Im1 stays.
    EXPECT_EQ(content.find(" re"), std::string::npos) << content;
    EXPECT_NE(content.find("/Im1 Do"), std::string::npos) << content;
}

TEST_F(QvtContentObjects, RenderingTheBlueRectangleAlone)
{
    OpenFixture();
    QVTContentObject rect = Objects(1)[4];
    // Three bytes a pixel and no padding: 50 x 3 = 150 a row, 150 x 30 = 4500 in all. The loop
    // below can step through the bytes by 3 only because rows follow each other without a gap. It
    // allows each channel to be off by one.
    const Pixels rgb = Render(rect, 50, 30, 1, 2, 0);
    EXPECT_EQ(rgb.stride, 150);
    EXPECT_EQ(rgb.bytes.size(), 4500u);
    EXPECT_EQ(rgb.model, 1);
    EXPECT_EQ(rgb.space, 2);
    EXPECT_EQ(rgb.bits, 8);
    int off = 0;
    for (std::size_t i = 0; i < rgb.bytes.size(); i += 3) {
        const unsigned char r = rgb.bytes[i], g = rgb.bytes[i + 1], b = rgb.bytes[i + 2];
        off += (r > 1 || g > 1 || b < 254) ? 1 : 0;
    }
    EXPECT_EQ(off, 0);
    const Pixels rgba = Render(rect, 50, 30, 4, 2, 0);
    EXPECT_EQ(rgba.stride, 200);
    // The length is given because the text starts with a zero byte, at which a plain literal would
    // end. The fourth byte is the alpha of an opaque pixel.
    EXPECT_EQ(rgba.bytes.substr(0, 4), std::string("\x00\x00\xff\xff", 4));
    // A quarter turn either way round: -90 and 270 agree; corners in any order.
    const Pixels left = Render(rect, 30, 50, 1, 2, -90, 250, 230, 200, 200);
    const Pixels right = Render(rect, 30, 50, 1, 2, 270);
    EXPECT_EQ(left.bytes, right.bytes);
    // Only the object is drawn: the red line crossing (100 100)-(200 150) is not.
    const Pixels line = Render(Objects(1)[0], 100, 50, 1, 2, 0, 100, 100, 200, 150);
    EXPECT_NE(line.bytes.find('\xff'), std::string::npos);
    // The rectangle begins at x = 200, where this area ends, so the drawing must be white
    // throughout although the page's red line runs across the area.
    const Pixels nothing = Render(rect, 100, 50, 1, 2, 0, 100, 100, 200, 150);
    EXPECT_EQ(nothing.bytes.find_first_not_of('\xff'), std::string::npos);
}

} // namespace

namespace {

// 17 significant digits tell any two different doubles apart, so equal text means equal values and
// the readers below can be compared as strings without a tolerance. The longest such number takes
// well under the 40 characters of the buffer.
std::string Numbers(std::initializer_list<double> values)
{
    std::string text;
    char number[40];
    for (double value : values) {
        std::snprintf(number, sizeof number, " %.17g", value);
        text += number;
    }
    return text;
}

// The kind, box, matrix and (text) words and size of each object, through the
// C functions, one call each: those reads keep the content's search index
// from call to call.
std::vector<std::string> ReadThroughCalls(const std::vector<QVTContentObject>& objects)
{
    std::vector<std::string> read;
    for (QVTContentObject object : objects) {
        int type = -1;
        double box[4], m[6], size = 0;
        EXPECT_EQ(Failure(QVTContentObjectGetType(object, &type)), "");
        EXPECT_EQ(Failure(QVTContentObjectGetRect(object, &box[0], &box[1], &box[2], &box[3])), "");
        EXPECT_EQ(Failure(QVTContentObjectGetTransformation(object, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5])), "");
        std::string line = std::to_string(type) + Numbers({box[0], box[1], box[2], box[3]}) +
                           Numbers({m[0], m[1], m[2], m[3], m[4], m[5]});
        // Kind 0 is text; the text functions are called for that kind alone.
        if (type == 0) {
            QVTString text = nullptr;
            EXPECT_EQ(Failure(QVTTextObjectGetText(object, &text)), "");
            EXPECT_EQ(Failure(QVTTextObjectGetFontSize(object, &size)), "");
            const std::wstring words = TakeText(text);
            line += Numbers({size}) + " " + std::string(words.begin(), words.end());
        }
        read.push_back(line);
    }
    return read;
}

// The same from the objects' tokens outside any read scope: each search
// walks back over the operators.
std::vector<std::string> ReadByWalks(const std::vector<QVTContentObject>& objects)
{
    namespace DAL = Talvorennick::PDL::DAL;
    std::vector<std::string> read;
    for (QVTContentObject object : objects) {
        // Goes below the C functions to the token behind the handle, so the values do not pass
        // through the calls under test.
        const DAL::Token::Ptr token = Talvorennick::QVT::ContentObjectOf(object).m_Token;
        const Talvorennick::PDL::RectAltOC box = token->GetBoundingRectO();
        const Talvorennick::PDL::MatrixOC2US m = token->GetTransMtxF();
        const auto text = boost::dynamic_pointer_cast<DAL::TextObject>(token);
        // The kinds are numbered as QVTContentObjectGetType numbers them: 0 text, 1 vector, 2 the
        // rest. Fields and their order must match ReadThroughCalls exactly, since whole lines are
        // compared.
        std::string line = std::to_string(text ? 0 : token->GetType() == DAL::Token::Type::VectorToken ? 1 : 2) +
                           Numbers({box.x1, box.y1, box.x2, box.y2}) + Numbers({m.a, m.b, m.c, m.d, m.e, m.f});
        if (text) {
            const std::wstring words = text->GetText();
            line += Numbers({text->GetFontSize()}) + " " + std::string(words.begin(), words.end());
        }
        read.push_back(line);
    }
    return read;
}

TEST_F(QvtContentObjects, ReadsFromCallToCallGiveWhatTheWalkGivesOnCorpusPagesAndAfterEdits)
{
    std::size_t compared = 0;
    for (const char* name : {"pdfjs-tracemonkey-p2.pdf", "pypdf-google-doc.pdf", "pypdf-libreoffice-writer.pdf"}) {
        // The handles of the previous file are dropped before its document is replaced, the same
        // order as in TearDown.
        m_Kept.clear();
        m_Doc = Open(TestData(name), nullptr, 0, 0);
        const std::vector<QVTContentObject> objects = Objects(1);
        ASSERT_GT(objects.size(), 10u) << name;
        compared += objects.size();
        EXPECT_EQ(ReadThroughCalls(objects), ReadByWalks(objects)) << name;

        // Edits between the reads: a new size and text, a moved object, one
        // deleted; the next reads follow them.
        std::vector<QVTContentObject> texts;
        for (QVTContentObject object : objects) {
            int type = -1;
            QVTContentObjectGetType(object, &type);
            if (type == 0)
                texts.push_back(object);
        }
        // The edits below use the first four text objects, each for a different change.
        ASSERT_GT(texts.size(), 3u) << name;
        // The result is dropped on purpose: these reads leave a search index behind, so the edits
        // meet one that is already filled and a stale entry would show in the next comparison.
        ReadThroughCalls(objects);
        EXPECT_EQ(Failure(QVTTextObjectSetFontSize(texts[1], 31)), "");
        EXPECT_EQ(Failure(QVTTextObjectSetText(texts[2], L"A")), "");
        EXPECT_EQ(Failure(QVTContentObjectTranslate(texts[3], 5, -7)), "");
        EXPECT_EQ(Failure(QVTDeleteContentObjects(&texts[0], 1)), "");
        // The handles are fetched anew. Just one object may be missing, so the new size, the new
        // text and the move must neither add nor remove any.
        const std::vector<QVTContentObject> after = Objects(1);
        EXPECT_EQ(after.size() + 1, objects.size()) << name;
        EXPECT_EQ(ReadThroughCalls(after), ReadByWalks(after)) << name;
    }
    // Guards against a test that passes because the pages gave too little to compare.
    EXPECT_GT(compared, 300u);
}

} // namespace
