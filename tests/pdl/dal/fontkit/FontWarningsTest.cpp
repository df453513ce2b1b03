// Damage that a font model tolerates reaches the caller's warning hook: an
// unknown encoding name (the font keeps its own encoding) and a glyph
// procedure that cannot be read (only that glyph is lost).
#include <gtest/gtest.h>

#include "pdl/adp/Init.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/fontkit/FontTestSupport.h"
#include "pdl/dal/fontkit/FontType1.h"
#include "pdl/dal/fontkit/FontType3.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::Helpers;
using namespace Talvorennick::PDL::DAL::Helpers::FontTesting;
using CMapTesting::Code;
using CMapTesting::LastCode;
using COS::Testing::PdfText;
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
    const Lines warnings = Take();
    ASSERT_EQ(1u, warnings.size());
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED) + " broken", warnings[0]);
    EXPECT_TRUE(font->GetCharProc("A"));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { font->GetCharProc("B"); }));
    EXPECT_DOUBLE_EQ(0.6, font->GetWidth("B"));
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
    EXPECT_EQ(Lines{Code(ERR_PDF_RESOURCE_DAMAGED) + " cut"}, Take());
    ASSERT_TRUE(font->GetCharProc("A"));
    EXPECT_EQ(3u, font->GetCharProc("A")->size());
}

} // namespace
