// What every font model shares: construction (descriptor, embedded program,
// installed substitute), the base name, descriptor flags, bounding box, the
// use clock, whole-string conversions and the ligature table. Built through
// the Type 1 and Type 0 models.
#include "pdl/dal/fontkit/BasicFont.h"

#include <gtest/gtest.h>

#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/fonts/Stream_FontFile.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/dal/fontkit/FontTestSupport.h"
#include "pdl/dal/fontkit/FontType0.h"
#include "pdl/dal/fontkit/FontType1.h"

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

class BasicFontTest : public CMapTesting::CMapTest {};

// The refused constructions below lack one argument at a time, with the others valid, so the error
// can come from that argument alone.
TEST_F(BasicFontTest, RefusesMissingPartsAndReadsDamagedCompositeFonts)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(4, "<< /Type /Font /Subtype /Type0 /BaseFont /Both /Encoding /Identity-H "
                "/DescendantFonts [5 0 R 6 0 R] >>")
        .Obj(5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /First "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>")
        .Obj(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Second >>")
        .Obj(7, "<< /Type /Font /Subtype /Type0 /BaseFont /None /Encoding /Identity-H /DescendantFonts [] >>");
    Fixture f(pdf);
    const ADP::Dictionary_FontPtr font = f.Font(3);
    // The use counter is missing.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  FontType1(boost::shared_ptr<std::uint64_t>(), f.m_CMaps, font, f.m_Library, BasicFont::FixedMatch("", kSansType1));
              }));
    // The FreeType library is missing.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  FontType1(f.m_Counter, f.m_CMaps, font, FreeType::Library::Ptr(), BasicFont::FixedMatch("", kSansType1));
              }));
    // The font dictionary is missing.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  FontType1(f.m_Counter, f.m_CMaps, ADP::Dictionary_FontPtr(), f.m_Library, BasicFont::FixedMatch("", kSansType1));
              }));
    // The matcher is an empty function; the font has no program of its own, so it could not get a
    // face without one.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  FontType1(f.m_Counter, f.m_CMaps, font, f.m_Library, BasicFont::SystemFontMatcher());
              }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { BasicFont::GetBaseFontName(ADP::Dictionary_FontPtr()); }));

    // Two descendants: the first one serves.
    EXPECT_EQ("", LastCode([&] { f.Make<FontType0>(4); }));
    // A composite font takes its name from the descendant: /First, not its own /Both.
    EXPECT_EQ("First", BasicFont::GetBaseFontName(f.Font(4)));
    // None: the font's own name, and no face (FontWarningsTest reads such
    // fonts further).
    EXPECT_EQ("None", BasicFont::GetBaseFontName(f.Font(7)));
    // An empty descendant array does not stop the construction, so callers have to expect a model
    // whose face is null.
    EXPECT_FALSE(f.Make<FontType0>(7)->GetFace());

    // Not embedded, and the matched installed font is not there.
    EXPECT_FALSE(LastCode([&] { f.Make<FontType1>(3, L"/nonexistent/font.t1"); }).empty());
}

