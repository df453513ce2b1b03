// How a text field's value is laid out in its generated look: comb fields
// one character to a cell, automatic font size, and characters its font
// cannot encode; each saved file is drawn by pdftoppm and mutool (its form
// without /NeedAppearances) and read back by pdftotext.
#include <algorithm>
#include <regex>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/fonts/Stream_FontFile.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/Values.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/forms/FieldDrawingSupport.h"
#include "pdl/dal/forms/Text.h"
#include "pdl/dal/rendering/PeerSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace QVT_UNITY_ID {

using namespace Testing;
using Rendering::Testing::RgbImage;
typedef FormField::FieldHandle FieldHandle;

class TextLayoutTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = NewDocument();
        m_Page = m_Doc->GetPage(1);
    }
    void TearDown() override
    {
        m_Page.reset();
        m_Doc.reset();
        DalTest::TearDown();
    }

    Text::Ptr Field(const std::u16string& name, const PDL::RectAltUS& rect) { return m_Page->AddText(name, rect); }
    static std::string Normal(const FormField& field)
    {
        const FieldHandle widget = field.GetWidgetADP();
        const ADP::Dictionary_AppearancePtr ap = widget->AP;
        return Compact(ap->N->m_Data.Get());
    }
    // Gives the field its own DA.
    static void SetDA(const DAL::Text& field, const std::string& da)
    {
        FieldHandle dict = field.GetFieldADP();
        dict.MarkModified();
        dict->DA = ADP::Memory::SwapablePtr<ADP::String>(new ADP::String());
        dict->DA->m_Value = da;
    }
    static double SizeIn(const std::string& content)
    {
        std::smatch found;
        return std::regex_search(content, found, std::regex("/Helv ([0-9.]+) Tf")) ? std::stod(found[1].str()) : -1;
    }
    std::string Saved(const std::string& name)
    {
        const std::string path = FilePath(name);
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        return path;
    }
    // The field as we draw it, then as pdftoppm and mutool draw the saved
    // file, each cut to the field's rectangle.
    std::vector<RgbImage> Drawings(const std::string& path, const FormField& field)
    {
        RgbImage poppler, mupdf;
        EXPECT_TRUE(Rendering::Testing::PdftoppmPage(path, 1, 72, FilePath("p"), poppler));
        EXPECT_TRUE(Rendering::Testing::MutoolPage(path, 1, 72, FilePath("m"), mupdf));
        return {DrawField(field), Crop(poppler, field.GetRect()), Crop(mupdf, field.GetRect())};
    }

    Document::Ptr m_Doc;
    Page::Ptr m_Page;
};

