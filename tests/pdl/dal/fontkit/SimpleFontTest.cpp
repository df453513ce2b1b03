// The single-byte font base: the encoding kind a font's /Encoding (or its
// absence) gives, the width rule, code search and the Unicode rule.
#include "pdl/dal/fontkit/SimpleFont.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "pdl/dal/fontkit/FontTestSupport.h"
#include "pdl/dal/fontkit/FontType1.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::FontTesting;
using CMapTesting::Code;
using CMapTesting::LastCode;
using COS::Testing::PdfText;
using FontTesting::Byte;
using FontTesting::Fixture;
// Each test writes a small PDF into a PdfText, builds a Fixture over it and makes FontType1 models
// by object number, then asks them for kinds, widths, texts and codes. The objects go in before
// the Fixture is built. The same Type 1 face, kSansType1, backs each model, so differing answers
// come from the font dictionaries. CodeSearchTest keeps one such font across its helpers and
// compares its code search with a plain walk over the codes.
typedef SimpleFont::EncodingKind Kind;

namespace {

class SimpleFontTest : public CMapTesting::CMapTest {};

// Each row becomes a font object of its own, and its model must report both the expected kind and
// whether a program is embedded.
TEST_F(SimpleFontTest, EncodingKindFromTheEncodingOrTheFont)
{
    struct Case {
        // Pasted as it stands into the font dictionary, after /Subtype.
        const char* entries;
        // True just for the rows that name descriptor 11, the one with a /FontFile.
        bool embedded;
        Kind kind;
    };
    // Descriptor 10 is non-symbolic without a program, 11 non-symbolic with
    // one, 12 symbolic without one.
    const Case cases[] = {
        {"/Encoding /FontSpecific /FontDescriptor 11 0 R", true, Kind::BuiltIn},
        {"/Encoding /FontSpecific /BaseFont /ZapfDingbats", false, Kind::ZapfDingbats},
        {"/BaseFont /ABCDEF+ZapfDingbats-Bold", false, Kind::ZapfDingbats},
        {"/FontDescriptor 10 0 R", false, Kind::Standard},
        {"/FontDescriptor 11 0 R", true, Kind::BuiltIn},
        {"/FontDescriptor 12 0 R", false, Kind::BuiltIn},
        {"/Encoding /null /FontDescriptor 10 0 R", false, Kind::Standard},
        {"/Encoding /SymbolSetEncoding /FontDescriptor 12 0 R", false, Kind::Standard},
        {"/Encoding /PDFDocEncoding", false, Kind::PDFDoc},
        {"/Encoding /MacExpertEncoding /FontDescriptor 11 0 R", true, Kind::MacExpert},
        {"/Encoding << /BaseEncoding /StandardEncoding >> /FontDescriptor 11 0 R", true, Kind::BuiltIn},
        {"/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /B] >>", false, Kind::WinAnsi},
        {"/Encoding << /Differences [65 /B] >> /FontDescriptor 10 0 R", false, Kind::Standard},
        // Unknown names fall back to the kind without them.
        {"/Encoding /Identity-H /FontDescriptor 10 0 R", false, Kind::Standard},
        {"/Encoding /NoSuchEncoding /FontDescriptor 11 0 R", true, Kind::BuiltIn},
        {"/Encoding << /BaseEncoding /PDFDocEncoding >> /FontDescriptor 12 0 R", false, Kind::BuiltIn},
    };
    PdfText pdf;
    // Row i becomes object 20 + i, clear of the descriptors and the font stream at 10 to 13.
    COS::ObjNo number = 20;
    for (const Case& c : cases)
        pdf.Obj(number++, std::string("<< /Type /Font /Subtype /Type1 ") + c.entries + " >>");
    pdf.Obj(10, "<< /Type /FontDescriptor /Flags 32 >>")
        .Obj(11, "<< /Type /FontDescriptor /Flags 32 /FontFile 13 0 R >>")
        .Obj(12, "<< /Type /FontDescriptor /Flags 4 >>")
        .Stream(13, "", ReadFile(kSansType1));
    Fixture f(pdf);
    // Restarts at the same number, and the rows are walked in the same order, so each font meets
    // its own expectations.
    number = 20;
    for (const Case& c : cases) {
        const auto font = f.Make<FontType1>(number++, kSansType1);
        EXPECT_EQ(c.kind, font->GetEncodingKind()) << c.entries;
        EXPECT_EQ(c.embedded, font->IsEmbedded()) << c.entries;
    }
}

TEST_F(SimpleFontTest, WidthsFromWidthsMissingWidthOrTheProgram)
{
    PdfText pdf;
    // /Widths is shorter than the range claims: 65 and 66 have entries, while 67 lies within
    // /LastChar but past the end of the array.
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 67 "
               "/Widths [100 -50] >>")
        .Obj(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FontDescriptor 10 0 R "
                "/FirstChar 66 /LastChar 65 /Widths [100 200] >>")
        .Obj(10, "<< /Type /FontDescriptor /Flags 32 /MissingWidth 0 >>");
    Fixture f(pdf);
    const auto widths = f.Make<FontType1>(3, kSansType1);
    EXPECT_DOUBLE_EQ(0.1, widths->GetWidth("A"));
    // A negative width is kept, not clamped or treated as missing: -50 / 1000 = -0.05.
    EXPECT_DOUBLE_EQ(-0.05, widths->GetWidth("B"));
    // Beyond /Widths: the program's advance (NimbusSans C is 722 units).
    EXPECT_DOUBLE_EQ(0.722, widths->GetWidth("C"));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { widths->GetWidth(""); }));

    // LastChar below FirstChar: /Widths never applies; /MissingWidth 0 does.
    const auto missing = f.Make<FontType1>(4, kSansType1);
    // A /MissingWidth of 0 counts as given. Were it taken for absent, the face's own advance would
    // come back instead.
    EXPECT_EQ(0.0, missing->GetWidth("A"));
    // The width of 0 also bars the code from encoding text, though the font does show an A.
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] {
                  std::string codes = "x";
                  missing->GetCharCode(u"A", codes);
              }));
}