// The fonts differ in which sources of a name they have. Object 3 has none, 4 has just the
// program, 7 has /BaseFont and /FontName, and 10 has /FontName beside a program that does not
// open.
TEST_F(BasicFontTest, BaseNameFromTheDictionaryTheDescriptorOrTheProgram)
{
    const std::string program = ReadFile(kSansType1);
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 >>")
        .Obj(4, "<< /Type /Font /Subtype /Type1 /FontDescriptor 5 0 R >>")
        .Obj(5, "<< /Type /FontDescriptor /Flags 32 /FontFile 6 0 R >>")
        .Stream(6, "", program)
        .Obj(7, "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Some-Font /FontDescriptor 8 0 R >>")
        .Obj(8, "<< /Type /FontDescriptor /FontName /Other /Flags 32 /FontFile 9 0 R >>")
        .Stream(9, "", "this is no font program")
        .Obj(10, "<< /Type /Font /Subtype /Type1 /FontDescriptor 8 0 R >>");
    Fixture f(pdf);
    // With no source at all the name is Times-Roman, even though the substitute is a sans face
    // with a name of its own.
    EXPECT_EQ("Times-Roman", f.Make<FontType1>(3, kSansType1)->GetBaseFontName());
    // The path leads nowhere on purpose: opening it would make the construction fail, so success
    // shows that the embedded program was enough.
    const auto embedded = f.Make<FontType1>(4, L"/nonexistent/never-opened.t1");
    EXPECT_EQ("NimbusSans-Regular", embedded->GetBaseFontName());
    EXPECT_TRUE(embedded->IsEmbedded());

    // A damaged program: the substitute serves, the font still counts as
    // embedded, and its name never comes from the substitute.
    const auto damaged = f.Make<FontType1>(7, kSansType1);
    // /BaseFont goes before the descriptor's /FontName, and the subset prefix ABCDEF+ stays in the
    // name.
    EXPECT_EQ("ABCDEF+Some-Font", damaged->GetBaseFontName());
    EXPECT_TRUE(damaged->IsEmbedded());
    // Without /BaseFont the descriptor's /FontName answers.
    EXPECT_EQ("Other", f.Make<FontType1>(10, kSansType1)->GetBaseFontName());
}

TEST_F(BasicFontTest, AnEncodedProgramIsHeldOnceByItsFace)
{
    // Decoded for the face, which holds the bytes; the stream keeps its
    // encoded ones, so that the program is neither held twice nor kept
    // decoded once the model has gone. Read again, it gives the same face.
    std::string encoded = ReadFile(kSansType1);
    // Encodes the string in place; the stream below has to name the same filter for the program to
    // be readable.
    COS::Filter::FlateEncode(encoded);
    PdfText pdf;
    pdf.Obj(4, "<< /Type /Font /Subtype /Type1 /FontDescriptor 5 0 R >>")
        .Obj(5, "<< /Type /FontDescriptor /Flags 32 /FontFile 6 0 R >>")
        .Stream(6, "/Filter /FlateDecode", encoded);
    Fixture f(pdf);
    const ADP::Dictionary_FontPtr font = f.Font(4);
    const auto first = f.Make<FontType1>(4, L"/nonexistent/never-opened.t1");
    EXPECT_TRUE(first->IsEmbedded());
    const FreeType::GID gid = first->GetGID("A");
    EXPECT_NE(0u, gid);
    // The objects are pinned from the outside in, since the descriptor is reached through the font
    // and the program through the descriptor. The pins last to the end of the test, past the
    // second construction.
    const ADP::Memory::AutoLockPtr pin(font);
    const ADP::Memory::AutoLockPtr descriptorPin(font->FontDescriptor);
    const ADP::Memory::AutoLockPtr programPin(font->FontDescriptor->FontFile);
    // Asked while the first model is alive, so its face is in use at a moment when the stream
    // holds no decoded data.
    EXPECT_FALSE(font->FontDescriptor->FontFile->m_Data.IsDecoded());
    const auto second = f.Make<FontType1>(4, L"/nonexistent/never-opened.t1");
    // The second model had to decode the stream anew; the same glyph number shows that the first
    // reading left the encoded bytes intact.
    EXPECT_EQ(gid, second->GetGID("A"));
    EXPECT_EQ("NimbusSans-Regular", second->GetBaseFontName());
}

