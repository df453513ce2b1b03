// Damage that a font model tolerates reaches the caller's warning hook: an
// unknown encoding name (the font keeps its own encoding), a glyph procedure
// that cannot be read (only that glyph is lost), and the damaged parts of
// composite fonts that real files show (a CIDFont without /Type, none at
// all, a font program or ToUnicode map whose Flate data breaks off, a
// damaged encoding CMap, collection strings that are not ASCII, a ToUnicode
// that names Identity-H), each read as other readers read it.
#include <gtest/gtest.h>

#include "pdl/adp/content/Operators.h"
#include "pdl/adp/document/Init.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/fontkit/FontTestSupport.h"
#include "pdl/dal/fontkit/FontType0.h"
#include "pdl/dal/fontkit/FontType1.h"
#include "pdl/dal/fontkit/FontType3.h"
#include "support/DamagedFlate.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::FontTesting;
using CMapTesting::Bytes;
using CMapTesting::Code;
using CMapTesting::LastCode;
using COS::Testing::PdfText;
using FontTesting::Fixture;
typedef SimpleFont::EncodingKind Kind;

namespace {

class Recorder : public COS::WarningHandler {
public:
    void OnWarnings(const CEL::Errors& warnings) override { received.push_back(warnings); }
    std::vector<CEL::Errors> received;
};

class FontWarningsTest : public CMapTesting::CMapTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ADP::Initialize({Resources()}, m_Temp.Path().wstring(), nullptr, &m_Hook).empty());
    }
    // The code texts and first data of the warnings received since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        for (const CEL::Errors& warnings : m_Hook.received) {
            const std::wstring data = warnings.back().GetData(0);
            out.push_back(warnings.back().GetCode() + " " + std::string(data.begin(), data.end()));
        }
        m_Hook.received.clear();
        return out;
    }
    Recorder m_Hook;
};

typedef std::vector<std::string> Lines;

TEST_F(FontWarningsTest, UnknownEncodingNamesFallBackWithAWarning)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /Latin9Encoding >>")
        .Obj(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                "/Encoding << /BaseEncoding /Foo /Differences [66 /eacute] >> >>")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /Identity-H >>")
        .Obj(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    Fixture f(pdf);
    struct Case {
        COS::ObjNo number;
        const char* warning;
    };
    const Case cases[] = {{3, "Latin9Encoding"}, {4, "Foo"}, {5, "Identity-H"}};
    for (const Case& c : cases) {
        const auto font = f.Make<FontType1>(c.number, kSansType1);
        // The kind of an unembedded, non-symbolic font without /Encoding.
        EXPECT_EQ(Kind::Standard, font->GetEncodingKind()) << c.number;
        EXPECT_EQ(u"A", font->GetU16Codes("A")) << c.number;
        EXPECT_LT(0.0, font->GetWidth("A")) << c.number;
        EXPECT_EQ(Lines{Code(ERR_PDF_SYNTAX) + " " + c.warning}, Take()) << c.number;
    }
    // /Differences still apply over the fallback.
    EXPECT_EQ(u"\u00E9", f.Make<FontType1>(4, kSansType1)->GetU16Codes("B"));
    Take();
    EXPECT_EQ(Kind::WinAnsi, f.Make<FontType1>(6, kSansType1)->GetEncodingKind());
    EXPECT_EQ(Lines(), Take());
}

TEST_F(FontWarningsTest, AnUnreadableGlyphProcedureWarnsAndCostsOnlyItsGlyph)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type3 /CharProcs << /square 10 0 R /broken 11 0 R >> "
               "/FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 750 750] /FirstChar 65 /LastChar 66 "
               "/Widths [500 600] /Encoding << /Differences [65 /square /broken] >> >>")
        .Stream(10, "", "0 0 m 750 0 l 750 750 l 0 750 l f")
        .Stream(11, "/Filter /FlateDecode", "not deflated data");
    Fixture f(pdf);
    const auto font = f.Make<FontType3>(3);
    // Procedures are read when their glyph is first asked for.
    EXPECT_EQ(Lines(), Take());
    EXPECT_DOUBLE_EQ(0.6, font->GetWidth("B"));
    EXPECT_TRUE(font->GetCharProc("A"));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { font->GetCharProc("B"); }));
    const Lines warnings = Take();
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED) + " broken", warnings[0]);
    // Asked again, it neither warns nor is read again.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { font->GetCharProc("B"); }));
    EXPECT_EQ(Lines(), Take());
}

