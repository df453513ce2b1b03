// The font functions of the C interface: format, base name, bounding box,
// installed match and embedding, checked against pdffonts on real files and
// on fonts this library adds and writes.
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "PageTestSupport.h"
#include "pdl/dal/fonts/Font.h"
#include "qvt/Frame.h"

using namespace QvtTest;
using namespace Talvorennick;

namespace {

// One row of pdffonts.
struct Listed {
    // Both texts stay as pdffonts prints them; FormatOf turns type into a format code.
    std::string name, type;
    bool embedded = false;
};

// pdffonts' rows by object number; the columns are as wide as the dashes
// under the header.
std::map<unsigned long, Listed> PdfFonts(const std::string& path)
{
    // Error output is dropped, so a failed run yields no dashes line, no column starts and, at the
    // size check below, an empty map.
    std::istringstream out(Shell("pdffonts " + Quote(path) + " 2>/dev/null"));
    std::string line, dashes;
    std::getline(out, line);
    std::getline(out, dashes);
    std::vector<std::size_t> starts;
    // A column starts at a dash that opens the line or follows a space: "---- ---" gives 0 and 5.
    for (std::size_t i = 0; i < dashes.size(); ++i)
        if (dashes[i] == '-' && (i == 0 || dashes[i - 1] == ' '))
            starts.push_back(i);
    std::map<unsigned long, Listed> rows;
    // The object number is read from column 6, so fewer than seven columns cannot be used.
    if (starts.size() < 7)
        return rows;
    // A cell runs up to the start of the next column, or to the end of the row for the last one,
    // and loses its trailing spaces. For a blank cell find_last_not_of gives npos, which wraps to
    // 0 when 1 is added, so the whole text is erased.
    const auto column = [&](const std::string& row, std::size_t n) {
        const std::size_t end = n + 1 < starts.size() ? starts[n + 1] : row.size();
        std::string text = row.substr(starts[n], end - starts[n]);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    while (std::getline(out, line)) {
        // substr throws when its start lies past the end of the row, so short rows are passed
        // over.
        if (line.size() < starts.back())
            continue;
        Listed listed{column(line, 0), column(line, 1), column(line, 3) == "yes"};
        // The object column holds number and generation, such as "12 0"; stoul stops at the space
        // and keeps 12.
        rows[std::stoul(column(line, 6))] = listed;
    }
    return rows;
}

// Our format code for a type pdffonts names.
int FormatOf(const std::string& type)
{
    // The name is compared from its start, so "CID TrueType" is 4 and not 2, while "TrueType (OT)"
    // still counts as 2. What no test matches, such as "Type 1" or "Type 1C", ends as 0.
    if (type.compare(0, 4, "CID ") == 0)
        return 4;
    if (type.compare(0, 6, "Type 3") == 0)
        return 3;
    if (type.compare(0, 8, "TrueType") == 0)
        return 2;
    if (type.find("(MM)") != std::string::npos)
        return 1;
    return 0;
}

struct Answers {
    // FormatOf never returns -1, so a format left unwritten cannot agree with pdffonts.
    int format = -1;
    QVTBool embedded = -1;
    std::wstring name;
};

// The checks are EXPECT and not ASSERT because a fatal assertion needs a function that returns
// void.
Answers Ask(QVTPDFFont font)
{
    Answers a;
    QVTString name = nullptr;
    EXPECT_EQ(Failure(QVTPDFFontGetFormat(font, &a.format)), "");
    EXPECT_EQ(Failure(QVTPDFFontIsEmbedded(font, &a.embedded)), "");
    EXPECT_EQ(Failure(QVTPDFFontGetBaseName(font, &name)), "");
    a.name = TakeText(name);
    return a;
}

std::vector<double> Box(QVTPDFFont font)
{
    // NaN is unequal to everything and fails every ordering, so a corner that is not written fails
    // the comparisons in the tests. The order is left, bottom, right, top.
    std::vector<double> box(4, NAN);
    EXPECT_EQ(Failure(QVTPDFFontGetBoundingBox(font, &box[0], &box[1], &box[2], &box[3])), "");
    return box;
}

class QvtPDFFonts : public PageTest {
protected:
    // The fonts of a document, kept until the test ends.
    std::vector<QVTPDFFont> Fonts(QVTDocument document)
    {
        int count = 0;
        EXPECT_EQ(Failure(QVTDocGetNumOfFonts(document, &count)), "");
        std::vector<QVTPDFFont> fonts;
        for (int i = 0; i < count; ++i) {
            QVTPDFFont font = nullptr;
            EXPECT_EQ(Failure(QVTDocGetPDFFont(document, i, &font)), "");
            // The returned vector holds bare handles; this entry is what keeps each of them valid
            // after the loop.
            m_Kept.emplace_back(font);
            fonts.push_back(font);
        }
        return fonts;
    }
    void TearDown() override
    {
        // The fonts are released before the base class cleans up. A document handle that is local
        // to a test body is already gone by then.
        m_Kept.clear();
        PageTest::TearDown();
    }
    std::vector<Owned> m_Kept;
};

// The two lists are joined by object number, as their order may differ. Format is compared for
// every joined font, name and embedding only for the simple formats 0 to 2.
TEST_F(QvtPDFFonts, CorpusFontsAgreeWithPdffonts)
{
    // Type 1 embedded and not, simple TrueType beside Type 0, Type 3.
    for (const char* file : {"gs-urw-type1.pdf", "pdfjs-arabic-cid-truetype.pdf", "pdfjs-type3-font.pdf",
                             "pypdf-google-doc.pdf", "pdfjs-tracemonkey-p2.pdf"}) {
        const std::string path = TestData(file);
        const std::map<unsigned long, Listed> listed = PdfFonts(path);
        // With no rows at all, the count at the end would compare 0 with 0 and pass without
        // testing a font.
        ASSERT_FALSE(listed.empty()) << file;
        Owned document = Open(path);
        std::size_t matched = 0;
        for (QVTPDFFont font : Fonts(document.get())) {
            // The object number comes from the library's own font object behind the handle.
            const auto number = QVT::Cast<QVT::PDFFont>(font).m_Font->GetFontADP().GetObjID().objNo;
            const auto row = listed.find(static_cast<unsigned long>(number));
            // A font that pdffonts does not list is no failure here; the opposite case, a row
            // without a font of ours, shows in the final count.
            if (row == listed.end())
                continue;
            ++matched;
            const Answers ours = Ask(font);
            EXPECT_EQ(ours.format, FormatOf(row->second.type)) << file << " " << number;
            // Type 0 fonts are named by their descendant, and Type 3 fonts
            // carry no program to embed.
            if (ours.format <= 2) {
                EXPECT_EQ(ours.embedded != 0, row->second.embedded) << file << " " << number;
                // pdffonts prints "[none]" for a font without a name, where the C interface is
                // expected to give an empty text.
                const std::string name = row->second.name == "[none]" ? "" : row->second.name;
                EXPECT_EQ(ours.name, std::wstring(name.begin(), name.end())) << file << " " << number;
            }
        }
        EXPECT_EQ(matched, listed.size()) << file;
    }
}

// Page 1 shows text in F1, whose base name holds the byte 0xE9, and in the
// Type 3 font F3.
std::string NamedFonts()
{
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
            {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 10 0 R "
                "/Resources << /Font << /F1 20 0 R /F3 21 0 R >> >> >>"},
            {10, StreamObject("", "BT /F1 12 Tf 72 700 Td (Cafe) Tj /F3 10 Tf (a) Tj ET")},
            {20, "<< /Type /Font /Subtype /Type1 /BaseFont /Caf#E9-Regular >>"},
            {21, "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 750 750] "
                 "/CharProcs << /a 22 0 R >> /Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
                 "/Widths [1000] /Resources << >> >>"},
            {22, StreamObject("", "1000 0 0 0 750 750 d1 0 0 750 750 re f")},
        },
        "/Root 1 0 R");
}

