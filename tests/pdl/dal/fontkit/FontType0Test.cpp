// Composite fonts: codes through the encoding CMap, widths from /W and /DW
// (/W2 and /DW2 when vertical), text through ToUnicode, the collection or
// the CID, and glyphs through /CIDToGIDMap or the substitute's charmap.
#include "pdl/dal/fontkit/FontType0.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>
#include <vector>

#include "pdl/dal/fontkit/FontTestSupport.h"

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

namespace {

// Adds nothing to CMapTest; it gives these tests their own name. Each test writes its objects into
// a PdfText, builds a Fixture from it and asks Make for a FontType0 by object number, so the
// numbers in pdf.Obj and f.Make have to agree.
class FontType0Test : public CMapTesting::CMapTest {};

// Neither font has a /FontDescriptor, so nothing is embedded and the glyphs come from a substitute
// face. Font 3 checks the horizontal metrics and both directions of text, font 4 the vertical
// metrics.
TEST_F(FontType0Test, IdentityCodesWidthsAndText)
{
    PdfText pdf;
    // /W mixes its two forms: "10 20 500" gives one width to a whole range, while "30 [600 0]"
    // lists widths one by one, 600 for CID 30 and 0 for CID 31. In /W2 the first value after the
    // range, -800, is the vertical advance; 500 and 880 place the origin.
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] >>")
        .Obj(4, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-V /DescendantFonts [6 0 R] >>")
        .Obj(5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                "/W [10 20 500 30 [600 0] 15 25 700] >>")
        .Obj(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                "/W2 [65 65 -800 500 880] >>");
    Fixture f(pdf);
    const auto font = f.Make<FontType0>(3);
    // Four bytes go in, but the answer is the size of the first code alone, two bytes under
    // Identity-H.
    EXPECT_EQ(2u, font->GetCharCodeSize(Bytes({0x00, 0x41, 0x00, 0x42})));
    EXPECT_EQ(u"AB", font->GetU16Codes(Bytes({0x00, 0x41, 0x00, 0x42})));
    EXPECT_TRUE(font->IsHorWriteMode());
    struct Case {
        unsigned cid;
        double width;
    };
    // Overlapping ranges: the lower first CID wins.
    const Case cases[] = {{65, 1.0}, {10, 0.5}, {15, 0.5}, {20, 0.5}, {21, 0.7}, {25, 0.7}, {30, 0.6}, {31, 0}};
    // Widths are in thousandths. CIDs 15 and 20 lie in both 10-20 and 15-25 and take 500, so 0.5;
    // 21 lies only in the second and gets 0.7. CID 65 is in no range and gets the default 1000, so
    // 1.0. CID 31 has a listed width of 0, which must not be taken for a missing one.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.width, font->GetWidth(Cid(c.cid))) << c.cid;

    std::string codes;
    // The 1 counts the text taken, not the bytes written: codes then holds the two bytes 00 41.
    EXPECT_EQ(1u, font->GetCharCode(u"A", codes));
    EXPECT_EQ(Cid(65), codes);
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { font->GetCharCode(u"\u001F", codes); }));
    // codes still held 00 41 from the call before, so an empty string here shows that the failing
    // call cleared it.
    EXPECT_EQ("", codes);

    // Not embedded: the substitute's glyph of the text.
    const FreeType::Face::Ptr face = font->GetFace();
    EXPECT_EQ(face->GetGID(0x41ul), font->GetGID(Cid(65)));
    // The equality above would also hold if both lookups missed and gave glyph 0; this rules that
    // out.
    EXPECT_NE(0u, font->GetGID(Cid(65)));

    const auto vertical = f.Make<FontType0>(4);
    EXPECT_FALSE(vertical->IsHorWriteMode());
    // CID 65 has its advance in /W2, -800 / 1000 = -0.8. CID 66 has none, and without /DW2 the
    // default advance of -1000 applies. The values are negative because vertical writing moves
    // down.
    EXPECT_DOUBLE_EQ(-0.8, vertical->GetWidth(Cid(65)));
    EXPECT_DOUBLE_EQ(-1.0, vertical->GetWidth(Cid(66)));
}