TEST_F(SimpleFontTest, CodesFromTextLowestCodeFirstAndNeverOfWidthZero)
{
    PdfText pdf;
    // Both fonts share one encoding; the second differs in giving code 102, the letter f, a width
    // of 0.
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding 10 0 R >>")
        .Obj(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding 10 0 R "
                "/FirstChar 102 /LastChar 102 /Widths [0] >>")
        .Obj(10, "<< /Type /Encoding /Differences [174 /fi] >>");
    Fixture f(pdf);
    const auto font = f.Make<FontType1>(3, kSansType1);
    std::string codes;
    std::u16string text;
    // The result is the number of code bytes used: one of the two in "AB".
    EXPECT_EQ(1u, font->GetU16Code("AB", text));
    EXPECT_EQ(u"A", text);
    EXPECT_EQ(u"\uFB01", font->GetU16Codes(Byte(174)));
    // Code 174 is no candidate here: its text is the single unit U+FB01, not the two letters. So f
    // matches, and one unit of the text is used.
    EXPECT_EQ(1u, font->GetCharCode(u"fi", codes));
    EXPECT_EQ("f", codes);
    EXPECT_EQ(1u, font->GetCharCode(u"\uFB01", codes));
    EXPECT_EQ(Byte(174), codes);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { font->GetCharCode(u"", codes); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { font->GetU16Code("", text); }));

    // The lowest candidate has width 0: refused, no later code tried.
    const auto zero = f.Make<FontType1>(4, kSansType1);
    // Filled beforehand, so that the empty string checked below shows that the failed call cleared
    // it.
    codes = "x";
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { zero->GetCharCode(u"f", codes); }));
    EXPECT_EQ("", codes);
}

// A font whose ToUnicode gives texts of two units and several codes one
// text, with a code of width 0: GetCharCode answers every text as a walk
// over all 256 codes would, the lowest code whose text starts it.
class CodeSearchTest : public SimpleFontTest {
protected:
    void SetUp() override
    {
        SimpleFontTest::SetUp();
        std::string widths;
        // Code 32 alone gets width 0; the others get 0.5.
        for (unsigned code = 0; code < 256; ++code)
            widths += code == 0x20 ? "0 " : "500 ";
        // The map sets up the collisions: 3 gives "fi" and 7 gives "f", 16 and 254 share U+4E00,
        // and 32 and 33 share U+4E02, of which 32 has width 0.
        m_Pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 10 0 R "
                     "/FirstChar 0 /LastChar 255 /Widths [" + widths + "] >>")
            .Stream(10, "",
                    CMapTesting::Wrap("1 begincodespacerange <00> <FF> endcodespacerange 7 beginbfchar "
                                      "<03> <00660069> <07> <0066> <10> <4E00> <FE> <4E00> <FF> <4E01> "
                                      "<20> <4E02> <21> <4E02> endbfchar"));
        m_Fixture.reset(new Fixture(m_Pdf));
        m_Font = m_Fixture->Make<FontType1>(3, kSansType1);
    }
    // Undoes SetUp in reverse: the font goes before the fixture it was made from, and the base
    // class comes last.
    void TearDown() override
    {
        m_Font.reset();
        m_Fixture.reset();
        SimpleFontTest::TearDown();
    }

    PdfText m_Pdf;
    // Held by pointer because it can be built only once SetUp has filled m_Pdf.
    std::unique_ptr<Fixture> m_Fixture;
    boost::shared_ptr<FontType1> m_Font;
};