TEST_F(QvtPDFFonts, NamesBoxesAndMatches)
{
    // The two fonts have different formats, so the format serves as key. Two fonts of one format
    // would overwrite each other and fail the size check.
    Owned document = OpenBytes(NamedFonts());
    std::map<int, QVTPDFFont> byFormat;
    for (QVTPDFFont font : Fonts(document.get()))
        byFormat[Ask(font).format] = font;
    ASSERT_EQ(byFormat.size(), 2u);
    ASSERT_EQ(byFormat.count(0), 1u);
    ASSERT_EQ(byFormat.count(3), 1u);
    QVTPDFFont cafe = byFormat.at(0), type3 = byFormat.at(3);
    EXPECT_EQ(Ask(cafe).name, L"Caf\u00e9-Regular");
    EXPECT_EQ(Ask(type3).embedded, 0);
    // The box is given in text space: 750 of /FontBBox times 0.001 of /FontMatrix is 0.75.
    EXPECT_EQ(Box(type3), (std::vector<double>{0, 0, 0.75, 0.75}));

    // A font that is not embedded stands for an installed one, and takes
    // its box from that font's program.
    QVTString name = nullptr, file = nullptr;
    ASSERT_EQ(Failure(QVTPDFFontGetSysMatch(cafe, &name, &file)), "");
    EXPECT_FALSE(TakeText(name).empty());
    const std::wstring matched = TakeText(file);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(matched)));
    const std::vector<double> box = Box(cafe);
    EXPECT_LT(box[0], box[2]);
    EXPECT_LT(box[1], box[3]);
    // A top between 0.5 and 2 shows that this box is scaled to the font size too; in thousandths
    // it would be in the hundreds.
    EXPECT_GT(box[3], 0.5);
    EXPECT_LT(box[3], 2);

    double v = 0;
    int n = 0;
    // data holds the expected data texts of the error, in order; those beyond its end are expected
    // to be absent.
    struct Case {
        const char* what;
        QVTError error;
        int code;
        std::vector<std::wstring> data;
    };
    // The calls run while the array is built, before the loop. In the data there is one text for
    // each output, "1" for the null one: the third box output gives 0, 0, 1, 0. With a null handle
    // these texts are absent even though an output is null as well.
    const Case cases[] = {
        {"third box output", QVTPDFFontGetBoundingBox(cafe, &v, &v, nullptr, &v), 2, {L"0", L"0", L"1", L"0"}},
        {"null handle first", QVTPDFFontGetBoundingBox(nullptr, &v, &v, nullptr, &v), 2, {}},
        {"second match output", QVTPDFFontGetSysMatch(cafe, &name, nullptr), 2, {L"0", L"1"}},
        {"null format", QVTPDFFontGetFormat(cafe, nullptr), 2, {}},
        {"another family", QVTPDFFontGetFormat(document.get(), &n), 4001, {}},
        {"another family, two outputs", QVTPDFFontGetSysMatch(document.get(), &name, &file), 4001, {}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = QvtTest::Take(c.error);
        EXPECT_EQ(outcome.code, c.code) << c.what;
        // A data text not given reads "<null>"; "std::bad_cast" carries the
        // exception's text.
        for (std::size_t i = 0; i < 4 && c.code != 4001; ++i)
            EXPECT_EQ(outcome.data[i], i < c.data.size() ? c.data[i] : L"<null>") << c.what;
    }
}