// Objects 4 and 5 share one descriptor and differ in name alone, as objects 6 and 7 do without a
// descriptor. Any difference within a pair therefore comes from the name.
TEST_F(BasicFontTest, DescriptorFlagsWithAndWithoutADescriptor)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Plain /FontDescriptor 10 0 R >>")
        .Obj(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Plain /FontDescriptor 11 0 R >>")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /MySymbolFont /FontDescriptor 11 0 R >>")
        .Obj(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Consolas-BoldItalic >>")
        .Obj(7, "<< /Type /Font /Subtype /Type1 /BaseFont /courier >>")
        .Obj(10, "<< /Type /FontDescriptor /Flags 0 >>")
        .Obj(11, "<< /Type /FontDescriptor /Flags 262243 >>"); // 1 2 32 64 262144
    Fixture f(pdf);
    const auto none = f.Make<FontType1>(3, kSansType1);
    const auto all = f.Make<FontType1>(4, kSansType1);
    const auto symbol = f.Make<FontType1>(5, kSansType1);
    const auto consolas = f.Make<FontType1>(6, kSansType1);
    const auto courier = f.Make<FontType1>(7, kSansType1);
    // A flag, and the answer expected from each of the five fonts above.
    struct Case {
        std::uint32_t flag;
        bool none, all, symbol, consolas, courier;
    };
    // Flags 0 counts as symbolic, because the nonsymbolic bit is not set. The name MySymbolFont
    // overrides bit 32 and turns both symbolic answers round. Without a descriptor,
    // Consolas-BoldItalic gives fixed pitch and italic but no forced bold, while courier in lower
    // case gives nothing.
    const Case cases[] = {
        {BasicFont::FixedPitch, false, true, true, true, false},
        {BasicFont::Serif, false, true, true, false, false},
        {BasicFont::Symbolic, true, false, true, false, false},
        {BasicFont::Nonsymbolic, false, true, false, false, false},
        {BasicFont::Italic, false, true, true, true, false},
        {BasicFont::ForceBold, false, true, true, false, false},
        {BasicFont::AllCap, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.none, none->IsFlagSet(c.flag)) << c.flag;
        EXPECT_EQ(c.all, all->IsFlagSet(c.flag)) << c.flag;
        EXPECT_EQ(c.symbol, symbol->IsFlagSet(c.flag)) << c.flag;
        EXPECT_EQ(c.consolas, consolas->IsFlagSet(c.flag)) << c.flag;
        EXPECT_EQ(c.courier, courier->IsFlagSet(c.flag)) << c.flag;
    }
    try {
        // PDF defines no descriptor flag with the value 16, and the call refuses it instead of
        // answering false. The error carries the value as decimal text, which is why it is caught
        // here and not reduced to its code.
        none->IsFlagSet(16);
        ADD_FAILURE();
    } catch (const CEL::Errors& errors) {
        EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.back().GetCode());
        EXPECT_EQ(L"16", errors.back().GetData(0));
    }
}

TEST_F(BasicFontTest, BoundingBoxFromTheProgramElseFromTheDescriptor)
{
    // A bitmap font has no units per em, so its face gives no box.
    PDL::Testing::ScratchDir dir;
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before a font opens it.
    std::ofstream(dir.Path() / "bitmap.bdf") << "STARTFONT 2.1\nFONT -misc-t-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                                                "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nCHARS 1\nSTARTCHAR A\n"
                                                "ENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
                                                "FF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nENDCHAR\nENDFONT\n";
    const std::wstring bitmap = dir.File("bitmap.bdf");
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /A >>")
        .Obj(4, "<< /Type /Font /Subtype /Type1 /BaseFont /B /FontDescriptor 10 0 R >>")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /C /FontDescriptor 11 0 R >>")
        .Obj(6, "<< /Type /Font /Subtype /Type1 /BaseFont /D >>")
        .Obj(10, "<< /Type /FontDescriptor /Flags 32 /FontBBox [1000 -200 0 800] >>")
        .Obj(11, "<< /Type /FontDescriptor /Flags 32 /FontBBox [0 0 0 0] >>");
    Fixture f(pdf);
    RectAltTS box;
    // True means that the box came from the font program, in units of the em: a top above 0.9 is
    // nine tenths of the font size.
    EXPECT_TRUE(f.Make<FontType1>(3, kSansType1)->GetBoundingBox(box));
    EXPECT_LT(box.x1, 0);
    EXPECT_GT(box.y2, 0.9);

    // False still fills the box, from the descriptor. The values are divided by 1000 and the
    // corners put in order: [1000 -200 0 800] becomes x 0 to 1 and y -0.2 to 0.8.
    EXPECT_FALSE(f.Make<FontType1>(4, bitmap)->GetBoundingBox(box));
    EXPECT_DOUBLE_EQ(0, box.x1);
    EXPECT_DOUBLE_EQ(-0.2, box.y1);
    EXPECT_DOUBLE_EQ(1, box.x2);
    EXPECT_DOUBLE_EQ(0.8, box.y2);
    // A descriptor box of four zeros counts as no box, and the error is the same as for a font
    // without a descriptor in the next line.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { f.Make<FontType1>(5, bitmap)->GetBoundingBox(box); }));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { f.Make<FontType1>(3, bitmap)->GetBoundingBox(box); }));

    // A face without units per em gives widths of 0, never NaN.
    const auto zero = f.Make<FontType1>(6, bitmap);
    // The glyph is there, so the width of 0 below comes from the missing units per em and not from
    // a missing glyph. NaN would fail the comparison, as it equals nothing.
    EXPECT_NE(0u, zero->GetGID("A"));
    EXPECT_EQ(0.0, zero->GetWidth("A"));
}

