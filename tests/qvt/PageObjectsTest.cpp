// The content-object lists of a page and the three creators, judged by
// qpdf, pdftotext and pdfimages on the saved file.
#include <cstdlib>
#include <map>
#include <sstream>

#include "BitmapTestSupport.h"
#include "ContentObjectTestSupport.h"
#include "support/DamagedFlate.h"

using namespace QvtTest;

namespace {

typedef QVTError (*CountFunction)(QVTPage, int*);
typedef QVTError (*GetFunction)(QVTPage, int, int, QVTContentObject*);
typedef QVTError (*AllFunction)(QVTPage, QVTMemory*);

struct Kind {
    const char* name;
    CountFunction count;
    GetFunction get;
    AllFunction all;
    int onPage1;
};

const Kind Kinds[] = {
    {"all", QVTPageGetNumOfContentObjects, QVTPageGetContentObjects, QVTPageGetAllContentObjects, 7},
    {"text", QVTPageGetNumOfTextObjects, QVTPageGetTextObjects, QVTPageGetAllTextObjects, 1},
    {"shape", QVTPageGetNumOfShapeObjects, QVTPageGetShapeObjects, QVTPageGetAllShapeObjects, 2},
    {"bitmap", QVTPageGetNumOfBitmapObjects, QVTPageGetBitmapObjects, QVTPageGetAllBitmapObjects, 4},
};

int TypeOf(QVTContentObject object)
{
    int type = -1;
    EXPECT_EQ(Failure(QVTContentObjectGetType(object, &type)), "");
    return type;
}

class QvtPageObjects : public ContentObjectTest {
protected:
    // Creates `chars` in Helvetica 12 at (20, y) on page n of the document
    // under test, at the end of its content; the creation's result.
    QVTError AddText(int n, double y, const wchar_t* chars, QVTTextObject* object)
    {
        QVTPDFFont font = nullptr;
        if (QVTError error = QVTDocAddFontStandard(m_Doc.get(), 4, &font))
            return error;
        Keep(font);
        return QVTPageCreateTextObject(PageOf(m_Doc.get(), n), nullptr, 1, 0, 0, 1, 20, y, chars, font, 12, object);
    }

