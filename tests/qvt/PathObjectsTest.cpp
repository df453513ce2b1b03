// The line and colour state of shape and text objects.
#include <cstring>

#include "ContentObjectTestSupport.h"

using namespace QvtTest;

namespace {

// These tests read and change the stroke, fill, dash and colour state of a line, a text object and
// a rectangle through the C interface. The first test reads values, sets new ones, saves, and
// searches the saved page content for the PDF operators they should become. The second collects
// the errors of refused calls, then compares the page content with that of an untouched fixture.
// Both pick objects by index, so they depend on the order of the fixture's objects on each page.
class QvtPathObjects : public ContentObjectTest {};

// Copies the bytes rather than casting the pointer, as a string's buffer need not be aligned for
// double. Bytes that do not fill a whole double are dropped: 24 bytes of 8-byte doubles give 3
// values, 20 give 2.
std::vector<double> Doubles(const std::string& bytes)
{
    std::vector<double> values(bytes.size() / sizeof(double));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
    return values;
}

TEST_F(QvtPathObjects, ReadsTheStateInEffectAndWritesChangesForTheObject)
{
    OpenFixture();
    const std::vector<QVTContentObject> page1 = Objects(1);
    QVTPathObject line = page1[0], text = page1[1], rect = page1[4];
    // The start values differ from the expected results, so a getter that succeeds without writing
    // its output still fails the comparison.
    int stroke = -1, fill = -1, cap = -1, join = -1;
    double width = 0, limit = 0, r = -1, g = -1, b = -1;
    ASSERT_EQ(Failure(QVTPathObjectGetStrokeMode(line, &stroke)), "");
    ASSERT_EQ(Failure(QVTPathObjectGetFillMode(line, &fill)), "");
    ASSERT_EQ(Failure(QVTPathObjectGetLineWidth(line, &width)), "");
    ASSERT_EQ(Failure(QVTPathObjectGetLineCap(line, &cap)), "");
    ASSERT_EQ(Failure(QVTPathObjectGetLineJoin(line, &join)), "");
    ASSERT_EQ(Failure(QVTPathObjectGetMiterLimit(line, &limit)), "");
    ASSERT_EQ(Failure(QVTPathObjectGetStrokeColorRGB(line, &r, &g, &b)), "");
    // Stroke mode 0 means stroked, while fill mode 0 means not filled.
    EXPECT_EQ((std::vector<double>{double(stroke), double(fill), width, double(cap), double(join), limit}),
              (std::vector<double>{0, 0, 2, 0, 0, 10}));
    EXPECT_NEAR(r, 1, 0.01);
    EXPECT_NEAR(g + b, 0, 0.01);
    QVTMemory dash = nullptr;
    ASSERT_EQ(Failure(QVTPathObjectGetLineDashPattern(line, &dash)), "");
    // A solid line has no dash lengths, so the pattern holds just the phase, 0.
    EXPECT_EQ(Doubles(TakeBytes(dash)), std::vector<double>{0});
    ASSERT_EQ(Failure(QVTPathObjectGetFillColorRGB(rect, &r, &g, &b)), "");
    EXPECT_NEAR(r + g, 0, 0.01);
    EXPECT_NEAR(b, 1, 0.01);
    // Text is filled (rendering mode 0) and not stroked.
    ASSERT_EQ(Failure(QVTPathObjectGetStrokeMode(text, &stroke)), "");
    ASSERT_EQ(Failure(QVTPathObjectGetFillMode(text, &fill)), "");
    // Packs both modes into one number: 11 is stroke mode 1 (not stroked) and fill mode 1
    // (filled).
    EXPECT_EQ(stroke * 10 + fill, 11);

    // The phase comes first, then the dash lengths: {2, 3, 1} is written as "[ 3 1 ] 2 d".
    const double pattern[] = {2, 3, 1};
    ASSERT_EQ(Failure(QVTPathObjectSetLineDashPattern(rect, pattern, 3)), "");
    ASSERT_EQ(Failure(QVTPathObjectGetLineDashPattern(rect, &dash)), "");
    EXPECT_EQ(Doubles(TakeBytes(dash)), (std::vector<double>{2, 3, 1}));
    ASSERT_EQ(Failure(QVTPathObjectSetStrokeMode(rect, 0)), "");
    // Fill mode 2 is the even-odd rule; together with stroke mode 0 it makes the rectangle's
    // painting operator B*.
    ASSERT_EQ(Failure(QVTPathObjectSetFillMode(rect, 2)), "");
    ASSERT_EQ(Failure(QVTPathObjectSetStrokeColorRGB(rect, 0, 1, 0)), "");
    ASSERT_EQ(Failure(QVTPathObjectSetLineCap(rect, 1)), "");
    ASSERT_EQ(Failure(QVTPathObjectSetLineJoin(rect, 2)), "");
    ASSERT_EQ(Failure(QVTPathObjectSetMiterLimit(rect, 0.5)), "");
    // Zero is an accepted width and is written as "0 w"; the other test shows that a negative one
    // is refused.
    ASSERT_EQ(Failure(QVTPathObjectSetLineWidth(rect, 0)), "");
    ASSERT_EQ(Failure(QVTPathObjectSetFillMode(text, 0)), "");
    // Line widths are not scaled by the user unit of 2.
    ASSERT_EQ(Failure(QVTPathObjectSetLineWidth(Objects(2)[1], 3)), "");
    const std::string saved = Saved();
    EXPECT_TRUE(QpdfAccepts(saved));
    const std::string content = PageContent(saved, 1);
    for (const char* op : {"[ 3 1 ] 2 d", "0 1 0 RG", "1 J", "2 j", "0.5 M", "0 w", "200 200 50 30 re B*"})
        EXPECT_NE(content.find(op), std::string::npos) << op << "\n" << content;
    EXPECT_NE(PageContent(saved, 2).find("3 w"), std::string::npos);
    // The handle taken before the save still reads the changed mode.
    ASSERT_EQ(Failure(QVTPathObjectGetFillMode(text, &fill)), "");
    EXPECT_EQ(fill, 0);
}

TEST_F(QvtPathObjects, ValueChecksTokenChecksAndFamilies)
{
    QVTDocument doc = OpenFixture();
    const std::vector<QVTContentObject> page1 = Objects(1);
    QVTPathObject line = page1[0], text = page1[1], image = page1[2];
    QVTPage page = PageOf(doc, 1);
    double v = 0;
    // Phase 0, a dash of 3 and a gap of 0: the zero length is what gets refused.
    const double zeroDash[] = {0, 3, 0};
    struct Case {
        const char* what;
        QVTError error;
        int code;
        // Left empty where only the code is compared.
        std::wstring data;  // the data texts joined by ","
    };
    // The calls run in order while this array is built, before the first result is examined. Cases
    // with two errors pin the order of checks: a page with stroke mode 5 gives BadCast, so the
    // handle's family precedes the mode's range, but a page with red 2 gives WrongParam, so colour
    // values precede the family. For an image, mode 5 is reported before the unsuitable object
    // type.
    const Case cases[] = {
        {"stroke 2", QVTPathObjectSetStrokeMode(line, 2), WrongParam, L"2"},
        {"stroke -1", QVTPathObjectSetStrokeMode(line, -1), WrongParam, L"-1"},
        {"fill -1", QVTPathObjectSetFillMode(line, -1), WrongParam, L"-1"},
        {"cap 3", QVTPathObjectSetLineCap(line, 3), WrongParam, L"3"},
        {"join 3", QVTPathObjectSetLineJoin(line, 3), WrongParam, L"3"},
        {"value before token", QVTPathObjectSetStrokeMode(image, 5), WrongParam, L"5"},
        {"bitmap object", QVTPathObjectSetStrokeMode(image, 0), BadCast, L""},
        {"family after value", QVTPathObjectSetStrokeMode(page, 5), BadCast, L""},
        {"colour before family", QVTPathObjectSetStrokeColorRGB(page, 2, 0, 0), WrongParam, L"2,0,0"},
        {"colour 1.5", QVTPathObjectSetFillColorRGB(line, 1, 0, 1.5), WrongParam, L"1,0,1.5"},
        {"null green", QVTPathObjectGetStrokeColorRGB(line, &v, nullptr, &v), WrongParam, L"0,1,0"},
        {"width -0.5", QVTPathObjectSetLineWidth(line, -0.5), WrongParam, L"-0.5"},
        {"miter -1", QVTPathObjectSetMiterLimit(line, -1), PdlOutOfRange, L""},
        {"miter infinite", QVTPathObjectSetMiterLimit(line, HUGE_VAL), WrongParam, L""},
        {"dash of 0", QVTPathObjectSetLineDashPattern(line, zeroDash, 3), PdlWrongParam, L""},
        {"dash count 0", QVTPathObjectSetLineDashPattern(line, zeroDash, 0), WrongParam, L"0,0"},
        {"text even-odd", QVTPathObjectSetFillMode(text, 2), PdlNotSupported, L""},
        {"null width", QVTPathObjectGetLineWidth(line, nullptr), WrongParam, L"<null>"},
        {"null handle", QVTPathObjectSetStrokeMode(nullptr, 7), WrongParam, L"<null>"},
        {"bitmap width", QVTPathObjectGetLineWidth(image, &v), BadCast, L""},
    };
    for (const Case& c : cases) {
        const Outcome failed = Take(c.error);
        EXPECT_EQ(failed.code, c.code) << c.what;
        if (c.data.empty())
            continue;
        // The first text is taken even if it is "<null>", which the null-pointer cases expect;
        // later ones are added until the first "<null>", so 2, 0 and 0 become "2,0,0".
        std::wstring data = failed.data[0];
        for (int i = 1; i < 4 && failed.data[i] != L"<null>"; ++i)
            data += L"," + failed.data[i];
        EXPECT_EQ(data, c.data) << c.what;
    }
    // None of the refused values reached the content.
    EXPECT_EQ(PageContent(Saved(), 1), PageContent(WriteScratch("fixture.pdf", ContentFixture()), 1));
}

} // namespace