TEST_F(QvtPDFFonts, AddedFontsAsWritten)
{
    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
    // Declared before the page, font and text owners, so it is destroyed after them.
    Owned document(raw);
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocCreatePage(raw, 1, &page)), "");
    Owned pageHandle(page);

    QVTPDFFont helvetica = nullptr, sans = nullptr;
    ASSERT_EQ(Failure(QVTDocAddFontStandard(raw, 4, &helvetica)), "");
    Owned helveticaHandle(helvetica);
    const std::string sansPath =
        (std::filesystem::path(QVT_BUILD_DIR) / "res" / "Fonts" / "LiberationSans-Regular.ttf").string();
    ASSERT_EQ(Failure(QVTDocAddFontFromFile(raw, sansPath.c_str(), 1, &sans)), "");
    Owned sansHandle(sans);
    EXPECT_EQ(Ask(helvetica).format, 0);
    EXPECT_EQ(Ask(helvetica).embedded, 0);
    EXPECT_EQ(Ask(helvetica).name, L"Helvetica");

    QVTTextObject text = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateTextObject(page, nullptr, 1, 0, 0, 1, 72, 700, L"Sans", sans, 12, &text)), "");
    Owned textHandle(text);
    // The font read back from the text object must answer like the one that was added.
    QVTPDFFont used = nullptr;
    ASSERT_EQ(Failure(QVTTextObjectGetPDFFont(text, &used)), "");
    Owned usedHandle(used);
    for (QVTPDFFont font : {sans, used}) {
        EXPECT_EQ(Ask(font).format, 2);
        EXPECT_EQ(Ask(font).embedded, 1);
    }
    const std::string saved = SaveCopy(raw, "sans.pdf");
    bool found = false;
    for (const auto& row : PdfFonts(saved)) {
        // The name is searched for and not compared whole, since a subset font carries a tag such
        // as "ABCDEF+" before it.
        if (row.second.name.find("LiberationSans") == std::string::npos)
            continue;
        found = true;
        // This is the simple font type; a composite font would be listed as "CID TrueType".
        EXPECT_EQ(row.second.type, "TrueType");
        EXPECT_TRUE(row.second.embedded);
    }
    EXPECT_TRUE(found) << Shell("pdffonts " + Quote(saved));
}

} // namespace