    // A document of one page of 200 × 200 points whose content is `content`
    // under `resources`, with `more` objects (from 5 on) and `catalog`'s
    // entries, opened for editing; "Added" put at (20, 150) at the end of
    // its content and saved. The saved file, which qpdf accepts.
    std::string SavedWithTextAdded(const std::string& resources, const std::string& content,
                                   std::map<int, std::string> more = {}, const std::string& catalog = "")
    {
        more[1] = "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>";
        more[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>";
        more[3] = "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources " + resources + " >>";
        more[4] = StreamObject("", content);
        m_Doc = OpenBytes(PdfOf(more, "/Root 1 0 R"));
        QVTTextObject text = nullptr;
        EXPECT_EQ(Failure(AddText(1, 150, L"Added", &text)), "");
        Keep(text);
        const std::string saved = Saved();
        EXPECT_TRUE(QpdfAccepts(saved));
        return saved;
    }
};

TEST_F(QvtPageObjects, EveryKindListsInContentOrderThroughAllThreeFunctions)
{
    QVTDocument doc = OpenFixture();
    QVTPage page = PageOf(doc, 1);
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        int count = -1;
        ASSERT_EQ(Failure(kind.count(page, &count)), "");
        EXPECT_EQ(count, kind.onPage1);
        QVTMemory memory = nullptr;
        ASSERT_EQ(Failure(kind.all(page, &memory)), "");
        int length = 0;
        QVTMemGetLen(memory, &length);
        EXPECT_EQ(length, 8 * count);
        const std::vector<QVTHandle> all = KeepAll(memory);
        // The window at the end and the whole list give the same objects.
        std::vector<QVTContentObject> window(count, nullptr);
        ASSERT_EQ(Failure(kind.get(page, 0, count, window.data())), "");
        QVTContentObject last = nullptr;
        ASSERT_EQ(Failure(kind.get(page, count - 1, 1, &last)), "");
        Keep(last);
        for (int i = 0; i < count; ++i) {
            Keep(window[i]);
            EXPECT_NE(window[i], all[i]);
            EXPECT_EQ(Matrix(window[i]), Matrix(all[i]));
        }
        EXPECT_EQ(Matrix(last), Matrix(all.back()));
    }
    std::vector<int> types;
    for (QVTContentObject object : Objects(1))
        types.push_back(TypeOf(object));
    EXPECT_EQ(types, (std::vector<int>{1, 0, 2, 2, 1, 2, 2}));
}

TEST_F(QvtPageObjects, WindowsAndArgumentsAreCheckedInOrder)
{
    QVTDocument doc = OpenFixture();
    QVTPage page = PageOf(doc, 1), empty = PageOf(doc, 3);
    QVTContentObject out[8] = {};
    struct Case {
        QVTPage page;
        int first, count;
        QVTContentObject* array;
        int code;
        std::wstring data;
    };
    const Case cases[] = {
        {nullptr, -1, 0, nullptr, WrongParam, L"<null>"},
        {doc, -1, 1, out, WrongParam, L"-1"},   // before the cast
        {page, 0, 0, out, WrongParam, L"0"},
        {page, 0, 1, nullptr, WrongParam, L"<null>"},
        {doc, 0, 1, out, BadCast, L""},
        {page, 7, 1, out, WrongParam, L"7,1,7"},
        {page, 5, 3, out, WrongParam, L"5,3,7"},
        {empty, 0, 1, out, WrongParam, L"0,1,0"},
    };
    for (const Case& c : cases) {
        const Outcome failed = Take(QVTPageGetContentObjects(c.page, c.first, c.count, c.array));
        EXPECT_EQ(failed.code, c.code) << c.first << " " << c.count;
        if (c.code == WrongParam) {
            std::wstring data = failed.data[0];
            for (int i = 1; i < 3 && failed.data[i] != L"<null>"; ++i)
                data += L"," + failed.data[i];
            EXPECT_EQ(data, c.data);
        }
        EXPECT_EQ(out[0], nullptr);
    }
    int count = -1;
    EXPECT_EQ(Take(QVTPageGetNumOfShapeObjects(page, nullptr)).code, WrongParam);
    EXPECT_EQ(Take(QVTPageGetNumOfShapeObjects(doc, &count)).code, BadCast);
    ASSERT_EQ(Failure(QVTPageGetNumOfContentObjects(empty, &count)), "");
    EXPECT_EQ(count, 0);
    QVTMemory memory = reinterpret_cast<QVTMemory>(&count);
    ASSERT_EQ(Failure(QVTPageGetAllTextObjects(empty, &memory)), "");
    EXPECT_EQ(memory, nullptr);
}

TEST_F(QvtPageObjects, HandlesOutliveThePageAndTheListCalls)
{
    QVTDocument doc = OpenFixture();
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(doc, 2, 1, &page)), "");
    QVTContentObject image = nullptr;
    ASSERT_EQ(Failure(QVTPageGetBitmapObjects(page, 0, 1, &image)), "");
    Keep(image);
    QVTCloseHandle(page);
    // The user unit of 2 scales all six numbers.
    EXPECT_EQ(Matrix(image), (std::vector<double>{200, 0, 0, 100, 20, 20}));
}

TEST_F(QvtPageObjects, TextBlocksOrRunsFollowTheDocumentOption)
{
    const std::string two = PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                   {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                   {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
                                       " /Resources << /Font << /F1 5 0 R >> >> >>"},
                                   {4, StreamObject("", "BT /F1 10 Tf 10 100 Td [(a)] TJ 0 -12 Td [(b)] TJ ET")},
                                   {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}},
                                  "/Root 1 0 R");
    const std::string path = WriteScratch("two.pdf", two);
    for (const int blocks : {0, 1}) {
        QVTDocument raw = nullptr;
        ASSERT_EQ(Failure(QVTDocOpenFromFile(path.c_str(), 1, 0, blocks, nullptr, &raw, nullptr, nullptr)), "");
        Owned doc(raw);
        QVTPage page = PageOf(raw, 1);
        int text = 0, all = 0;
        ASSERT_EQ(Failure(QVTPageGetNumOfTextObjects(page, &text)), "");
        ASSERT_EQ(Failure(QVTPageGetNumOfContentObjects(page, &all)), "");
        EXPECT_EQ(text, blocks ? 1 : 2);
        EXPECT_EQ(all, text);
        m_Pages.clear();
    }
}

