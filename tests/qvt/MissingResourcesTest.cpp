// The library on a machine that lacks the packages of its fonts and CMaps:
// started over a resource folder of the test's own, with the distribution's
// places pointed at folders that do not exist. What needs a missing face or
// CMap fails with 3016 naming the file, the places searched and the package;
// what can still be drawn right is drawn.
//
// The process keeps the faces it found, across starts: each suite runs in a
// process of its own (as ctest runs them) and skips where an earlier test of
// the process kept faces of other resources.
#include <filesystem>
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

    // The text of the text objects of page n, joined.
    static QVTError PageText(QVTDocument document, std::wstring& text, int n = 1)
    {
        QVTPage page = nullptr;
        QVTError error = QVTDocGetPages(document, n, 1, &page);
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

TEST_F(QvtWithoutFontPackages, WhatNeedsAShippedFaceSaysWhichAndWhere)
{
    Start({}, true);
    QVTDocument created = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &created)), "");
    Owned document(created);

    // Adding a standard font is refused before the document changes.
    const struct {
        int number;
        const char* file;
    } standard[] = {{4, "NimbusSans-Regular.pfb"}, {3, "NimbusRoman-BoldItalic.pfb"}, {10, "NimbusMonoPS-Italic.pfb"},
                    {12, "StandardSymbolsPS.pfb"}, {13, "D050000L.pfb"}};
    for (const auto& s : standard) {
        QVTPDFFont font = nullptr;
        ExpectMissing(Say(QVTDocAddFontStandard(created, s.number, &font)), s.file, "Fonts", "fonts-urw-base35",
                      s.file);
        EXPECT_EQ(font, nullptr);
    }
    int fonts = -1;
    ASSERT_EQ(Failure(QVTDocGetNumOfFonts(created, &fonts)), "");
    EXPECT_EQ(fonts, 0);

    // A new field shows its text in Helvetica; so does a field filled.
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(created, 1, 1, &page)), "");
    Owned pageOwned(page);
    QVTTextBoxField field = nullptr;
    ExpectMissing(Say(QVTPageCreateTextBoxField(page, L"name", 72, 600, 372, 630, &field)), "NimbusSans-Regular.pfb",
                  "Fonts", "fonts-urw-base35", "a new field");
    EXPECT_EQ(field, nullptr);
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
    ExpectMissing(Say(QVTTextBoxFieldSetText(filled, L"Zo\u00eb")), "NimbusSans-Regular.pfb", "Fonts",
                  "fonts-urw-base35", "filling a field");

    // New text in a standard font the file names, and its pages drawn.
    Owned standardFonts = Open(TestData("pdfjs-standard-fonts.pdf"));
    QVTPDFFont helvetica = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPDFFont(standardFonts.get(), 0, &helvetica)), "");
    Owned helveticaOwned(helvetica);
    QVTPage first = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(standardFonts.get(), 1, 1, &first)), "");
    Owned firstOwned(first);
    QVTTextObject text = nullptr;
    ExpectMissing(Say(QVTPageCreateTextObject(first, nullptr, 1, 0, 0, 1, 72, 72, L"Hello", helvetica, 12, &text)),
                  "NimbusSans-Regular.pfb", "Fonts", "fonts-urw-base35", "new text in Helvetica");
    EXPECT_EQ(text, nullptr);
    QVTBitmap bitmap = nullptr;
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

} // namespace

} // namespace QVT_UNITY_ID