// A font without glyph procedures (what a save writes for a /CharProcs
// whose objects cannot be read) keeps its text and widths, as pdftotext
// and mutool read them, and draws nothing.
TEST_F(FontWarningsTest, AFontWithoutGlyphProceduresWarnsAndKeepsItsText)
{
    const char* const procs[] = {"/CharProcs << >> ", "", "/CharProcs << /square 5 /triangle null >> "};
    PdfText pdf;
    COS::ObjNo number = 3;
    for (const char* entry : procs)
        pdf.Obj(number++, std::string("<< /Type /Font /Subtype /Type3 ") + entry +
                              "/FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 750 750] /FirstChar 65 "
                              "/LastChar 66 /Widths [500 600] /Encoding << /Differences [65 /square /triangle] >> >>");
    Fixture f(pdf);
    number = 3;
    for (const char* entry : procs) {
        SCOPED_TRACE(entry);
        const auto font = f.Make<FontType3>(number++);
        EXPECT_EQ(Lines{Code(ERR_PDF_RESOURCE_DAMAGED) + " CharProcs"}, Take());
        EXPECT_EQ(u"\u25A1\u25B3", font->GetU16Codes("AB"));
        EXPECT_DOUBLE_EQ(0.6, font->GetWidth("B"));
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { font->GetCharProc("A"); }));
        EXPECT_EQ(Lines(), Take());
    }
}

TEST_F(FontWarningsTest, AGlyphProcedureDamagedPartWayKeepsWhatCameBefore)
{
    // "0 0 m 750 0 l f" in hexadecimal, then a byte that is no digit.
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type3 /CharProcs << /cut 10 0 R >> "
               "/FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 750 750] /FirstChar 65 /LastChar 65 "
               "/Widths [500] /Encoding << /Differences [65 /cut] >> >>")
        .Stream(10, "/Filter /ASCIIHexDecode", "302030206d203735302030206c2066 # 20 6c>");
    Fixture f(pdf);
    const auto font = f.Make<FontType3>(3);
    ASSERT_TRUE(font->GetCharProc("A"));
    EXPECT_EQ(Lines{Code(ERR_PDF_RESOURCE_DAMAGED) + " cut"}, Take());
    EXPECT_EQ(3u, font->GetCharProc("A")->size());
}

const char* const kIdentity = "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> ";

TEST_F(FontWarningsTest, ACIDFontWithoutTypeIsReadAsOne)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] >>")
        .Obj(4, std::string("<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts "
                            "[<< /Subtype /CIDFontType2 /BaseFont /Sans /DW 500 ") +
                    kIdentity + ">>] >>")
        .Obj(5, std::string("<< /Subtype /CIDFontType2 /BaseFont /Sans /DW 500 ") + kIdentity + ">>");
    Fixture f(pdf);
    for (COS::ObjNo number : {3u, 4u}) {
        SCOPED_TRACE(number);
        const auto font = f.Make<FontType0>(number);
        EXPECT_EQ(u"AB", font->GetU16Codes(Cid(0x41) + Cid(0x42)));
        EXPECT_DOUBLE_EQ(0.5, font->GetWidth(Cid(0x41)));
        EXPECT_NE(0u, font->GetGID(Cid(0x41)));
        EXPECT_EQ(Lines{Code(ERR_PDF_OBJECT_DAMAGED) + " Type"}, Take());
    }
}

// /DescendantFonts of [null], empty, or naming no object: the text comes
// through /ToUnicode, each code as wide as the default, and nothing is drawn.
TEST_F(FontWarningsTest, AFontWithoutItsCIDFontReadsThroughToUnicode)
{
    const std::string cmap = CMapTesting::Wrap("1 begincodespacerange <0000> <FFFF> endcodespacerange "
                                                "2 beginbfchar <0001> <26F3> <0002> <D83DDE00> endbfchar");
    PdfText pdf;
    pdf.Stream(6, "", cmap);
    const char* const descendants[] = {"[null]", "[]", "[40 0 R]"};
    COS::ObjNo number = 10;
    for (const char* array : descendants)
        for (const char* encoding : {"/Identity-H", "/Identity-V"})
            pdf.Obj(number++, std::string("<< /Type /Font /Subtype /Type0 /BaseFont /Emoji /Encoding ") + encoding +
                                  " /ToUnicode 6 0 R /DescendantFonts " + array + " >>");
    Fixture f(pdf);
    for (COS::ObjNo font = 10; font < number; ++font) {
        SCOPED_TRACE(font);
        const auto model = f.Make<FontType0>(font);
        EXPECT_EQ(Lines{Code(ERR_PDF_RESOURCE_DAMAGED) + " DescendantFonts"}, Take());
        EXPECT_EQ(u"\u26F3\U0001F600", model->GetU16Codes(Cid(1) + Cid(2)));
        std::string code;
        EXPECT_EQ(1u, model->GetCharCode(u"\u26F3", code));
        EXPECT_EQ(Cid(1), code);
        EXPECT_EQ(0u, model->GetGID(Cid(1)));
        EXPECT_FALSE(model->GetFace());
        EXPECT_FALSE(model->IsEmbedded());
        EXPECT_EQ("Emoji", model->GetBaseFontName());
        const bool horizontal = (font - 10) % 2 == 0;
        EXPECT_EQ(horizontal, model->IsHorWriteMode());
        EXPECT_DOUBLE_EQ(horizontal ? 1.0 : -1.0, model->GetWidth(Cid(1)));
        double vx = 0, vy = 0;
        model->GetVerticalOrigin(Cid(1), vx, vy);
        EXPECT_DOUBLE_EQ(horizontal ? 0.0 : 0.5, vx);
        EXPECT_DOUBLE_EQ(horizontal ? 0.0 : 0.88, vy);
    }
}

