// The content-object lists of a page and the three creators, judged by
// qpdf, pdftotext and pdfimages on the saved file.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "BitmapTestSupport.h"
#include "ContentObjectTestSupport.h"
#include "pdl/cos/CorpusSupport.h"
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
    // entries, opened for editing.
    void OpenPage(const std::string& resources, const std::string& content, std::map<int, std::string> more = {},
                  const std::string& catalog = "")
    {
        more[1] = "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>";
        more[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>";
        more[3] = "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources " + resources + " >>";
        more[4] = StreamObject("", content);
        m_Doc = OpenBytes(PdfOf(more, "/Root 1 0 R"));
    }

    // OpenPage's document with "Added" put at (20, 150) at the end of its
    // content, saved. The saved file, which qpdf accepts.
    std::string SavedWithTextAdded(const std::string& resources, const std::string& content,
                                   std::map<int, std::string> more = {}, const std::string& catalog = "")
    {
        OpenPage(resources, content, more, catalog);
        return SavedAfterText();
    }

    // "Added" put at (20, 150) after everything else on page 1 of the
    // document under test, saved. The saved file, which qpdf accepts.
    std::string SavedAfterText()
    {
        QVTTextObject text = nullptr;
        EXPECT_EQ(Failure(AddText(1, 150, L"Added", &text)), "");
        Keep(text);
        const std::string saved = Saved();
        EXPECT_TRUE(QpdfAccepts(saved));
        return saved;
    }

    // Page 1 of the document under test with three objects added after
    // everything else: a black square over (120, 100) to (150, 130), a black
    // bitmap over (120, 40) to (150, 70) and "Added" at (20, 150); saved.
    // The saved file, which qpdf accepts.
    std::string SavedWithObjectsAdded()
    {
        QVTPage page = PageOf(m_Doc.get(), 1);
        const QVTSegment square[] = {{{0, 0}, {0, 0}, {30, 0}, {30, 0}},
                                     {{30, 0}, {30, 0}, {30, 30}, {30, 30}},
                                     {{30, 30}, {30, 30}, {0, 30}, {0, 30}},
                                     {{0, 30}, {0, 30}, {0, 0}, {0, 0}}};
        QVTShapeObject shape = nullptr;
        EXPECT_EQ(Failure(QVTPageCreateShapeObject(page, nullptr, 1, 0, 0, 1, 120, 100, square, 4, 1, 1, &shape)),
                  "");
        Keep(shape);
        const unsigned char black = 0;
        QVTPDFBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(QVTDocAddBitmapFromMemory(m_Doc.get(), 0, &black, 1, 1, 1, 1, 0, 1, 8, nullptr, 0, 0, 0, 0,
                                                    0, nullptr, 0, &bitmap)),
                  "");
        Keep(bitmap);
        QVTBitmapObject image = nullptr;
        EXPECT_EQ(Failure(QVTPageCreateBitmapObject(page, nullptr, 30, 0, 0, 30, 120, 40, bitmap, &image)), "");
        Keep(image);
        return SavedAfterText();
    }

    // Page 1 of `saved` drawn at 72 dpi by pdftoppm, mutool and ours, each
    // with the name of its drawer.
    std::vector<std::pair<std::string, Image> > Drawings(const std::string& saved)
    {
        std::vector<std::pair<std::string, Image> > drawings;
        const std::string ppm = saved + ".ppm";
        for (const std::string& peer : {"pdftoppm -r 72 -singlefile " + Quote(saved) + " " + Quote(saved),
                                        "mutool draw -q -r 72 -o " + Quote(ppm) + " " + Quote(saved) + " 1"}) {
            std::remove(ppm.c_str());
            Shell(peer + " 2>/dev/null");
            drawings.emplace_back(peer.substr(0, peer.find(' ')), ReadPpm(ppm));
        }
        const Owned document = Open(saved);
        const Image& peer = drawings.front().second;
        QVTBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(QVTPageRender(PageOf(document.get(), 1), peer.width, peer.height, 1, 2, nullptr, 0, 0,
                                        peer.width, peer.height, 0, 0, peer.width, peer.height, 0, 0, 0, &bitmap,
                                        nullptr, nullptr)),
                  "");
        drawings.emplace_back("ours", TakeImage(bitmap));
        return drawings;
    }

    // Pixels darker than mid grey inside the box from (x1, y1) to (x2, y2)
    // of the page, in points, of a 72 dpi drawing.
    static int Dark(const Image& image, int x1, int y1, int x2, int y2)
    {
        int dark = 0;
        for (int y = image.height - y2; y < image.height - y1; ++y)
            for (int x = x1; x < x2; ++x)
                dark += y >= 0 && x < image.width && static_cast<unsigned char>(image.At(x, y, 3)[0]) < 128;
        return dark;
    }

    // Every drawer draws each of SavedWithObjectsAdded's objects on page 1
    // of `saved`, pdftotext reads the word, and ours lists the three objects
    // last, the word as the text.
    void ExpectObjectsAddedDrawn(const std::string& saved)
    {
        const Owned document = Open(saved);
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(QVTPageGetAllContentObjects(PageOf(document.get(), 1), &memory)), "");
        const std::vector<QVTHandle> objects = KeepAll(memory);
        ASSERT_GE(objects.size(), 3u);
        std::vector<int> types;
        for (std::size_t i = objects.size() - 3; i < objects.size(); ++i)
            types.push_back(TypeOf(objects[i]));
        EXPECT_EQ(types, (std::vector<int>{1, 2, 0}));
        QVTString text = nullptr;
        EXPECT_EQ(Failure(QVTTextObjectGetText(objects.back(), &text)), "");
        EXPECT_EQ(TakeText(text), L"Added");
        for (const auto& drawing : Drawings(saved)) {
            SCOPED_TRACE(drawing.first);
            ASSERT_GT(drawing.second.width, 150);
            EXPECT_GT(Dark(drawing.second, 20, 150, 55, 159), 20);
            // The square and the bitmap, but for an edge pixel.
            EXPECT_GE(Dark(drawing.second, 121, 101, 149, 129), 28 * 28);
            EXPECT_GE(Dark(drawing.second, 121, 41, 149, 69), 28 * 28);
        }
        EXPECT_NE(Shell("pdftotext " + Quote(saved) + " - 2>/dev/null").find("Added"), std::string::npos);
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