// Text ink (the black of the value, not the grey 0.6 border) in columns
// [x0, x1) of an image, with the sum of its x, for a centre.
struct Ink {
    int count = 0;
    double sumX = 0;
    int left = -1, right = -1;
};
Ink InkIn(const RgbImage& image, int x0, int x1)
{
    Ink ink;
    for (int y = 0; y < image.height; ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
            if (image.At(x, y)[0] < 140) {
                ++ink.count;
                ink.sumX += x;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

std::string WithoutBlanks(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
    return text;
}

// A comb field spreads its value over MaxLen cells, one character centred in
// each, in our drawing and in both peers'; a field that is also multi-line or
// a password, or has no MaxLen, is laid out as an ordinary field.
TEST_F(TextLayoutTest, ACombFieldShowsOneCharacterInTheMiddleOfEachCell)
{
    const Text::Ptr comb = Field(u"comb", PDL::RectAltUS(50, 700, 250, 720));
    comb->SetMaxLength(5);
    comb->SetFlag(FormField::Flag::Comb, true);
    comb->SetText(u"12345");
    // "1" is 5.56 wide at 10, centred in the first cell of 40.
    EXPECT_NE(Normal(*comb).find("1 0 0 1 17.22 5.28 Tm [ (1) ] TJ"), std::string::npos) << Normal(*comb);

    const struct {
        const char* name;
        FormField::Flag flag;
        std::size_t maxLen;
    } ordinary[] = {
        {"multi-line", FormField::Flag::Multiline, 5},
        {"password", FormField::Flag::Password, 5},
        {"file select", FormField::Flag::FileSelect, 5},
        {"no MaxLen", FormField::Flag::Comb, 0},
    };
    for (std::size_t i = 0; i < sizeof ordinary / sizeof ordinary[0]; ++i) {
        SCOPED_TRACE(ordinary[i].name);
        const Text::Ptr field =
            Field(u"plain" + std::u16string(1, char16_t(u'a' + i)), PDL::RectAltUS(50, 600 - 30 * i, 250, 620 - 30 * i));
        field->SetMaxLength(ordinary[i].maxLen);
        field->SetFlag(FormField::Flag::Comb, true);
        field->SetFlag(ordinary[i].flag, true);
        field->SetText(u"12345");
        const std::string content = Normal(*field);
        EXPECT_EQ(content.find("Tm", content.find("Tm") + 1), std::string::npos) << content;
    }

    const std::string path = Saved("comb.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_NE(WithoutBlanks(RunCommand("pdftotext '" + path + "' - 2>&1")).find("12345"), std::string::npos);
    const char* drawers[] = {"ours", "pdftoppm", "mutool"};
    const std::vector<RgbImage> drawn = Drawings(path, *comb);
    for (std::size_t d = 0; d < drawn.size(); ++d) {
        SCOPED_TRACE(drawers[d]);
        for (int cell = 0; cell < 5; ++cell) {
            const Ink ink = InkIn(drawn[d], 40 * cell, 40 * cell + 40);
            ASSERT_GT(ink.count, 3) << cell;
            EXPECT_NEAR(ink.sumX / ink.count, 40 * cell + 20, 3) << cell;
        }
    }
}

// A DA size of 0: a single-line value takes the largest size at which it
// fits the box inside the border, at most 12 and limited by the height; a
// multi-line value the largest at which its wrapped lines fit. The DA keeps
// its 0.
TEST_F(TextLayoutTest, AutomaticSizeFitsTheValueInTheBox)
{
    // Without blanks: cut at the field's edge, a glyph is cut too.
    const std::u16string line = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::u16string paragraph =
        u"Automatic size shrinks a long paragraph until every word of it fits inside the box of the field, "
        u"however many lines it takes to hold them all at the size it ends with";
    const struct {
        const char* name;
        PDL::RectAltUS rect;
        bool multiline;
        std::u16string value;
        double low, high;
    } cases[] = {
        {"long single line: shrunk to the width", PDL::RectAltUS(20, 700, 220, 720), false, line, 8, 9},
        {"short single line: 12 at most", PDL::RectAltUS(20, 650, 220, 670), false, u"Hi", 12, 12},
        {"low box: as high as the box allows", PDL::RectAltUS(20, 620, 220, 628), false, u"Hi", 5.1, 5.2},
        {"empty value", PDL::RectAltUS(20, 590, 220, 610), false, u"", 12, 12},
        {"multi-line: the lines fit the height", PDL::RectAltUS(20, 500, 140, 550), true, paragraph, 6, 9.5},
    };
    std::vector<Text::Ptr> fields;
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(cases[i].name);
        const Text::Ptr field = Field(u"auto" + std::u16string(1, char16_t(u'a' + i)), cases[i].rect);
        SetDA(*field, "/Helv 0 Tf 0 g");
        field->SetFlag(FormField::Flag::Multiline, cases[i].multiline);
        field->SetText(cases[i].value + u" ");
        field->SetText(cases[i].value);
        const double size = SizeIn(Normal(*field));
        EXPECT_GE(size, cases[i].low) << Normal(*field);
        EXPECT_LE(size, cases[i].high) << Normal(*field);
        EXPECT_EQ(field->GetFieldADP()->DA->m_Value, "/Helv 0 Tf 0 g");
        fields.push_back(field);
    }

    const std::string path = Saved("auto.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    const std::string text = WithoutBlanks(RunCommand("pdftotext '" + path + "' - 2>&1"));
    EXPECT_NE(text.find("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos) << text;
    EXPECT_NE(text.find("holdthemallatthesizeitendswith"), std::string::npos) << text;
    // The long line ends inside the border, not cut at the field's edge.
    const char* drawers[] = {"ours", "pdftoppm", "mutool"};
    const std::vector<RgbImage> drawn = Drawings(path, *fields[0]);
    for (std::size_t d = 0; d < drawn.size(); ++d) {
        const Ink ink = InkIn(drawn[d], 0, drawn[d].width);
        EXPECT_GT(ink.count, 50) << drawers[d];
        EXPECT_LT(ink.right, drawn[d].width - 3) << drawers[d];
        EXPECT_GT(ink.right, drawn[d].width - 20) << drawers[d];
    }
}

// A field's font that cannot encode some characters of the value: those
// take a composite font that N, R and D share, made of an embedded subset of
// a face with the style of the field's font; a value the font encodes whole
// adds no font. A new font for the field lays such a look out again. A
// character no face has fails with the character and changes nothing, and a
// look drawn without storing it adds nothing to the document.
TEST_F(TextLayoutTest, CharactersTheFontCannotEncodeTakeAnEmbeddedFont)
{
    typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> FormHandle;
    const Text::Ptr field = Field(u"name", PDL::RectAltUS(50, 700, 250, 720));
    const auto looks = [&field]() {
        const FieldHandle widget = field->GetWidgetADP();
        const ADP::Dictionary_AppearancePtr ap = widget->AP;
        return std::vector<FormHandle>{ap->N, ap->R, ap->D};
    };
    // The composite fonts of a look's resources.
    const auto composites = [](const FormHandle& form) {
        std::vector<ADP::Dictionary_FontPtr> fonts;
        for (const auto& entry : form->Resources->Font().Entries)
            if (!entry.second.IsEmpty() && entry.second->subtype == ADP::Dictionary_Font::Subtype::Type0)
                fonts.push_back(entry.second);
        return fonts;
    };
    field->SetText(u"Hello");
    for (const FormHandle& form : looks())
        EXPECT_TRUE(composites(form).empty());

    field->SetText(u"Hello \u0416\u0443\u043A");
    const std::vector<ADP::Dictionary_FontPtr> shared = composites(looks()[0]);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_TRUE(shared[0].IsIndirect());
    for (const FormHandle& form : looks()) {
        ASSERT_EQ(composites(form).size(), 1u);
        EXPECT_EQ(composites(form)[0].GetObjID(), shared[0].GetObjID());
    }
    // Helvetica's characters stay with it.
    EXPECT_NE(Normal(*field).find("/Helv 10 Tf 0 0 0 rg 12 TL 1 0 0 1 1 5.28 Tm [ (Hello ) ] TJ /F1 10 Tf"),
              std::string::npos)
        << Normal(*field);
    EXPECT_EQ(shared[0]->Encoding, "Identity-H");
    EXPECT_NE(shared[0]->BaseFont.find("+LiberationSans"), std::string::npos) << shared[0]->BaseFont;

    // Another font lays the look out again, the fallback kept.
    EXPECT_TRUE(field->SetFont(Font::ConstPtr(new Font(m_Doc->GetCore(), StandardFont::TimesRoman))));
    EXPECT_NE(Normal(*field).find("/TiRo 10 Tf"), std::string::npos) << Normal(*field);
    ASSERT_EQ(composites(looks()[0]).size(), 1u);
    EXPECT_NE(composites(looks()[0])[0]->BaseFont.find("+LiberationSerif"), std::string::npos);

    const std::string path = Saved("fallback.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_NE(RunCommand("pdftotext '" + path + "' - 2>&1").find(u8"Hello \u0416\u0443\u043A"), std::string::npos);
    // Only the glyphs used: a small part of the face's 400 KB.
    const ADP::Dictionary_FontPtr font = composites(looks()[0])[0];
    const std::string program = font->DescendantFonts[0]->FontDescriptor->FontFile2->m_Data.Get();
    EXPECT_GT(program.size(), 1000u);
    EXPECT_LT(program.size(), 60000u);

    // U+0378 is in no face: nothing changes.
    ASSERT_FALSE(m_Doc->DocCore->IsModified());
    const CEL::Error error = LastError([&] { field->SetText(u"a\u0378"); });
    EXPECT_EQ(error.GetCode(), Code(ERR_CANNOT_MAP_CHARACTER));
    EXPECT_EQ(error.GetData(0), L"\u0378");
    EXPECT_EQ(field->GetText(), u"Hello \u0416\u0443\u043A");
    EXPECT_FALSE(m_Doc->DocCore->IsModified());

    // Drawn without a stored look: nothing joins the document.
    field->SetFlag(FormField::Flag::Comb, true);
    Saved("comb.pdf");
    const RgbImage drawn = DrawField(*field);
    EXPECT_FALSE(m_Doc->DocCore->IsModified());
    EXPECT_GT(InkIn(drawn, 28, 60).count, 20);
}

} // namespace QVT_UNITY_ID
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
