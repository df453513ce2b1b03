// The font dictionary of every subtype, its three forms of /Encoding, the
// encoding dictionary with its differences, and the two private font lists
// of the catalog.
#include "pdl/adp/Streams.h"
#include "pdl/adp/TypedDocumentSupport.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/fonts/Array_Font_Encoding_Differences.h"
#include "pdl/adp/fonts/Array_VarskSysFonts.h"
#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/fonts/Dictionary_Encoding.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/fonts/Dictionary_VarskStdFonts.h"
#include "pdl/adp/fonts/Stream_CMap.h"
#include "pdl/adp/fonts/Stream_Font_ToUnicode.h"
#include "pdl/adp/pages/Dictionary_Resource.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using namespace Talvorennick::PDL::ADP;

namespace {

// Loads a document with CMaps, fonts and glyph streams, which the tests use through references.
// Most tests read a typed object from text, check its members and then compare the written text,
// where known keys have a fixed order and values that could not be used come back as read. Others
// fill a new object by hand to show what is written without any earlier text.
class Fonts : public TypedDocumentTest {
protected:
    void SetUp() override
    {
        TypedDocumentTest::SetUp();
        // Objects 3 and 4 differ only in /Type, which decides whether the stream is taken as an
        // embedded CMap. Object 9 is a font without /Type and 11 is a descriptor, for the checks
        // in Create. Object 12 is a bare name that serves as a glyph name behind a reference.
        Load({{3, PdfText::StreamBody("/Type /CMap /CMapName /Test-H /CIDSystemInfo 8 0 R", "begincmap endcmap")},
              {4, PdfText::StreamBody("/CMapName /Test-H /CIDSystemInfo 8 0 R", "begincmap endcmap")},
              {5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Cid >>"},
              {6, PdfText::StreamBody("", "0 0 d0")},
              {7, PdfText::StreamBody("", "0 0 d0")},
              {8, "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"},
              {9, "<< /Subtype /Type1 /BaseFont /NoType >>"},
              {10, "<< /Type /Font /Subtype /TrueType /BaseFont /DemoSans-Bold >>"},
              {11, "<< /Type /FontDescriptor /Flags 32 >>"},
              {12, "/x"}});
    }
};

TEST_F(Fonts, SimpleFontRoundTrip)
{
    // The keys are given out of their written order, and /Private, which has no member, has to end
    // up last. Object 7 has no /Type and is still accepted under /ToUnicode.
    const Dictionary_Font font = Parse<Dictionary_Font>(
        "<< /Widths [500 600] /LastChar 33 /FirstChar 32 /Encoding /WinAnsiEncoding /BaseFont /Helvetica "
        "/Subtype /Type1 /Type /Font /FontDescriptor 11 0 R /ToUnicode 7 0 R /Name /F1 /Private 1 >>");
    EXPECT_EQ(font.subtype, Dictionary_Font::Subtype::Type1);
    EXPECT_EQ(font.BaseFont, "Helvetica");
    EXPECT_EQ(font.Encoding, "WinAnsiEncoding");
    EXPECT_EQ(font.Name, "F1");
    EXPECT_EQ(font.FirstChar, 32);
    EXPECT_EQ(font.LastChar, 33);
    EXPECT_EQ(font.Widths, (std::vector<double>{500, 600}));
    EXPECT_FALSE(font.FontDescriptor.IsEmpty());
    EXPECT_FALSE(font.ToUnicode.IsEmpty());
    EXPECT_EQ(Written(font), Canon("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
                                   "/ToUnicode 7 0 R /Name /F1 /FirstChar 32 /LastChar 33 /Widths [500 600] "
                                   "/FontDescriptor 11 0 R /Private 1 >>"));
    // A new font is a Type1 font, and nothing else is written, neither a base font nor the default
    // character range.
    EXPECT_EQ(Written(Dictionary_Font()), Canon("<< /Type /Font /Subtype /Type1 >>"));
}

TEST_F(Fonts, SubtypeIsRequiredAndOneOfFive)
{
    // None of these has /Type, so they also show that it is optional. An empty subtype is read as
    // TrueType and written as such, so it is not kept as read.
    const std::pair<const char*, const char*> cases[] = {
        {"/Subtype /MMType1", "/MMType1"},   {"/Subtype /TrueType", "/TrueType"}, {"/Subtype /Type3", "/Type3"},
        {"/Subtype /Type0", "/Type0"},       {"/Subtype /", "/TrueType"},         // the empty name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Text(Parse<Dictionary_Font>(std::string("<< ") + c.first + " >>").SaveSerialize()->dictionary.Get(
                      "Subtype")),
                  c.second);
    }
    EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED), LastCode([&] { Parse<Dictionary_Font>("<< /Type /Font >>"); }));
    // CIDFontType2 is a valid subtype only for a descendant font, which has its own class, so here
    // it counts as damaged. A subtype given as a string is a syntax error.
    EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED),
              LastCode([&] { Parse<Dictionary_Font>("<< /Subtype /CIDFontType2 >>"); }));
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { Parse<Dictionary_Font>("<< /Subtype (Type1) >>"); }));
}

