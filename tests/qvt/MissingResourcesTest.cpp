// The library on a machine that lacks the packages of its fonts and CMaps:
// started over a resource folder of the test's own, with the distribution's
// places pointed at folders that do not exist. What needs a missing face or
// CMap fails with 3016 naming the file, the places searched and the package;
// what can still be drawn right is drawn.
//
// The process keeps the faces it found, across starts: each suite runs in a
// process of its own (as ctest runs them) and skips where an earlier test of
// the process kept faces of other resources.
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "PageTestSupport.h"
#include "pdl/dal/fontkit/FontCollector.h"
#include "qvt/Init.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;
namespace fs = std::filesystem;
namespace CEL = Talvorennick::CEL;
typedef Talvorennick::PDL::DAL::FontKit::Fonts::FontCollector FontIndex;

namespace {

// A private resource folder: the build's own resources, and of its Fonts/
// and CMaps/ only what a test gives.
class MissingResources : public DocTest {
protected:
    // The tests of one suite share one layout of the folder; faces kept
    // from before the suite are those of other resources.
    static void SetUpTestSuite() { s_Stale = FontIndex::KeepsFaces(); }

    // The files of the build's res/Fonts the folder holds; `cmaps`: whether
    // it holds the predefined CMaps.
    void Start(const std::vector<std::string>& fonts, bool cmaps)
    {
        if (s_Stale)
            GTEST_SKIP() << "the process keeps faces of other resources: run the suite alone (ctest does)";
        QVTUninitialize();
        const fs::path build = fs::path(QVT_BUILD_DIR) / "res";
        const fs::path res = fs::path(Scratch("res"));
        // A test may start again with other faces.
        fs::remove_all(res);
        fs::create_directories(res / "Fonts");
        for (const char* folder : {"Annots", "ICCs"})
            fs::create_directory_symlink(build / folder, res / folder);
        for (const std::string& font : fonts)
            fs::create_symlink(build / "Fonts" / font, res / "Fonts" / font);
        if (cmaps)
            fs::create_directory_symlink(build / "CMaps", res / "CMaps");
        // The places the build recorded, on a machine without the packages.
        m_Missing = Scratch("usr/share");
        const std::string faces = m_Missing + "/fonts/X11/Type1/NimbusSans-Regular.pfb:" + m_Missing +
                                  "/fonts/truetype/liberation2/LiberationSans-Regular.ttf:" + m_Missing +
                                  "/fonts/truetype/droid/DroidSansFallbackFull.ttf:" + m_Missing +
                                  "/fonts-droid-fallback/truetype/DroidSansFallback.ttf";
        const CEL::ResourceDirs dirs({res.wstring()}, Talvorennick::QVT::DistributionFolders(
                                                          faces.c_str(), (m_Missing + "/poppler/cMap").c_str()));
        ASSERT_EQ(Failure(Talvorennick::QVT::Start(dirs)), "");
        m_Res = res.string();
    }

    // What the call's failure says: its last code, the sentence and the data.
    struct Said {
        int code = 0;
        std::wstring sentence, file, places, package;
    };
    static Said Say(QVTError error)
    {
        Said said;
        if (!error)
            return said;
        Owned owned(error);
        const int last = Count(error) - 1;
        said.code = Code(error, last);
        said.sentence = Description(error, true);
        said.file = Data(error, last, 0);
        said.places = Data(error, last, 1);
        said.package = Data(error, last, 2);
        return said;
    }

    // Expects the missing file `file` of the folder ("Fonts", "CMaps") that
    // `package` ships, searched in the private folder and the recorded place.
    void ExpectMissing(const Said& said, const char* file, const char* folder, const char* package,
                       const char* what)
    {
        EXPECT_EQ(said.code, 3016) << what << ": " << said.sentence;
        EXPECT_EQ(said.file, Wide(file)) << what;
        EXPECT_EQ(said.package, Wide(package)) << what;
        EXPECT_EQ(said.places.find(Wide(m_Res + "/" + folder + "/")), 0u) << what << ": " << said.places;
        EXPECT_NE(said.places.find(Wide(m_Missing)), std::wstring::npos) << what << ": " << said.places;
        EXPECT_EQ(said.sentence.find(L"a resource file is missing: " + Wide(file) + L" (looked for in "), 0u)
            << what << ": " << said.sentence;
        EXPECT_NE(said.sentence.find(L"; the Debian package " + Wide(package) + L" ships it)"), std::wstring::npos)
            << what;
    }