TEST_F(CodeSearchTest, TheLowestCodeWhoseTextStartsTheText)
{
    // "code length", "none" for "PDL::ERR_CANNOT_MAP_CHARACTER", else the
    // error.
    const auto encoded = [&](const std::u16string& text) {
        std::string codes;
        std::size_t used = 0;
        const std::string error = LastCode([&] { used = m_Font->GetCharCode(text, codes); });
        if (error == Code(ERR_CANNOT_MAP_CHARACTER))
            return std::string("none");
        // Another error, or an answer that is not exactly one byte, yields a string that no walk
        // returns, so the comparison fails and shows it.
        if (!error.empty() || codes.size() != 1)
            return error + " (" + std::to_string(codes.size()) + " codes)";
        // Without the cast, code 255 would print as -1 where char is signed.
        return std::to_string(static_cast<unsigned char>(codes[0])) + " " + std::to_string(used);
    };
    // The reference answer, in the same format as the search's: codes are tried upwards from 0 and
    // the first match decides.
    const auto walked = [&](const std::u16string& text) {
        std::u16string unicode;
        for (unsigned code = 0; code < 256; ++code) {
            m_Font->GetU16Code(Byte(code), unicode);
            // An empty text would start every text, so codes without one are skipped.
            if (unicode.empty() || text.compare(0, unicode.size(), unicode) != 0)
                continue;
            // Width 0 ends the walk instead of passing to the next code: U+4E02 stops at 32,
            // though 33 has the same text and a width.
            if (m_Font->GetWidth(Byte(code)) == 0)
                return std::string("none");
            return std::to_string(code) + " " + std::to_string(unicode.size());
        }
        return std::string("none");
    };
    EXPECT_EQ(encoded(u"fi"), "3 2");
    // Code 3 is lower, but its "fi" does not start "fo", so 7 answers.
    EXPECT_EQ(encoded(u"fo"), "7 1");
    EXPECT_EQ(encoded(u"\u4E00"), "16 1");
    // The last code of all, so the search must reach the end of the range.
    EXPECT_EQ(encoded(u"\u4E01"), "255 1");
    EXPECT_EQ(encoded(u"\u4E02"), "none"); // its lowest code has width 0
    EXPECT_EQ(encoded(u"\u4E03"), "none");
    std::vector<std::u16string> texts = {u"fi", u"f", u"\uFB01", u"\u4E02x", u"\uFFFF", std::u16string(1, u'\0')};
    std::u16string unicode;
    for (unsigned code = 0; code < 256; ++code) {
        m_Font->GetU16Code(Byte(code), unicode);
        // The added x shows that a code's text need only start the given text; a code without text
        // contributes a plain "x".
        texts.push_back(unicode + u"x");
    }
    for (const std::u16string& text : texts) {
        // The units are printed as numbers, so that a failure on a NUL or an unprintable unit can
        // still be read.
        std::string units;
        for (char16_t unit : text)
            units += std::to_string(unit) + " ";
        EXPECT_EQ(encoded(text), walked(text)) << units;
    }
}

TEST_F(SimpleFontTest, TextFromToUnicodeThenTheGlyphName)
{
    const std::string cmap = CMapTesting::Wrap("1 begincodespacerange <00> <FF> endcodespacerange "
                                                "2 beginbfchar <41> <00410000> <42> <0062> endbfchar");
    PdfText pdf;
    // /Differences counts up from 68, so D is .notdef, E is Zhecyrillic and F is the unknown name.
    // None of the three is in the ToUnicode map, which leaves their text to the glyph name.
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 10 0 R "
               "/Encoding << /Differences [68 /.notdef /Zhecyrillic /no-such-name] >> >>")
        .Stream(10, "", cmap);
    Fixture f(pdf);
    const auto font = f.Make<FontType1>(3, kSansType1);
    EXPECT_EQ(u"A", font->GetU16Codes("A"));      // ToUnicode text with a NUL: dropped
    EXPECT_EQ(u"b", font->GetU16Codes("B"));      // ToUnicode wins
    EXPECT_EQ(u"", font->GetU16Codes("D"));       // .notdef keeps no text
    EXPECT_EQ(u"\u0416", font->GetU16Codes("E")); // the glyph list
    EXPECT_EQ(u"", font->GetU16Codes("F"));       // unknown name: no text, not the code
}

} // namespace

} // namespace QVT_UNITY_ID