TEST_F(Fonts, CreateTakesFontsWithOrWithoutType)
{
    // A direct font without /Type is what files carry; another /Type is not
    // a font.
    EXPECT_FALSE(Make<Dictionary_Font>("<< /Subtype /Type1 /BaseFont /Helvetica >>").IsEmpty());
    EXPECT_TRUE(Make<Dictionary_Font>("<< /Type /FontDescriptor /Subtype /Type1 >>").IsEmpty());
    // Object 9 has no /Type and passes the check behind the reference. Object 11 is turned down
    // because its /Type names a descriptor.
    EXPECT_FALSE(Make<Dictionary_Font>("9 0 R", true).IsEmpty());
    EXPECT_TRUE(Make<Dictionary_Font>("11 0 R", true).IsEmpty());
    EXPECT_EQ(Make<Dictionary_Font>("9 0 R")->BaseFont, "NoType");
}

TEST_F(Fonts, ValuesOutOfRangeLeaveDefaultsAndAreKept)
{
    const Dictionary_Font font = Parse<Dictionary_Font>(
        "<< /Subtype /TrueType /FirstChar 300 /LastChar -1 /Widths [500 600 /x 700] /DescendantFonts [5 0 R 5 0 R] "
        "/FontMatrix [0.001 0 0 0.001 0 0] >>");
    // Character codes have to lie between 0 and 255. Both 300 and -1 fall outside, so the defaults
    // 0 and 255 stay, which together cover the whole range.
    EXPECT_EQ(font.FirstChar, 0);
    EXPECT_EQ(font.LastChar, 255);
    // One value that is no number empties the whole list. A width belongs to its code by position,
    // counted from /FirstChar, so skipping /x would give 700 to the wrong character.
    EXPECT_TRUE(font.Widths.empty());
    // Two descendants are both kept; an array holding anything else is kept
    // as read.
    EXPECT_EQ(font.DescendantFonts.size(), 2u);
    const Dictionary_Font mixed = Parse<Dictionary_Font>("<< /Subtype /Type0 /DescendantFonts [5 0 R 7] >>");
    // The 7 also costs the valid reference in front of it: the list is either complete or empty,
    // and the array as read is what gets written.
    EXPECT_TRUE(mixed.DescendantFonts.empty());
    EXPECT_EQ(Written(mixed), Canon("<< /Type /Font /Subtype /Type0 /DescendantFonts [5 0 R 7] >>"));
    // Not a Type 3 font: its matrix is not read.
    EXPECT_EQ(font.FontMatrix[0], 0);
    // The rejected codes, the widths and the matrix that was not read all appear at their usual
    // places with the text they had.
    EXPECT_EQ(Written(font), Canon("<< /Type /Font /Subtype /TrueType /FirstChar 300 /LastChar -1 "
                                   "/Widths [500 600 /x 700] /DescendantFonts [5 0 R 5 0 R] "
                                   "/FontMatrix [0.001 0 0 0.001 0 0] >>"));
    // Char codes without widths are not written.
    EXPECT_EQ(Written(Parse<Dictionary_Font>("<< /Subtype /Type1 /FirstChar 32 /LastChar 126 >>")),
              Canon("<< /Type /Font /Subtype /Type1 >>"));
}