// Widths answer as the scan of the /W ranges in their stored order (by first
// CID), whether the ranges are indexed or too many CIDs to index.
TEST_F(FontType0Test, WidthsOfOverlappingReversedAndManyRanges)
{
    struct Case {
        unsigned cid;
        double width;
    };
    // In the first list the range 90-110 starts before 100-101, so CIDs 100 and 101 get 0.7
    // although their own entry is written first. The reversed range 30-20 holds no CID, which
    // leaves 25 at the default 1.0. CID 65535 checks the upper end of the two-byte codes.
    const struct {
        const char* w;
        std::vector<Case> cases;
    } lists[] = {
        {"[100 [500 600] 90 110 700 50000 50000 800 30 20 900 65535 65535 100]",
         {{0, 1.0}, {25, 1.0}, {89, 1.0}, {90, 0.7}, {100, 0.7}, {101, 0.7}, {111, 1.0}, {49999, 1.0},
          {50000, 0.8}, {65535, 0.1}}},
        {"[10 65535 250 0 9 300 1 65535 350 2 65535 400 3 65535 450 4 65535 500]",
         {{0, 0.3}, {1, 0.3}, {9, 0.3}, {10, 0.35}, {65535, 0.35}}},
        {"[]", {{0, 1.0}, {7, 1.0}}},
    };
    // In the second list five of six ranges run up to 65535, which makes 327,670 CIDs counted with
    // their overlaps. By first CID the order is 0-9, 1-65535, 2-65535 and so on, with 10-65535
    // last. CID 9 therefore gets 0.3 from 0-9, and CID 10 gets 0.35 from 1-65535, not the 0.25 of
    // the entry written first.
    for (const auto& list : lists) {
        SCOPED_TRACE(list.w);
        PdfText pdf;
        pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] >>")
            .Obj(5, std::string("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans "
                                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /W ") +
                        list.w + " >>");
        Fixture f(pdf);
        const auto font = f.Make<FontType0>(3);
        for (const Case& c : list.cases)
            EXPECT_DOUBLE_EQ(c.width, font->GetWidth(Cid(c.cid))) << c.cid;
    }
}

TEST_F(FontType0Test, GlyphsOfAnEmbeddedProgramThroughTheCIDToGIDMap)
{
    PdfText pdf;
    // Both fonts share one descriptor and one program and differ in /CIDToGIDMap alone: a stream
    // for font 3, the name Identity for font 4. The stream holds big-endian 16-bit glyph indices,
    // entry n for CID n, so its ten bytes cover CIDs 0 to 4.
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] >>")
        .Obj(4, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [6 0 R] >>")
        .Obj(5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans /FontDescriptor 7 0 R "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /CIDToGIDMap 9 0 R >>")
        .Obj(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans /FontDescriptor 7 0 R "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /CIDToGIDMap /Identity >>")
        .Obj(7, "<< /Type /FontDescriptor /FontName /Sans /Flags 32 /FontFile2 8 0 R >>")
        .Stream(8, "", ReadFile(kSansTTF))
        .Stream(9, "", Bytes({0, 0, 0, 0, 0, 0, 0x01, 0x80, 0xFF, 0xFE}));
    Fixture f(pdf);
    // The path names no file, so the glyphs have to come from the embedded program.
    const auto mapped = f.Make<FontType0>(3, L"/nonexistent/never-opened.ttf");
    EXPECT_TRUE(mapped->IsEmbedded());
    // Entry 3 is the bytes 01 80, 0x0180 = 384. Entry 4, FF FE, comes back as 65534, unchanged.
    EXPECT_EQ(384u, mapped->GetGID(Cid(3)));
    EXPECT_EQ(65534u, mapped->GetGID(Cid(4)));
    // Beyond the map: the CID itself.
    EXPECT_EQ(5u, mapped->GetGID(Cid(5)));
    EXPECT_EQ(0xFFFFu, mapped->GetGID(Cid(0xFFFF)));
    EXPECT_EQ(36u, f.Make<FontType0>(4, L"/nonexistent/never-opened.ttf")->GetGID(Cid(36)));
    // An empty code is an error, not glyph 0.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { mapped->GetGID(""); }));
}

