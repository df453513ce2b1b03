// Which face shows the characters a field's font cannot encode, when the
// first face that has them is damaged or forbids subsetting: the shipped
// Liberation Sans, changed here, stands first in a resource folder of the
// test's own, before the build's untouched copy.
#include <filesystem>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/fonts/Stream_FontFile.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/fonts/FontFilesSupport.h"
#include "pdl/dal/forms/Text.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
namespace fs = std::filesystem;

std::uint32_t Big(const std::string& bytes, std::size_t at, unsigned count)
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void PutBig(std::string& bytes, std::size_t at, unsigned count, std::uint32_t value)
{
    for (unsigned i = 0; i < count; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * (count - 1 - i)));
}

// Where the table directory of a TrueType face keeps the record of `tag`.
std::size_t TableRecord(const std::string& face, const char* tag)
{
    for (std::size_t i = 0, count = Big(face, 4, 2); i < count; ++i)
        if (face.compare(12 + 16 * i, 4, tag) == 0)
            return 12 + 16 * i;
    ADD_FAILURE() << tag;
    return 0;
}

class FallbackFacesTest : public DalTest {
protected:
    // Started for each case, with its own resource folder first.
    void SetUp() override {}
    void TearDown() override {}
};

// A damaged face (its glyph locations cut short: FreeType reads its
// characters, yet no subset can be cut) is passed over for the next face
// that has the characters, where the fill failed with
// "PDL::ERR_RESOURCE_DAMAGED" before. A face whose licence allows embedding
// but not subsetting (fsType 0x0100) goes in whole, every glyph kept and
// no subset tag in its name, where it was cut before.
TEST_F(FallbackFacesTest, ADamagedFaceIsPassedOverAndOneThatMayNotBeSubsetGoesInWhole)
{
    const std::string original = ReadFile(fs::path(ResFont("LiberationSans-Regular.ttf")).string());
    ASSERT_GT(original.size(), 100000u);
    std::string damaged = original;
    PutBig(damaged, TableRecord(damaged, "loca") + 12, 4, 2);
    std::string whole = original;
    PutBig(whole, Big(whole, TableRecord(whole, "OS/2") + 8, 4) + 8, 2, 0x0100);
    const struct {
        const char* name;
        std::string face;
        bool subset;
    } cases[] = {
        {"damaged", damaged, true},
        {"no-subsetting", whole, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_Files.Path() / c.name;
        fs::create_directories(folder / "Fonts");
        WriteFile((folder / "Fonts" / "LiberationSans-Regular.ttf").string(), c.face);
        ASSERT_TRUE(Initialize({folder.wstring(), Resources()}, m_Temp.Path().wstring(), nullptr, nullptr,
                               ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK, true)
                        .empty());
        {
            Document::Ptr doc = NewDocument();
            const Text::Ptr field = doc->GetPage(1)->AddText(u"name", PDL::RectAltUS(50, 700, 250, 720));
            const CEL::Error error = LastError([&] { field->SetText(u"Hello \u0416\u0443\u043A"); });
            EXPECT_EQ("", error.GetCode());
            const FormField::FieldHandle widget = field->GetWidgetADP();
            const ADP::Dictionary_AppearancePtr ap = widget->AP;
            ADP::Dictionary_FontPtr font;
            if (!ap.IsEmpty() && !ap->N.IsEmpty() && !ap->N->Resources.IsEmpty())
                for (const auto& entry : ap->N->Resources->Font().Entries)
                    if (!entry.second.IsEmpty() && entry.second->subtype == ADP::Dictionary_Font::Subtype::Type0)
                        font = entry.second;
            ASSERT_FALSE(font.IsEmpty());
            const std::string program = font->DescendantFonts[0]->FontDescriptor->FontFile2->m_Data.Get();
            EXPECT_EQ(c.subset, font->BaseFont.find('+') != std::string::npos) << font->BaseFont;
            EXPECT_NE(std::string::npos, font->BaseFont.find("LiberationSans")) << font->BaseFont;
            EXPECT_EQ(c.subset, program.size() < original.size() / 2) << program.size();

            const std::string path = FilePath(std::string(c.name) + ".pdf");
            doc->SaveTo(FileStream(path, true), nullptr);
            EXPECT_TRUE(QpdfChecks(path));
            EXPECT_NE(RunCommand("pdftotext '" + path + "' - 2>&1").find(u8"Hello \u0416\u0443\u043A"),
                      std::string::npos);
        }
        EXPECT_TRUE(UnInitialize().empty());
    }
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
