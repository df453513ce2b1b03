// Which face shows a font that is not embedded: the name rules, the scores
// over the index (with the aliases of the shipped faces), the style rules, the
// ZapfDingbats face of the resource folder and the faces of the CJK
// collections.
#include "pdl/dal/fontkit/FontCollector.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CEL/TextConversion.h"
#include "pdl/dal/fontkit/FontTestSupport.h"
#include "pdl/dal/fontkit/FontType1.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::FontTesting;
using CMapTesting::Code;
using CMapTesting::Codes;
using COS::Testing::PdfText;
using FontTesting::Fixture;
typedef Fonts::FontCollector Collector;
typedef Fonts::FontRecord Record;
namespace fs = std::filesystem;

namespace {

const std::vector<std::wstring> kNoSystemFolders;

std::string FileName(const std::wstring& path) { return fs::path(path).filename().string(); }

// One Type 1 font of each case's base name (none when empty) from object 10
// on, two numbers a case: the font and, for flags other than 0, its
// descriptor.
template <class Cases>
void AddFontObjects(PdfText& pdf, const Cases& cases)
{
    COS::ObjNo number = 10;
    for (const auto& c : cases) {
        std::string font = "<< /Type /Font /Subtype /Type1";
        if (*c.baseFont)
            font += std::string(" /BaseFont /") + c.baseFont;
        if (c.flags)
            font += " /FontDescriptor " + std::to_string(number + 1) + " 0 R";
        pdf.Obj(number, font + " >>");
        if (c.flags)
            pdf.Obj(number + 1, "<< /Type /FontDescriptor /Flags " + std::to_string(c.flags) + " >>");
        number += 2;
    }
}

// One Type0 font of each case from object 10 on, three numbers a case: the
// font, its CIDFont of the case's /CIDSystemInfo (none when null), and the
// CIDFont's descriptor, of the case's /Lang (none when null).
template <class Cases>
void AddType0Objects(PdfText& pdf, const Cases& cases)
{
    COS::ObjNo number = 10;
    for (const auto& c : cases) {
        pdf.Obj(number, "<< /Type /Font /Subtype /Type0 /BaseFont /" + std::string(c.baseFont) +
                            " /Encoding /Identity-H /DescendantFonts [" + std::to_string(number + 1) + " 0 R] >>");
        std::string cidFont = "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /" + std::string(c.baseFont) +
                              " /FontDescriptor " + std::to_string(number + 2) + " 0 R";
        if (c.systemInfo)
            cidFont += " /CIDSystemInfo << " + std::string(c.systemInfo) + " /Supplement 0 >>";
        pdf.Obj(number + 1, cidFont + " >>");
        pdf.Obj(number + 2, "<< /Type /FontDescriptor /FontName /" + std::string(c.baseFont) + " /Flags 4" +
                                (c.lang ? std::string(" /Lang /") + c.lang : std::string()) + " >>");
        number += 3;
    }
}

// Over the build's res/Fonts alone, so the answers do not depend on what the
// machine has installed.
class FontMappingTest : public CMapTesting::CMapTest {
protected:
    std::pair<std::string, std::string> Map(const Collector& index, Fixture& f, COS::ObjNo number)
    {
        std::string name = "stale";
        std::wstring path = L"stale";
        index.GetFontMapping(f.Font(number), name, path);
        return {name, FileName(path)};
    }
};

// Names and the shipped face that shows each.
struct MappingCase {
    const char* baseFont;
    std::uint32_t flags; // 0: no descriptor
    const char* name;
    const char* file;
};
const MappingCase kShippedCases[] = {
    // The standard names take the URW faces of their own shapes, whatever
    // the flags say; other names keep the common substitutes.
    {"Helvetica", 0, "Nimbus Sans Regular", "NimbusSans-Regular.pfb"},
    {"Helvetica-BoldOblique", 0, "Nimbus Sans Bold Italic", "NimbusSans-BoldItalic.pfb"},
    {"Helvetica-Oblique", 0x40000, "Nimbus Sans Italic", "NimbusSans-Italic.pfb"},
    {"Helvetica,Bold", 0, "Liberation Sans Bold", "LiberationSans-Bold.ttf"},
    {"Helvetica-Condensed", 0, "Nimbus Sans Narrow Regular", "NimbusSansNarrow-Regular.pfb"},
    {"Helvetica-UltraCompressed", 0, "Nimbus Sans Narrow Regular", "NimbusSansNarrow-Regular.pfb"},
    {"Times-Roman", 0x40, "Nimbus Roman Regular", "NimbusRoman-Regular.pfb"},
    {"Times-Bold", 0, "Nimbus Roman Bold", "NimbusRoman-Bold.pfb"},
    {"Times-Italic", 0, "Nimbus Roman Italic", "NimbusRoman-Italic.pfb"},
    {"Courier", 0, "Nimbus Mono PS Regular", "NimbusMonoPS-Regular.pfb"},
    {"Courier-BoldOblique", 0, "Nimbus Mono PS Bold Italic", "NimbusMonoPS-BoldItalic.pfb"},
    {"CourierNewPS-BoldMT", 0, "Liberation Mono Bold", "LiberationMono-Bold.ttf"},
    {"ArialMT", 0, "Liberation Sans", "LiberationSans-Regular.ttf"},
    {"Arial-BoldMT", 0, "Liberation Sans Bold", "LiberationSans-Bold.ttf"},
    {"TimesNewRomanPS-ItalicMT", 0, "Liberation Serif Italic", "LiberationSerif-Italic.ttf"},
    {"ABCDEF+Symbol", 0, "Standard Symbols PS", "StandardSymbolsPS.pfb"},
    {"SymbolMT", 0, "Standard Symbols PS", "StandardSymbolsPS.pfb"},
    {"LiberationSans-Bold", 0, "Liberation Sans Bold", "LiberationSans-Bold.ttf"},
    {"Arial", 0, "Liberation Sans", "LiberationSans-Regular.ttf"},
    {"Arial,Bold", 0, "Liberation Sans Bold", "LiberationSans-Bold.ttf"},
    {"TimesNewRoman", 0, "Liberation Serif", "LiberationSerif-Regular.ttf"},
    {"CourierNew", 0, "Liberation Mono", "LiberationMono-Regular.ttf"},
    {"ArialNarrow", 0, "Nimbus Sans Narrow Regular", "NimbusSansNarrow-Regular.pfb"},
    {"Verdana", 0, "Liberation Sans", "LiberationSans-Regular.ttf"},
    {"Tahoma", 0, "Liberation Sans", "LiberationSans-Regular.ttf"},
    // Nothing scores: the flags choose among the common faces.
    {"Foo", 0x40 | 0x40000, "Liberation Sans Bold Italic", "LiberationSans-BoldItalic.ttf"},
    {"NewCenturySchlbk-Roman", 2, "Liberation Serif", "LiberationSerif-Regular.ttf"},
    {"NewCenturySchlbk-Roman", 32, "Liberation Sans", "LiberationSans-Regular.ttf"},
    {"Unknown-Bold", 1, "Liberation Mono Bold", "LiberationMono-Bold.ttf"},
    {"", 0, "Liberation Sans", "LiberationSans-Regular.ttf"},
    {"FuturaCondensed-Bold", 0, "Liberation Sans Bold", "LiberationSans-Bold.ttf"},
    {"Frutiger-Light", 0, "Nimbus Sans Narrow Regular", "NimbusSansNarrow-Regular.pfb"},
};

TEST_F(FontMappingTest, StandardAndCommonNamesFindTheShippedFaces)
{
    const auto& cases = kShippedCases;
    PdfText pdf;
    AddFontObjects(pdf, cases);
    Fixture f(pdf);
    const Collector index(kNoSystemFolders);
    COS::ObjNo number = 10;
    for (const auto& c : cases) {
        EXPECT_EQ(std::make_pair(std::string(c.name), std::string(c.file)), Map(index, f, number)) << c.baseFont;
        number += 2;
    }
}

TEST_F(FontMappingTest, ZapfDingbatsTakesTheShippedFaceOrReportsItMissing)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+ZapfDingbats >>");
    Fixture f(pdf);
    const Collector index(kNoSystemFolders);
    std::string name;
    std::wstring path;
    index.GetFontMapping(f.Font(3), name, path);
    EXPECT_EQ("ZapfDingbats", name);
    EXPECT_EQ((fs::path(CMapTesting::BuildResources()) / "Fonts" / "D050000L.pfb").lexically_normal(),
              fs::path(path).lexically_normal());