TEST_F(FontType0Test, AToUnicodeHitStandsEvenWhenEmpty)
{
    // The destination of 0041 is two UTF-16 units, U+0000 and then "A". Code 0042 gives "b" rather
    // than "B", so an answer from this CMap can be told from one of the collection.
    const std::string cmap = CMapTesting::Wrap("1 begincodespacerange <0000> <FFFF> endcodespacerange "
                                                "2 beginbfchar <0041> <00000041> <0042> <0062> endbfchar");
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] "
               "/ToUnicode 6 0 R >>")
        .Obj(5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>")
        .Stream(6, "", cmap);
    Fixture f(pdf);
    const auto font = f.Make<FontType0>(3);
    // The preset "x" shows that the call really empties the text. The hit still reports its two
    // bytes, and the collection, which would give "A" for this CID, is not asked.
    std::u16string text = u"x";
    EXPECT_EQ(2u, font->GetU16Code(Cid(0x41), text));
    EXPECT_EQ(u"", text);
    EXPECT_EQ(u"b", font->GetU16Codes(Cid(0x42)));
    // Not in the ToUnicode CMap: the collection gives the text.
    EXPECT_EQ(u"C", font->GetU16Codes(Cid(0x43)));
    std::string codes;
    // The way back uses the ToUnicode CMap too: "b" is U+0062, yet its code is 00 42.
    EXPECT_EQ(1u, font->GetCharCode(u"b", codes));
    EXPECT_EQ(Cid(0x42), codes);
}

// The text of a code is kept after its first lookup by the code's first
// bytes: asked again, each code gives what it gave first, whatever follows
// it, and a ToUnicode CMap with longer codes keeps nothing.
TEST_F(FontType0Test, KeptTextsAreTheFirstTexts)
{
    // Code lengths differ within this CMap: a first byte up to 40 makes a one-byte code, one from
    // 41 on starts a two-byte code. Both differ from the fixed two bytes of Identity-H.
    const std::string shortCodes = CMapTesting::Wrap("2 begincodespacerange <00> <40> <4100> <FFFF> endcodespacerange "
                                                     "2 beginbfchar <20> <0058> <4142> <0079> endbfchar");
    const std::string longCodes = CMapTesting::Wrap("1 begincodespacerange <000000> <FFFFFF> endcodespacerange "
                                                    "1 beginbfchar <004142> <005A> endbfchar");
    PdfText pdf;
    const std::string descendant = "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans "
                                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>]";
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H " + descendant +
                   " /ToUnicode 6 0 R >>")
        .Obj(4, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H " + descendant +
                    " /ToUnicode 7 0 R >>")
        .Stream(6, "", shortCodes)
        .Stream(7, "", longCodes);
    Fixture f(pdf);
    const boost::shared_ptr<FontType0> fonts[] = {f.Make<FontType0>(3), f.Make<FontType0>(4)};
    // Neighbouring cases share their first bytes and differ in what follows. 20 41 is asked before
    // 20 alone, and 00 41 42 before 00 41 43, so a text kept under too short a prefix would show
    // up in a later case.
    const std::string codes[] = {Bytes({0x20, 0x41}), Bytes({0x20}), Bytes({0x20, 0x42}), Bytes({0x41, 0x42, 0x43}),
                                 Bytes({0x41, 0x42}), Bytes({0x41, 0x43}), Bytes({0x00, 0x43}), Bytes({0x00, 0x41, 0x42}),
                                 Bytes({0x00, 0x41, 0x43})};
    // The length and text of a code, or the code of its failure.
    typedef std::tuple<std::size_t, std::u16string, std::string> Answer;
    // The length stays 0 if the call throws, and the failure string is empty if it succeeds, so
    // failures are compared between rounds just like texts.
    const auto ask = [](const FontType0& font, const std::string& code) {
        std::u16string text = u"-";
        std::size_t length = 0;
        const std::string failure = LastCode([&] { length = font.GetU16Code(code, text); });
        return Answer(length, text, failure);
    };
    std::vector<Answer> first;
    // Round 0 records and round 1 compares, on the same font objects, since new ones would have no
    // kept texts. The counter restarts each round, so an answer sits at font index * 9 + code
    // index.
    for (int round = 0; round < 2; ++round) {
        std::size_t at = 0;
        for (const auto& font : fonts)
            for (const std::string& code : codes) {
                SCOPED_TRACE(testing::Message() << "round " << round << ", case " << at);
                const Answer answer = ask(*font, code);
                if (round == 0)
                    first.push_back(answer);
                else
                    EXPECT_EQ(first[at], answer);
                ++at;
            }
    }
    // A one-byte code whatever follows, a two-byte one, a three-byte one.
    EXPECT_EQ(Answer(1, u"X", ""), first[0]);
    EXPECT_EQ(first[0], first[1]);
    EXPECT_EQ(first[0], first[2]);
    EXPECT_EQ(Answer(2, u"y", ""), first[3]);
    EXPECT_EQ(first[3], first[4]);
    // Index 9 + 7 is font 4 with 00 41 42. The next case, 00 41 43, shares its first two bytes but
    // is not in the CMap; texts kept by two bytes would wrongly make the two equal.
    EXPECT_EQ(Answer(3, u"Z", ""), first[9 + 7]);
    EXPECT_NE(first[9 + 7], first[9 + 8]);
    // One byte makes no code of Identity-H.
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), std::get<2>(first[9 + 1]));
}