// Flate data that breaks off: a program whose tables all decoded before the
// damage is used (its glyphs, and its cmap for the text), one cut inside its
// tables is not; a ToUnicode map damaged after its text still gives it.
TEST_F(FontWarningsTest, FlateDataThatBreaksOffIsReadAsFarAsItDecodes)
{
    const std::string program = ReadFile(kSansTTF);
    FreeType::Face face(FreeType::Library::Ptr(new FreeType::Library), program.data(), program.size());
    ASSERT_TRUE(face.SetCharmap(FreeType::Face::Encoding::Unicode));
    const unsigned h = face.GetGID(0x48ul), i = face.GetGID(0x69ul);
    using QvtTest::DeflatedThenDamaged;
    const std::string cmap = CMapTesting::Wrap("1 begincodespacerange <0000> <FFFF> endcodespacerange "
                                                "1 beginbfchar <0007> <0058> endbfchar");
    const std::string descendant = std::string("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans ") + kIdentity;
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] >>")
        .Obj(4, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [6 0 R] >>")
        .Obj(5, descendant + "/FontDescriptor 7 0 R >>")
        .Obj(6, descendant + "/FontDescriptor 8 0 R >>")
        .Obj(7, "<< /Type /FontDescriptor /FontName /Sans /Flags 32 /FontFile2 9 0 R >>")
        .Obj(8, "<< /Type /FontDescriptor /FontName /Sans /Flags 32 /FontFile2 11 0 R >>")
        .Stream(9, "/Filter /FlateDecode", DeflatedThenDamaged(program, "tail"))
        .Stream(11, "/Filter /FlateDecode", DeflatedThenDamaged(program.substr(0, program.size() / 2), "tail"))
        .Obj(12, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] "
                 "/ToUnicode 13 0 R >>")
        .Stream(13, "/Filter /FlateDecode", DeflatedThenDamaged(cmap, ""));
    Fixture f(pdf);

    const auto whole = f.Make<FontType0>(3, L"/nonexistent/never-opened.ttf");
    EXPECT_EQ(Lines{Code(ERR_PDF_OBJECT_DAMAGED) + " 9"}, Take());
    EXPECT_EQ(u"Hi", whole->GetU16Codes(Cid(h) + Cid(i)));
    EXPECT_EQ(h, whole->GetGID(Cid(h)));

    const auto cut = f.Make<FontType0>(4);
    EXPECT_EQ(Lines{Code(ERR_PDF_OBJECT_DAMAGED) + " 11"}, Take());
    EXPECT_TRUE(cut->IsEmbedded());
    EXPECT_EQ(std::u16string(1, static_cast<char16_t>(h)), cut->GetU16Codes(Cid(h)));

    const auto mapped = f.Make<FontType0>(12, L"/nonexistent/never-opened.ttf");
    EXPECT_EQ((Lines{Code(ERR_PDF_OBJECT_DAMAGED) + " 9", Code(ERR_PDF_OBJECT_DAMAGED) + " 13"}), Take());
    EXPECT_EQ(u"Xi", mapped->GetU16Codes(Cid(7) + Cid(i)));
}