TEST_F(Fonts, EncodingTakesOneOfItsThreeForms)
{
    // The name is what the Encoding member must hold, empty if the entry is no name, and the two
    // flags tell whether the CMap or the dictionary member is set. A case with neither a name nor
    // a flag stands for an entry that is only kept as read.
    struct Case {
        const char* encoding;
        const char* name;
        bool cmap;
        bool dictionary;
    };
    const Case cases[] = {
        {"/Identity-H", "Identity-H", false, false},
        {"3 0 R", "", true, false},
        // An embedded CMap without /Type is not one.
        {"4 0 R", "", false, false},
        {"<< /Differences [32 /space] >>", "", false, true},
        {"12", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const std::string text = std::string("<< /Subtype /Type0 /Encoding ") + c.encoding + " >>";
        const Dictionary_Font font = Parse<Dictionary_Font>(text);
        EXPECT_EQ(font.Encoding, c.name);
        EXPECT_EQ(!font.EncodingCMap.IsEmpty(), c.cmap);
        EXPECT_EQ(!font.EncodingDictionary.IsEmpty(), c.dictionary);
        EXPECT_EQ(Text(font.SaveSerialize()->dictionary.Get("Encoding")), Canon(c.encoding));
    }
    // Set together: the CMap before the dictionary before the name.
    Dictionary_Font font;
    // Each step below adds a form without clearing the one before, so every result shows which of
    // the forms set so far wins.
    font.Encoding = "WinAnsiEncoding";
    EXPECT_EQ(Text(font.SaveSerialize()->dictionary.Get("Encoding")), "/WinAnsiEncoding");
    font.EncodingDictionary.Reset(new Dictionary_Encoding());
    // Even an empty encoding dictionary outranks the name, because it is enough that the pointer
    // is set.
    EXPECT_EQ(Text(font.SaveSerialize()->dictionary.Get("Encoding")), "<< >>");
    // This CMap was made from a reference, so it is written as 3 0 R and not as a copy of the
    // stream.
    font.EncodingCMap = Make<Stream_CMap>("3 0 R");
    EXPECT_EQ(Text(font.SaveSerialize()->dictionary.Get("Encoding")), "3 0 R");
}

TEST_F(Fonts, CompositeFontHasOneDescendant)
{
    const Dictionary_Font font =
        Parse<Dictionary_Font>("<< /Type /Font /Subtype /Type0 /BaseFont /Cid /DescendantFonts [5 0 R] /Encoding 3 0 R >>");
    // The check has to stop the test on failure, since the next line uses index 0.
    ASSERT_EQ(font.DescendantFonts.size(), 1u);
    EXPECT_EQ(font.DescendantFonts[0]->BaseFont, "Cid");
    EXPECT_EQ(Written(font),
              Canon("<< /Type /Font /Subtype /Type0 /BaseFont /Cid /Encoding 3 0 R /DescendantFonts [5 0 R] >>"));
}

TEST_F(Fonts, Type3FontsWriteTheirBoxAndMatrix)
{
    const Dictionary_Font font = Parse<Dictionary_Font>(
        "<< /Subtype /Type3 /FontBBox [100 200 -50 -20] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /b 7 0 R /a 6 0 R /c 3 >> /Resources << >> >>");
    // The corners 100 200 and -50 -20 are sorted for each axis, giving -50 -20 as the lower corner
    // and 100 200 as the upper. This box is written in sorted order, not as read.
    EXPECT_EQ(font.FontBBox, (std::array<double, 4>{{-50, -20, 100, 200}}));
    EXPECT_EQ(font.FontMatrix[0], 0.001);
    // The /c entry is a number and no stream, so it is not counted here. It is still written,
    // after the two procedures, which are sorted by name.
    ASSERT_EQ(font.CharProcs.Entries.size(), 2u);
    EXPECT_EQ(font.CharProcs.Entries.begin()->first, "a");
    EXPECT_EQ(Written(font), Canon("<< /Type /Font /Subtype /Type3 /FontBBox [-50 -20 100 200] "
                                   "/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a 6 0 R /b 7 0 R /c 3 >> "
                                   "/Resources << >> >>"));
    // A box of three numbers is kept as read.
    EXPECT_EQ(Text(Parse<Dictionary_Font>("<< /Subtype /Type3 /FontBBox [0 0 1000] >>").SaveSerialize()),
              Canon("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000] /FontMatrix [0 0 0 0 0 0] >>"));
    Dictionary_Font made;
    // For Type3 the box and the matrix are written even when unset, as zeros. The other subtypes
    // leave both out.
    made.subtype = Dictionary_Font::Subtype::Type3;
    EXPECT_EQ(Written(made),
              Canon("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 0 0] /FontMatrix [0 0 0 0 0 0] >>"));
}

TEST_F(Fonts, DifferencesRunsAreWrittenCompactly)
{
    // Holds the array to read, the code to name table it must give, and the compact text written
    // from that table.
    struct Case {
        const char* read;
        std::map<std::uint8_t, std::string> names;
        const char* written;
    };
    // A number sets the current code, and each name takes that code and moves it on by one. In [5
    // /a 3 /b /c /d] the code reaches 5 again with /d, which replaces /a. Codes wrap at 256: 300
    // becomes 44, -1 becomes 255, and the name after 255 gets code 0.
    const Case cases[] = {
        {"[32 /space /exclam 65 /A]", {{32, "space"}, {33, "exclam"}, {65, "A"}}, "[32 /space /exclam 65 /A]"},
        {"[/a /b]", {{0, "a"}, {1, "b"}}, "[0 /a /b]"},
        {"[5 /a 3 /b /c /d]", {{3, "b"}, {4, "c"}, {5, "d"}}, "[3 /b /c /d]"},
        {"[255 /a /b]", {{255, "a"}, {0, "b"}}, "[0 /b 255 /a]"},
        {"[300 /x -1 /y]", {{44, "x"}, {255, "y"}}, "[44 /x 255 /y]"},
        {"[10 /a /b 12 /c]", {{10, "a"}, {11, "b"}, {12, "c"}}, "[10 /a /b /c]"},
        {"[1 12 0 R /b]", {{1, "x"}, {2, "b"}}, "[1 /x /b]"},
        {"[]", {}, "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        const Array_Font_Encoding_Differences differences = Parse<Array_Font_Encoding_Differences>(c.read);
        EXPECT_EQ(differences.GlyphNames, c.names);
        // Writing starts from the table and not from the text read. Names with consecutive codes
        // share one number, so the 12 in [10 /a /b 12 /c] disappears, since /c follows 11 anyway.
        EXPECT_EQ(Written(differences), Canon(c.written));
    }
    // A string among the names is a syntax error, while a value that is no array at all is
    // reported as a wrong parameter.
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { Parse<Array_Font_Encoding_Differences>("[1 (abc)]"); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Parse<Array_Font_Encoding_Differences>("<< >>"); }));

    const Dictionary_Encoding winAnsi =
        Parse<Dictionary_Encoding>("<< /Differences [1 /a] /BaseEncoding /WinAnsiEncoding >>");
    EXPECT_EQ(winAnsi.BaseEncoding->m_Value, "WinAnsiEncoding");
    EXPECT_EQ(Written(winAnsi), Canon("<< /BaseEncoding /WinAnsiEncoding /Differences [1 /a] >>"));
    // /Type is optional here: a foreign one is accepted and kept, and none is added when it is
    // missing, as the encoding above shows.
    EXPECT_EQ(Written(Parse<Dictionary_Encoding>("<< /Type /Foo >>")), Canon("<< /Type /Foo >>"));
    // A stream is not an encoding dictionary.
    EXPECT_TRUE(Make<Dictionary_Encoding>("6 0 R", true).IsEmpty());
}