TEST_F(QvtPageObjects, CreatedObjectsReachTheSavedFile)
{
    QVTDocument doc = OpenFixture();
    QVTPage page = PageOf(doc, 3);
    // A shape filled and not stroked: a closed triangle painted with f.
    const QVTSegment triangle[] = {{{0, 0}, {0, 0}, {100, 0}, {100, 0}},
                                   {{100, 0}, {100, 0}, {100, 100}, {100, 100}},
                                   {{50, 50}, {60, 60}, {70, 70}, {50, 50}},   // start = end: skipped
                                   {{100, 100}, {100, 100}, {0, 0}, {0, 0}}};
    QVTShapeObject shape = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateShapeObject(page, nullptr, 1, 0, 0, 1, 300, 300, triangle, 4, 1, 1, &shape)), "");
    Keep(shape);
    QVTPDFFont font = nullptr;
    ASSERT_EQ(Failure(QVTDocAddFontStandard(doc, 4, &font)), "");
    Keep(font);
    QVTTextObject text = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 72, 720, L"Hello", font, 12, &text)), "");
    Keep(text);
    QVTBitmapObject im1 = Objects(1)[2];
    QVTPDFBitmap bitmap = nullptr;
    ASSERT_EQ(Failure(QVTBitmapObjectGetPDFBitmap(im1, &bitmap)), "");
    Keep(bitmap);
    // Drawn before the shape, so underneath it.
    QVTBitmapObject image = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateBitmapObject(page, shape, 40, 0, 0, 40, 10, 10, bitmap, &image)), "");
    Keep(image);
    std::vector<int> types;
    for (QVTContentObject object : Objects(3))
        types.push_back(TypeOf(object));
    EXPECT_EQ(types, (std::vector<int>{2, 1, 0}));

    const std::string saved = Saved();
    EXPECT_TRUE(QpdfAccepts(saved));
    const std::string content = PageContent(saved, 3);
    EXPECT_NE(content.find("cm q 40 0 0 40 -290 -290 cm /Im0 Do Q 0 0 m 100 0 l 100 100 l h f"), std::string::npos)
        << content;
    // pdftotext places "Hello" at x = 72.
    const std::string bbox = Shell("pdftotext -f 3 -l 3 -bbox " + Quote(saved) + " - 2>/dev/null");
    const std::size_t word = bbox.find(">Hello<");
    ASSERT_NE(word, std::string::npos) << bbox;
    const std::size_t xMin = bbox.rfind("xMin=\"", word);
    EXPECT_NEAR(std::atof(bbox.c_str() + xMin + 6), 72, 0.5);
    const std::string images = Shell("pdfimages -f 3 -l 3 -list " + Quote(saved) + " 2>/dev/null");
    EXPECT_NE(images.find("image       2     2  rgb"), std::string::npos) << images;
}

