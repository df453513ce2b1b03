// Push buttons: a new button as peers read it, captions and their fallback,
// the template colours, the action, rotation and the setters, and the three
// appearances drawn beside pdftoppm.
#include <regex>

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/forms/ButtonTestSupport.h"
#include "pdl/dal/forms/PushButton.h"
#include "pdl/dal/rendering/PeerSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
using namespace ButtonTesting;
typedef ADP::Dictionary_AppearanceCharacteristicsPtr MKHandle;
typedef ADP::Memory::SwapablePtr<ADP::TextString> TextHandle;

// The normal appearance of a new 80 by 20 button up to the caption: the
// light gray rounded background, the gray rounded border, the clip.
const char* const NormalFrame =
    "0 0 80 20 re n 0.83 0.83 0.83 rg 0 2.5 m 0 17.5 l 0 18.88 1.12 20 2.5 20 c 77.5 20 l 78.88 20 80 18.88 80 "
    "17.5 c 80 2.5 l 80 1.12 78.88 0 77.5 0 c 2.5 0 l 1.12 0 0 1.12 0 2.5 c h f 1 w 0.6 0.6 0.6 RG 0.5 2.5 m 0.5 "
    "17.5 l 0.5 18.604 1.396 19.5 2.5 19.5 c 77.5 19.5 l 78.604 19.5 79.5 18.604 79.5 17.5 c 79.5 2.5 l 79.5 1.396 "
    "78.604 0.5 77.5 0.5 c 2.5 0.5 l 1.396 0.5 0.5 1.396 0.5 2.5 c h S 1 1 78 18 re W n";
const char* const RolloverFill = "0.8470588235 0.9529411765 0.9960784314 rg";
const char* const DownStroke = "0.3215686275 0.7647058824 0.968627451 RG";

FormHandle Single(const FieldHandle& widget, Look look)
{
    const ADP::Dictionary_AppearancePtr ap = FieldHandle(widget)->AP;
    return look == Look::Normal ? ap->N : look == Look::Rollover ? ap->R : ap->D;
}

std::u16string Caption(const TextHandle& text) { return text.IsEmpty() ? u"(none)" : TextHandle(text)->m_Value; }

class PushButtonTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = NewDocument();
    }
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }
    std::string Saved(const std::string& name)
    {
        const std::string path = FilePath(name);
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        return path;
    }
    PushButton::Ptr NewButton(const PDL::RectAltUS& rect = PDL::RectAltUS(100, 100, 180, 120))
    {
        return m_Doc->GetPage(1)->AddPushButton(u"send", rect);
    }
    static MKHandle MK(const PushButton& button) { return FieldHandle(button.GetWidgetADP())->MK; }

    Document::Ptr m_Doc;
};

TEST_F(PushButtonTest, NewButtonAsPeersReadIt)
{
    const PushButton::Ptr button = NewButton();
    const FieldHandle field = button->GetFieldADP();
    ASSERT_TRUE(field.GetRef() == button->GetWidgetADP().GetRef());
    EXPECT_EQ(65536, field->Ff->m_Value);
    EXPECT_EQ("/Helv 10 Tf 0 0 0 rg ", field->DA->m_Value);
    EXPECT_EQ(4u, field->F);
    EXPECT_EQ(ADP::Dictionary_InteractiveForm_Field::HighlightingMode::P, field->H);
    EXPECT_EQ((std::vector<double>{0.6, 0.6, 0.6}), MK(*button)->BC);
    EXPECT_EQ((std::vector<double>{0.83, 0.83, 0.83}), MK(*button)->BG);
    EXPECT_TRUE(MK(*button)->CA.IsEmpty());
    EXPECT_EQ(ADP::Dictionary_InteractiveForm_Field::AppearanceTemplate::Gray, field->VarskAPTemplate);
    for (Look look : {Look::Normal, Look::Rollover, Look::Down})
        ASSERT_FALSE(Single(field, look).IsEmpty()) << int(look);
    EXPECT_EQ(0u, ContentOf(Single(field, Look::Normal)).find(NormalFrame)) << ContentOf(Single(field, Look::Normal));
    // Rolled over and pressed in the template's blue tones.
    EXPECT_NE(std::string::npos, ContentOf(Single(field, Look::Rollover)).find(RolloverFill));
    EXPECT_NE(std::string::npos, ContentOf(Single(field, Look::Down)).find(DownStroke));
    EXPECT_FALSE(button->HasValue());
    button->Reset(true);
    EXPECT_TRUE(button->GetAction() == nullptr);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { NewButton(PDL::RectAltUS(0, 0, 9, 9)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { m_Doc->GetPage(1)->AddPushButton(u"a.b", PDL::RectAltUS(0, 0, 9, 9)); }));

    const std::string path = Saved("new.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    const std::string shown = RunCommand("mutool show -b " + path + " " +
                                         std::to_string(Single(field, Look::Down).GetObjID().objNo));
    EXPECT_NE(std::string::npos, Compact(shown).find(DownStroke)) << shown;
}