TEST_F(Fonts, StandardFontSlots)
{
    const Dictionary_VarskStdFonts fonts =
        Parse<Dictionary_VarskStdFonts>("<< /Times-Roman 9 0 R /Helvetica 10 0 R /Type /VarskStdFonts >>");
    EXPECT_FALSE(fonts.Helvetica.IsEmpty());
    // The slot stays empty although the dictionary does hold /Times-Roman, since the keys have to
    // match exactly.
    EXPECT_TRUE(fonts.TimesRoman.IsEmpty());
    // The hyphenated key is no slot; it is kept as read.
    EXPECT_EQ(Written(fonts), Canon("<< /Type /VarskStdFonts /Helvetica 10 0 R /Times-Roman 9 0 R >>"));
    EXPECT_EQ(Written(Dictionary_VarskStdFonts()), Canon("<< /Type /VarskStdFonts >>"));
    // Here /Type is required, unlike in a font: a missing one means a damaged object and another
    // one a syntax error. Create answers the missing one with an empty pointer.
    EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED), LastCode([&] { Parse<Dictionary_VarskStdFonts>("<< /Helvetica 10 0 R >>"); }));
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { Parse<Dictionary_VarskStdFonts>("<< /Type /Font >>"); }));
    EXPECT_TRUE(Make<Dictionary_VarskStdFonts>("<< /Helvetica 10 0 R >>").IsEmpty());
}