TEST_F(QvtPageObjects, CreatorsRefuseBadArgumentsAndLeaveNothingBehind)
{
    QVTDocument doc = OpenFixture();
    QVTPage page = PageOf(doc, 3);
    QVTPDFFont font = nullptr;
    ASSERT_EQ(Failure(QVTDocAddFontStandard(doc, 4, &font)), "");
    Keep(font);
    const QVTSegment line = {{0, 0}, {0, 0}, {10, 0}, {10, 0}};
    QVTHandle out = nullptr;
    struct Case {
        const char* what;
        QVTError error;
        int code;
        std::wstring data0, data1;
    };
    const Case cases[] = {
        {"empty text", QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 0, 0, L"", font, 12, &out), WrongParam,
         L"0", L"<null>"},
        {"null text", QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 0, 0, nullptr, font, 12, &out), WrongParam,
         L"1", L"<null>"},
        {"font family", QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 0, 0, L"a", page, 12, &out), BadCast,
         L"", L""},
        {"size 0", QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 0, 0, L"a", font, 0, &out), PdlWrongParam,
         L"0", L"<null>"},
        {"singular", QVTPageCreateTextObject(page, nullptr, 0, 0, 0, 0, 0, 0, L"a", font, 12, &out), PdlWrongParam,
         L"", L""},
        {"not finite", QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, NAN, 0, L"a", font, 12, &out),
         WrongParam, L"", L""},
        {"count 0", QVTPageCreateShapeObject(page, nullptr, 1, 0, 0, 1, 0, 0, &line, 0, 0, 0, &out), WrongParam,
         L"0", L"0"},
        {"count -1", QVTPageCreateShapeObject(page, nullptr, 1, 0, 0, 1, 0, 0, &line, -1, 0, 0, &out), WrongParam,
         L"0", L"-1"},
        {"fill 3 before stroke", QVTPageCreateShapeObject(page, nullptr, 1, 0, 0, 1, 0, 0, &line, 1, 2, 3, &out),
         WrongParam, L"3", L"<null>"},
        {"stroke 2", QVTPageCreateShapeObject(page, nullptr, 1, 0, 0, 1, 0, 0, &line, 1, 2, 0, &out), WrongParam,
         L"2", L"<null>"},
        {"reference family", QVTPageCreateShapeObject(page, page, 1, 0, 0, 1, 0, 0, &line, 1, 0, 0, &out), BadCast,
         L"", L""},
        {"bitmap family", QVTPageCreateBitmapObject(page, nullptr, 1, 0, 0, 1, 0, 0, font, &out), BadCast, L"",
         L""},
    };
    for (const Case& c : cases) {
        const Outcome failed = Take(c.error);
        EXPECT_EQ(failed.code, c.code) << c.what;
        if (!c.data0.empty()) {
            EXPECT_EQ(failed.data[0], c.data0) << c.what;
            EXPECT_EQ(failed.data[1], c.data1) << c.what;
        }
    }
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(Objects(3).empty());

    // A text the font cannot encode takes the new object back with it.
    const Outcome unencodable =
        Take(QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 0, 0, L"\x4e2d", font, 12, &out));
    EXPECT_NE(unencodable.code, 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(Objects(3).empty());
}

// New text holds what the font's single-byte encoding holds (WinAnsi for a
// standard font and for a font made from a file, whatever glyphs the file
// has); the error names the first character beyond it.
TEST_F(QvtPageObjects, TextTheFontCannotShowNamesItsFirstCharacter)
{
    QVTDocument doc = OpenFixture();
    QVTPage page = PageOf(doc, 3);
    QVTPDFFont standard = nullptr, file = nullptr;
    ASSERT_EQ(Failure(QVTDocAddFontStandard(doc, 4, &standard)), "");
    Keep(standard);
    const std::string path = std::string(QVT_BUILD_DIR) + "/res/Fonts/LiberationSans-Regular.ttf";
    ASSERT_EQ(Failure(QVTDocAddFontFromFile(doc, path.c_str(), 1, &file)), "");
    Keep(file);
    const struct {
        const wchar_t* text;
        const wchar_t* character; // null: the text is shown
        const wchar_t* name;
    } cases[] = {
        {L"Caf\u00e9 \u2026 \u20ac", nullptr, nullptr},
        {L"\u2713", L"\u2713", L"U+2713"},
        {L"\u0141\u00f3d\u017a", L"\u0141", L"U+0141"},
        {L"\u0416\u0443\u043a", L"\u0416", L"U+0416"},
        {L"ok \u00e9\u03a9", L"\u03a9", L"U+03A9"},
        {L"\U0001F600", L"\U0001F600", L"U+1F600"},
    };
    for (QVTPDFFont font : {standard, file})
        for (const auto& c : cases) {
            QVTTextObject text = nullptr;
            Owned error(QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 72, 700, c.text, font, 12, &text));
            Keep(text);
            if (!c.character) {
                EXPECT_EQ(error, nullptr) << Description(error.get(), true);
                continue;
            }
            ASSERT_NE(error, nullptr);
            const int last = Count(error.get()) - 1;
            EXPECT_EQ(Code(error.get(), last), PdlCannotMap);
            EXPECT_EQ(Data(error.get(), last, 0), c.character);
            EXPECT_EQ(Data(error.get(), last, 1), c.name);
            EXPECT_EQ(Description(error.get(), true)
                          .find(L"the font cannot show the character " + std::wstring(c.name) + L" (" + c.character +
                                L")"),
                      0u)
                << Description(error.get(), true);
        }
}