// The caption is centred in the widget as pdftotext finds it; rollover and
// down captions fall back on the normal one, and a new normal caption first
// hands the old one to them.
TEST_F(PushButtonTest, Captions)
{
    const PushButton::Ptr button = NewButton();
    button->SetCaption(Look::Normal, L"Send");
    EXPECT_EQ(u"Send", Caption(MK(*button)->CA));
    EXPECT_EQ(u"", Caption(MK(*button)->RC));
    EXPECT_EQ(L"", button->GetCaption(Look::Down));
    const std::string path = Saved("caption.pdf");
    const std::string boxes = RunCommand("pdftotext -bbox " + path + " -");
    std::smatch page, word;
    ASSERT_TRUE(std::regex_search(boxes, page, std::regex("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"")));
    ASSERT_TRUE(std::regex_search(
        boxes, word,
        std::regex("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">Send<")))
        << boxes;
    // The layout engine centres the line's advance and its leading, which
    // puts the word's box within 1.5 of the middle.
    const double height = std::stod(page[2]);
    EXPECT_NEAR(140, (std::stod(word[1]) + std::stod(word[3])) / 2, 1.5) << boxes;
    EXPECT_NEAR(height - 110, (std::stod(word[2]) + std::stod(word[4])) / 2, 1.5) << boxes;

    // A button with the normal caption only.
    const PushButton::Ptr other = m_Doc->GetPage(1)->AddPushButton(u"other", PDL::RectAltUS(0, 0, 80, 20));
    MKHandle mk = MK(*other);
    mk->CA = TextHandle(new ADP::TextString());
    mk->CA->m_Value = u"Send";
    EXPECT_EQ(L"Send", other->GetCaption(Look::Rollover));
    const FormHandle down = Single(other->GetWidgetADP(), Look::Down);
    const std::string before = ContentOf(down);
    // In effect already: nothing is written.
    other->SetCaption(Look::Down, L"Send");
    EXPECT_TRUE(MK(*other)->AC.IsEmpty());
    other->SetCaption(Look::Normal, L"Go");
    EXPECT_EQ(u"Go", Caption(MK(*other)->CA));
    EXPECT_EQ(u"Send", Caption(MK(*other)->RC));
    EXPECT_EQ(u"Send", Caption(MK(*other)->AC));
    EXPECT_EQ(before, ContentOf(down));
    EXPECT_NE(std::string::npos, ContentOf(Single(other->GetWidgetADP(), Look::Normal)).find("(Go)"));

    // The icon alone: no caption is drawn.
    mk->TP = 1;
    other->CreateAppStms();
    EXPECT_EQ(std::string::npos, ContentOf(Single(other->GetWidgetADP(), Look::Normal)).find("TJ"));
    const CEL::Error wrong = LastError([&] { other->GetCaption(static_cast<Look>(3)); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), wrong.GetCode());
    EXPECT_EQ(L"3", wrong.GetData(0));

    // Without the stream of an appearance, a caption makes none.
    FieldHandle widget = other->GetWidgetADP();
    widget->AP->R = FormHandle();
    other->SetCaption(Look::Rollover, L"Over");
    EXPECT_TRUE(Single(widget, Look::Rollover).IsEmpty());
    EXPECT_EQ(L"Over", other->GetCaption(Look::Rollover));
}

// The blue tones need exactly the template's gray and light gray: changed
// colours draw as given until both are set back.
TEST_F(PushButtonTest, TemplateColoursOnlyForExactValues)
{
    const PushButton::Ptr button = NewButton();
    const FormHandle rollover = Single(button->GetWidgetADP(), Look::Rollover);
    ColorRGBT red, white, gray, light;
    red.Red = 1, red.NoColor = false;
    white.Red = white.Green = white.Blue = 1, white.NoColor = false;
    gray.Red = gray.Green = gray.Blue = 0.6, gray.NoColor = false;
    light.Red = light.Green = light.Blue = 0.83, light.NoColor = false;
    ASSERT_TRUE(button->SetBorderColor(red));
    ASSERT_TRUE(button->SetBGColor(white));
    EXPECT_EQ(std::string::npos, ContentOf(rollover).find(RolloverFill));
    EXPECT_NE(std::string::npos, ContentOf(rollover).find("1 1 1 rg")) << ContentOf(rollover);
    // Pressed without the template colours: the background darkened.
    EXPECT_NE(std::string::npos, ContentOf(Single(button->GetWidgetADP(), Look::Down)).find("0.8 0.8 0.8 rg"));
    ASSERT_TRUE(button->SetBorderColor(gray));
    ASSERT_TRUE(button->SetBGColor(light));
    EXPECT_NE(std::string::npos, ContentOf(rollover).find(RolloverFill)) << ContentOf(rollover);
    EXPECT_TRUE(Single(button->GetWidgetADP(), Look::Rollover).GetRef() == rollover.GetRef());

    // A gray border of one component is not the template's.
    MK(*button)->BC = {0.6};
    button->CreateAppStms();
    EXPECT_EQ(std::string::npos, ContentOf(rollover).find(RolloverFill));
}

// An action set on the button reads back with its type and target; null
// removes /A.
TEST_F(PushButtonTest, Action)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(4, "<< /S /SubmitForm /F << /FS /URL /F (https://example.com/submit) >> /Flags 4 >>")
        .XRef("/Size 5 /Root 1 0 R");
    m_Doc = OpenBytes(pdf.Text());
    const Core::Ptr core = m_Doc->GetCore();
    const Action::Ptr submit =
        Action::Create(Action::DictionaryPtr(core->DocumentADP.GetObjectPtr(COS::ObjID(4, 0))), core);
    const PushButton::Ptr button = NewButton();
    button->SetAction(submit);
    const Action::Ptr read = button->GetAction();
    ASSERT_TRUE(read != nullptr);
    EXPECT_EQ(Action::Type::SubmitForm, read->GetType());
    const std::string path = Saved("action.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    const std::string widget =
        Qpdf("--show-object=" + std::to_string(button->GetWidgetADP().GetObjID().objNo) + " " + path);
    // Kept as read: the same dictionary, with its target.
    const Action::DictionaryPtr stored = FieldHandle(button->GetWidgetADP())->A;
    const std::string action =
        stored.IsIndirect() ? Qpdf("--show-object=" + std::to_string(stored.GetObjID().objNo) + " " + path) : widget;
    EXPECT_NE(std::string::npos, action.find("/S /SubmitForm")) << widget << action;
    EXPECT_NE(std::string::npos, action.find("(https://example.com/submit)")) << widget << action;

    button->SetAction(Action::Ptr());
    EXPECT_TRUE(FieldHandle(button->GetWidgetADP())->A.IsEmpty());
    button->SetAction(Action::Ptr());
    EXPECT_TRUE(button->GetAction() == nullptr);
}

TEST_F(PushButtonTest, GeometryAndSetters)
{
    const PushButton::Ptr button = NewButton(PDL::RectAltUS(0, 0, 100, 20));
    const FormHandle normal = Single(button->GetWidgetADP(), Look::Normal);
    // Turned: the box upright, the matrix turning it onto the widget.
    button->SetRotation(CEL::RightAnglesDegs(90, true));
    button->CreateAppStms();
    EXPECT_EQ((std::array<double, 6>{0, -1, 1, 0, 0, 20}), normal->Matrix);
    EXPECT_EQ((std::array<double, 4>{0, 0, 20, 100}), normal->BBox);
    button->SetRotation(CEL::RightAnglesDegs(0, true));
    button->CreateAppStms();
    EXPECT_EQ((std::array<double, 6>{1, 0, 0, 1, 0, 0}), normal->Matrix);

    // A move keeps the streams; a new size rebuilds them in place.
    const std::string before = ContentOf(normal);
    button->SetRect(PDL::RectAltUS(50, 50, 150, 70));
    EXPECT_EQ(before, ContentOf(normal));
    button->SetRect(PDL::RectAltUS(50, 50, 150, 90));
    EXPECT_EQ(0u, ContentOf(normal).find("0 0 100 40 re n")) << ContentOf(normal);
    EXPECT_TRUE(Single(button->GetWidgetADP(), Look::Normal).GetRef() == normal.GetRef());
    EXPECT_FALSE(button->SetFontSize(10));

    // No colours: no background, no border and no clip.
    ColorRGBT none;
    ASSERT_TRUE(button->SetBorderColor(none));
    ASSERT_TRUE(button->SetBGColor(none));
    const std::string bare = ContentOf(normal);
    EXPECT_EQ(0u, bare.find("0 0 100 40 re n /Tx BMC")) << bare;
    // A border wider than half the height is cut to it.
    ASSERT_TRUE(button->SetBorderColor(ColorRGBT{0, 0, 1, false}));
    ASSERT_TRUE(button->SetBorderWidth(50));
    EXPECT_NE(std::string::npos, ContentOf(normal).find("20 w 0 0 1 RG")) << ContentOf(normal);
}

// Each appearance drawn by us matches pdftoppm drawing that stream as the
// normal one; without stored streams we draw the same.
TEST_F(PushButtonTest, DrawsLikePdftoppm)
{
    const PDL::RectAltUS rect(100, 100, 500, 300);
    const PushButton::Ptr button = NewButton(rect);
    button->SetCaption(Look::Normal, L"Send");
    ASSERT_TRUE(button->SetBorderWidth(5));
    for (Look look : {Look::Normal, Look::Rollover, Look::Down}) {
        FieldHandle widget = button->GetWidgetADP();
        widget.MarkModified();
        ADP::Dictionary_AppearancePtr ap = widget->AP;
        const FormHandle normal = ap->N;
        ap->N = Single(widget, look);
        const std::string path = Saved("look" + std::to_string(int(look)) + ".pdf");
        ap->N = normal;
        RgbImage peer;
        ASSERT_TRUE(Rendering::Testing::PdftoppmPage(path, 1, 72, FilePath("peer"), peer));
        const RgbImage ours = Draw(*button, look);
        EXPECT_LE(Differing(ours, peer, rect), 0.01) << int(look);

        const ADP::Dictionary_AppearancePtr kept = widget->AP;
        widget->AP = ADP::Dictionary_AppearancePtr();
        const RgbImage generated = Draw(*button, look);
        widget->AP = kept;
        EXPECT_EQ(ours.pixels, generated.pixels) << int(look);
    }
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
