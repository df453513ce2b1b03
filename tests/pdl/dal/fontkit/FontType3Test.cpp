// Type 3 fonts: widths and the bounding box through /FontMatrix, glyph
// procedures parsed once, and damage that costs one glyph only.
#include "pdl/dal/fontkit/FontType3.h"

#include <gtest/gtest.h>

#include "pdl/adp/content/Operators.h"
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

class FontType3Test : public CMapTesting::CMapTest {};

const char kProcs[] = "/CharProcs << /square 10 0 R /triangle 11 0 R /broken 12 0 R >> ";

TEST_F(FontType3Test, WidthsThroughTheFontMatrix)
{
    struct Case {
        const char* matrix;
        double width;
        double negative; // of the /Widths entry -250
    };
    const Case cases[] = {
        {"[0.001 0 0 0.001 0 0]", 0.5, 0.25},
        {"[0.001 0 0.0002 0.001 0 0]", 0.5002, 0.2502},
        {"[-0.001 0 0 0.001 0 0]", 0.5, 0.25},
        {"[0.001 0 0 0.001 7 9]", 0.5, 0.25},
    };
    PdfText pdf;
    COS::ObjNo number = 20;
    for (const Case& c : cases)
        pdf.Obj(number++, std::string("<< /Type /Font /Subtype /Type3 ") + kProcs + "/FontMatrix " + c.matrix +
                              " /FontBBox [0 0 750 750] /FirstChar 65 /LastChar 66 /Widths [500 -250] "
                              "/Encoding << /Differences [65 /square /triangle] >> >>");
    pdf.Obj(30, std::string("<< /Type /Font /Subtype /Type3 ") + kProcs + "/FirstChar 65 /LastChar 65 /Widths [500] >>")
        .Stream(10, "", "0 0 m 750 0 l 750 750 l 0 750 l f")
        .Stream(11, "", "0 0 m 750 0 l 375 750 l f")
        .Stream(12, "/Filter /FlateDecode", "not deflated data");
    Fixture f(pdf);
    number = 20;
    for (const Case& c : cases) {
        const auto font = f.Make<FontType3>(number++);
        EXPECT_NEAR(c.width, font->GetWidth("A"), 1e-12) << c.matrix;
        // A negative width costs nothing but its own sign.
        EXPECT_NEAR(c.negative, font->GetWidth("B"), 1e-12) << c.matrix;
    }
    const auto noMatrix = f.Make<FontType3>(30);
    EXPECT_EQ(0.0, noMatrix->GetWidth("A"));
    RectAltTS box;
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { noMatrix->GetBoundingBox(box); }));
    EXPECT_FALSE(f.Make<FontType3>(20)->GetBoundingBox(box));
    EXPECT_DOUBLE_EQ(0.75, box.x2);
    EXPECT_DOUBLE_EQ(0.75, box.y2);
    EXPECT_DOUBLE_EQ(0, box.x1);
}

TEST_F(FontType3Test, GlyphProceduresByNameAndOneBrokenProcedureCostsOneGlyph)
{
    PdfText pdf;
    pdf.Obj(3, std::string("<< /Type /Font /Subtype /Type3 ") + kProcs +
                   "/FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 750 750] /FirstChar 65 /LastChar 68 "
                   "/Widths [750 750 750 750] /Resources << /Font << /F0 3 0 R >> >> "
                   "/Encoding << /Differences [65 /square /triangle /broken /square] >> >>")
        .Obj(4, "<< /Type /Font /Subtype /Type3 /CharProcs << >> /FontMatrix [0.001 0 0 0.001 0 0] >>")
        .Stream(10, "", "0 0 m 750 0 l 750 750 l 0 750 l f")
        .Stream(11, "", "/F0 12 Tf 0 0 m 750 0 l 375 750 l f")
        .Stream(12, "/Filter /FlateDecode", "not deflated data");
    Fixture f(pdf);
    const auto font = f.Make<FontType3>(3);
    EXPECT_EQ(5u, font->GetCharProc("A")->size());
    EXPECT_EQ(5u, font->GetCharProc("Bxyz")->size());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { font->GetCharProc("C"); }));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { font->GetCharProc("E"); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { font->GetCharProc(""); }));
    EXPECT_EQ(font->GetCharProc("A"), font->GetCharProc("D"));
    EXPECT_EQ(u"\u25A1", font->GetU16Codes("D")); // the TeX glyph name "square"
    EXPECT_DOUBLE_EQ(0.75, font->GetWidth("C"));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { font->GetGID("A"); }));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { font->GetFace(); }));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { font->GetCharName("A"); }));
    EXPECT_FALSE(font->IsEmbedded());

    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED), LastCode([&] { f.Make<FontType3>(4); }));
}

// Glyphs named by a letter or two and their own code read as the code's
// character in the base encoding, or without one the code itself; a name
// that gives no character leaves the code's own: bare numbers, another
// code's number, more letters, a leading zero. ".notdef" reads as nothing.
TEST_F(FontType3Test, NamesOfTheirOwnCodeReadThroughTheBaseEncoding)
{
    const std::string font = "<< /Type /Font /Subtype /Type3 /CharProcs << /a65 10 0 R /g119 10 0 R /a39 10 0 R "
                             "/a66 10 0 R /abc67 10 0 R /a068 10 0 R /72 10 0 R /73 10 0 R /a194 10 0 R "
                             "/a233 10 0 R >> /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 750 750] "
                             "/FirstChar 39 /LastChar 233 /Encoding << ";
    const std::string differences =
        "/Differences [39 /a39 65 /a65 /a65 /abc67 /a068 72 /72 /73 /.notdef 119 /g119 194 /a194 233 /a233] >> ";
    PdfText pdf;
    pdf.Obj(3, font + differences + ">>")
        .Obj(4, font + "/BaseEncoding /WinAnsiEncoding " + differences + ">>")
        .Obj(5, font + differences + "/ToUnicode 11 0 R >>")
        .Stream(10, "", "0 0 m 750 0 l 750 750 l f")
        .Stream(11, "", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange "
                        "<00> <FF> endcodespacerange 1 beginbfchar <41> <0058> endbfchar endcmap end end");
    Fixture f(pdf);
    // Without a base (a Type 3 font has no program to give one) a name of
    // its own code reads as the code itself, as pdftotext and mutool read
    // it: 39 quotesingle, 0xC2 A circumflex, 0xE9 e acute (StandardEncoding
    // gave quoteright, acute and Oslash); under WinAnsi the same.
    EXPECT_EQ(u"'A\u00C2\u00E9", f.Make<FontType3>(3)->GetU16Codes("'A\xC2\xE9"));
    EXPECT_EQ(u"'Aw\u00C2\u00E9", f.Make<FontType3>(4)->GetU16Codes("'Aw\xC2\xE9"));
    // Another code's number, more letters, a leading zero, bare numbers.
    EXPECT_EQ(u"BCDHI", f.Make<FontType3>(3)->GetU16Codes("BCDHI"));
    EXPECT_EQ(u"", f.Make<FontType3>(3)->GetU16Codes("J"));
    // A ToUnicode CMap is the font's own word where it has one.
    EXPECT_EQ(u"Xw", f.Make<FontType3>(5)->GetU16Codes("Aw"));
}

} // namespace

} // namespace QVT_UNITY_ID