TEST_F(Fonts, SystemFontItems)
{
    // Only the first item is usable. The others fail in turn on a name object in place of a
    // string, a missing count, an empty path, an object 11 that is no font, a path that is not
    // valid UTF-8, and an item that is no array. A bad item is skipped and does not end the
    // reading.
    const Array_VarskSysFonts fonts = Parse<Array_VarskSysFonts>(
        "[ [(DemoSans-Bold) (/fonts/Demo\xC3\xA9 Bold.ttf) true 10 0 R 3]"
        "  [/DemoSans (/fonts/a.ttf) true 10 0 R 3]"
        "  [(DemoSans) (/fonts/a.ttf) true 10 0 R]"
        "  [(DemoSans) () true 10 0 R 3]"
        "  [(DemoSans) (/fonts/a.ttf) true 11 0 R 3]"
        "  [(DemoSans) (/fonts/\xFF.ttf) true 10 0 R 3]"
        "  12 ]");
    ASSERT_EQ(fonts.Items.size(), 1u);
    const Array_VarskSysFonts::Item& item = fonts.Items[0];
    EXPECT_EQ(item.Name, "DemoSans-Bold");
    // The path is stored as UTF-8, so the bytes C3 A9 become the single character U+00E9.
    EXPECT_EQ(item.Path, L"/fonts/Demo\u00E9 Bold.ttf");
    EXPECT_TRUE(item.Embedded);
    EXPECT_EQ(item.RefCount, 3);
    // Dropped items are gone for good. Unlike the dictionaries above, this list does not write
    // back what it could not use.
    EXPECT_EQ(Written(fonts), Canon("[[(DemoSans-Bold) (/fonts/Demo\xC3\xA9 Bold.ttf) true 10 0 R 3]]"));

    // Items the document layer makes: an empty path is written, an item
    // without a font is not.
    Array_VarskSysFonts made;
    // The copy starts from a valid item, so each step below changes just one property.
    Array_VarskSysFonts::Item copy(item);
    copy.Path.clear();
    made.Items.push_back(copy);
    // Without a font there is nothing to refer to, so this second item is skipped and only the
    // first is written.
    copy.Font = Dictionary_FontPtr();
    made.Items.push_back(copy);
    EXPECT_EQ(Written(made), Canon("[[(DemoSans-Bold) () true 10 0 R 3]]"));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Parse<Array_VarskSysFonts>("<< >>"); }));
}

} // namespace