// An embedded encoding CMap that does not parse whole keeps what does and
// reads the rest as Identity: a CIDSystemInfo block that lost its "end",
// entries that do not read, data that ends early, a base the resources lack.
TEST_F(FontWarningsTest, ADamagedEncodingCMapKeepsWhatParses)
{
    const std::string codespace = "1 begincodespacerange <0000> <FFFF> endcodespacerange ";
    const std::string ranges = "1 begincidrange <0041> <0042> 100 endcidrange ";
    const char* const programs[] = {
        "/CIDSystemInfo 3 dict dup begin /Registry (Adobe) def /Ordering (Identity) def /Supplement 0 def "
        "/CMapName /Cut def 1 begincodespacerange <0000> <FFFF> endcodespacerange "
        "1 begincidrange <0041> <0042> 100 endcidrange endcmap CMapName currentdict /CMap defineresource pop end end",
        "/CIDInit /ProcSet findresource begin begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange "
        "3 begincidrange <0045> <0043> 7 <0041> <0042> 100 <0046> <0047> /x endcidrange "
        "2 begincidchar <0050> 0 <0051> 200 endcidchar endcmap",
        "begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange 2 begincidrange <0041> <0042> 100",
        "begincmap /No-Such-CMap usecmap 1 begincidrange <0041> <0042> 100 endcidrange endcmap",
    };
    PdfText pdf;
    pdf.Obj(5, std::string("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans /W [100 [600]] ") + kIdentity +
                   ">>");
    COS::ObjNo number = 10;
    for (const char* program : programs) {
        pdf.Obj(number, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /DescendantFonts [5 0 R] /Encoding " +
                            std::to_string(number + 1) + " 0 R >>")
            .Stream(number + 1, std::string("/Type /CMap /CMapName /Cut ") + kIdentity, program);
        number += 2;
    }
    Fixture f(pdf);
    for (COS::ObjNo font = 10; font < number; font += 2) {
        SCOPED_TRACE(programs[(font - 10) / 2]);
        const auto model = f.Make<FontType0>(font);
        const Lines warnings = Take();
        ASSERT_EQ(1u, warnings.size());
        EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED) + " ", warnings[0]);
        // The range read maps its codes; the others are their own CIDs.
        EXPECT_EQ(u"de", model->GetU16Codes(Cid(0x41) + Cid(0x42)));
        EXPECT_DOUBLE_EQ(0.6, model->GetWidth(Cid(0x41)));
        EXPECT_EQ(u"\u0060\u0321", model->GetU16Codes(Cid(0x60) + Cid(0x321)));
        EXPECT_EQ(2u, model->GetCharCodeSize(Cid(0x60)));
    }
    EXPECT_EQ(u"\u00C8", f.Make<FontType0>(12)->GetU16Codes(Cid(0x51)));
    Take();
}

// Without its program the font is shown by an installed face: the glyph of
// the code's ToUnicode text, not of its CID taken as a character. An
// embedded program keeps its CIDs as glyph indices.
TEST_F(FontWarningsTest, ASubstituteShowsTheGlyphsOfTheToUnicodeText)
{
    const std::string cmap = CMapTesting::Wrap("1 begincodespacerange <0000> <FFFF> endcodespacerange "
                                                "2 beginbfchar <0001> <0048> <0002> <FB01> endbfchar");
    PdfText pdf;
    pdf.Stream(6, "", cmap)
        .Obj(7, "<< /Type /FontDescriptor /FontName /Sans /Flags 32 /FontFile2 8 0 R >>")
        .Stream(8, "", ReadFile(kSansTTF));
    const struct {
        const char* subtype;
        bool embedded;
    } fonts[] = {{"/CIDFontType0", false}, {"/CIDFontType0", true}, {"/CIDFontType2", false}, {"/CIDFontType2", true}};
    COS::ObjNo number = 10;
    for (const auto& font : fonts) {
        pdf.Obj(number, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /ToUnicode 6 0 R "
                        "/DescendantFonts [" + std::to_string(number + 1) + " 0 R] >>")
            .Obj(number + 1, std::string("<< /Type /Font /Subtype ") + font.subtype + " /BaseFont /Sans " +
                                 (font.embedded ? "/FontDescriptor 7 0 R " : "") + kIdentity + ">>");
        number += 2;
    }
    Fixture f(pdf);
    number = 10;
    for (const auto& font : fonts) {
        SCOPED_TRACE(std::string(font.subtype) + (font.embedded ? " embedded" : ""));
        const auto model = f.Make<FontType0>(number);
        number += 2;
        if (font.embedded) {
            EXPECT_EQ(1u, model->GetGID(Cid(1)));
            continue;
        }
        const FreeType::Face::Ptr face = model->GetFace();
        ASSERT_TRUE(face);
        EXPECT_EQ(face->GetGID(0x48ul), model->GetGID(Cid(1)));
        EXPECT_EQ(face->GetGID(0xFB01ul), model->GetGID(Cid(2)));
        // A code ToUnicode does not map: its CID, through the collection.
        EXPECT_EQ(face->GetGID(0x41ul), model->GetGID(Cid(0x41)));
    }
    EXPECT_EQ(Lines(), Take());
}