    static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    // Page n of the file drawn at 72 dpi, RGB; the failure when it is not.
    static QVTError Render(QVTDocument document, QVTBitmap* bitmap, int n = 1)
    {
        QVTPage page = nullptr;
        QVTError error = QVTDocGetPages(document, n, 1, &page);
        Owned pageOwned(page);
        double l = 0, b = 0, r = 0, t = 0;
        if (!error)
            error = QVTPageGetMediaBox(page, &l, &b, &r, &t);
        if (!error)
            error = QVTPageRender(page, static_cast<int>(r - l), static_cast<int>(t - b), 1, 2, nullptr, l, b, r, t,
                                  l, b, r, t, 0, 0, 1, bitmap, nullptr, nullptr);
        return error;
    }

    // The text objects of page n; the failure, if any, in `error`.
    static std::vector<Owned> TextObjects(QVTDocument document, int n, QVTError& error)
    {
        QVTPage page = nullptr;
        error = QVTDocGetPages(document, n, 1, &page);
        Owned pageOwned(page);
        QVTMemory memory = nullptr;
        if (!error)
            error = QVTPageGetAllTextObjects(page, &memory);
        Owned memoryOwned(memory);
        const unsigned char* bytes = nullptr;
        int length = 0;
        if (memory) {
            QVTMemGetBytes(memory, &bytes);
            QVTMemGetLen(memory, &length);
        }
        std::vector<Owned> objects;
        for (int i = 0; i < length / static_cast<int>(sizeof(QVTHandle)); ++i)
            objects.emplace_back(reinterpret_cast<const QVTHandle*>(bytes)[i]);
        return objects;
    }

    // The text of the text objects of page n, joined.
    static QVTError PageText(QVTDocument document, std::wstring& text, int n = 1)
    {
        QVTError error = nullptr;
        const std::vector<Owned> objects = TextObjects(document, n, error);
        for (const Owned& object : objects) {
            QVTString string = nullptr;
            if (!error)
                error = QVTTextObjectGetText(object.get(), &string);
            if (!error)
                text += TakeText(string);
        }
        return error;
    }

    std::string m_Res, m_Missing;
    static bool s_Stale;
};

bool MissingResources::s_Stale = false;

// A page of one Type0 font that is not embedded, whose codes are read
// through the CMap `encoding`, of the collection Adobe-`ordering`.
std::string Type0Page(const std::string& encoding, const std::string& ordering)
{
    return PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                  {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                  {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                      "/Resources << /Font << /F1 5 0 R >> >> >>"},
                  {4, StreamObject("", "BT /F1 20 Tf 10 40 Td <304230443046> Tj ET\n")},
                  {5, "<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light /Encoding /" + encoding +
                          " /DescendantFonts [6 0 R] >>"},
                  {6, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light /CIDSystemInfo "
                      "<< /Registry (Adobe) /Ordering (" + ordering + ") /Supplement 2 >> /FontDescriptor 7 0 R >>"},
                  {7, "<< /Type /FontDescriptor /FontName /Ryumin-Light /Flags 6 /FontBBox [0 -141 1000 859] "
                      "/ItalicAngle 0 /Ascent 859 /Descent -141 /CapHeight 700 /StemV 80 >>"}},
                 "/Root 1 0 R");
}

class QvtWithoutFontPackages : public MissingResources {};