TEST_F(BasicFontTest, TheSubstituteIsMatchedOnlyWhenAFaceOrTheMatchIsAskedFor)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(4, "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular /FontDescriptor 5 0 R >>")
        .Obj(5, "<< /Type /FontDescriptor /Flags 32 /FontFile 6 0 R >>")
        .Stream(6, "", ReadFile(kSansType1))
        .Obj(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Broken /FontDescriptor 8 0 R >>")
        .Obj(8, "<< /Type /FontDescriptor /Flags 32 /FontFile 9 0 R >>")
        .Stream(9, "", "this is no font program");
    Fixture f(pdf);
    int calls = 0;
    bool fail = false;
    // The lambda refers to the variables of the test, so setting fail later also changes the
    // matcher of models built earlier. The call is counted before the throw, which makes failed
    // attempts part of the count.
    const BasicFont::SystemFontMatcher counted = [&](std::string& name, std::wstring& path) {
        ++calls;
        if (fail)
            PDL_THROW(ERR_MISSING_RESOURCE);
        name = "substitute";
        path = kSansType1;
    };
    const auto make = [&](COS::ObjNo number) {
        return boost::shared_ptr<FontType1>(new FontType1(f.m_Counter, f.m_CMaps, f.Font(number), f.m_Library, counted));
    };
    std::string name;
    std::wstring path;

    // Embedded: drawn from its own program, matched only when asked, once.
    const auto embedded = make(4);
    EXPECT_EQ(0, calls);
    // Glyph numbers and widths come from the embedded program and leave the matcher alone.
    EXPECT_NE(0u, embedded->GetGID("A"));
    EXPECT_GT(embedded->GetWidth("A"), 0.0);
    EXPECT_EQ(0, calls);
    // Asked twice, matched once: the model keeps a successful match.
    embedded->GetSystemFontMatch(name, path);
    embedded->GetSystemFontMatch(name, path);
    EXPECT_EQ(1, calls);
    EXPECT_EQ("substitute", name);
    EXPECT_EQ(kSansType1, path);

    // Not embedded, or a program that does not open: matched on construction.
    calls = 0;
    const auto plain = make(3);
    const auto broken = make(7);
    // One call for the font without a program and one for the font whose program does not open.
    EXPECT_EQ(2, calls);
    EXPECT_NE(0u, broken->GetGID("A"));
    // The match made during construction is reused, so the count stays at 2.
    plain->GetSystemFontMatch(name, path);
    EXPECT_EQ(2, calls);

    // A matcher that fails costs the construction of a font that needs it,
    // and only the asking of one that does not; the next question asks again.
    fail = true;
    calls = 0;
    EXPECT_EQ(Code(ERR_MISSING_RESOURCE), LastCode([&] { make(3); }));
    // Succeeds while the matcher is failing, because an embedded font does not ask it yet.
    const auto second = make(4);
    EXPECT_EQ(Code(ERR_MISSING_RESOURCE), LastCode([&] { second->GetSystemFontMatch(name, path); }));
    fail = false;
    second->GetSystemFontMatch(name, path);
    EXPECT_EQ("substitute", name);
    // The failed construction, the failed question and the repeated one. A failure is not kept as
    // an answer, or the count would stop at 2.
    EXPECT_EQ(3, calls);
}

