// The look of a field: font, size and text colour through its default
// appearance, border and background through /BS and /MK, and the frame that
// generated appearances begin with.
#include <cmath>
#include <limits>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/fonts/FontFilesSupport.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/Text.h"
#include "pdl/dal/fontkit/BasicFont.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
typedef FormField::FieldHandle FieldHandle;
typedef ADP::Dictionary_BorderStyle::S Style;

const double NaN = std::numeric_limits<double>::quiet_NaN();

// A new field of the base class alone: the entries every kind starts from,
// without the look a kind gives its widget.
class PlainField : public FormField {
public:
    PlainField(const boost::shared_ptr<Core>& core, const PageHandle& page, const PDL::RectAltUS& rect)
        : FormField(Type::PushButton, core, page)
    {
        MakeNewField(u"name", rect);
    }
};

class FormFieldLookTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = NewDocument();
        // A field with no look of its own yet.
        m_Field.reset(new PlainField(m_Doc->GetCore(), m_Doc->GetPage(1)->GetPageADP(),
                                     PDL::RectAltUS(10, 10, 110, 30)));
    }
    void TearDown() override
    {
        m_Field.reset();
        m_Doc.reset();
        DalTest::TearDown();
    }
    Core& GetCore() const { return *m_Doc->GetCore(); }
    std::string OwnDA() const
    {
        const FieldHandle field = m_Field->GetFieldADP();
        return field->DA.IsEmpty() ? "(none)" : field->DA->m_Value;
    }
    ADP::Dictionary_ResourcePtr DR() const
    {
        const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = GetCore().Catalog;
        return catalog->AcroForm->DR;
    }
    // The names of a resource dictionary's fonts, in order.
    static std::string FontNames(const ADP::Dictionary_ResourcePtr& resources)
    {
        std::string names;
        for (const auto& entry : resources->Font().Entries)
            names += entry.first + " ";
        return names;
    }
    ADP::Stream_XObject_FormPtr Normal() const
    {
        const FieldHandle widget = m_Field->GetWidgetADP();
        return widget->AP->N;
    }
    std::string Frame(ADP::Content::Operators& ops) const
    {
        m_Field->CreateAppStmFrame(Normal(), ops);
        return Testing::Text(ops);
    }

    Document::Ptr m_Doc;
    FormField::Ptr m_Field;
};

TEST_F(FormFieldLookTest, SizeAndColourGoThroughTheOwnDA)
{
    // Inherited from the form: the same size changes nothing.
    FieldHandle field = m_Field->GetFieldADP();
    field->DA.Reset(nullptr);
    EXPECT_EQ("Helv", m_Field->GetFontName());
    EXPECT_FALSE(m_Field->SetFontSize(10));
    EXPECT_EQ("(none)", OwnDA());
    EXPECT_TRUE(m_Field->SetFontSize(12));
    EXPECT_EQ("/Helv 12 Tf 0 g ", OwnDA());
    EXPECT_EQ(12, m_Field->GetFontSize());
    for (double size : {0.0, -1.0, NaN})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Field->SetFontSize(size); })) << size;
    EXPECT_EQ("/Helv 12 Tf 0 g ", OwnDA());

    // Automatic size reads as 10 through GetFontSize only; a negative one stays.
    m_Field->ComposeDA("Helv", 0, {0});
    EXPECT_EQ(0, m_Field->GetFontSizeRaw());
    EXPECT_EQ(10, m_Field->GetFontSize());
    m_Field->ComposeDA("Helv", -3, {0});
    EXPECT_EQ(-3, m_Field->GetFontSize());

    // A colour set reads back exactly; the DA then ends in rg.
    m_Field->ComposeDA("Helv", 9, {0.5, 0, 0, 0});
    const FormField::Color grey{0.6, 0.2, 1.0};
    EXPECT_TRUE(m_Field->SetFontColor(grey));
    EXPECT_EQ("/Helv 9 Tf 0.6 0.2 1 rg ", OwnDA());
    const FormField::Color back = m_Field->GetFontColor();
    EXPECT_EQ(0.6, back.Red);
    EXPECT_EQ(0.2, back.Green);
    EXPECT_EQ(1.0, back.Blue);
    EXPECT_FALSE(m_Field->SetFontColor(grey));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Field->SetFontColor({NaN, 0, 0}); }));

    // A gray DA colour reads within 0 to 1.
    m_Field->ComposeDA("Helv", 9, {0});
    const FormField::Color black = m_Field->GetFontColor();
    EXPECT_EQ(0, black.Red + black.Green + black.Blue);
}