// Drawing a standard font needs its shipped face, and says which and where;
// adding one and setting text in it need none (its metrics are the
// library's own).
TEST_F(QvtWithoutFontPackages, WhatNeedsAShippedFaceSaysWhichAndWhere)
{
    Start({}, true);
    QVTDocument created = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &created)), "");
    Owned document(created);
    std::vector<Owned> added;
    for (const int number : {4, 3, 10, 12, 13}) {
        QVTPDFFont font = nullptr;
        EXPECT_EQ(Failure(QVTDocAddFontStandard(created, number, &font)), "") << number;
        added.emplace_back(font);
    }
    int fonts = -1;
    ASSERT_EQ(Failure(QVTDocGetNumOfFonts(created, &fonts)), "");
    EXPECT_EQ(fonts, 5);

    // New text in Helvetica and a new field, which shows its text in
    // Helvetica; the page drawn says which face is missing. A field filled.
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(created, 1, 1, &page)), "");
    Owned pageOwned(page);
    QVTTextObject text = nullptr;
    EXPECT_EQ(Failure(QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 72, 700, L"Caf\u00e9", added[0].get(), 12,
                                              &text)),
              "");
    QVTCloseHandle(text);
    QVTTextBoxField field = nullptr;
    EXPECT_EQ(Failure(QVTPageCreateTextBoxField(page, L"name", 72, 600, 372, 630, &field)), "");
    QVTCloseHandle(field);
    QVTBitmap bitmap = nullptr;
    ExpectMissing(Say(Render(created, &bitmap)), "NimbusSans-Regular.pfb", "Fonts", "fonts-urw-base35",
                  "a page of new text");
    EXPECT_EQ(bitmap, nullptr);
    Owned form = OpenBytes(PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 12 Tf 0 g) "
                                      "/DR << /Font << /Helv 5 0 R >> >> >> >>"},
                                  {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                  {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Annots [4 0 R] >>"},
                                  {4, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [10 10 290 40] "
                                      "/P 3 0 R >>"},
                                  {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}},
                                 "/Root 1 0 R"));
    QVTField filled = nullptr;
    ASSERT_EQ(Failure(QVTDocGetTextBoxFields(form.get(), 0, 1, &filled)), "");
    Owned filledOwned(filled);
    EXPECT_EQ(Failure(QVTTextBoxFieldSetText(filled, L"Zo\u00eb")), "");

    // A file's pages of standard fonts drawn.
    Owned standardFonts = Open(TestData("pdfjs-standard-fonts.pdf"));
    const Said drawn = Say(Render(standardFonts.get(), &bitmap));
    EXPECT_EQ(drawn.code, 3016) << drawn.sentence;
    EXPECT_EQ(drawn.package, L"fonts-urw-base35");
    EXPECT_EQ(bitmap, nullptr);

    // A font of no standard name that nothing installed answers to takes a
    // Liberation face of its style.
    Owned other = OpenBytes(PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                   {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                   {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                                       "/Resources << /Font << /F1 5 0 R >> >> >>"},
                                   {4, StreamObject("", "BT /F1 20 Tf 10 40 Td (Hello) Tj ET\n")},
                                   {5, "<< /Type /Font /Subtype /TrueType /BaseFont /QvtNoSuchFace-Bold "
                                       "/Encoding /WinAnsiEncoding >>"}},
                                  "/Root 1 0 R"));
    ExpectMissing(Say(Render(other.get(), &bitmap)), "LiberationSans-Bold.ttf", "Fonts", "fonts-liberation2",
                  "a font no face answers to");
    EXPECT_EQ(bitmap, nullptr);
}

TEST_F(QvtWithoutFontPackages, PagesOfEmbeddedFontsAreDrawnAndRead)
{
    Start({}, true);
    for (const char* file : {"pypdf-minimal-document.pdf", "pdfjs-vertical-dvipdfmx.pdf"}) {
        Owned document = Open(TestData(file));
        QVTBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(Render(document.get(), &bitmap)), "") << file;
        QVTCloseHandle(bitmap);
        std::wstring text;
        EXPECT_EQ(Failure(PageText(document.get(), text)), "") << file;
        EXPECT_FALSE(text.empty()) << file;
    }
}