    // The model built over the shipped face shows the dingbats.
    const auto model = f.Make<FontType1>(3, path);
    EXPECT_NE(0u, model->GetGID(Byte(0x21)));
    EXPECT_GT(model->GetWidth(Byte(0x21)), 0.5);

    EXPECT_EQ(Code(ERR_WRONG_PARAM), CMapTesting::LastCode([&] {
                  index.GetFontMapping(ADP::Dictionary_FontPtr(), name, path);
              }));
    EXPECT_TRUE(name.empty() && path.empty());
}

// A font of a CJK collection finds the shipped face that holds its glyphs,
// whatever its name: the Korean collection the face with the Hangul
// syllables. Other collections have none.
TEST_F(FontMappingTest, TheCJKCollectionsFindTheFacesOfTheirGlyphs)
{
    const char* const han = "DroidSansFallbackFull.ttf";
    const char* const hangul = "DroidSansFallback.ttf";
    const struct {
        const char* baseFont;
        const char* systemInfo;
        const char* lang;
        const char* file; // null: none
    } cases[] = {
        {"Ryumin-Light", "/Registry (Adobe) /Ordering (Japan1)", nullptr, han},
        {"STSong-Light", "/Registry (Adobe) /Ordering (GB1)", nullptr, han},
        {"MSung-Light", "/Registry (Adobe) /Ordering (CNS1)", nullptr, han},
        {"HYSMyeongJo-Medium", "/Registry (Adobe) /Ordering (Korea1)", nullptr, hangul},
        {"Helvetica", "/Registry (Adobe) /Ordering (Japan1)", nullptr, han},
        // Without /CIDSystemInfo the descriptor's language names the collection.
        {"MS-Mincho", nullptr, "ja", han},
        {"Batang", nullptr, "ko-KR", hangul},
        {"Ryumin-Light", "/Registry (Adobe) /Ordering (Identity)", "ja", nullptr},
        {"Ryumin-Light", "/Registry (Other) /Ordering (Japan1)", nullptr, nullptr},
        {"Ryumin-Light", nullptr, "de", nullptr},
    };
    PdfText pdf;
    AddType0Objects(pdf, cases);
    pdf.Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Ryumin-Light >>");
    Fixture f(pdf);
    COS::ObjNo number = 10;
    for (const auto& c : cases) {
        std::string name = "stale";
        std::wstring path = L"stale";
        const bool found = Collector::GetCollectionFace(f.Font(number), name, path);
        const std::string what = std::string(c.baseFont) + " " + (c.systemInfo ? c.systemInfo : c.lang);
        EXPECT_EQ(c.file != nullptr, found) << what;
        EXPECT_EQ(c.file ? c.file : "stale", FileName(path)) << what;
        EXPECT_EQ(c.file ? "Droid Sans Fallback" : "stale", name) << what;
        number += 3;
    }
    std::string name;
    std::wstring path;
    EXPECT_FALSE(Collector::GetCollectionFace(f.Font(5), name, path));
}