TEST_F(FormFieldLookTest, FontsResolveThroughDRThenTheStandardTable)
{
    const auto helv = m_Field->GetFontADPStd("Helv");
    EXPECT_FALSE(helv.first.IsEmpty());
    const auto times = m_Field->GetFontADPStd("TiRo");
    EXPECT_TRUE(times.first.IsEmpty());
    EXPECT_EQ(StandardFont::TimesRoman, times.second);
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { m_Field->GetFontADPStd("helv"); }));
    EXPECT_EQ("Helvetica", m_Field->GetFont()->GetBaseFontName());
    EXPECT_TRUE(m_Field->GetBasicFont("CoBo"));

    m_Field->ComposeDA("Nope", 9, {0});
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { m_Field->GetFont(); }));
    m_Field->ComposeDA("TiIt", 9, {0});
    EXPECT_EQ(StandardFont::TimesItalic, m_Field->GetFont()->GetStandardFont());
}

// A font the form's /DR lacks is taken from the first /DR of the widget or
// of a field above it, where a widget copied into another document carries
// it; the form's wins where both name it, and a /DR that is no resource
// dictionary holds nothing. A generated look holds the font it names.
TEST_F(FormFieldLookTest, FontsTheFormLacksComeFromTheFieldsOwnDR)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 8 0 R] "
               "/DR << /Font << /Both 6 0 R >> >> >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [5 0 R 9 0 R] >>")
        .Obj(4, "<< /FT /Tx /T (parent) /V (x) /DA (/Own 9 Tf 0 g) /Kids [5 0 R] "
                "/DR << /Font << /Own 7 0 R /Both 7 0 R >> >> >>")
        .Obj(5, "<< /Type /Annot /Subtype /Widget /Parent 4 0 R /P 3 0 R /Rect [10 10 110 40] >>")
        .Obj(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
        .Obj(8, "<< /FT /Tx /T (broken) /V (x) /DA (/Own 9 Tf 0 g) /DR 6 0 R /Kids [9 0 R] >>")
        .Obj(9, "<< /Type /Annot /Subtype /Widget /Parent 8 0 R /P 3 0 R /Rect [10 50 110 80] /DR 10 0 R >>")
        .Obj(10, "42")
        .XRef("/Size 11 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const std::vector<FormField::Ptr> fields = doc->GetPage(1)->GetFormFields();
    ASSERT_EQ(2u, fields.size());
    const FormField& kid = *fields[0];
    EXPECT_EQ(7u, kid.GetFontADPStd("Own").first.GetObjID().objNo);
    EXPECT_EQ(6u, kid.GetFontADPStd("Both").first.GetObjID().objNo);
    EXPECT_EQ("Courier", kid.GetFont()->GetBaseFontName());
    ADP::Content::Operators ops;
    const ADP::Stream_XObject_FormPtr look(new ADP::Stream_XObject_Form());
    kid.CreateAppStmFrame(look, ops);
    EXPECT_EQ(7u, look->Resources->FindFont("Own").GetObjID().objNo);
    EXPECT_EQ(6u, look->Resources->FindFont("Both").GetObjID().objNo);

    // The widget's /DR names a number and its field's a font dictionary:
    // neither holds the font.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { fields[1]->GetFontADPStd("Own"); }));
    EXPECT_EQ(StandardFont::Helvetica, fields[1]->GetFontADPStd("Helv").second);
}

// The DA font always reaches /DR and every appearance stream, so that the
// text can be drawn; fonts already there stay.
TEST_F(FormFieldLookTest, SetFontAddsTheFontWhereverTheTextIsDrawn)
{
    const Core::Ptr core = m_Doc->GetCore();
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Field->SetFont(Font::ConstPtr()); }));

    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(m_Field->SetFont(Font::ConstPtr(new Font(core, StandardFont::TimesBold))));
        EXPECT_EQ("/TiBo 10 Tf 0 g ", OwnDA());
        EXPECT_EQ("Helv TiBo ZaDb ", FontNames(DR()));
        EXPECT_EQ("TiBo ", FontNames(Normal()->Resources));
    }
    // The document's own dictionary of the font is the one named.
    const FormField::FontHandle held = DR()->Font().Entries.at("TiBo");
    EXPECT_TRUE(Font(core, held).IsStandard());
    EXPECT_EQ("Times-Bold", held->BaseFont);

    // Other fonts get the first free F name, each call a new one.
    const Font::ConstPtr sans(new Font(core, core->AddFontResADP(ResFont("LiberationSans-Regular.ttf"), false)));
    m_Field->SetFont(sans);
    EXPECT_EQ("/F1 10 Tf 0 g ", OwnDA());
    m_Field->SetFont(sans);
    EXPECT_EQ("/F2 10 Tf 0 g ", OwnDA());
    EXPECT_EQ("F1 F2 Helv TiBo ZaDb ", FontNames(DR()));
    EXPECT_EQ("F1 F2 TiBo ", FontNames(Normal()->Resources));

    // A Times-Bold dictionary that is not the document's own is no standard font.
    m_Field->SetFont(Font::ConstPtr(new Font(core, core->CreateStdFontADP(StandardFont::TimesBold, false))));
    EXPECT_EQ("/F3 10 Tf 0 g ", OwnDA());

    // A short name that /DR gives to another font is not taken over.
    DR()->Font().Entries["Cour"] = held;
    m_Field->SetFont(Font::ConstPtr(new Font(core, StandardFont::Courier)));
    EXPECT_EQ("/F4 10 Tf 0 g ", OwnDA());
    EXPECT_EQ("Courier", DR()->Font().Entries.at("F4")->BaseFont);

    // The saved file reads in qpdf.
    const std::string path = FilePath("fonts.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
}

