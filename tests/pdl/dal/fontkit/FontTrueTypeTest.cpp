// Simple TrueType fonts over Liberation Sans: the cmap each kind of font
// selects and how codes reach glyphs through it.
#include "pdl/dal/fontkit/FontTrueType.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "pdl/dal/fontkit/FontTestSupport.h"
#include "pdl/io/File.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::FontTesting;
using CMapTesting::Code;
using CMapTesting::LastCode;
using COS::Testing::PdfText;
using FontTesting::Fixture;
typedef FreeType::Face::Encoding Cmap;

namespace {

class FontTrueTypeTest : public CMapTesting::CMapTest {
protected:
    // The glyph of a Unicode value in Liberation Sans.
    FreeType::GID Glyph(unsigned long unicode)
    {
        FreeType::Face face(m_Library, kSansTTF);
        face.SetCharmap(Cmap::Unicode);
        return face.GetGID(unicode);
    }
    double Advance(FreeType::GID gid)
    {
        FreeType::Face face(m_Library, kSansTTF);
        return face.GetGlyphHorAdvance(gid, FT_LOAD_NO_SCALE);
    }
    FreeType::Library::Ptr m_Library{new FreeType::Library};
};

// Liberation Sans without what tells the characters of its glyphs, as
// subsets made for one text keep it: its Unicode cmaps' records moved to a
// platform of no encoding and its post table made of format 3 (no glyph
// names); the Mac Roman cmap stays.
std::string WithoutCharacterTables(std::string face)
{
    const auto u16 = [&face](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(face.at(at)) << 8 |
                                     static_cast<unsigned char>(face.at(at + 1)));
    };
    const auto u32 = [&u16](std::size_t at) { return static_cast<std::size_t>(u16(at)) << 16 | u16(at + 2); };
    for (unsigned i = 0, tables = u16(4); i < tables; ++i) {
        const std::size_t record = 12 + 16 * i;
        const std::string tag = face.substr(record, 4);
        const std::size_t offset = u32(record + 8);
        if (tag == "post")
            face.replace(offset, 4, std::string("\0\3\0\0", 4));
        if (tag != "cmap")
            continue;
        for (unsigned k = 0, count = u16(offset + 2); k < count; ++k) {
            const std::size_t at = offset + 4 + 8 * k;
            if (u16(at) == 0 || (u16(at) == 3 && u16(at + 2) != 0))
                face.replace(at, 2, std::string("\0\4", 2));
        }
    }
    return face;
}

TEST_F(FontTrueTypeTest, NonSymbolicWinAnsiGoesThroughGlyphNamesToUnicode)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 10 0 R "
               "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /Euro /Aring] >> "
               "/FirstChar 66 /LastChar 66 /Widths [250] >>")
        .Obj(10, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontFile2 11 0 R >>")
        .Stream(11, "", ReadFile(kSansTTF));
    Fixture f(pdf);
    const auto font = f.Make<FontTrueType>(3, L"/nonexistent/never-opened.ttf");
    EXPECT_TRUE(font->GetFace()->CharmapEncodingIs(Cmap::MSUnicode));
    struct Case {
        unsigned code;
        unsigned long unicode;
    };
    const Case cases[] = {{0xE9, 0xE9}, {0x41, 0x20AC}, {0x42, 0xC5}, {0x95, 0x2022}, {0x81, 0x2022}, {0x43, 0x43}};
    for (const Case& c : cases) {
        const std::string code = Byte(c.code);
        EXPECT_EQ(Glyph(c.unicode), font->GetGID(code)) << c.code;
        EXPECT_NE(0u, font->GetGID(code)) << c.code;
        EXPECT_EQ(std::u16string(1, static_cast<char16_t>(c.unicode)), font->GetU16Codes(code)) << c.code;
        if (c.code != 0x42) {
            EXPECT_NEAR(Advance(font->GetGID(code)), font->GetWidth(code), 1e-12) << c.code;
        }
    }
    EXPECT_DOUBLE_EQ(0.25, font->GetWidth("B"));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { font->GetCharName("A"); }));
}

// Subsets name their glyphs after Unicode values ("uni0042", "u0043") and
// keep no such names in the font: the names reach the glyphs through the
// Unicode cmap, whichever cmap the encoding selects.
TEST_F(FontTrueTypeTest, UnicodeValueNamesReachTheirGlyphs)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 10 0 R "
               "/Encoding << /Differences [65 /uni0042 /u0043 /uni00E9 /uni00410042] >> >>")
        .Obj(4, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 10 0 R "
                "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /uni0042 /u0043 /uni00E9] >> >>")
        .Obj(10, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontFile2 11 0 R >>")
        .Stream(11, "", ReadFile(kSansTTF));
    Fixture f(pdf);
    for (COS::ObjNo number : {3, 4}) {
        const auto font = f.Make<FontTrueType>(number, L"/nonexistent/never-opened.ttf");
        const unsigned long unicode[] = {0x42, 0x43, 0xE9};
        for (unsigned i = 0; i < 3; ++i) {
            const std::string code = Byte(0x41 + i);
            EXPECT_EQ(Glyph(unicode[i]), font->GetGID(code)) << number << " " << i;
            EXPECT_NE(0u, font->GetGID(code)) << number << " " << i;
            EXPECT_EQ(std::u16string(1, static_cast<char16_t>(unicode[i])), font->GetU16Codes(code)) << number;
        }
    }
    // A name of two characters gives their text; no one glyph stands for it.
    EXPECT_EQ(u"AB", f.Make<FontTrueType>(3, L"/nonexistent/never-opened.ttf")->GetU16Codes("D"));
}