class MissingFontsTest : public CMapTesting::PrivateResourcesTest {};

// Without the shipped faces no rule falls back on a face of another shape:
// each says which file is missing and which package ships it.
TEST_F(MissingFontsTest, EveryRuleThatLeadsToAMissingShippedFaceSaysWhich)
{
    const struct {
        const char* baseFont;
        std::uint32_t flags; // 0: no descriptor
        const char* file;
        const char* package;
    } cases[] = {
        {"Helvetica", 0, "NimbusSans-Regular.pfb", "fonts-urw-base35"},
        {"Times-Bold", 0x40000, "NimbusRoman-Bold.pfb", "fonts-urw-base35"},
        {"Courier-BoldOblique", 0, "NimbusMonoPS-BoldItalic.pfb", "fonts-urw-base35"},
        {"Symbol", 0, "StandardSymbolsPS.pfb", "fonts-urw-base35"},
        {"ABCDEF+Symbol", 0, "StandardSymbolsPS.pfb", "fonts-urw-base35"},
        {"Foo", 0, "LiberationSans-Regular.ttf", "fonts-liberation2"},
        {"Foo", 2, "LiberationSerif-Regular.ttf", "fonts-liberation2"},
        {"Foo", 1 | 0x40 | 0x40000, "LiberationMono-BoldItalic.ttf", "fonts-liberation2"},
        {"Helvetica,Bold", 0, "LiberationSans-Bold.ttf", "fonts-liberation2"},
        {"", 0, "LiberationSans-Regular.ttf", "fonts-liberation2"},
    };
    PdfText pdf;
    AddFontObjects(pdf, cases);
    pdf.Obj(4, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>");
    Fixture f(pdf);
    const Collector index(kNoSystemFolders);
    const std::wstring places = m_Res.Path().wstring() + L"/Fonts/";
    COS::ObjNo number = 10;
    for (const auto& c : cases) {
        std::string name = "stale";
        std::wstring path = L"stale";
        try {
            index.GetFontMapping(f.Font(number), name, path);
            ADD_FAILURE() << c.baseFont << " mapped to " << name;
        } catch (const CEL::Errors& errors) {
            EXPECT_EQ(Code(ERR_MISSING_RESOURCE), errors.back().GetCode()) << c.baseFont;
            EXPECT_EQ(CEL::ToWStr(std::string(c.file)), errors.back().GetData(0)) << c.baseFont;
            EXPECT_EQ(places, errors.back().GetData(1)) << c.baseFont;
            EXPECT_EQ(CEL::ToWStr(std::string(c.package)), errors.back().GetData(2)) << c.baseFont;
        }
        number += 2;
    }

    // The faces of the CJK collections, after the lookup's errors.
    const struct {
        const char* baseFont;
        const char* systemInfo;
        const char* lang;
        const char* file;
    } collections[] = {{"Ryumin-Light", "/Registry (Adobe) /Ordering (Japan1)", nullptr, "DroidSansFallbackFull.ttf"},
                       {"HYGoThic-Medium", "/Registry (Adobe) /Ordering (Korea1)", nullptr, "DroidSansFallback.ttf"}};
    PdfText type0;
    AddType0Objects(type0, collections);
    Fixture g(type0);
    number = 10;
    for (const auto& c : collections) {
        std::string name;
        std::wstring path;
        try {
            Collector::GetCollectionFace(g.Font(number), name, path);
            ADD_FAILURE() << c.baseFont << " found " << name;
        } catch (const CEL::Errors& errors) {
            EXPECT_EQ(Code(ERR_MISSING_RESOURCE), errors.back().GetCode()) << c.baseFont;
            EXPECT_EQ(CEL::ToWStr(std::string(c.file)), errors.back().GetData(0)) << c.baseFont;
            EXPECT_EQ(places, errors.back().GetData(1)) << c.baseFont;
            EXPECT_EQ(L"fonts-droid-fallback", errors.back().GetData(2)) << c.baseFont;
        }
        number += 3;
    }

    std::string name;
    std::wstring path;
    const std::vector<std::string> codes = Codes([&] { index.GetFontMapping(f.Font(4), name, path); });
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(CEL::GetErrorCodeString(CEL::externalResourceNotFound), codes.front());
    EXPECT_EQ(Code(ERR_MISSING_RESOURCE), codes.back());
    EXPECT_EQ("ZapfDingbats", name);
}

// Without a shipped face the rules choose as they do with it, and say that
// its file is missing: no other face takes its place, not even another
// shipped face that is present (Nimbus Sans Narrow for Arial).
TEST_F(MissingFontsTest, WithoutTheShippedFacesTheChoiceIsTheSame)
{
    PdfText pdf;
    AddFontObjects(pdf, kShippedCases);
    Fixture f(pdf);
    for (const bool narrowPresent : {false, true}) {
        if (narrowPresent) {
            fs::create_directories(m_Res.Path() / "Fonts");
            fs::copy_file("/usr/share/fonts/X11/Type1/NimbusSansNarrow-Regular.pfb",
                          m_Res.Path() / "Fonts" / "NimbusSansNarrow-Regular.pfb");
        }
        const Collector index(kNoSystemFolders);
        COS::ObjNo number = 10;
        for (const auto& c : kShippedCases) {
            SCOPED_TRACE(std::string(c.baseFont) + (narrowPresent ? " beside Nimbus Sans Narrow" : ""));
            number += 2;
            std::string name;
            std::wstring path;
            if (narrowPresent && std::string(c.file) == "NimbusSansNarrow-Regular.pfb") {
                index.GetFontMapping(f.Font(number - 2), name, path);
                EXPECT_EQ(c.file, FileName(path));
                continue;
            }
            const std::vector<std::string> codes = Codes([&] { index.GetFontMapping(f.Font(number - 2), name, path); });
            EXPECT_EQ(std::vector<std::string>{Code(ERR_MISSING_RESOURCE)}, codes);
            try {
                index.GetFontMapping(f.Font(number - 2), name, path);
            } catch (const CEL::Errors& errors) {
                EXPECT_EQ(CEL::ToWStr(std::string(c.file)), errors.back().GetData(0));
            }
        }
    }
}

TEST(FontCompare, ScoresAndPenaltiesOfWords)
{
    const auto scored = [](const char* requested, const char* psName) {
        Record r;
        Collector::SplitPSNameComponents(r, psName);
        Collector::Compare(requested, r);
        return std::make_tuple(r.Score, r.Penalty, r.Matched);
    };
    typedef std::tuple<std::uint64_t, std::uint64_t, bool> T;
    EXPECT_EQ(T(6, 1, true), scored("Arial Bold", "Arial-BoldMT"));
    EXPECT_EQ(T(6, 4, true), scored("Arial Bold", "Arial-BoldItalicMT"));
    EXPECT_EQ(T(3, 1, true), scored("Arial Bold", "ArialMT"));
    EXPECT_EQ(T(0, 0, false), scored("Times", "ArialMT"));
    EXPECT_EQ(T(0, 0, false), scored("Bookman Bold", "Italic"));
    EXPECT_EQ(T(0, 0, false), scored("NewCenturySchlbk", "NewCenturySchlbk"));
    EXPECT_EQ(T(1, 0, true), scored("ITC Foo", "ITC"));
    EXPECT_EQ(T(0, 0, false), scored("MS", "MS"));        // vendor words only: no main word
    EXPECT_EQ(T(6, 0, true), scored("Segoe UI", "MSUISegoe-Segoe")); // both vendor words skipped
    EXPECT_EQ(T(0, 0, false), scored("News York", "NewYork"));
    EXPECT_EQ(T(6, 0, true), scored("New York", "NewYork"));
}

} // namespace

} // namespace QVT_UNITY_ID