// An embedded TrueType program without ToUnicode: its CIDs are glyph
// indices, which say nothing of the text, so the program's own Unicode cmap
// gives it (through /CIDToGIDMap), and the way back finds the same CIDs.
TEST_F(FontType0Test, AnEmbeddedTrueTypeWithoutToUnicodeReadsThroughItsCmap)
{
    const std::string collection = "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> ";
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] >>")
        .Obj(4, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [6 0 R] >>")
        .Obj(5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans /FontDescriptor 7 0 R " + collection +
                    "/CIDToGIDMap /Identity >>")
        .Obj(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans /FontDescriptor 7 0 R " + collection +
                    "/CIDToGIDMap 9 0 R >>")
        .Obj(7, "<< /Type /FontDescriptor /FontName /Sans /Flags 32 /FontFile2 8 0 R >>")
        .Stream(8, "", ReadFile(kSansTTF));
    // The expected glyph indices are read from the same font file that is embedded, so the test
    // does not depend on how that font numbers its glyphs.
    const std::string program = ReadFile(kSansTTF);
    FreeType::Face face(FreeType::Library::Ptr(new FreeType::Library), program.data(), program.size());
    ASSERT_TRUE(face.SetCharmap(FreeType::Face::Encoding::Unicode));
    // With an Identity map the CID is the glyph index, so the codes of the text are simply its
    // glyph indices as two-byte values.
    std::string glyphs;
    for (char16_t c : std::u16string(u"Hello w\u00F6rld"))
        glyphs += Cid(face.GetGID(static_cast<unsigned long>(c)));
    // CIDs 1 and 2 are mapped to the glyphs of "H" and "i".
    const unsigned h = face.GetGID(0x48ul), i = face.GetGID(0x69ul);
    // This stream can be written only once the glyph indices are known, but it must be in place
    // before the Fixture is built from the text. Entry 0 is 0, entries 1 and 2 are the two glyphs,
    // high byte first.
    pdf.Stream(9, "", Bytes({0, 0, int(h >> 8), int(h & 0xFF), int(i >> 8), int(i & 0xFF)}));
    Fixture f(pdf);

    const auto identity = f.Make<FontType0>(3, L"/nonexistent/never-opened.ttf");
    EXPECT_EQ(u"Hello w\u00F6rld", identity->GetU16Codes(glyphs));
    EXPECT_EQ(glyphs, identity->GetCharCodes(u"Hello w\u00F6rld"));
    // A glyph the cmap does not reach keeps the CID as its text.
    EXPECT_EQ(u"\uFFFE", identity->GetU16Codes(Cid(0xFFFE)));
    const auto mapped = f.Make<FontType0>(4, L"/nonexistent/never-opened.ttf");
    // Taken as characters, these CIDs would be U+0001 and U+0002; "Hi" appears only if the map is
    // applied before the cmap is searched backwards.
    EXPECT_EQ(u"Hi", mapped->GetU16Codes(Cid(1) + Cid(2)));
}