TEST_F(FontTrueTypeTest, FontsWithoutEncodingUseTheCodesInTheMacCmap)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 10 0 R >>")
        .Obj(4, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 11 0 R >>")
        .Obj(10, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 4 /FontFile2 12 0 R >>")
        .Obj(11, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontFile2 12 0 R >>")
        .Stream(12, "", ReadFile(kSansTTF));
    Fixture f(pdf);
    // No (3,0) cmap: the (1,0) one, where 0x8E is e acute.
    for (COS::ObjNo number : {3, 4}) {
        const auto font = f.Make<FontTrueType>(number, L"/nonexistent/never-opened.ttf");
        EXPECT_TRUE(font->GetFace()->CharmapEncodingIs(Cmap::MacRoman)) << number;
        EXPECT_EQ(Glyph(0xE9), font->GetGID(Byte(0x8E))) << number;
        EXPECT_EQ(Glyph(0x41), font->GetGID("A")) << number;
    }
    // Symbolic: the Mac Roman name gives the text.
    EXPECT_EQ(u"\u00E9", f.Make<FontTrueType>(3, L"/nonexistent/never-opened.ttf")->GetU16Codes(Byte(0x8E)));
    // Not symbolic and not encoded: no name, the code itself.
    EXPECT_EQ(u"\u008E", f.Make<FontTrueType>(4, L"/nonexistent/never-opened.ttf")->GetU16Codes(Byte(0x8E)));
}

// Ghostscript's subset of Liberation Serif, symbolic and without /Encoding,
// has a (3,0) cmap at 0xF000 + code and a (1,0) one: the (3,0) one wins.
TEST_F(FontTrueTypeTest, SymbolicFontsReachGlyphsThroughTheF000Range)
{
    const std::string path = std::string(QVT_TEST_DATA_DIR) + "/gs-liberation-symbolic-truetype.pdf";
    IO::Stream::Ptr file(new IO::File(std::wstring(path.begin(), path.end()), false, true));
    ADP::Document document(file, COS::SecurityHandler::Ptr(), 0, nullptr);
    const COS::ConstObjectPtr reference(new COS::Object(COS::ObjID(7, 0)));
    const ADP::Dictionary_FontPtr dictionary = ADP::Dictionary_Font::Create(document, reference, true);
    boost::shared_ptr<std::uint64_t> counter(new std::uint64_t(0));
    CMaps cmaps;
    FontTrueType font(counter, cmaps, dictionary, m_Library,
                      BasicFont::FixedMatch("substitute", L"/nonexistent/never-opened.ttf"));
    ASSERT_TRUE(font.IsFlagSet(BasicFont::Symbolic));
    const FreeType::Face::Ptr face = font.GetFace();
    ASSERT_TRUE(face->CharmapEncodingIs(Cmap::MSSymbol));
    for (unsigned code : {0x43u, 0x61u, 0xE9u, 0x80u}) {
        EXPECT_NE(0u, font.GetGID(Byte(code))) << code;
        EXPECT_EQ(face->GetGID(0xF000 + code), font.GetGID(Byte(code))) << code;
    }
    // A code the cmap lacks falls back to the glyph of 0xB7 (here none).
    EXPECT_EQ(face->GetGID(0xF0B7), font.GetGID(Byte(0x01)));
    // The text comes from the ToUnicode CMap.
    EXPECT_EQ(u"\u20AC", font.GetU16Codes(Byte(0x80)));
}

// The texts of a symbolic font's codes without /Encoding are their Mac
// Roman characters; only where nothing bears them out (no /ToUnicode, an
// embedded face with neither a Unicode cmap nor glyph names) are they told
// to be guesses: written text may show any glyph there.
TEST_F(FontTrueTypeTest, TextsOfCodesThatNothingBearsOutAreGuesses)
{
    const std::string cmap =
        CMapTesting::Wrap("1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <41> <0041> endbfchar");
    struct Case {
        const char* label;
        const char* entries; // of the font dictionary
        int flags;
        bool bare; // the face without its character tables
        bool guessed;
    };
    const Case cases[] = {
        {"symbolic, no /Encoding, bare face", "", 4, true, true},
        {"the same with /ToUnicode", "/ToUnicode 13 0 R", 4, true, false},
        {"the same with /Encoding", "/Encoding /WinAnsiEncoding", 4, true, false},
        {"not symbolic", "", 32, true, false},
        {"the face's Unicode cmap and names", "", 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string face = ReadFile(kSansTTF);
        PdfText pdf;
        pdf.Obj(3, std::string("<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 10 0 R ") +
                       c.entries + " >>")
            .Obj(10, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags " + std::to_string(c.flags) +
                         " /FontFile2 11 0 R >>")
            .Stream(11, "", c.bare ? WithoutCharacterTables(face) : face)
            .Stream(13, "", cmap);
        Fixture f(pdf);
        const auto font = f.Make<FontTrueType>(3, L"/nonexistent/never-opened.ttf");
        EXPECT_EQ(c.guessed, font->GuessesTextOfCodes());
        if (c.bare && c.flags == 4 && !*c.entries) {
            // The Mac Roman cmap reaches the glyphs; the text is the guess.
            EXPECT_TRUE(font->GetFace()->CharmapEncodingIs(Cmap::MacRoman));
            EXPECT_EQ(Glyph(0x41), font->GetGID("A"));
            EXPECT_EQ(u"A", font->GetU16Codes("A"));
        }
    }
}

} // namespace

} // namespace QVT_UNITY_ID