// A page whose content breaks off part way (an inline image without "EI"),
// or whose Flate data is damaged part way, is drawn and read as far as it
// goes, but its list of operators is never written back: an edit of it
// fails at once, naming the page's object, and leaves the other pages' edits
// to the save, which writes the page's stream as it was.
TEST_F(QvtPageObjects, AnEditOfContentThatBreaksOffFailsAndTheOthersSave)
{
    const std::string broken = "0 0 m 50 50 l S BI /W 2 /H 2 /BPC 8 /CS /G ID " + std::string("\x01\x02\x03\x04", 4);
    const std::string cut = DeflatedThenDamaged("0 0 m 50 50 l S ", "BT /F1 10 Tf 10 10 Td (Hidden) Tj ET");
    const std::string source = WriteScratch(
        "damaged.pdf", PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                              {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 8 0 R] /Count 3 /MediaBox [0 0 200 200] >>"},
                              {3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>"},
                              {4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>"},
                              {5, StreamObject("", broken)},
                              {6, StreamObject("", "0 0 m 50 50 l S")},
                              {7, StreamObject("/Filter /FlateDecode", cut)},
                              {8, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>"}},
                             "/Root 1 0 R"));
    m_Doc = Open(source, nullptr, 0);
    for (const auto& page : {std::make_pair(1, L"3"), std::make_pair(3, L"8")}) {
        SCOPED_TRACE(page.first);
        QVTTextObject text = nullptr;
        const Outcome refused = Take(AddText(page.first, 100, L"Lost", &text));
        EXPECT_EQ(refused.code, 3020);
        EXPECT_EQ(refused.data[0], page.second);
        EXPECT_EQ(text, nullptr);
    }
    QVTTextObject text = nullptr;
    ASSERT_EQ(Failure(AddText(2, 100, L"Kept", &text)), "");
    Keep(text);
    const std::string saved = Saved();
    // qpdf reads every page; what it says of the damaged streams it says of
    // the source's.
    EXPECT_EQ(Shell("qpdf --show-npages " + Quote(saved) + " 2>/dev/null"), "3\n");
    EXPECT_EQ(Shell("qpdf --show-object=5 --raw-stream-data " + Quote(saved)), broken);
    EXPECT_EQ(Shell("qpdf --show-object=7 --raw-stream-data " + Quote(saved)), cut);
    EXPECT_NE(Shell("pdftotext -f 2 -l 2 " + Quote(saved) + " - 2>/dev/null").find("Kept"), std::string::npos);
}

// Text added after content that leaves a pattern as the fill colour (by a
// space of the resources or by the name /Pattern) is drawn in black: the
// pattern, which no device colour stands for, is no reason to refuse it.
TEST_F(QvtPageObjects, TextAfterAPatternFillIsAddedInBlack)
{
    for (const char* fill : {"/CS0 cs /P1 scn", "/Pattern cs /P1 scn"}) {
        SCOPED_TRACE(fill);
        const std::string saved = SavedWithTextAdded(
            "<< /Pattern << /P1 5 0 R >> /ColorSpace << /CS0 [/Pattern] >> >>",
            std::string(fill) + " 0 0 100 100 re f",
            {{5, "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
                 "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >>"}});
        const std::string content = PageContent(saved, 1);
        EXPECT_NE(content.find(std::string(fill) + " 0 0 100 100 re f"), std::string::npos) << content;
        EXPECT_NE(content.find("0 0 0 rg"), std::string::npos) << content;
        EXPECT_NE(Shell("pdftotext " + Quote(saved) + " - 2>/dev/null").find("Added"), std::string::npos);
    }
}

// Text added at the end of content that leaves a clip, a transparent
// graphics state, invisible text, a hidden layer or a singular matrix in
// force is drawn where it was asked, by both peers: what the content set and
// never restored or ended does not reach it.
TEST_F(QvtPageObjects, TextAddedAtTheEndIsNotHiddenByWhatTheContentLeaves)
{
    // What the page's content becomes before the new text: closed in q ...
    // Q where it leaves a clip or a graphics state dictionary in force, a Q
    // that restores nothing dropped, a marked-content sequence it leaves
    // open ended; a text rendering mode the text sets for itself, as the
    // content's last one where no text lies between.
    const struct {
        const char* name;
        const char* content;
        const char* before;
    } cases[] = {
        {"a clip", "0 0 10 10 re W n 0 0 5 5 re f", "q 0 0 10 10 re W n 0 0 5 5 re f Q BT"},
        {"a clip in a q never closed", "q 0 0 10 10 re W n", "q q 0 0 10 10 re W n Q Q BT"},
        {"a clip after a Q that restores nothing", "Q 0 0 10 10 re W n", "q 0 0 10 10 re W n Q BT"},
        {"a clip of text", "BT 7 Tr /F1 12 Tf 0 0 Td (x) Tj ET", "q BT 7 Tr /F1 12 Tf 0 0 Td (x) Tj ET Q BT"},
        {"a transparent state", "/G0 gs", "q /G0 gs Q BT"},
        {"invisible text", "3 Tr 0 0 5 5 re f", "0 Tr 0 0 5 5 re f BT"},
        {"a clip restored", "q 0 0 10 10 re W n Q", "q 0 0 10 10 re W n Q BT"},
        {"a hidden layer never ended", "/OC /L1 BDC 0 0 5 5 re f", "/OC /L1 BDC 0 0 5 5 re f EMC BT"},
        {"a matrix that flattens everything", "0 0 0 0 0 0 cm", "q 0 0 0 0 0 0 cm Q BT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = SavedWithTextAdded(
            "<< /ExtGState << /G0 << /ca 0 /CA 0 >> >> /Font << /F1 << /Type /Font /Subtype /Type1 "
            "/BaseFont /Helvetica >> >> /Properties << /L1 5 0 R >> >>",
            c.content, {{5, "<< /Type /OCG /Name (Hidden) >>"}},
            "/OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >>");
        EXPECT_EQ(PageContent(saved, 1).find(c.before), 0u) << PageContent(saved, 1);
        // The word's box, 20 to 55 across and 150 to 159 up the page, in
        // pixels of a 72 dpi drawing (rows from the top).
        const std::string ppm = saved + ".ppm";
        for (const std::string& peer : {"pdftoppm -r 72 -singlefile " + Quote(saved) + " " + Quote(saved),
                                        "mutool draw -q -r 72 -o " + Quote(ppm) + " " + Quote(saved) + " 1"}) {
            std::remove(ppm.c_str());
            Shell(peer + " 2>/dev/null");
            const Image image = ReadPpm(ppm);
            ASSERT_EQ(image.width, 200) << peer;
            int dark = 0;
            for (int y = 41; y < 50; ++y)
                for (int x = 20; x < 55; ++x)
                    dark += static_cast<unsigned char>(image.At(x, y, 3)[0]) < 128;
            EXPECT_GT(dark, 20) << peer;
        }
    }
}

// A form whose /Resources names a stream instead of a dictionary keeps no
// text from being added to the page that draws it.
TEST_F(QvtPageObjects, TextIsAddedBesideAFormWhoseResourcesAreAStream)
{
    const std::string saved = SavedWithTextAdded(
        "<< /XObject << /I1 5 0 R >> >>", "/I1 Do",
        {{5, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources 6 0 R", "0 0 10 10 re f")},
         {6, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "")}});
    EXPECT_NE(Shell("pdftotext " + Quote(saved) + " - 2>/dev/null").find("Added"), std::string::npos);
}

} // namespace
