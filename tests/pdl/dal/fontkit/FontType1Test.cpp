// Type 1 fonts over Debian's URW fonts, as installed substitutes and as
// embedded programs: glyph names, glyphs, widths and text per code.
#include "pdl/dal/fontkit/FontType1.h"

#include <gtest/gtest.h>

#include "pdl/dal/fontkit/FontTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::FontTesting;
using CMapTesting::Code;
using CMapTesting::LastCode;
using COS::Testing::PdfText;
using FontTesting::Fixture;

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
    // Six characters: not such a name, and no list knows it: no text.
    EXPECT_EQ(u"", font->GetU16Codes("C"));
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
        // names that say nothing, so no text.
        {'E', u""}, {'F', u""}, {'G', u""}, {'H', u""}, {'I', u""}, {'J', u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, font->GetU16Codes(std::string(1, c.code))) << c.code;
}

// The glyph names of TeX fonts give their characters; a name that no list
// knows gives no text, not the letter of its code.
TEST_F(FontType1Test, TeXGlyphNames)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences "
               "[48 /prime 54 /negationslash 104 /angbracketleft /angbracketright 65 /square /triangle "
               "/nosuchglyphname /Delta] >> >>");
    Fixture f(pdf);
    const auto font = f.Make<FontType1>(3, kSansType1);
    const struct {
        char code;
        std::u16string text;
    } cases[] = {
        {'0', u"\u2032"}, {'6', u"\u0338"}, {'h', u"\u27E8"}, {'i', u"\u27E9"}, {'A', u"\u25A1"}, {'B', u"\u25B3"},
        {'C', u""},
        // The Adobe list comes first: its Delta, not TeX's increment.
        {'D', u"\u0394"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, font->GetU16Codes(std::string(1, c.code))) << c.code;
}

// Symbol not embedded, without /Widths or /Encoding: its codes mean the
// Symbol font's own encoding, whatever the installed face's encoding says
// (0xA0 is the Euro of width 750, not a space).
TEST_F(FontType1Test, UnembeddedSymbolUsesSymbolsEncoding)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>");
    Fixture f(pdf);
    const auto font = f.Make<FontType1>(3, L"/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1");
    EXPECT_EQ(u"\u20AC", font->GetU16Codes(Byte(0xA0)));
    EXPECT_EQ("Euro", font->GetCharName(Byte(0xA0)));
    EXPECT_NEAR(0.75, font->GetWidth(Byte(0xA0)), 1e-9);
    EXPECT_EQ(u"\u0391", font->GetU16Codes("A"));
    EXPECT_EQ(u"\u2211", font->GetU16Codes(Byte(0xE5)));
    EXPECT_EQ(u" ", font->GetU16Codes(" "));
    EXPECT_NEAR(0.25, font->GetWidth(" "), 1e-9);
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

} // namespace QVT_UNITY_ID
