// Fonts of real files altered the way damaged and unusual files are: a
// descriptor that is the font dictionary itself, one stream used as the
// /ToUnicode CMap and as a glyph procedure, and a /DescendantFonts array of
// two CIDFonts. The files are rewritten by qpdf in QDF form, edited as text
// and fixed up again by fix-qdf.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "pdl/adp/Dictionary_Font.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Dictionary_Resource.h"
#include "pdl/adp/Stream_Font_ToUnicode.h"
#include "pdl/adp/Streams.h"
#include "CEL/CatchErrors.h"
#include "CEL/TextConversion.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/helpers/Fonts.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class DamagedFonts : public DalTest {
protected:
    // The test-data file in QDF form with `pattern` replaced by `replacement`
    // in the body of object `number`, fixed up and opened.
    Document::Ptr OpenAltered(const std::string& file, int number, const std::string& pattern,
                              const std::string& replacement)
    {
        const std::string qdf = FilePath("in.qdf");
        Qpdf("--qdf --object-streams=disable " + std::string(QVT_TEST_DATA_DIR) + "/" + file + " " + qdf);
        std::string text = ReadFile(qdf);
        const std::string head = "\n" + std::to_string(number) + " 0 obj\n";
        const std::size_t start = text.find(head);
        const std::size_t end = text.find("\nendobj\n", start);
        if (start == std::string::npos || end == std::string::npos) {
            ADD_FAILURE() << "no object " << number << " in " << file;
            return Document::Ptr();
        }
        const std::string body = text.substr(start, end - start);
        const std::string altered = std::regex_replace(body, std::regex(pattern), replacement);
        EXPECT_NE(altered, body) << pattern;
        text.replace(start, end - start, altered);
        WriteFile(qdf, text);
        return OpenBytes(RunCommand("fix-qdf " + qdf));
    }

    // The fonts of page 1's resources by resource name.
    static std::map<std::string, ADP::Dictionary_FontPtr> PageFonts(const Document::Ptr& doc)
    {
        ADP::Dictionary_PagePtr page = doc->DocCore->PageList.at(0);
        return page->Resources->Font().Entries;
    }
};

TEST_F(DamagedFonts, ADescriptorThatIsTheFontItselfDamagesTheFont)
{
    const Document::Ptr doc =
        OpenAltered("gs-urw-type1.pdf", 8, "/FontDescriptor [0-9]+ 0 R", "/FontDescriptor 8 0 R");
    ASSERT_TRUE(doc);
    int fonts = 0;
    for (auto& entry : PageFonts(doc)) {
        SCOPED_TRACE(entry.first);
        if (entry.second.GetObjID() != COS::ObjID(8, 0))
            continue;
        ++fonts;
        const CEL::Errors errors = CEL::Testing::CatchErrors([&] { doc->DocCore->Fonts.CacheFont(entry.second); });
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().GetCode(), Code(ERR_PDF_RESOURCE_DAMAGED)) << CEL::ToStr(errors.Print(false), '?');
        // The dictionary is still the font it was.
        EXPECT_EQ(entry.second->subtype, ADP::Dictionary_Font::Subtype::Type1);
        EXPECT_FALSE(entry.second->BaseFont.empty());
    }
    EXPECT_EQ(fonts, 1);
}

TEST_F(DamagedFonts, AStreamUsedAsToUnicodeAndAsGlyphProcedureReadsAsEach)
{
    // Object 8 is the Type 3 font; object 12 the procedure of /square, code 97.
    const Document::Ptr doc =
        OpenAltered("pdfjs-type3-font.pdf", 8, "/Subtype /Type3", "/Subtype /Type3 /ToUnicode 12 0 R");
    ASSERT_TRUE(doc);
    ADP::Dictionary_FontPtr font = PageFonts(doc).begin()->second;
    ASSERT_EQ(font.GetObjID(), COS::ObjID(8, 0));
    // The model reads the stream as a CMap (text it cannot map), then as a
    // procedure.
    const Helpers::BasicFont::Ptr model = doc->DocCore->Fonts.CacheFont(font);
    const boost::shared_ptr<const ADP::Content::Operators> square = model->GetCharProc("a");
    ASSERT_TRUE(square);
    EXPECT_FALSE(square->empty());
    ADP::Stream_Font_ToUnicodePtr toUnicode = font->ToUnicode;
    ADP::Memory::SwapablePtr<ADP::Stream> procedure = font->CharProcs.Entries.at("square");
    EXPECT_EQ(toUnicode->m_Data.Get(), procedure->m_Data.Get());
    EXPECT_EQ(toUnicode.GetObjID(), procedure.GetObjID());
}

TEST_F(DamagedFonts, TwoDescendantFontsAreKeptAndTheFirstIsUsed)
{
    // In QDF form object 11 is a Type 0 font whose one descendant is object
    // 18; object 21 is the descendant of another.
    const Document::Ptr doc =
        OpenAltered("pypdf-google-doc.pdf", 11, "/DescendantFonts \\[\\s*18 0 R\\s*\\]",
                    "/DescendantFonts [ 18 0 R 21 0 R ]");
    ASSERT_TRUE(doc);
    ADP::Dictionary_FontPtr font = doc->DocCore->DocumentADP.GetObjectPtr(COS::ObjID(11, 0));
    ASSERT_EQ(font->DescendantFonts.size(), 2u);
    EXPECT_EQ(font->DescendantFonts[0].GetObjID(), COS::ObjID(18, 0));
    const std::string name = Helpers::BasicFont::GetBaseFontName(font);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(doc->DocCore->Fonts.CacheFont(font)->GetBaseFontName(), name);

    // Written back as read when the font is saved.
    font.MarkModified();
    font->Name = "F9";
    const std::string path = FilePath("out.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    const std::string shown = Qpdf("--show-object=11 " + path);
    EXPECT_NE(shown.find("/DescendantFonts [ 18 0 R 21 0 R ]"), std::string::npos) << shown;
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