// A ToUnicode entry of an empty text is no answer: the program's cmap gives
// the text, and the entries around it still count.
TEST_F(FontType0Test, AnEmptyToUnicodeDestinationLeavesTheTextToTheProgram)
{
    const std::string program = ReadFile(kSansTTF);
    FreeType::Face face(FreeType::Library::Ptr(new FreeType::Library), program.data(), program.size());
    ASSERT_TRUE(face.SetCharmap(FreeType::Face::Encoding::Unicode));
    const unsigned space = face.GetGID(0x20ul), h = face.GetGID(0x48ul), i = face.GetGID(0x69ul);
    // Writes a CID as a CMap hex string, for example 43 as <002B>. Four digits, two brackets and
    // the closing null take 7 of the 8 bytes, enough for CIDs up to FFFF.
    auto hex = [](unsigned cid) {
        char text[8];
        std::snprintf(text, sizeof text, "<%04X>", cid);
        return std::string(text);
    };
    const std::string cmap = CMapTesting::Wrap("1 begincodespacerange <0000> <FFFF> endcodespacerange 2 beginbfchar " +
                                               hex(space) + " <> " + hex(h) + " <0058> endbfchar");
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] "
               "/ToUnicode 6 0 R >>")
        .Obj(5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans /FontDescriptor 7 0 R "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>")
        .Stream(6, "", cmap)
        .Obj(7, "<< /Type /FontDescriptor /FontName /Sans /Flags 32 /FontFile2 8 0 R >>")
        .Stream(8, "", program);
    Fixture f(pdf);
    const auto font = f.Make<FontType0>(3, L"/nonexistent/never-opened.ttf");
    // Each character takes another path. The first glyph is an "H" in the program, so "X" proves
    // that ToUnicode is used; the space has an empty entry and "i" has none, and both come from
    // the program's cmap.
    EXPECT_EQ(u"X i", font->GetU16Codes(Cid(h) + Cid(space) + Cid(i)));
}

// An encoding CMap the resources do not have, or a CIDFont without its
// collection, loses neither glyphs nor text: codes are read as Identity-H.
TEST_F(FontType0Test, AnUnknownCollectionIsReadAsIdentity)
{
    const std::string program = ReadFile(kSansTTF);
    PdfText pdf;
    // Font 3 names an encoding CMap and an ordering that are not predefined. Font 4 has a valid
    // encoding, but its CIDFont has no /CIDSystemInfo at all.
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Foo-Bar-H /DescendantFonts [5 0 R] >>")
        .Obj(4, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [6 0 R] >>")
        .Obj(5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans /FontDescriptor 7 0 R "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Foo) /Supplement 0 >> >>")
        .Obj(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans /FontDescriptor 7 0 R >>")
        .Obj(7, "<< /Type /FontDescriptor /FontName /Sans /Flags 32 /FontFile2 8 0 R >>")
        .Stream(8, "", program);
    FreeType::Face face(FreeType::Library::Ptr(new FreeType::Library), program.data(), program.size());
    ASSERT_TRUE(face.SetCharmap(FreeType::Face::Encoding::Unicode));
    const unsigned h = face.GetGID(0x48ul);
    Fixture f(pdf);
    // Both fonts must give the same answers: two-byte horizontal codes, the CID as glyph index,
    // and text from the embedded program's cmap.
    for (COS::ObjNo number : {3u, 4u}) {
        SCOPED_TRACE(number);
        const auto font = f.Make<FontType0>(number, L"/nonexistent/never-opened.ttf");
        EXPECT_TRUE(font->IsHorWriteMode());
        EXPECT_EQ(2u, font->GetCharCodeSize(Cid(h)));
        EXPECT_EQ(h, font->GetGID(Cid(h)));
        EXPECT_EQ(u"H", font->GetU16Codes(Cid(h)));
    }
}

} // namespace

} // namespace QVT_UNITY_ID