class QvtWithSomeShippedFaces : public MissingResources {};

// A standard font whose own face is missing is not drawn with the face of
// another standard font or of its stand-in; one whose face the resource
// folder holds is drawn.
TEST_F(QvtWithSomeShippedFaces, EachStandardFontTakesItsOwnFaceOnly)
{
    Start({"NimbusSans-Regular.pfb", "LiberationSerif-Regular.ttf", "LiberationSans-Regular.ttf"}, true);
    const auto page = [](const char* baseFont) {
        return PdfOf({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                      {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                      {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                          "/Resources << /Font << /F1 5 0 R >> >> >>"},
                      {4, StreamObject("", "BT /F1 40 Tf 10 30 Td (Hello) Tj ET\n")},
                      {5, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + baseFont + " >>"}},
                     "/Root 1 0 R");
    };
    Owned times = OpenBytes(page("Times-Roman"));
    QVTBitmap bitmap = nullptr;
    ExpectMissing(Say(Render(times.get(), &bitmap)), "NimbusRoman-Regular.pfb", "Fonts", "fonts-urw-base35",
                  "Times-Roman beside Liberation Serif");
    EXPECT_EQ(bitmap, nullptr);

    Owned helvetica = OpenBytes(page("Helvetica"));
    ASSERT_EQ(Failure(Render(helvetica.get(), &bitmap)), "");
    Owned bitmapOwned(bitmap);
    QVTDocument created = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &created)), "");
    Owned document(created);
    QVTPDFFont font = nullptr;
    EXPECT_EQ(Failure(QVTDocAddFontStandard(created, 4, &font)), "");
    QVTCloseHandle(font);
}

class QvtStandardTextWithoutFaces : public MissingResources {
protected:
    // Of every text object of every page, one line: its text, its box, and
    // each glyph's text, code, box and baseline; or the first failure.
    static std::string Read(QVTDocument document)
    {
        std::ostringstream out;
        out.precision(17);
        int pages = 0;
        QVTError error = QVTDocGetNumOfPages(document, &pages);
        for (int n = 1; n <= pages && !error; ++n) {
            const std::vector<Owned> objects = TextObjects(document, n, error);
            for (const Owned& object : objects) {
                QVTString string = nullptr;
                double box[4] = {0, 0, 0, 0};
                int glyphs = 0;
                if (!error)
                    error = QVTTextObjectGetText(object.get(), &string);
                if (!error)
                    out << Narrow(TakeText(string));
                if (!error)
                    error = QVTContentObjectGetRect(object.get(), &box[0], &box[1], &box[2], &box[3]);
                if (!error)
                    error = QVTTextObjectGetNumOfGlyphs(object.get(), 0, &glyphs);
                out << " [" << box[0] << " " << box[1] << " " << box[2] << " " << box[3] << "]";
                for (int g = 0; g < glyphs && !error; ++g) {
                    wchar_t text[5] = {0};
                    unsigned char code[4] = {0};
                    int codeLength = 0;
                    double glyph[7] = {0, 0, 0, 0, 0, 0, 0};
                    error = QVTTextObjectGetGlyph(object.get(), 0, g, text, code, &codeLength, &glyph[0], &glyph[1],
                                                  &glyph[2], &glyph[3], &glyph[4], &glyph[5], &glyph[6]);
                    out << " " << Narrow(text) << "/" << (codeLength ? int(code[0]) : -1);
                    for (const double value : glyph)
                        out << " " << value;
                }
                out << "\n";
            }
        }
        if (error)
            return "failed: " + Failure(error);
        return out.str();
    }

    static std::string Narrow(const std::wstring& text)
    {
        std::string narrow;
        for (const wchar_t c : text)
            narrow += c < 0x80 ? std::string(1, static_cast<char>(c)) : "U+" + std::to_string(c);
        return narrow;
    }
};