TEST_F(FormFieldLookTest, BorderAndBackground)
{
    const FieldHandle widget = m_Field->GetWidgetADP();
    // Defaults change nothing and make no /BS or /MK.
    EXPECT_EQ(Style::S, m_Field->GetBorderStyle());
    EXPECT_EQ(1.0, m_Field->GetBorderWidth());
    EXPECT_EQ(std::vector<double>{3}, m_Field->GetBorderDashPattern().DashArray);
    EXPECT_FALSE(m_Field->SetBorderStyle(Style::S));
    EXPECT_FALSE(m_Field->SetBorderWidth(1.0));
    EXPECT_FALSE(m_Field->SetBorderDashPattern(LineDashPattern{{3}, 0}));
    EXPECT_FALSE(m_Field->SetBorderColor(ColorRGBT()));
    EXPECT_TRUE(widget->BS.IsEmpty());
    EXPECT_TRUE(widget->MK.IsEmpty());

    EXPECT_TRUE(m_Field->SetBorderWidth(2));
    EXPECT_FALSE(widget->BS.IsEmpty());
    EXPECT_FALSE(widget->BS.IsIndirect());
    EXPECT_FALSE(m_Field->SetBorderWidth(2));
    EXPECT_TRUE(m_Field->SetBorderStyle(Style::D));
    EXPECT_TRUE(m_Field->SetBorderDashPattern(LineDashPattern{{2, 1}, 0}));
    EXPECT_EQ((std::vector<double>{2, 1}), m_Field->GetBorderDashPattern().DashArray);

    // Values a dasher or a stroker cannot use are refused before any change.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastCode([&] { m_Field->SetBorderDashPattern(LineDashPattern{{2}, 1}); }));
    for (const std::vector<double>& dash : {std::vector<double>{0, 0}, {0}, {NaN, 1}, {-1, 2}})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Field->SetBorderDashPattern(LineDashPattern{dash, 0}); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { m_Field->SetBorderWidth(std::numeric_limits<double>::infinity()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Field->SetBGColor(ColorRGBT{NaN, 0, 0, false}); }));
    EXPECT_EQ(2.0, m_Field->GetBorderWidth());
    EXPECT_EQ((std::vector<double>{2, 1}), m_Field->GetBorderDashPattern().DashArray);

    // Colours read back as set; no colour leaves an empty array.
    EXPECT_TRUE(m_Field->SetBorderColor(ColorRGBT{0.6, 0.6, 0.6, false}));
    EXPECT_EQ((RawColorT{0.6, 0.6, 0.6}), m_Field->GetBorderColorRaw());
    EXPECT_FALSE(m_Field->SetBorderColor(ColorRGBT{0.6, 0.6, 0.6, false}));
    EXPECT_TRUE(m_Field->SetBGColor(ColorRGBT{1, 1, 0, false}));
    EXPECT_EQ(1.0, m_Field->GetBGColor().Green);
    EXPECT_TRUE(m_Field->SetBorderColor(ColorRGBT()));
    EXPECT_TRUE(m_Field->GetBorderColorRaw().empty());
    EXPECT_TRUE(m_Field->GetBorderColor().NoColor);

    const std::string path = FilePath("border.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    const std::string json = Qpdf("--json --json-key=qpdf " + path);
    EXPECT_NE(std::string::npos, json.find("\"/BC\": []")) << json;
    EXPECT_NE(std::string::npos, json.find("\"/BG\": [")) << json;
    EXPECT_NE(std::string::npos, json.find("\"/W\": 2")) << json;
}

