// Fonts of real files altered the way damaged and unusual files are: a
// descriptor that is the font dictionary itself or has an entry of the wrong
// type, no usable box, a /ToUnicode CMap that does not parse, one stream
// used as the /ToUnicode CMap and as a glyph procedure, and a
// /DescendantFonts array of two CIDFonts. The files are rewritten by qpdf in QDF form, edited as text
// and fixed up again by fix-qdf.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/fonts/Stream_Font_ToUnicode.h"
#include "pdl/adp/Streams.h"
#include "CEL/CatchErrors.h"
#include "CEL/TextConversion.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/fontkit/Fonts.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class DamagedFonts : public DalTest {
protected:
    // In the body of object `number`, `pattern` replaced by `replacement`.
    struct Edit {
        int number;
        std::string pattern;
        std::string replacement;
    };

    // The test-data file in QDF form with the edits made, fixed up.
    std::string Altered(const std::string& file, const std::vector<Edit>& edits)
    {
        const std::string qdf = FilePath("in.qdf");
        Qpdf("--qdf --object-streams=disable " + std::string(QVT_TEST_DATA_DIR) + "/" + file + " " + qdf);
        std::string text = ReadFile(qdf);
        for (const Edit& edit : edits) {
            const std::string head = "\n" + std::to_string(edit.number) + " 0 obj\n";
            const std::size_t start = text.find(head);
            const std::size_t end = text.find("\nendobj\n", start);
            if (start == std::string::npos || end == std::string::npos) {
                ADD_FAILURE() << "no object " << edit.number << " in " << file;
                return std::string();
            }
            const std::string body = text.substr(start, end - start);
            const std::string altered = std::regex_replace(body, std::regex(edit.pattern), edit.replacement);
            EXPECT_NE(altered, body) << edit.pattern;
            text.replace(start, end - start, altered);
        }
        WriteFile(qdf, text);
        return RunCommand("fix-qdf " + qdf);
    }

    Document::Ptr OpenAltered(const std::string& file, int number, const std::string& pattern,
                              const std::string& replacement)
    {
        const std::string bytes = Altered(file, {{number, pattern, replacement}});
        return bytes.empty() ? Document::Ptr() : OpenBytes(bytes);
    }

    COS::WarningHandler* WarningSink() override { return &m_Warnings; }
    Rendering::Testing::WarningLog m_Warnings;

    // The fonts of page 1's resources by resource name.
    static std::map<std::string, ADP::Dictionary_FontPtr> PageFonts(const Document::Ptr& doc)
    {
        ADP::Dictionary_PagePtr page = doc->DocCore->PageList().at(0);
        return page->Resources->Font().Entries;
    }
};

TEST_F(DamagedFonts, ADescriptorThatIsTheFontItselfIsLeftOut)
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
        const FontKit::BasicFont::Ptr model = doc->DocCore->Fonts.CacheFont(entry.second);
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->IsEmbedded());
        ASSERT_FALSE(m_Warnings.LastCodes().empty());
        EXPECT_EQ(m_Warnings.LastCodes().back(), Code(ERR_PDF_RESOURCE_DAMAGED));
        // The dictionary is still the font it was.
        EXPECT_EQ(entry.second->subtype, ADP::Dictionary_Font::Subtype::Type1);
        EXPECT_FALSE(entry.second->BaseFont.empty());
    }
    EXPECT_EQ(fonts, 1);
}

// One damaged part of a font leaves out that part alone: every text object
// still reads its text and character boxes, and the page still shows its
// glyphs. The measure is the undamaged file, or the file without the part.
TEST_F(DamagedFonts, ADamagedPartOfAFontLosesNoTextAndNoGlyphs)
{
    struct Damage {
        const char* name;
        const char* file;
        std::vector<Edit> edits;
        std::vector<Edit> measure;
        bool warned;
    };
    // gs-urw-type1.pdf in QDF form: object 16 is the descriptor of
    // NimbusRoman and 20 its program, whose clear text holds its /FontBBox.
    // gs-liberation-symbolic-truetype.pdf: object 10 is the font, 12 its
    // ToUnicode CMap.
    const Damage damages[] = {
        {"descriptor entry of the wrong type", "gs-urw-type1.pdf", {{16, "/Flags [0-9]+", "/Flags (34)"}}, {}, true},
        {"no box in the descriptor nor in the program",
         "gs-urw-type1.pdf",
         {{16, "/FontBBox \\[[^\\]]*\\]", "/FontBBox [ 0 0 0 0 ]"},
          {20, "/FontBBox \\{-168 -281 1000 1053\\}", "/FontBBox {0 0 0 0            }"}},
         {},
         false},
        {"ToUnicode CMap that does not parse", "gs-liberation-symbolic-truetype.pdf",
         {{12, "begincodespacerange", "begincodespacerange <zz>"}, {12, "beginbfrange", "beginbfrange <zz>"}},
         {{10, "/ToUnicode 12 0 R", ""}},
         true},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const Document::Ptr sound =
            OpenBytes(damage.measure.empty() ? ReadFile(std::string(QVT_TEST_DATA_DIR) + "/" + damage.file)
                                             : Altered(damage.file, damage.measure),
                      0, "sound.pdf");
        const std::string bytes = Altered(damage.file, damage.edits);
        ASSERT_FALSE(bytes.empty());
        m_Warnings.m_Warnings.clear();
        const Document::Ptr damaged = OpenBytes(bytes);
        const Core::Ptr cores[] = {sound->DocCore, damaged->DocCore};
        std::vector<std::wstring> texts[2];
        std::size_t boxes[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const ContentEditor editor(cores[k], cores[k]->GetContent(cores[k]->PageList().at(0)));
            for (const ContentEditor::TextTokenPtr& token : editor.GetTextTokens()) {
                try {
                    texts[k].push_back(token->GetText());
                    boxes[k] += token->GetChars().size();
                } catch (const CEL::Errors& errors) {
                    ADD_FAILURE() << CEL::ToStr(errors.Print(false), '?');
                }
            }
        }
        EXPECT_EQ(texts[0], texts[1]);
        EXPECT_EQ(boxes[0], boxes[1]);
        EXPECT_GT(boxes[1], 20u);
        EXPECT_EQ(!m_Warnings.m_Warnings.empty(), damage.warned);
        // Glyphs drawn by another face differ, but not by much of their ink.
        auto ink = [](const Rendering::Testing::RgbImage& image) {
            std::size_t dark = 0;
            for (std::size_t i = 0; i < image.pixels.size(); i += 3)
                dark += image.pixels[i] < 128;
            return double(dark);
        };
        const double ratio = ink(Rendering::Testing::RenderPage(damaged->DocCore, 0, 72)) /
                             ink(Rendering::Testing::RenderPage(sound->DocCore, 0, 72));
        EXPECT_GT(ratio, 0.8);
        EXPECT_LT(ratio, 1.25);
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