// A page whose content breaks off part way (an inline image without "EI",
// one whose dictionary never ends), or whose Flate data is damaged part
// way, is drawn and read as far as it goes, but its list of operators is
// never written back: an edit of it (other than an object added to the
// first, which ends its image) fails at once, naming the page's object, and
// leaves the other pages' edits to the save, which writes the page's stream
// as it was.
TEST_F(QvtPageObjects, AnEditOfContentThatBreaksOffFailsAndTheOthersSave)
{
    const std::string broken = "0 0 m 50 50 l S BI /W 2 /H 2 /BPC 8 /CS /G ID " + std::string("\x01\x02\x03\x04", 4);
    const std::string cut = DeflatedThenDamaged("0 0 m 50 50 l S ", "BT /F1 10 Tf 10 10 Td (Hidden) Tj ET");
    const std::string unended = "0 0 m 50 50 l S BI /W 2 /H 2 /BPC 8 /CS /G";
    const std::string source = WriteScratch(
        "damaged.pdf", PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                              {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 8 0 R 9 0 R] /Count 4 /MediaBox [0 0 200 200] >>"},
                              {3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R >>"},
                              {4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>"},
                              {5, StreamObject("", broken)},
                              {6, StreamObject("", "0 0 m 50 50 l S")},
                              {7, StreamObject("/Filter /FlateDecode", cut)},
                              {8, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>"},
                              {9, "<< /Type /Page /Parent 2 0 R /Contents 10 0 R >>"},
                              {10, StreamObject("", unended)}},
                             "/Root 1 0 R"));
    m_Doc = Open(source, nullptr, 0);
    QVTContentObject line = Objects(1).at(0);
    const Outcome notDeleted = Take(QVTDeleteContentObjects(&line, 1));
    EXPECT_EQ(notDeleted.code, 3020);
    EXPECT_EQ(notDeleted.data[0], L"3");
    for (const auto& page : {std::make_pair(3, L"8"), std::make_pair(4, L"9")}) {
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
    EXPECT_EQ(Shell("qpdf --show-npages " + Quote(saved) + " 2>/dev/null"), "4\n");
    EXPECT_EQ(Shell("qpdf --show-object=5 --raw-stream-data " + Quote(saved)), broken);
    EXPECT_EQ(Shell("qpdf --show-object=7 --raw-stream-data " + Quote(saved)), cut);
    EXPECT_EQ(Shell("qpdf --show-object=10 --raw-stream-data " + Quote(saved)), unended);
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

// Objects added at the end of content that leaves a clip (of a path, or of
// text shown in a clipping mode, whatever the mode at ET), a transparent
// graphics state, invisible text, a hidden layer, a singular matrix, a text
// object or a Q that restores nothing are drawn where they were asked, by
// both peers and ours, and pdftotext reads the word: what the content set
// and never restored or ended does not reach them.
TEST_F(QvtPageObjects, ObjectsAddedAtTheEndAreNotHiddenByWhatTheContentLeaves)
{
    // What the page's content becomes before the new square: closed in q
    // ... Q where it leaves a clip or a graphics state dictionary in force,
    // a Q that restores nothing dropped, a text object or a marked-content
    // sequence it leaves open ended, innermost first; the state the new
    // objects set for themselves, as the content's last setters where
    // nothing lies between.
    const std::string square = " 1 0 0 1 120 100 cm 0 0 m";
    const struct {
        const char* name;
        std::string content;
        std::string before;
    } cases[] = {
        {"a clip", "0 0 10 10 re W n 0 0 5 5 re f", "q 0 0 10 10 re W n 0 0 5 5 re f Q" + square},
        {"a clip in a q never closed", "q 0 0 10 10 re W n", "q q 0 0 10 10 re W n Q Q" + square},
        {"a clip after a Q that restores nothing", "Q 0 0 10 10 re W n", "q 0 0 10 10 re W n Q" + square},
        {"a Q that restores nothing", "0 0 5 5 re f Q", "0 0 5 5 re f" + square},
        {"a q never closed", "q 0 0 5 5 re f", "q 0 0 5 5 re f" + square},
        {"a clip of text", "BT 7 Tr /F1 12 Tf 0 0 Td (x) Tj ET", "q BT 7 Tr /F1 12 Tf 0 0 Td (x) Tj ET Q" + square},
        {"a clip of text whose mode is reset before ET", "BT /F1 12 Tf 7 Tr 0 0 Td (x) Tj 0 Tr ET",
         "q BT /F1 12 Tf 7 Tr 0 0 Td (x) Tj 0 Tr ET Q" + square},
        {"a text object never ended", "BT /F1 12 Tf 0 0 Td (x) Tj", "BT /F1 12 Tf 0 0 Td (x) Tj ET" + square},
        {"a text object never ended that clips", "BT /F1 12 Tf 5 Tr 0 0 Td (x) Tj",
         "q BT /F1 12 Tf 5 Tr 0 0 Td (x) Tj ET Q" + square},
        {"a transparent state", "/G0 gs", "q /G0 gs Q" + square},
        {"invisible text", "3 Tr 0 0 5 5 re f", "0 Tr 0 0 5 5 re f" + square},
        {"a clip restored", "q 0 0 10 10 re W n Q", "q 0 0 10 10 re W n Q" + square},
        {"a hidden layer never ended", "/OC /L1 BDC 0 0 5 5 re f", "/OC /L1 BDC 0 0 5 5 re f EMC" + square},
        {"a hidden layer in a text object never ended", "BT /OC /L1 BDC /F1 12 Tf 0 0 Td (x) Tj",
         "BT /OC /L1 BDC /F1 12 Tf 0 0 Td (x) Tj EMC ET" + square},
        {"a clip in a q of a hidden layer never ended", "q /OC /L1 BDC q 0 0 10 10 re W n",
         "q q /OC /L1 BDC q 0 0 10 10 re W n Q EMC Q Q" + square},
        {"a matrix that flattens everything", "0 0 0 0 0 0 cm", "q 0 0 0 0 0 0 cm Q" + square},
        {"an inline image never ended", "q 0 0 10 10 re W n 10 0 0 10 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /G ID \x80 Q",
         "q q 0 0 10 10 re W n 10 0 0 10 0 0 cm BI /W 1 /H 1 /BPC 8 /CS /G ID \x80 Q EI Q Q" + square},
        {"state left in force", "2 0 0 2 0 0 cm 1 0 0 rg 0 0 1 RG 8 w [2 2] 0 d 10 Tc 50 Tz 5 Ts 9 TL /F1 30 Tf",
         "1 0 0 1 120 100 cm 0 0 0 rg 0 0 0 RG 1 w [ ] 0 d 0 Tc 100 Tz 0 Ts 9 TL /F1 30 Tf 0 0 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPage("<< /ExtGState << /G0 << /ca 0 /CA 0 >> >> /Font << /F1 << /Type /Font /Subtype /Type1 "
                 "/BaseFont /Helvetica >> >> /Properties << /L1 5 0 R >> >>",
                 c.content, {{5, "<< /Type /OCG /Name (Hidden) >>"}},
                 "/OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >>");
        const std::string saved = SavedWithObjectsAdded();
        EXPECT_EQ(PageContent(saved, 1).find(c.before), 0u) << PageContent(saved, 1);
        ExpectObjectsAddedDrawn(saved);
    }
}

// The faults folder's pages whose content ends in a Q that restores
// nothing, inside a text object, after text shown in a clipping mode whose
// mode is reset before ET, and in an inline image without EI: a text, a
// shape and a bitmap object added after everything else are drawn by both
// peers and ours, and the word read; the content's own bytes stay, but for
// the Q, which poppler would stop at.
TEST_F(QvtPageObjects, ObjectsAddedAfterTheFaultsFilesContentAreDrawnByEveryReader)
{
    const struct {
        const char* file;
        const char* kept;
    } cases[] = {
        {"add-objects-after-stray-Q-unread-by-poppler.pdf", "0.5 g 300 300 100 100 re f"},
        {"add-objects-after-open-BT-written-inside-it.pdf", "0.5 g 300 300 100 100 re f\nBT /F1 12 Tf 300 500 Td (x) Tj"},
        {"add-object-hidden-by-text-clip-mode-reset-before-ET.pdf",
         "BT /F1 12 Tf 20 185 Td (start) Tj ET BT /F1 40 Tf 7 Tr 20 20 Td (W) Tj 0 Tr ET"},
        {"add-object-fails-3020-inline-image-without-EI.pdf",
         "BT /F1 12 Tf 20 185 Td (start) Tj ET q 0 0 50 50 re W n 100 0 0 100 0 0 cm BI /W 2 /H 2 /BPC 8 /CS /G "
         "ID \x80\x80\x80\x80 Q\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Talvorennick::PDL::COS::Testing::CorpusFaultFile(std::string("hostile/") + c.file);
        if (path.empty()) {
            std::printf("skipped %s: not in the faults folder\n", c.file);
            continue;
        }
        m_Doc = Open(path, nullptr, 0);
        const std::string saved = SavedWithObjectsAdded();
        ExpectObjectsAddedDrawn(saved);
        // Away from the new objects each peer draws the page as before. The
        // grey inline image that no EI ended, which pdftoppm drew and mutool
        // left out, is drawn by both now.
        const auto before = Drawings(path), after = Drawings(saved);
        const bool ended = std::string(c.file).find("without-EI") != std::string::npos;
        for (std::size_t peer = 0; peer < 2; ++peer) {
            SCOPED_TRACE(before[peer].first);
            const Image &was = before[peer].second, &is = after[peer].second;
            ASSERT_EQ(was.bytes.size(), is.bytes.size());
            int changed = 0;
            for (int y = 0; y < is.height; ++y)
                for (int x = 0; x < is.width; ++x) {
                    const int up = is.height - 1 - y;
                    const bool added = (x >= 15 && x < 65 && up >= 140 && up < 165) ||
                                       (x >= 115 && x < 155 && up >= 35 && up < 135) ||
                                       (ended && x < 50 && up < 50);
                    changed += !added && was.At(x, y, 3) != is.At(x, y, 3);
                }
            EXPECT_EQ(changed, 0);
            if (ended) {
                EXPECT_EQ(is.At(25, is.height - 25, 3), before[0].second.At(25, is.height - 25, 3));
            }
        }
        // "page 1: 3 0 R\n  content:\n    4 0 R\n": the content stream's
        // number.
        const std::string pages = Shell("qpdf --show-pages " + Quote(saved));
        const std::size_t content = pages.find("content:");
        ASSERT_NE(content, std::string::npos) << pages;
        const std::string raw = Shell("qpdf --show-object=" + std::to_string(std::atoi(pages.c_str() + content + 8)) +
                                      " --filtered-stream-data " + Quote(saved));
        EXPECT_NE(raw.find(c.kept), std::string::npos) << raw;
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
