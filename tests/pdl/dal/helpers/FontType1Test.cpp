// Type 1 fonts over Debian's URW fonts, as installed substitutes and as
// embedded programs: glyph names, glyphs, widths and text per code.
#include "pdl/dal/helpers/FontType1.h"

#include <gtest/gtest.h>

#include "pdl/dal/helpers/FontTestSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::Helpers;
using namespace Talvorennick::PDL::DAL::Helpers::FontTesting;
using CMapTesting::Code;
using CMapTesting::LastCode;
using COS::Testing::PdfText;

namespace {

class FontType1Test : public CMapTesting::CMapTest {};

TEST_F(FontType1Test, WinAnsiNamesBulletsAndDifferences)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FontDescriptor 10 0 R "
               "/FirstChar 66 /LastChar 66 /Widths [123] "
               "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /Adieresis /.notdef] >> >>")
        .Obj(10, "<< /Type /FontDescriptor /FontName /Helvetica /Flags 32 >>");
    Fixture f(pdf);
    const auto font = f.Make<FontType1>(3, kSansType1);
    struct Case {
        unsigned code;
        const char* name;
        std::u16string text;
        double width; // -1: not checked
    };
    const Case cases[] = {
        {0x41, "Adieresis", u"\u00C4", 0.667},
        {0x42, ".notdef", u"", 0.123},
        {0x43, "C", u"C", 0.722},
        {0x95, "bullet", u"\u2022", 0.350},
        {0x81, "bullet", u"\u2022", 0.350},
        {0xE9, "eacute", u"\u00E9", 0.556},
        {0x1F, "", u"\u001F", -1},
    };
    for (const Case& c : cases) {
        const std::string code = Byte(c.code);
        EXPECT_EQ(c.name, font->GetCharName(code)) << c.code;
        EXPECT_EQ(c.text, font->GetU16Codes(code)) << c.code;
        if (c.width >= 0) {
            EXPECT_NEAR(c.width, font->GetWidth(code), 1e-9) << c.code;
        }
    }
    EXPECT_EQ(0u, font->GetGID("B"));
    EXPECT_NE(0u, font->GetGID("A"));
    EXPECT_NE(font->GetGID("A"), font->GetGID("C"));
    EXPECT_EQ(font->GetGID(Byte(0x95)), font->GetGID(Byte(0x81)));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { font->GetCharName(""); }));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { font->GetCharProc("A"); }));
}

TEST_F(FontType1Test, CNumberNamesAndOneOddNameLoseNothingElse)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
               "/Encoding << /Differences [65 /C0066 /Cxy12 /C12345] >> >>");
    Fixture f(pdf);
    const auto font = f.Make<FontType1>(3, kSansType1);
    EXPECT_EQ(u"B", font->GetU16Codes("A"));
    // Not a number: that glyph has no text, the font is still built.
    EXPECT_EQ(u"", font->GetU16Codes("B"));
    EXPECT_EQ("Cxy12", font->GetCharName("B"));
    // Six characters: not such a name; the code itself.
    EXPECT_EQ(u"C", font->GetU16Codes("C"));
    EXPECT_EQ(u"Dx", font->GetU16Codes("Dx"));
}

// Names that no glyph list knows but that spell their Unicode value.
TEST_F(FontType1Test, UniAndUNamesGiveTheirValue)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences "
               "[65 /uni20AC /uni00660069 /u1F600 /u00e9 /uniD800 /uni12 /uniXYZW /u110000 /u12 /uni00410042C] >> >>");
    Fixture f(pdf);
    const auto font = f.Make<FontType1>(3, kSansType1);
    const struct {
        char code;
        std::u16string text;
    } cases[] = {
        {'A', u"\u20AC"}, {'B', u"fi"}, {'C', u"\xD83D\xDE00"}, {'D', u"\u00E9"},
        // Surrogates, wrong lengths, non-hex digits and values past U+10FFFF:
        // the code itself.
        {'E', u"E"}, {'F', u"F"}, {'G', u"G"}, {'H', u"H"}, {'I', u"I"}, {'J', u"J"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, font->GetU16Codes(std::string(1, c.code))) << c.code;
}

TEST_F(FontType1Test, EmbeddedProgramsNameTheirOwnGlyphs)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+ZapfDingbats /FontDescriptor 10 0 R >>")
        .Obj(4, "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Dingbats /FontDescriptor 10 0 R >>")
        .Obj(10, "<< /Type /FontDescriptor /Flags 4 /FontFile 11 0 R >>")
        .Stream(11, "", ReadFile(kDingbatsType1));
    Fixture f(pdf);
    const auto zapf = f.Make<FontType1>(3, L"/nonexistent/never-opened.t1");
    EXPECT_EQ(SimpleFont::EncodingKind::ZapfDingbats, zapf->GetEncodingKind());
    EXPECT_EQ("a1", zapf->GetCharName("!"));
    EXPECT_EQ(u"\u2701", zapf->GetU16Codes("!"));
    EXPECT_NEAR(0.974, zapf->GetWidth("!"), 1e-9);
    EXPECT_NE(0u, zapf->GetGID("!"));

    // Symbolic, embedded, no /Encoding: the program's own encoding names
    // the codes; without the ZapfDingbats name their text is the code.
    const auto builtIn = f.Make<FontType1>(4, L"/nonexistent/never-opened.t1");
    EXPECT_EQ(SimpleFont::EncodingKind::BuiltIn, builtIn->GetEncodingKind());
    EXPECT_EQ("a1", builtIn->GetCharName("!"));
    EXPECT_EQ(zapf->GetGID("!"), builtIn->GetGID("!"));
    EXPECT_NEAR(0.974, builtIn->GetWidth("!"), 1e-9);
}

} // namespace
