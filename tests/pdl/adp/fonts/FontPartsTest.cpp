// What a font refers to: its descriptor (with the /Style and /FD of CIDFont
// descriptors), its CIDFont with the width and metrics records, the
// character collection, and the font program, ToUnicode and CMap streams.
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedDocumentSupport.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Stream_Metadata.h"
#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/fonts/Dictionary_CID_SystemInfo.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor_CIDFonts_Style.h"
#include "pdl/adp/fonts/Stream_CMap.h"
#include "pdl/adp/fonts/Stream_FontFile.h"
#include "pdl/adp/fonts/Stream_Font_ToUnicode.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using namespace Talvorennick::PDL::ADP;

namespace {

typedef Dictionary_CID_Font::W W;
typedef Dictionary_CID_Font::W2 W2;

// Loads a small document whose objects the tests reach by reference. The tests then read typed
// font parts from text and compare members, written text, error codes and warnings. Parse reports
// bad input by throwing, while Make goes through Create and can also return an empty pointer,
// which is why many inputs are tried both ways.
class FontParts : public TypedDocumentTest {
protected:
    void SetUp() override
    {
        TypedDocumentTest::SetUp();
        // Several objects lack /Type on purpose: 5 is a descriptor, 10 a CIDFont and 8 a stream
        // with no entries of its own. They show which types insist on /Type behind a reference.
        // Objects 9 and 11 hold a bare array and a bare number, for values that are given by
        // reference inside another array.
        Load({{3, PdfText::StreamBody("/Length1 4", "prog")},
              {4, "<< /Type /FontDescriptor /Flags 4 >>"},
              {5, "<< /Flags 4 /FontName /NoType >>"},
              {6, PdfText::StreamBody("/Type /CMap /CMapName /Base /CIDSystemInfo 7 0 R", "begincmap endcmap")},
              {7, "<< /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >>"},
              {8, PdfText::StreamBody("", "\x00\x01")},
              {9, "[500 600]"},
              {10, "<< /Subtype /CIDFontType2 /BaseFont /NoTypeCID >>"},
              {11, "500"}});
    }
};

TEST_F(FontParts, DescriptorEntriesInTheirOrder)
{
    // The keys are given out of order, with the largest unsigned 32-bit number as /Flags and one
    // key the type does not know, /Private. Written text has the known keys in a fixed order and
    // the unknown one last.
    const Dictionary_FontDescriptor descriptor = Parse<Dictionary_FontDescriptor>(
        "<< /CIDSet 8 0 R /Lang /ja /FontFile2 3 0 R /CharSet (/a/b) /MissingWidth 250 /Flags 4294967295 "
        "/FontBBox [-10 -200 1000 900] /FontName /ABCDEF+Demo /Type /FontDescriptor /FontWeight /Bold "
        "/Style << /Panose <0801020B0604> >> /Private (kept) >>");
    EXPECT_EQ(descriptor.FontName, "ABCDEF+Demo");
    EXPECT_EQ(descriptor.Flags, 4294967295u);
    EXPECT_EQ(descriptor.MissingWidth->GetAsDouble(), 250);
    // The reference is followed for reading, so the stream's data is at hand, but writing gives
    // back 3 0 R and not a copy of the stream.
    EXPECT_EQ(descriptor.FontFile2->m_Data.Get(), "prog");
    EXPECT_EQ(descriptor.CharSet, "/a/b");
    // Not a number: kept as read.
    EXPECT_TRUE(descriptor.FontWeight.IsEmpty());
    // /FontWeight /Bold stays at the place of its member, between /FontName and /Flags, although
    // the member itself is empty. Only keys without a member go to the end.
    EXPECT_EQ(Written(descriptor),
              Canon("<< /Type /FontDescriptor /FontName /ABCDEF+Demo /FontWeight /Bold /Flags 4294967295 "
                    "/FontBBox [-10 -200 1000 900] /MissingWidth 250 /FontFile2 3 0 R /CharSet (/a/b) "
                    "/Style << /Panose <0801020B0604> >> /Lang /ja /CIDSet 8 0 R /Private (kept) >>"));
    // /FontName and /Flags are written even when nobody set them, as an empty name and 0. The
    // optional entries are left out.
    EXPECT_EQ(Written(Dictionary_FontDescriptor()), Canon("<< /Type /FontDescriptor /FontName / /Flags 0 >>"));
    // An empty character set is not written; a missing name is written empty.
    EXPECT_EQ(Written(Parse<Dictionary_FontDescriptor>("<< /Flags 1 /CharSet () >>")),
              Canon("<< /Type /FontDescriptor /FontName / /Flags 1 >>"));
}

// A box whose corners run from the upper one is read in order and written
// back as read while it holds what was read; a changed box, and one whose
// numbers are given by reference, are written in order.
TEST_F(FontParts, DescriptorBoxIsWrittenAsRead)
{
    Dictionary_FontDescriptor descriptor =
        Parse<Dictionary_FontDescriptor>("<< /Flags 32 /FontBBox [-664 1005 2000 -324] >>");
    // This pointer shares the rectangle with the descriptor, so the change made through it below
    // shows up in what the descriptor writes. On reading, the heights 1005 and -324 were exchanged
    // to make -324 the lower one.
    Memory::SwapablePtr<Rectangle> box = descriptor.FontBBox;
    EXPECT_EQ(box->m_LowerLeftY.GetAsDouble(), -324);
    EXPECT_EQ(Text(descriptor.SaveSerialize()->dictionary.Get("FontBBox")), "[-664 1005 2000 -324]");
    // Changing one number gives up the text as read for the whole box: all four numbers are
    // written again, now with the lower corner first.
    box->m_UpperRightX.SetValue(1000);
    EXPECT_EQ(Text(descriptor.SaveSerialize()->dictionary.Get("FontBBox")), "[-664 -324 1000 1005]");
    // Object 11 holds 500, so the box reads as [0 500 10 0] and is put in order as [0 0 10 500].
    // The reference is replaced by its number.
    EXPECT_EQ(Text(Parse<Dictionary_FontDescriptor>("<< /Flags 32 /FontBBox [0 11 0 R 10 0] >>")
                       .SaveSerialize()
                       ->dictionary.Get("FontBBox")),
              "[0 0 10 500]");
}

TEST_F(FontParts, DescriptorFlagsAndType)
{
    // A missing /Flags and one that is no number are both syntax errors, while -1 is a number that
    // does not fit an unsigned value and gives the range error. The last case has good flags and
    // fails on /Type alone.
    const std::pair<const char*, ErrorCode> cases[] = {
        {"<< /Type /FontDescriptor /FontName /A >>", ERR_PDF_SYNTAX},
        {"<< /Flags /Four >>", ERR_PDF_SYNTAX},
        {"<< /Flags -1 >>", ERR_OUT_OF_RANGE},
        {"<< /Type /Font /Flags 4 >>", ERR_PDF_SYNTAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Code(c.second), LastCode([&] { Parse<Dictionary_FontDescriptor>(c.first); }));
    }
    // Create wants /Type on a direct descriptor, not behind a reference.
    EXPECT_TRUE(Make<Dictionary_FontDescriptor>("<< /Flags 4 >>").IsEmpty());
    // With true, Create looks at the /Type of the object behind the reference, and object 5 has
    // none. Without it the next line reads the same object.
    EXPECT_TRUE(Make<Dictionary_FontDescriptor>("5 0 R", true).IsEmpty());
    EXPECT_EQ(Make<Dictionary_FontDescriptor>("5 0 R")->FontName, "NoType");
    // Once /Type fits, Create goes on to read the dictionary, and the missing /Flags is thrown and
    // not turned into an empty pointer. Callers of Create must therefore still expect exceptions.
    EXPECT_EQ(Code(ERR_PDF_SYNTAX),
              LastCode([&] { Make<Dictionary_FontDescriptor>("<< /Type /FontDescriptor >>"); }));
}

TEST_F(FontParts, DescriptorsByNameInFD)
{
    const Dictionary_FontDescriptor descriptor = Parse<Dictionary_FontDescriptor>(
        "<< /Flags 4 /FD << /Roman 4 0 R /Kana << /Type /FontDescriptor /Flags 32 >> /Bare << /Flags 1 >> >> >>");
    const auto& entries = descriptor.FD->Entries;
    // /Bare is a direct dictionary without /Type, so it is no entry, but it is kept and written
    // after the others. The entries are sorted by name, which puts Kana before Roman. Kana is
    // written from its members and so gains an empty /FontName, while Roman stays a reference.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.begin()->first, "Kana");
    EXPECT_EQ(Text(descriptor.SaveSerialize()->dictionary.Get("FD")),
              Canon("<< /Kana << /Type /FontDescriptor /FontName / /Flags 32 >> /Roman 4 0 R /Bare << /Flags 1 >> >>"));
}

// Read: sorted records. Written: the entry as read while the records are
// those read from it; records set anew as ranges and runs of single CIDs.
TEST_F(FontParts, CIDFontWidthsAreReadSortedAndWrittenAsReadOrRegrouped)
{
    // The first text is the /W entry to read and the records are what it must give. The last text
    // is what those records become when set into a new font, where an empty string means that no
    // /W is written.
    struct Case {
        const char* w;
        std::vector<W> records;
        const char* regrouped;
    };
    // Two forms are mixed in /W. In 1 [500 600 700] the widths belong to CIDs 1, 2 and 3 in turn,
    // and in 10 20 300 all CIDs from 10 to 20 are 300 wide. When regrouped, CIDs 5 and 6 share one
    // run because they are neighbours, while 9 starts its own. After 4294967295 there is no next
    // CID, so the second width of the last case is dropped.
    const Case cases[] = {
        {"[1 [500 600 700] 10 20 300]", {{1, 1, 500}, {2, 2, 600}, {3, 3, 700}, {10, 20, 300}},
         "[1 [500 600 700] 10 20 300]"},
        {"[10 20 300 1 [500]]", {{1, 1, 500}, {10, 20, 300}}, "[1 [500] 10 20 300]"},
        {"[5 [100] 6 [200] 9 [300]]", {{5, 5, 100}, {6, 6, 200}, {9, 9, 300}}, "[5 [100 200] 9 [300]]"},
        // A lone last CID and an incomplete range are dropped.
        {"[1 [500] 3]", {{1, 1, 500}}, "[1 [500]]"},
        {"[1 2]", {}, ""},
        {"[]", {}, ""},
        {"[1 9 0 R]", {{1, 1, 500}, {2, 2, 600}}, "[1 [500 600]]"},
        // CIDs past the largest are not made.
        {"[4294967295 [1 2]]", {{4294967295u, 4294967295u, 1}}, "[4294967295 [1]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const Dictionary_CID_Font font = Parse<Dictionary_CID_Font>(
            std::string("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /A /W ") + c.w + " >>");
        EXPECT_EQ(font.w, c.records);
        // The entry comes back whole, including parts that gave no record, such as the lone 3 in
        // [1 [500] 3].
        EXPECT_EQ(Text(font.SaveSerialize()->dictionary.Get("W")), Canon(c.w));
        Dictionary_CID_Font set;
        // This font never read a /W, so there is no earlier text to fall back on and the records
        // alone decide what is written.
        set.w = c.records;
        EXPECT_EQ(Text(set.SaveSerialize()->dictionary.Get("W")), *c.regrouped ? Canon(c.regrouped) : "(empty)");
    }
    // Changed records are regrouped.
    Dictionary_CID_Font changed =
        Parse<Dictionary_CID_Font>("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /A /W [10 20 300 1 [500]] >>");
    // Index 0 is CID 1 and not the range 10 to 20 that the text starts with, because the records
    // are sorted on reading.
    changed.w[0].Width = 400;
    EXPECT_EQ(Text(changed.SaveSerialize()->dictionary.Get("W")), Canon("[1 [400] 10 20 300]"));
    // Clearing the records removes /W. It must not bring back the text that was read, or a caller
    // could never delete the widths.
    changed.w.clear();
    EXPECT_EQ(Text(changed.SaveSerialize()->dictionary.Get("W")), "(empty)");
    // A width that is not a number: no records, the entry kept as read and
    // reported.
    const Dictionary_CID_Font damaged =
        Parse<Dictionary_CID_Font>("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /A /W [1 [500 /x]] >>");
    // The good width 500 in front of /x is given up as well, so a font never holds only part of
    // its widths.
    EXPECT_TRUE(damaged.w.empty());
    EXPECT_EQ(Text(damaged.SaveSerialize()->dictionary.Get("W")), Canon("[1 [500 /x]]"));
    EXPECT_FALSE(m_Warnings.codes.empty());
}

TEST_F(FontParts, CIDFontVerticalMetricsAndDefaults)
{
    const Dictionary_CID_Font font = Parse<Dictionary_CID_Font>(
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /A /W2 [1 [1000 500 880 1000 500] 20 30 -900 400 800] "
        "/DW 1000.5 /DW2 [900] /CIDToGIDMap /Identity /CIDSystemInfo 7 0 R >>");
    // In the bracketed form of /W2 each CID takes three numbers. The first three of the five make
    // the record for CID 1, and the remaining 1000 500 are incomplete and make none.
    EXPECT_EQ(font.w2, (std::vector<W2>{{1, 1, 1000, 500, 880}, {20, 30, -900, 400, 800}}));
    EXPECT_EQ(font.DW, 1000.5);
    // /DW2 needs two numbers. With only [900] given, the default 880 stays in force, and the entry
    // is still written as read.
    EXPECT_EQ(font.DW2[0], 880);
    EXPECT_EQ(font.CIDToGIDMap->m_Value, "Identity");
    // A name and a stream under /CIDToGIDMap fill separate members, and the other one stays empty.
    // The font with 8 0 R below shows the reverse case.
    EXPECT_TRUE(font.CIDToGIDMapStream.IsEmpty());
    EXPECT_EQ(font.CIDSystemInfo->Ordering, ASCIIConvert("Japan1"));
    EXPECT_EQ(Written(font), Canon("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /A /CIDSystemInfo 7 0 R "
                                   "/DW 1000.5 /DW2 [900] /W2 [1 [1000 500 880 1000 500] 20 30 -900 400 800] "
                                   "/CIDToGIDMap /Identity >>"));
    const Dictionary_CID_Font mapped =
        Parse<Dictionary_CID_Font>("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /A /CIDToGIDMap 8 0 R >>");
    EXPECT_TRUE(mapped.CIDToGIDMap.IsEmpty());
    EXPECT_EQ(mapped.CIDToGIDMapStream.GetObjID().objNo, 8u);
    // A new font counts as CIDFontType0 and writes an empty /BaseFont. /CIDSystemInfo is not
    // written while it is unset.
    EXPECT_EQ(Written(Dictionary_CID_Font()), Canon("<< /Type /Font /Subtype /CIDFontType0 /BaseFont / >>"));
}

TEST_F(FontParts, CIDFontRequiredEntries)
{
    // The code depends on how far reading gets. Without /Type, a /Subtype that names no CIDFont
    // gives ERR_PDF_OBJECT_DAMAGED. With /Type /Font in place, a missing or foreign /Subtype is a
    // syntax error, and so is a /BaseFont that is missing or is a string.
    const std::pair<const char*, ErrorCode> cases[] = {
        {"<< /Subtype /Type1 /BaseFont /A >>", ERR_PDF_OBJECT_DAMAGED},
        {"<< /BaseFont /A >>", ERR_PDF_OBJECT_DAMAGED},
        {"<< /Type /FontDescriptor /Subtype /CIDFontType0 /BaseFont /A >>", ERR_PDF_SYNTAX},
        {"<< /Type /Font /BaseFont /A >>", ERR_PDF_SYNTAX},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /A >>", ERR_PDF_SYNTAX},
        {"<< /Type /Font /Subtype /CIDFontType2 >>", ERR_PDF_SYNTAX},
        {"<< /Type /Font /Subtype /CIDFontType2 /BaseFont (A) >>", ERR_PDF_SYNTAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Code(c.second), LastCode([&] { Parse<Dictionary_CID_Font>(c.first); }));
    }
    EXPECT_TRUE(Make<Dictionary_CID_Font>("<< /Subtype /Type1 /BaseFont /A >>").IsEmpty());
    EXPECT_FALSE(Make<Dictionary_CID_Font>("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /A >>").IsEmpty());
}

// Producers leave out /Type of a CIDFont whose /Subtype says what it is: it
// reads as /Font with a warning, directly, behind a reference and through
// Create, and is written back with it.
TEST_F(FontParts, ACIDFontWithoutTypeReadsAsAFont)
{
    // Earlier warnings are removed so that the comparison below can demand exactly one, caused by
    // this font.
    m_Warnings.codes.clear();
    const Dictionary_CID_Font font = Parse<Dictionary_CID_Font>("<< /Subtype /CIDFontType2 /BaseFont /A /DW 500 >>");
    EXPECT_EQ(font.subtype, Dictionary_CID_Font::Subtype::CIDFontType2);
    EXPECT_EQ(font.DW, 500);
    EXPECT_EQ(m_Warnings.codes, std::vector<std::string>{Code(ERR_PDF_OBJECT_DAMAGED)});
    EXPECT_EQ(Written(font), Canon("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /A /DW 500 >>"));
    const Dictionary_CID_FontPtr direct = Make<Dictionary_CID_Font>("<< /Subtype /CIDFontType0 /BaseFont /A >>");
    ASSERT_FALSE(direct.IsEmpty());
    EXPECT_EQ(direct->subtype, Dictionary_CID_Font::Subtype::CIDFontType0);
    // Object 10 has no /Type and still passes the check behind the reference. A descriptor in the
    // same position, object 5, does not.
    EXPECT_EQ(Make<Dictionary_CID_Font>("10 0 R", true)->BaseFont, "NoTypeCID");
}

TEST_F(FontParts, CharacterCollection)
{
    const Dictionary_CID_SystemInfo info =
        Parse<Dictionary_CID_SystemInfo>("<< /Supplement 6 /Ordering (Japan1) /Registry (Adobe) >>");
    EXPECT_EQ(info.Registry, ASCIIConvert("Adobe"));
    EXPECT_EQ(info.Supplement, 6u);
    EXPECT_EQ(Written(info), Canon("<< /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >>"));
    // All three entries are written even when unset, as two empty strings and 0.
    EXPECT_EQ(Written(Dictionary_CID_SystemInfo()), Canon("<< /Registry () /Ordering () /Supplement 0 >>"));
    // A missing /Supplement has a code of its own, ERR_PDF_STRUCTURE. A name where a string
    // belongs is a syntax error, and -1 is out of range for the unsigned member.
    const std::pair<const char*, ErrorCode> cases[] = {
        {"<< /Registry (Adobe) /Ordering (Japan1) >>", ERR_PDF_STRUCTURE},
        {"<< /Registry /Adobe /Ordering (Japan1) /Supplement 0 >>", ERR_PDF_SYNTAX},
        {"<< /Registry (Adobe) /Ordering (Japan1) /Supplement -1 >>", ERR_OUT_OF_RANGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Code(c.second), LastCode([&] { Parse<Dictionary_CID_SystemInfo>(c.first); }));
    }
    // Bytes above 127 (left in clear in an encrypted file): read as bytes,
    // the text empty, written back as read.
    m_Warnings.codes.clear();
    Dictionary_CID_SystemInfo bytes =
        Parse<Dictionary_CID_SystemInfo>("<< /Registry <92e2dba8c2> /Ordering (Japan1) /Supplement 0 >>");
    // An empty text here does not mean that the entry was missing. The bytes member tells the two
    // apart, and for plain ASCII such as Japan1 both members are filled.
    EXPECT_TRUE(bytes.Registry.empty());
    EXPECT_EQ(bytes.Registry_Bytes, "\x92\xe2\xdb\xa8\xc2");
    EXPECT_EQ(bytes.Ordering, ASCIIConvert("Japan1"));
    EXPECT_EQ(bytes.Ordering_Bytes, "Japan1");
    EXPECT_EQ(Written(bytes), Canon("<< /Registry <92e2dba8c2> /Ordering (Japan1) /Supplement 0 >>"));
    EXPECT_TRUE(m_Warnings.codes.empty());
    // Setting the text takes precedence over the bytes that were read, which this test leaves
    // untouched, so (Adobe) is written.
    bytes.Registry = ASCIIConvert("Adobe");
    EXPECT_EQ(Written(bytes), Canon("<< /Registry (Adobe) /Ordering (Japan1) /Supplement 0 >>"));
}

TEST_F(FontParts, FontProgramStream)
{
    // /Length3 0 is written back, since a zero that was given differs from an entry that is
    // absent. Object 9 is an array and no metadata stream, but the reference survives all the
    // same. No /Type is added to this stream.
    const Stream_FontFile file = Parse<Stream_FontFile>(
        PdfText::StreamBody("/Subtype /OpenType /Length1 4 /Length3 0 /Metadata 9 0 R /Private 1", "prog"));
    EXPECT_EQ(file.Subtype->m_Value, "OpenType");
    EXPECT_EQ(file.Length1->m_Value, 4);
    EXPECT_EQ(Written(file), "<< /Length1 4 /Length3 0 /Subtype /OpenType /Metadata 9 0 R /Private 1 >> stream(prog)");
    Stream_FontFile made;
    made.Length1.Reset(new Integer(5));
    made.m_Data = StreamData(std::string("bytes"));
    EXPECT_EQ(Written(made), "<< /Length1 5 >> stream(bytes)");
}

TEST_F(FontParts, ToUnicodeAndCMapStreams)
{
    // A ToUnicode map may leave out /Type; a name under /UseCMap is kept.
    const Stream_Font_ToUnicode toUnicode =
        Parse<Stream_Font_ToUnicode>(PdfText::StreamBody("/UseCMap /Adobe-Japan1-UCS2", "begincmap endcmap"));
    // The member stays empty for a name, yet the name is written from what was read. A CMap stream
    // below has a member for each of the two forms.
    EXPECT_TRUE(toUnicode.UseCMap.IsEmpty());
    EXPECT_EQ(Written(toUnicode), "<< /Type /CMap /UseCMap /Adobe-Japan1-UCS2 >> stream(begincmap endcmap)");
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { Parse<Stream_Font_ToUnicode>(PdfText::StreamBody("/Type /Font", "")); }));
    EXPECT_TRUE(Make<Stream_Font_ToUnicode>(PdfText::StreamBody("/Type /Font", "")).IsEmpty());
    // Object 8 has no /Type at all and is accepted even with the check on. Only a /Type that says
    // something else is refused, as with /Font above.
    EXPECT_FALSE(Make<Stream_Font_ToUnicode>("8 0 R", true).IsEmpty());

    const Stream_CMap vertical = Parse<Stream_CMap>(PdfText::StreamBody(
        "/UseCMap 6 0 R /WMode 1 /CIDSystemInfo 7 0 R /CMapName /Test-V /Type /CMap", "begincmap endcmap"));
    EXPECT_EQ(vertical.CMapName, "Test-V");
    EXPECT_EQ(vertical.wMode, Stream_CMap::WMode::Vertical);
    EXPECT_TRUE(vertical.UseCMap.IsEmpty());
    // The reference is followed to object 6, which is read as a CMap of its own, so its name is
    // Base and not Test-V.
    EXPECT_EQ(vertical.UseCMapStream->CMapName, "Base");
    EXPECT_EQ(Written(vertical),
              "<< /Type /CMap /CMapName /Test-V /CIDSystemInfo 7 0 R /WMode 1 /UseCMap 6 0 R >> stream(begincmap endcmap)");
    // A /WMode of 2 is neither of the two modes and reads as horizontal, but the 2 is written
    // back. An empty /CMapName counts as given, whereas a missing one is an error below.
    const Stream_CMap named = Parse<Stream_CMap>(
        PdfText::StreamBody("/Type /CMap /CMapName / /CIDSystemInfo 7 0 R /WMode 2 /UseCMap /Identity-H", ""));
    EXPECT_EQ(named.wMode, Stream_CMap::WMode::Horizontal);
    EXPECT_EQ(named.UseCMap->m_Value, "Identity-H");
    EXPECT_EQ(Written(named), "<< /Type /CMap /CMapName / /CIDSystemInfo 7 0 R /WMode 2 /UseCMap /Identity-H >> stream()");

    // For a CMap /Type is required: without it the stream is reported as damaged, and with a
    // different one as a syntax error. The other cases leave out the name or the character
    // collection, or give the name as a string.
    const std::pair<const char*, ErrorCode> cases[] = {
        {"/CMapName /A /CIDSystemInfo 7 0 R", ERR_PDF_OBJECT_DAMAGED},
        {"/Type /CMaps /CMapName /A /CIDSystemInfo 7 0 R", ERR_PDF_SYNTAX},
        {"/Type /CMap /CIDSystemInfo 7 0 R", ERR_PDF_SYNTAX},
        {"/Type /CMap /CMapName (A) /CIDSystemInfo 7 0 R", ERR_PDF_SYNTAX},
        {"/Type /CMap /CMapName /A", ERR_PDF_SYNTAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Code(c.second), LastCode([&] { Parse<Stream_CMap>(PdfText::StreamBody(c.first, "")); }));
    }
    // Without /Type a stream is no CMap for Create.
    EXPECT_TRUE(Make<Stream_CMap>(PdfText::StreamBody("/CMapName /A /CIDSystemInfo 7 0 R", "")).IsEmpty());
    // This is the same object 8 that passes as a ToUnicode map above. The two types differ in
    // whether /Type may be absent.
    EXPECT_TRUE(Make<Stream_CMap>("8 0 R", true).IsEmpty());
}

} // namespace