// The frame of a generated appearance on a widget 100 wide and 20 high.
TEST_F(FormFieldLookTest, FrameDrawsBackgroundBorderAndClip)
{
    const struct {
        const char* name;
        Style style;
        double width;
        RawColorT border, background;
        std::uint16_t rotation;
        const char* ops;
        std::array<double, 4> box;
        std::array<double, 6> matrix;
    } cases[] = {
        {"background only", Style::S, 1, {}, {1}, 0, "0 0 100 20 re n 1 g 0 0 100 20 re f", {0, 0, 100, 20},
         {1, 0, 0, 1, 0, 0}},
        {"solid", Style::S, 1, {0}, {}, 0, "0 0 100 20 re n 1 w 0 G 0.5 0.5 99 19 re S 1 1 98 18 re W n",
         {0, 0, 100, 20}, {1, 0, 0, 1, 0, 0}},
        {"wide border", Style::S, 30, {0}, {}, 0, "0 0 100 20 re n 10 w 0 G 5 5 90 10 re S 10 10 80 0 re W n",
         {0, 0, 100, 20}, {1, 0, 0, 1, 0, 0}},
        {"dashed", Style::D, 2, {0}, {}, 0, "0 0 100 20 re n 2 w 0 G [ 3 ] 0 d 1 1 98 18 re S 2 2 96 16 re W n",
         {0, 0, 100, 20}, {1, 0, 0, 1, 0, 0}},
        {"beveled", Style::B, 2, {0.5}, {}, 0,
         "0 0 100 20 re n 2 w 0.6 G 1 1 98 18 re S q 0.4 G 0 0 m 2 2 l 98 2 l 98 18 l 100 20 l 100 0 l h W n "
         "1 1 98 18 re S Q 2 2 96 16 re W n",
         {0, 0, 100, 20}, {1, 0, 0, 1, 0, 0}},
        {"inset", Style::I, 2, {0.5}, {}, 0,
         "0 0 100 20 re n 2 w 0.4 G 1 1 98 18 re S q 0.6 G 0 0 m 2 2 l 98 2 l 98 18 l 100 20 l 100 0 l h W n "
         "1 1 98 18 re S Q 2 2 96 16 re W n",
         {0, 0, 100, 20}, {1, 0, 0, 1, 0, 0}},
        {"underline", Style::U, 1, {0, 0, 1}, {}, 0, "0 0 100 20 re n 1 w 0 0 1 RG 0 J 0 0.5 m 100 0.5 l S 1 1 98 18 re W n",
         {0, 0, 100, 20}, {1, 0, 0, 1, 0, 0}},
        {"rotated 90", Style::S, 1, {}, {}, 90, "0 0 20 100 re n", {0, 0, 20, 100}, {0, -1, 1, 0, 0, 20}},
        {"rotated 180", Style::S, 1, {}, {}, 180, "0 0 100 20 re n", {0, 0, 100, 20}, {-1, 0, 0, -1, 100, 20}},
        {"rotated 270", Style::S, 1, {}, {}, 270, "0 0 20 100 re n", {0, 0, 20, 100}, {0, 1, -1, 0, 100, 0}},
        // Turned back upright, the form loses its turn.
        {"upright again", Style::S, 1, {}, {}, 0, "0 0 100 20 re n", {0, 0, 100, 20}, {1, 0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldHandle widget = m_Field->GetWidgetADP();
        widget->BS = ADP::Dictionary_BorderStylePtr(new ADP::Dictionary_BorderStyle());
        widget->BS->s = c.style;
        widget->BS->W = c.width;
        widget->MK =
            ADP::Dictionary_AppearanceCharacteristicsPtr(new ADP::Dictionary_AppearanceCharacteristics());
        widget->MK->BC_Present = !c.border.empty();
        widget->MK->BC = c.border;
        widget->MK->BG_Present = !c.background.empty();
        widget->MK->BG = c.background;
        m_Field->SetRotation(CEL::RightAnglesDegs(c.rotation, true));
        ADP::Content::Operators ops;
        EXPECT_EQ(c.ops, Frame(ops));
        EXPECT_EQ(c.box, Normal()->BBox);
        EXPECT_EQ(c.matrix, Normal()->Matrix);
        // The form's resources are a copy of /DR.
        EXPECT_EQ(FontNames(DR()), FontNames(Normal()->Resources));
        EXPECT_NE(DR().GetRef(), Normal()->Resources.GetRef());
    }
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