TEST_F(BasicFontTest, EveryQueryAdvancesTheSharedUseClock)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    Fixture f(pdf);
    const auto first = f.Make<FontType1>(3, kSansType1);
    const auto second = f.Make<FontType1>(3, kSansType1);
    // Both models draw their stamps from one counter, so the one built later has the higher stamp.
    EXPECT_LT(first->GetTimeStamp(), second->GetTimeStamp());
    // One query is enough to make the older model the most recently used; its stamp then equals
    // the counter.
    first->GetWidth("A");
    EXPECT_GT(first->GetTimeStamp(), second->GetTimeStamp());
    EXPECT_EQ(*f.m_Counter, first->GetTimeStamp());
    std::string name;
    std::wstring path;
    // Asking for the match counts as a use too, though it touches no glyph.
    second->GetSystemFontMatch(name, path);
    EXPECT_EQ("substitute", name);
    EXPECT_EQ(kSansType1, path);
    EXPECT_EQ(*f.m_Counter, second->GetTimeStamp());
    EXPECT_EQ(0, second->GetFontType());
}

TEST_F(BasicFontTest, WholeStringsGoCodeByCode)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    Fixture f(pdf);
    const auto font = f.Make<FontType1>(3, kSansType1);
    EXPECT_EQ(u"", font->GetU16Codes(""));
    // In WinAnsiEncoding the byte E9 is U+00E9, so the string makes the round trip unchanged.
    EXPECT_EQ(u"Caf\u00E9", font->GetU16Codes("Caf\xE9"));
    EXPECT_EQ("Caf\xE9", font->GetCharCodes(u"Caf\u00E9"));
    // The a alone would convert, but U+4E00 has no code in this encoding, and one such character
    // fails the whole string.
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { font->GetCharCodes(u"a\u4E00"); }));
}

// The functions are static and need no font, hence no fixture.
TEST(BasicFontLigatures, FoldAndUnfoldTheLatinLigatures)
{
    std::uint16_t code = 1;
    // The sequence is taken as a whole: ffi folds to FB03, not to FB00 with an i left over.
    EXPECT_TRUE(BasicFont::UnicodeMultipleToSingle(u"ffi", code));
    EXPECT_EQ(0xFB03, code);
    // Starting with ff is not enough. A miss sets the code to 0, so the FB03 of the call before
    // does not survive.
    EXPECT_FALSE(BasicFont::UnicodeMultipleToSingle(u"ffj", code));
    EXPECT_EQ(0, code);
    EXPECT_TRUE(BasicFont::UnicodeMultipleToSingle(u"ff", code));
    EXPECT_EQ(0xFB00, code);
    // Filled beforehand to show that the result replaces the text: "st", not "xst".
    std::u16string text = u"x";
    EXPECT_TRUE(BasicFont::UnicodeSingleToMultiple(0xFB06, text));
    EXPECT_EQ(u"st", text);
    // FB05, the ligature of long s and t, is not unfolded, and the miss empties the text.
    EXPECT_FALSE(BasicFont::UnicodeSingleToMultiple(0xFB05, text));
    EXPECT_EQ(u"", text);
    // Empty input and the code 0 are errors, unlike an unknown ligature, which just gives false.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { BasicFont::UnicodeMultipleToSingle(u"", code); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { BasicFont::UnicodeSingleToMultiple(0, text); }));
}

} // namespace

} // namespace QVT_UNITY_ID