// A page of the twelve Latin standard fonts, each in an encoding of its
// own, and of Helvetica as a TrueType font, shown with spacing, kerning,
// scaling and a turned matrix. (Symbol and
// ZapfDingbats would take the installed-font index, which the process then
// keeps without their faces: the font tests compare them.)
std::string StandardFontsPage()
{
    const char* const fonts[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                                 "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
                                 "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
                                 "Helvetica"};
    const char* const encodings[] = {"/Encoding /WinAnsiEncoding", "", "/Encoding /MacRomanEncoding",
                                     ("/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /Euro /ohm "
                                      "/uni2126 /fi /qvtnosuchglyph] >>")};
    std::map<int, std::string> objects = {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                          {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"}};
    std::string names, content = "BT 2 Tc 1 Tw 90 Tz ";
    for (int i = 0; i < 13; ++i) {
        const std::string name = "/F" + std::to_string(i);
        names += name + " " + std::to_string(10 + i) + " 0 R ";
        objects[10 + i] = std::string("<< /Type /Font /Subtype /") + (i < 12 ? "Type1" : "TrueType") +
                          " /BaseFont /" + fonts[i] + " " + encodings[i % 4] + " >>";
        content += name + " " + std::to_string(9 + i) + " Tf 1 0.2 -0.1 1 30 " + std::to_string(760 - 60 * i) +
                   " Tm [(Caf\351 A B C D E) -250 (\t\200\205\237 Hello, World) 120 (\374\337 fi)] TJ "
                   "0 -20 Td (The quick brown fox) Tj ";
    }
    objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << " +
                 names + ">> >> >>";
    objects[4] = StreamObject("", content + "ET\n");
    return PdfOf(objects, "/Root 1 0 R");
}

// The standard fonts' text, its boxes and its glyphs' places are the same
// without the faces as with them; drawing them needs the faces.
TEST_F(QvtStandardTextWithoutFaces, ReadsAsWithTheFaces)
{
    // Without the faces first: the process keeps a face once found.
    Start({}, true);
    std::string without;
    {
        Owned document = OpenBytes(StandardFontsPage());
        without = Read(document.get());
        QVTBitmap bitmap = nullptr;
        ExpectMissing(Say(Render(document.get(), &bitmap)), "NimbusSans-Regular.pfb", "Fonts", "fonts-urw-base35",
                      "drawing Helvetica");
        EXPECT_EQ(bitmap, nullptr);
    }

    std::vector<std::string> faces;
    for (const char* family : {"NimbusSans", "NimbusRoman", "NimbusMonoPS"})
        for (const char* style : {"Regular", "Bold", "Italic", "BoldItalic"})
            faces.push_back(std::string(family) + "-" + style + ".pfb");
    Start(faces, true);
    Owned document = OpenBytes(StandardFontsPage());
    const std::string with = Read(document.get());
    QVTBitmap bitmap = nullptr;
    EXPECT_EQ(Failure(Render(document.get(), &bitmap)), "");
    QVTCloseHandle(bitmap);
    EXPECT_NE(without.rfind("failed:", 0), 0u) << without;
    EXPECT_EQ(std::count(with.begin(), with.end(), '\n'), 26) << with;
    EXPECT_EQ(without, with);
}

// The text of the CJK pages, and the face each page's glyphs come from.
struct CJKPage {
    const char* face;
    const wchar_t* text;
};
const CJKPage kCJKPages[] = {
    {"DroidSansFallbackFull.ttf", L"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8"},
    {"DroidSansFallbackFull.ttf", L"\u7B80\u4F53\u4E2D\u6587"},
    {"DroidSansFallbackFull.ttf", L"\u7E41\u9AD4\u4E2D\u6587"},
    {"DroidSansFallback.ttf", L"\uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8"},
    {"DroidSansFallbackFull.ttf", L"\u7E26\u66F8\u304D"},
    {"DroidSansFallbackFull.ttf", L"\u4E2D\u6587"},
};

class QvtWithoutCJKFaces : public MissingResources {};

// Text of the CJK collections in fonts that are not embedded reads without
// their faces; drawing it says which face is missing, never drawn with a
// substitute that lacks the glyphs. (Their substitute by name is Liberation
// Sans.)
TEST_F(QvtWithoutCJKFaces, TheTextReadsAndItsDrawingSaysWhichFaceIsMissing)
{
    Start({"LiberationSans-Regular.ttf"}, true);
    Owned document = Open(TestData("cjk-collections-not-embedded.pdf"));
    for (int n = 1; n <= 6; ++n) {
        const std::string what = "page " + std::to_string(n);
        std::wstring text;
        EXPECT_EQ(Failure(PageText(document.get(), text, n)), "") << what;
        EXPECT_EQ(text, kCJKPages[n - 1].text) << what;
        QVTBitmap bitmap = nullptr;
        ExpectMissing(Say(Render(document.get(), &bitmap, n)), kCJKPages[n - 1].face, "Fonts",
                      "fonts-droid-fallback", what.c_str());
        EXPECT_EQ(bitmap, nullptr) << what;
    }
}

class QvtWithOneCJKFace : public MissingResources {};

// The Japanese and Chinese face does not stand in for the Korean one, which
// holds the Hangul syllables it lacks.
TEST_F(QvtWithOneCJKFace, EachCollectionTakesItsOwnFaceOnly)
{
    Start({"LiberationSans-Regular.ttf", "DroidSansFallbackFull.ttf"}, true);
    Owned document = Open(TestData("cjk-collections-not-embedded.pdf"));
    for (int n = 1; n <= 6; ++n) {
        QVTBitmap bitmap = nullptr;
        const Said said = Say(Render(document.get(), &bitmap, n));
        Owned bitmapOwned(bitmap);
        if (std::string(kCJKPages[n - 1].face) == "DroidSansFallbackFull.ttf") {
            EXPECT_EQ(said.code, 0) << n << ": " << said.sentence;
        } else {
            ExpectMissing(said, kCJKPages[n - 1].face, "Fonts", "fonts-droid-fallback", "the Korean page");
        }
    }
}

class QvtWithoutCMapPackage : public MissingResources {};

TEST_F(QvtWithoutCMapPackage, CodesAndTextNeedTheirPredefinedCMaps)
{
    Start({"NimbusSans-Regular.pfb", "LiberationSans-Regular.ttf", "LiberationSerif-Regular.ttf"}, false);
    // Its embedded font draws it; its text comes from the collection's CMap.
    Owned vertical = Open(TestData("pdfjs-vertical-dvipdfmx.pdf"));
    QVTBitmap bitmap = nullptr;
    EXPECT_EQ(Failure(Render(vertical.get(), &bitmap)), "");
    QVTCloseHandle(bitmap);
    bitmap = nullptr;
    std::wstring text;
    ExpectMissing(Say(PageText(vertical.get(), text)), "Adobe-Japan1-UCS2", "CMaps", "poppler-data",
                  "the text of Japan1 CIDs");

    // Codes read through a predefined CMap; a name that is none is read as
    // two-byte CIDs, as before, and a collection without a predefined CMap
    // gives no text of its own.
    Owned predefined = OpenBytes(Type0Page("UniJIS-UCS2-H", "Japan1"));
    ExpectMissing(Say(Render(predefined.get(), &bitmap)), "UniJIS-UCS2-H", "CMaps", "poppler-data",
                  "a predefined encoding");
    EXPECT_EQ(bitmap, nullptr);
    Owned unknown = OpenBytes(Type0Page("QvtNoSuchCMap-H", "QvtNoSuchCollection"));
    EXPECT_EQ(Failure(Render(unknown.get(), &bitmap)), "");
    QVTCloseHandle(bitmap);
}


// The looks of fields and annotations drawn on a machine without any face:
// where one shows a font that is not embedded, the page drawn with them
// fails as the drawing of the item alone does, naming the face; drawn
// without them, the page of embedded fonts is drawn.
class QvtLooksWithoutFaces : public MissingResources {
protected:
    // The document's field of the full name `name`.
    static Owned FieldNamed(QVTDocument document, const std::wstring& name)
    {
        int count = 0;
        EXPECT_EQ(Failure(QVTDocGetNumOfFields(document, &count)), "");
        for (int i = 0; i < count; ++i) {
            QVTField field = nullptr;
            EXPECT_EQ(Failure(QVTDocGetFields(document, i, 1, &field)), "");
            Owned owned(field);
            QVTString string = nullptr;
            if (!QVTFieldGetName(field, &string) && TakeText(string) == name)
                return owned;
        }
        ADD_FAILURE() << "no field " << std::string(name.begin(), name.end());
        return Owned(nullptr);
    }

    // The field or the annotation drawn alone over its rectangle.
    static QVTError RenderItem(QVTHandle item, bool field, QVTBitmap* bitmap)
    {
        double l = 0, b = 0, r = 0, t = 0;
        QVTError error = field ? QVTFieldGetRect(item, &l, &b, &r, &t) : QVTAnnotGetRect(item, &l, &b, &r, &t);
        if (!error)
            error = field ? QVTFieldRender(item, 40, 20, 1, 2, nullptr, l, b, r, t, 0, 0, 0, bitmap)
                          : QVTAnnotRender(item, 40, 20, 1, 2, nullptr, l, b, r, t, 0, 0, bitmap);
        return error;
    }

    // Page 1 drawn without its annotations and fields.
    static QVTError RenderContent(QVTDocument document)
    {
        QVTPage page = nullptr;
        QVTError error = QVTDocGetPages(document, 1, 1, &page);
        Owned pageOwned(page);
        QVTBitmap bitmap = nullptr;
        if (!error)
            error = QVTPageRender(page, 100, 100, 1, 2, nullptr, 0, 0, 200, 200, 0, 0, 200, 200, 0, 0, 0, &bitmap,
                                  nullptr, nullptr);
        QVTCloseHandle(bitmap);
        return error;
    }

    // Expects page 1 drawn with its annotations and fields, and `item` (a
    // field, or else an annotation; none: not drawn alone), to fail naming
    // the face `file` of `package`; the page without them is drawn.
    void ExpectLookMissing(QVTDocument document, QVTHandle item, bool field, const char* file,
                           const char* package, const std::string& what)
    {
        QVTBitmap bitmap = nullptr;
        ExpectMissing(Say(Render(document, &bitmap)), file, "Fonts", package, (what + ": the page").c_str());
        EXPECT_EQ(bitmap, nullptr) << what;
        QVTCloseHandle(bitmap);
        if (item) {
            bitmap = nullptr;
            ExpectMissing(Say(RenderItem(item, field, &bitmap)), file, "Fonts", package, (what + ": alone").c_str());
            EXPECT_EQ(bitmap, nullptr) << what;
            QVTCloseHandle(bitmap);
        }
        EXPECT_EQ(Failure(RenderContent(document)), "") << what;
    }
};

// A page of one item, `item` object 4, with the other objects given.
std::string PageOfItem(const std::string& catalog, std::map<int, std::string> objects)
{
    objects[1] = "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>";
    objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>";
    return PdfOf(objects, "/Root 1 0 R");
}

// A text field without a look, in a font that is not embedded and that no
// installed face answers to: empty, nothing needs its face; filled, the
// look made for it does.
TEST_F(QvtLooksWithoutFaces, AFilledFieldNamesTheFaceOfItsFont)
{
    Start({}, true);
    Owned document = OpenBytes(
        PageOfItem("/AcroForm << /Fields [4 0 R] /DR << /Font << /F2 5 0 R >> >> >>",
                   {{4, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /DA (0 g /F2 12 Tf) "
                        "/Rect [10 10 190 40] /P 3 0 R /F 4 >>"},
                    {5, "<< /Type /Font /Subtype /TrueType /BaseFont /QvtNoSuchFace /Encoding /WinAnsiEncoding >>"}}));
    Owned field = FieldNamed(document.get(), L"name");
    QVTBitmap bitmap = nullptr;
    EXPECT_EQ(Failure(Render(document.get(), &bitmap)), "");
    QVTCloseHandle(bitmap);
    bitmap = nullptr;
    EXPECT_EQ(Failure(RenderItem(field.get(), true, &bitmap)), "");
    QVTCloseHandle(bitmap);
    ASSERT_EQ(Failure(QVTTextBoxFieldSetText(field.get(), L"Hello 123")), "");
    ExpectLookMissing(document.get(), field.get(), true, "LiberationSans-Regular.ttf", "fonts-liberation2",
                      "a filled field");
}

// A public form's ticked check box, whose own look shows its mark in
// ZapfDingbats: the page says so, and draws once the box is unticked.
TEST_F(QvtLooksWithoutFaces, ATickedCheckBoxNamesTheFaceOfItsMark)
{
    Start({}, true);
    Owned document = OpenBytes(ReadFile(TestData("qpdf-field-types.pdf")));
    Owned box = FieldNamed(document.get(), L"checkbox2");
    ExpectLookMissing(document.get(), box.get(), true, "D050000L.pfb", "fonts-urw-base35", "a ticked check box");
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetChecked(box.get(), 0)), "");
    QVTBitmap bitmap = nullptr;
    EXPECT_EQ(Failure(Render(document.get(), &bitmap)), "");
    QVTCloseHandle(bitmap);
}