// Collection strings that are not ASCII, as a producer leaves them in clear
// in an encrypted file: an unknown collection, the codes read through the
// encoding's.
TEST_F(FontWarningsTest, CollectionStringsThatAreNotASCIIAreAnUnknownCollection)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] >>")
        .Obj(4, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [6 0 R] >>")
        .Obj(5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans /CIDSystemInfo 7 0 R >>")
        .Obj(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans "
                "/CIDSystemInfo << /Registry <92e2dba8c2> /Ordering <86c5e7> /Supplement 0 >> >>")
        .Obj(7, "<< /Registry <92e2dba8c2> /Ordering <86c5e7> /Supplement 0 >>");
    Fixture f(pdf);
    for (COS::ObjNo number : {3u, 4u}) {
        SCOPED_TRACE(number);
        const auto font = f.Make<FontType0>(number);
        EXPECT_EQ(Lines{Code(ERR_PDF_OBJECT_DAMAGED) + " CIDSystemInfo"}, Take());
        EXPECT_EQ(u"AB", font->GetU16Codes(Cid(0x41) + Cid(0x42)));
        EXPECT_NE(0u, font->GetGID(Cid(0x41)));
    }
}

// /ToUnicode /Identity-H: the two-byte codes are the text.
TEST_F(FontWarningsTest, AToUnicodeNamedIdentityGivesTheCodesAsText)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding 6 0 R /DescendantFonts [5 0 R] "
               "/ToUnicode /Identity-H >>")
        .Obj(5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans "
                "/CIDSystemInfo << /Registry (Actuate) /Ordering (Identity) /Supplement 0 >> >>")
        .Stream(6, "/Type /CMap /CMapName /CM38 /CIDSystemInfo << /Registry (Actuate) /Ordering (Identity) "
                   "/Supplement 0 >>",
                CMapTesting::Wrap("1 begincodespacerange <0000> <FFFF> endcodespacerange "
                                  "1 begincidrange <0041> <005A> 3 endcidrange"));
    Fixture f(pdf);
    const auto font = f.Make<FontType0>(3);
    EXPECT_EQ(Lines{Code(ERR_PDF_SYNTAX) + " ToUnicode"}, Take());
    EXPECT_EQ(u"KEY", font->GetU16Codes(Cid(0x4B) + Cid(0x45) + Cid(0x59)));
    std::string codes;
    EXPECT_EQ(1u, font->GetCharCode(u"K", codes));
    EXPECT_EQ(Cid(0x4B), codes);
}


// A font of a CJK collection that is not embedded takes the glyphs its
// substitute lacks from the collection's face; a character that face lacks
// too (U+20B9F, CID 13803 of Adobe-Japan1) is not drawn, which is said once
// a font with the character and the face's file.
TEST_F(FontWarningsTest, ACollectionGlyphNoFaceHasIsAWarningOnceAFont)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light /Encoding /Identity-H "
               "/DescendantFonts [4 0 R] >>")
        .Obj(4, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> >>");
    Fixture f(pdf);
    const auto font = f.Make<FontType0>(3);
    EXPECT_EQ(Lines(), Take());
    FreeType::Face::Ptr face;
    // U+3042, which the collection's face has.
    EXPECT_NE(0u, font->GetFallbackGlyph(Cid(0x20E), face));
    EXPECT_TRUE(face);
    EXPECT_EQ(Lines(), Take());
    EXPECT_EQ(0u, font->GetFallbackGlyph(Cid(13803), face));
    EXPECT_FALSE(face);
    ASSERT_EQ(1u, m_Hook.received.size());
    const CEL::Error& warning = m_Hook.received.back().back();
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), warning.GetCode());
    EXPECT_EQ(L"Ryumin-Light", warning.GetData(0));
    EXPECT_EQ(L"U+20B9F", warning.GetData(1));
    EXPECT_NE(std::wstring::npos, warning.GetData(2).find(L"DroidSansFallbackFull.ttf"));
    m_Hook.received.clear();
    EXPECT_EQ(0u, font->GetFallbackGlyph(Cid(13803), face));
    EXPECT_EQ(Lines(), Take());
    EXPECT_EQ(u"\U00020B9F", font->GetU16Codes(Cid(13803)));
}

} // namespace

} // namespace QVT_UNITY_ID