// The looks of the other kinds: a field's look made from its value, an
// annotation's own look, and that of a widget of no field.
TEST_F(QvtLooksWithoutFaces, EveryKindOfLookNamesTheFaceItNeeds)
{
    Start({}, true);
    const std::string look = "/Type /XObject /Subtype /Form /BBox [0 0 180 30] /Resources << /Font << /F1 5 0 R >> >>";
    const struct {
        const char* what;
        std::string pdf;
        int item; // 0 none, 1 the field, 2 the annotation
        const char* file;
    } cases[] = {
        {"a field's look made from its value",
         PageOfItem("/AcroForm << /Fields [4 0 R] /NeedAppearances true /DA (/Helv 12 Tf 0 g) "
                    "/DR << /Font << /Helv 5 0 R >> >> >>",
                    {{4, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Hello) /Rect [10 10 190 40] "
                         "/P 3 0 R /F 4 >>"},
                     {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}}),
         1, "NimbusSans-Regular.pfb"},
        {"an annotation's own look",
         PageOfItem("", {{4, "<< /Type /Annot /Subtype /FreeText /Rect [10 10 190 40] /DA (/F1 12 Tf) "
                             "/Contents (Note) /F 4 /AP << /N 6 0 R >> >>"},
                         {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"},
                         {6, StreamObject(look, "BT /F1 12 Tf 2 10 Td (Note) Tj ET")}}),
         2, "NimbusRoman-Regular.pfb"},
        {"the look of a widget of no field",
         PageOfItem("", {{4, "<< /Type /Annot /Subtype /Widget /Rect [10 10 190 40] /F 4 /AP << /N 6 0 R >> >>"},
                         {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
                         {6, StreamObject(look, "BT /F1 12 Tf 2 10 Td (Mono) Tj ET")}}),
         0, "NimbusMonoPS-Regular.pfb"},
    };
    for (const auto& c : cases) {
        Owned document = OpenBytes(c.pdf);
        Owned item(nullptr);
        if (c.item == 1) {
            item = FieldNamed(document.get(), L"name");
        } else if (c.item == 2) {
            QVTPage page = nullptr;
            ASSERT_EQ(Failure(QVTDocGetPages(document.get(), 1, 1, &page)), "");
            Owned pageOwned(page);
            QVTAnnot annot = nullptr;
            ASSERT_EQ(Failure(QVTPageGetAnnots(page, 0, 1, &annot)), "");
            item = Owned(annot);
        }
        ExpectLookMissing(document.get(), item.get(), c.item == 1, c.file, "fonts-urw-base35", c.what);
    }
}

} // namespace

} // namespace QVT_UNITY_ID
