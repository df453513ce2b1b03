// Radio groups: new groups and further buttons as peers read them, the
// names of a button, checking under the two radio flags, reset, the
// exported value, the generated streams (circles, square widgets, drawing
// beside pdftoppm) and the setters that regenerate them.
#include <functional>
#include <sstream>

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/ButtonTestSupport.h"
#include "pdl/dal/forms/RadioButton.h"
#include "pdl/dal/rendering/PeerSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
using namespace ButtonTesting;
typedef FormField::Flag Flag;
typedef ADP::Memory::SwapablePtr<ADP::Name> NameHandle;

// The normal on stream of a new 20 by 20 button: white disc, gray circle
// through the middle of the border, the inner clip and the gray dot.
const char* const DotStream =
    "0 0 20 20 re n 1 1 1 rg 0 10 m 0 15.52 4.48 20 10 20 c 15.52 20 20 15.52 20 10 c 20 4.48 15.52 0 10 0 c "
    "4.48 0 0 4.48 0 10 c h f 1 w 0.6 0.6 0.6 RG 0.5 10 m 0.5 15.244 4.756 19.5 10 19.5 c 15.244 19.5 19.5 "
    "15.244 19.5 10 c 19.5 4.756 15.244 0.5 10 0.5 c 4.756 0.5 0.5 4.756 0.5 10 c h S 1 1 18 18 re W n 0.4 g "
    "6.4 10 m 6.4 11.9872 8.0128 13.6 10 13.6 c 11.9872 13.6 13.6 11.9872 13.6 10 c 13.6 8.0128 11.9872 6.4 "
    "10 6.4 c 8.0128 6.4 6.4 8.0128 6.4 10 c f";

// Every "appearancestate" of qpdf's form listing, in order.
std::string AppearanceStates(const std::string& json)
{
    std::string states;
    const std::string key = "\"appearancestate\": \"";
    for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        const std::size_t from = at + key.size();
        states += (states.empty() ? "" : " ") + json.substr(from, json.find('"', from) - from);
    }
    return states;
}

class RadioButtonTest : public DalTest {
protected:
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
    // A group (object 5, a radio group unless `field` gives /Ff) of three
    // 20 by 20 widgets 6, 7 and 8 on one page, side by side from x 10;
    // `field` adds to the group, `widgets` to each
    // widget (%s becomes A, B, C). Object 10 draws a black square, 11
    // nothing.
    RadioButton::Ptr Group(const std::string& field, const std::string& widgets)
    {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 100 40] >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [6 0 R 7 0 R 8 0 R] >>")
            .Obj(5, std::string("<< /FT /Btn /T (choice) /Kids [6 0 R 7 0 R 8 0 R] ") +
                        (field.find("/Ff") == std::string::npos ? "/Ff 32768 " : "") + field + " >>");
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            std::string own = widgets;
            for (std::size_t at = own.find("%s"); at != std::string::npos; at = own.find("%s"))
                own.replace(at, 2, names[i]);
            const std::string x0 = std::to_string(10 + 30 * i), x1 = std::to_string(30 + 30 * i);
            pdf.Obj(6 + i, "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [" + x0 + " 10 " + x1 +
                               " 30] /P 3 0 R " + own + " >>");
        }
        pdf.Stream(10, "/Subtype /Form /BBox [0 0 20 20]", "0 g 5 5 10 10 re f")
            .Stream(11, "/Subtype /Form /BBox [0 0 20 20]", "")
            .XRef("/Size 12 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text());
        return Button(6);
    }
    RadioButton::Ptr Button(COS::ObjNo widget)
    {
        Core& core = *m_Doc->GetCore();
        const FormField::Ptr made =
            FormField::Create(m_Doc->GetCore(), m_Doc->GetPage(1)->GetPageADP(),
                              FieldHandle(core.DocumentADP.GetObjectPtr(COS::ObjID(5, 0))),
                              FieldHandle(core.DocumentADP.GetObjectPtr(COS::ObjID(widget, 0))));
        return boost::dynamic_pointer_cast<RadioButton>(made);
    }
    FieldHandle Object(COS::ObjNo number)
    {
        return FieldHandle(m_Doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(number, 0)));
    }
    std::string StatesShown()
    {
        std::string shown;
        for (COS::ObjNo w : {6, 7, 8})
            shown += (shown.empty() ? "" : " ") + NameOf(Object(w)->AS);
        return shown;
    }

    Document::Ptr m_Doc;
};

// Three buttons made through the page: one group with the states 0, 1 and
// 2; checking the second shows it alone, and it cannot be switched off.
TEST_F(RadioButtonTest, NewGroupOfThree)
{
    m_Doc = NewDocument();
    const Page::Ptr page = m_Doc->GetPage(1);
    const RadioButton::Ptr first = page->AddRadioButton(u"choice", PDL::RectAltUS(100, 100, 120, 120));
    const RadioButton::Ptr second = page->AddRadioButton(first, PDL::RectAltUS(130, 100, 150, 120));
    const RadioButton::Ptr third = page->AddRadioButton(first, PDL::RectAltUS(160, 100, 180, 120));
    FieldHandle field = first->GetFieldADP();
    EXPECT_EQ(49152, field->Ff->m_Value);
    ASSERT_EQ(3u, field->Kids.size());
    // The automatic size of the first button fixes the group's DA.
    EXPECT_EQ("/ZaDb 21.6 Tf 0.00392 0.70588 0.96078 rg ", field->DA->m_Value);
    const RadioButton::Ptr buttons[] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        const FieldHandle widget = buttons[i]->GetWidgetADP();
        EXPECT_EQ(RadioButton::OnStateName{std::to_string(i)}, RadioButton::GetOnStateName(field, widget));
        for (Look look : {Look::Normal, Look::Rollover, Look::Down})
            EXPECT_EQ(std::to_string(i) + " Off", Keys(widget, look));
        EXPECT_EQ("Off", NameOf(widget->AS));
        EXPECT_FALSE(buttons[i]->IsChecked());
    }
    EXPECT_EQ(DotStream, ContentOf(StreamOf(first->GetWidgetADP(), Look::Normal, "0")));
    EXPECT_EQ(2u, first->GetFieldsSameGroup().size());

    second->SetChecked(true);
    EXPECT_EQ("1", NameOf(field->V));
    EXPECT_TRUE(second->IsChecked());
    EXPECT_FALSE(first->IsChecked());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { second->SetChecked(false); }));
    EXPECT_EQ("1", NameOf(field->V));
    // Already off: nothing to refuse.
    first->SetChecked(false);

    const std::string path = Saved("group.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_EQ("/Off /1 /Off", AppearanceStates(Qpdf("--json --json-key=acroform " + path)));
    const std::string shown = RunCommand(
        "mutool show -b " + path + " " +
        std::to_string(StreamOf(first->GetWidgetADP(), Look::Normal, "0").GetObjID().objNo));
    EXPECT_EQ(DotStream, Compact(shown));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { page->AddRadioButton(u"a.b", PDL::RectAltUS(0, 0, 9, 9)); }));
}

TEST_F(RadioButtonTest, NamesOfAButton)
{
    const struct {
        const char* field;
        const char* widgets;
        const char* second;
    } cases[] = {
        // The third kid is "2": the position when nothing else names it.
        {"", "", "1"},
        {"", "/AS /Off /AP << /N << /Off 11 0 R /Yes%s 11 0 R >> >>", "YesB"},
        {"", "/AS /Choice%s /AP << /N << /Off 11 0 R /Yes 11 0 R >> >>", "ChoiceB"},
        {"", "/AS /Off /AP << /N << /Off 11 0 R >> /R << /Off 11 0 R /2 11 0 R >> >>", "2"},
        // /V plays no part, unlike for check boxes.
        {"/V /Mine", "", "1"},
    };
    for (const auto& c : cases) {
        Group(c.field, c.widgets);
        EXPECT_EQ(RadioButton::OnStateName{c.second}, RadioButton::GetOnStateName(Object(5), Object(7)))
            << c.widgets;
        m_Doc.reset();
    }

    // With /Opt: the text, then the position; /V compares with the position.
    RadioButton::Ptr button = Group("/Opt [(Apple) (Pear) (Plum)] /V /1", "");
    const RadioButton::Ptr pear = Button(7);
    EXPECT_EQ((RadioButton::OnStateName{"Pear", "1"}), RadioButton::GetOnStateName(Object(5), Object(7)));
    EXPECT_TRUE(pear->IsChecked());
    EXPECT_EQ(u"Pear", pear->GetExportedValue());
    pear->SetDefaultChecked(true);
    EXPECT_EQ("Pear", NameOf(Object(5)->DV));
    EXPECT_TRUE(pear->IsChecked());
    button.reset();
    m_Doc.reset();

    // Two texts for three widgets: every button fails with both counts.
    button = Group("/Opt [(a) (b)]", "");
    const CEL::Error error = LastError([&] { button->IsChecked(); });
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), error.GetCode());
    EXPECT_EQ(L"2", error.GetData(0));
    EXPECT_EQ(L"3", error.GetData(1));
}

// The fixture group: V /B with widgets A, B and C. Only B reads as checked;
// a reset through A shows every widget off, so no peer draws a dot.
TEST_F(RadioButtonTest, ResetShowsNoOldSelection)
{
    const RadioButton::Ptr a =
        Group("/V /B", "/AS /Off /AP << /N << /%s 10 0 R /Off 11 0 R >> >>");
    FieldHandle b = Object(7);
    b.MarkModified();
    b->AS = NameHandle(new ADP::Name("B"));
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(Button(7)->IsChecked());
    EXPECT_FALSE(Button(8)->IsChecked());
    EXPECT_TRUE(a->HasValue());

    a->Reset(false);
    EXPECT_TRUE(Object(5)->V.IsEmpty());
    EXPECT_EQ("Off Off Off", StatesShown());
    const std::string path = Saved("reset.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    RgbImage poppler, mupdf;
    ASSERT_TRUE(Rendering::Testing::PdftoppmPage(path, 1, 72, FilePath("p"), poppler));
    ASSERT_TRUE(Rendering::Testing::MutoolPage(path, 1, 72, FilePath("m"), mupdf));
    for (COS::ObjNo w : {6, 7, 8}) {
        const RadioButton::Ptr button = Button(w);
        const PDL::RectAltUS rect = button->GetRect();
        EXPECT_EQ(0, Marked(poppler, rect)) << w;
        EXPECT_EQ(0, Marked(mupdf, rect)) << w;
        EXPECT_EQ(0, Marked(Draw(*button, Look::Normal), PDL::RectAltUS(0, 0, 20, 20))) << w;
    }

    // With a default, the default button shows on and reads as checked.
    FieldHandle group = Object(5);
    group.MarkModified();
    group->V = NameHandle(new ADP::Name("A"));
    group->DV = NameHandle(new ADP::Name("C"));
    a->Reset(true);
    EXPECT_EQ("Off Off C", StatesShown());
    EXPECT_TRUE(Button(8)->IsChecked());
    // Nothing to remove: nothing changes, not even /AS.
    b = Object(7);
    b->AS = NameHandle(new ADP::Name("B"));
    a->Reset(false);
    EXPECT_EQ("Off B C", StatesShown());
}

TEST_F(RadioButtonTest, CheckingUnderTheRadioFlags)
{
    const struct {
        const char* flags;
        const char* before;  // the /AS of A, B, C before
        COS::ObjNo check;    // the widget checked
        const char* shown;   // the /AS after checking
        const char* uncheck; // the /AS after unchecking it, or "refused"
    } cases[] = {
        {"", "Off Off Off", 7, "Off X Off", "Off Off Off"},
        // Checking turns the others off; unchecking leaves them.
        {"", "X Off Z", 7, "Off X Off", "Off Off Off"},
        // A and B export the same name: they go on and off together.
        {"/Ff 33587200", "Off Off Off", 6, "X X Off", "Off Off Off"},
        {"/Ff 49152", "Off Off Off", 7, "Off X Off", "refused"},
    };
    for (const auto& c : cases) {
        // A and B have the state X; C has Z.
        Group(c.flags, "/AS /Off /AP << /N << /Off 11 0 R /X 11 0 R /Z 11 0 R >> >>");
        Object(8)->AP->N_Dictionary->Entries.erase("X");
        std::istringstream before(c.before);
        for (COS::ObjNo w : {6, 7, 8}) {
            std::string state;
            before >> state;
            Object(w)->AS = NameHandle(new ADP::Name(state));
        }
        const RadioButton::Ptr button = Button(c.check);
        button->SetChecked(true);
        EXPECT_EQ("X", NameOf(Object(5)->V)) << c.flags;
        EXPECT_EQ(c.shown, StatesShown()) << c.flags;
        if (std::string(c.uncheck) == "refused") {
            EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { button->SetChecked(false); }));
            EXPECT_EQ("X", NameOf(Object(5)->V));
        } else {
            button->SetChecked(false);
            EXPECT_EQ("Off", NameOf(Object(5)->V));
            EXPECT_EQ(c.uncheck, StatesShown()) << c.flags;
        }
        m_Doc.reset();
    }
    // Read-only: refused even when nothing would change.
    const RadioButton::Ptr button = Group("/Ff 32769", "");
    for (bool checked : {false, true})
        EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { button->SetChecked(checked); }));
    EXPECT_TRUE(Object(5)->V.IsEmpty());
}

// Switching RadiosInUnison on shows every widget as the value says; off,
// the widgets that followed this one show off.
TEST_F(RadioButtonTest, UnisonFollowsTheValue)
{
    const RadioButton::Ptr a = Group("/V /X", "/AS /Off /AP << /N << /Off 11 0 R /X 11 0 R >> >>");
    FieldHandle c = Object(8);
    c->AP->N_Dictionary->Entries.erase("X");
    c->AP->N_Dictionary->Entries["Z"] = c->AP->N_Dictionary->Entries["Off"];
    Object(7)->AS = NameHandle(new ADP::Name("X"));
    a->SetFlag(Flag::RadiosInUnison, true);
    EXPECT_TRUE(a->GetFlag(Flag::RadiosInUnison));
    EXPECT_EQ("X X Off", StatesShown());
    a->SetFlag(Flag::RadiosInUnison, false);
    EXPECT_EQ("X Off Off", StatesShown());
    EXPECT_EQ(32768, Object(5)->Ff->m_Value);
    a->SetFlag(Flag::NoToggleToOff, true);
    EXPECT_TRUE(a->GetFlag(Flag::NoToggleToOff));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { a->GetFlag(Flag::Multiline); }));
}

// A new export name renames the button's state keys, its /AS and the value
// together, so that the saved button stays on; "Off" is refused.
TEST_F(RadioButtonTest, ExportedValueRenamesKeysStateAndValue)
{
    m_Doc = NewDocument();
    const Page::Ptr page = m_Doc->GetPage(1);
    const RadioButton::Ptr first = page->AddRadioButton(u"r", PDL::RectAltUS(10, 10, 30, 30));
    const RadioButton::Ptr second = page->AddRadioButton(first, PDL::RectAltUS(40, 10, 60, 30));
    second->SetChecked(true);
    second->SetExportedValue(u"Yes");
    const FieldHandle widget = second->GetWidgetADP();
    EXPECT_EQ("Yes", NameOf(FieldHandle(second->GetFieldADP())->V));
    EXPECT_EQ("Yes", NameOf(widget->AS));
    for (Look look : {Look::Normal, Look::Rollover, Look::Down})
        EXPECT_EQ("Off Yes", Keys(widget, look));
    EXPECT_EQ("0 Off", Keys(first->GetWidgetADP(), Look::Normal));
    EXPECT_TRUE(second->IsChecked());
    for (const std::u16string& refused : {std::u16string(), std::u16string(u"Off")})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { second->SetExportedValue(refused); }));

    const std::string path = Saved("renamed.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    const std::string json = Qpdf("--json --json-key=acroform " + path);
    EXPECT_EQ("/Off /Yes", AppearanceStates(json));
    EXPECT_NE(std::string::npos, json.find("\"value\": \"/Yes\"")) << json;
    const std::string shown =
        RunCommand("mutool show " + path + " " + std::to_string(widget.GetObjID().objNo) + " 2>&1");
    EXPECT_NE(std::string::npos, shown.find("/Yes")) << shown;
}

// A group with /Opt takes the first free "a" text; a merged group is split
// and stays one /Fields entry.
TEST_F(RadioButtonTest, FurtherButtonsOfOptAndMergedGroups)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [5 0 R] >>")
        .Obj(5, "<< /FT /Btn /Ff 49152 /T (r) /Opt [(a0)] /V /0 /Subtype /Widget /Rect [0 0 20 20] /P 3 0 R"
                " /AS /0 /MK << /BC [0 0 1] >> /AP << /N << /0 10 0 R /Off 10 0 R >> >> >>")
        .Stream(10, "/Subtype /Form /BBox [0 0 20 20]", "")
        .XRef("/Size 11 /Root 1 0 R");
    m_Doc = OpenBytes(pdf.Text());
    const RadioButton::Ptr merged = Button(5);
    ASSERT_TRUE(merged);
    const RadioButton::Ptr added = m_Doc->GetPage(1)->AddRadioButton(merged, PDL::RectAltUS(40, 0, 60, 20));
    const FieldHandle field = merged->GetFieldADP();
    ASSERT_EQ(2u, field->Kids.size());
    EXPECT_EQ((RadioButton::OnStateName{"a0", "0"}), RadioButton::GetOnStateName(field, merged->GetWidgetADP()));
    EXPECT_EQ((RadioButton::OnStateName{"a1", "1"}), RadioButton::GetOnStateName(field, added->GetWidgetADP()));
    EXPECT_EQ("1 Off", Keys(added->GetWidgetADP(), Look::Normal));
    EXPECT_TRUE(merged->IsChecked());
    EXPECT_FALSE(added->IsChecked());
    // Not a template widget: a square border and a cross.
    EXPECT_EQ(0u, ContentOf(StreamOf(added->GetWidgetADP(), Look::Normal, "1"))
                      .find("0 0 20 20 re n 1 w 0 0 1 RG 0.5 0.5 19 19 re S 1 1 18 18 re W n 0 0 m 20 20 l"));
    const Page::PageHandle page = m_Doc->GetPage(1)->GetPageADP();
    EXPECT_TRUE((*page->Annots.operator->())[0].ObjectA.GetRef() == merged->GetWidgetADP().GetRef());
    const ADP::Dictionary_InteractiveFormPtr form =
        ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>(m_Doc->GetCore()->Catalog)->AcroForm;
    EXPECT_EQ(1u, form->Fields.size());

    // With /Opt only /Opt takes a new text; the states stay positions.
    added->SetExportedValue(u"Pear");
    EXPECT_EQ((RadioButton::OnStateName{"Pear", "1"}), RadioButton::GetOnStateName(field, added->GetWidgetADP()));
    EXPECT_EQ(u"a0", merged->GetExportedValue());
    EXPECT_TRUE(QpdfChecks(Saved("split.pdf")));
}

// The look of the circle: sizes follow the widget, the DA size and the
// border; the square shape of other widgets darkens when pressed.
TEST_F(RadioButtonTest, StreamShapes)
{
    m_Doc = NewDocument();
    const RadioButton::Ptr button = m_Doc->GetPage(1)->AddRadioButton(u"r", PDL::RectAltUS(0, 0, 100, 60));
    // r 30 around (50, 30), u 5.8: the dot's radius 11.6, the halo's 23.2.
    const std::string down = ContentOf(button->CreateAppStm(Look::Down, true));
    EXPECT_EQ(0u, down.find("20 0 60 60 re n 1 1 1 rg 20 30 m")) << down;
    EXPECT_NE(std::string::npos, down.find("0.900392 0.970588 0.996078 rg 26.8 30 m")) << down;
    EXPECT_NE(std::string::npos, down.find("0.00392 0.70588 0.96078 rg 38.4 30 m")) << down;
    // Off and pressed: the halo and a lighter dot; off and normal: nothing.
    EXPECT_NE(std::string::npos, ContentOf(button->CreateAppStm(Look::Down, false)).find("0.601568 0.882352 0.984312 rg"));
    const std::string normalOff = ContentOf(button->CreateAppStm(Look::Normal, false));
    EXPECT_EQ(normalOff.size() - 3, normalOff.rfind("W n")) << normalOff;

    // A DA size of 6: the dot's radius 1 (t = 0.5).
    button->SetFontSize(6);
    EXPECT_NE(std::string::npos,
              ContentOf(StreamOf(button->GetWidgetADP(), Look::Normal, "0")).find("0.4 g 49 30 m"));
    // Turned by a quarter: the box upright, the circles at (30, 50).
    button->SetRotation(CEL::RightAnglesDegs(90, true));
    const FormHandle turned = button->CreateAppStm(Look::Normal, true);
    EXPECT_EQ((std::array<double, 4>{0, 0, 60, 100}), turned->BBox);
    EXPECT_EQ(0u, ContentOf(turned).find("0 20 60 60 re n 1 1 1 rg 0 50 m")) << ContentOf(turned);

    // Beveled: the whole circle lighter, its lower-right half darker; the
    // tones swap when pressed.
    ASSERT_TRUE(button->SetBorderStyle(ADP::Dictionary_BorderStyle::S::B));
    EXPECT_NE(std::string::npos, ContentOf(button->CreateAppStm(Look::Normal, true)).find("0.68 0.68 0.68 RG"));
    EXPECT_NE(std::string::npos, ContentOf(button->CreateAppStm(Look::Normal, true)).find("q 0.48 0.48 0.48 RG"));
    EXPECT_NE(std::string::npos, ContentOf(button->CreateAppStm(Look::Down, true)).find("q 0.68 0.68 0.68 RG"));

    // No template: square border, a cross through the whole widget, and a
    // darker background when pressed.
    FieldHandle widget = button->GetWidgetADP();
    widget->VarskAPTemplate = ADP::Dictionary_InteractiveForm_Field::AppearanceTemplate::None;
    button->SetRotation(CEL::RightAnglesDegs(0, true));
    ASSERT_TRUE(button->SetBorderStyle(ADP::Dictionary_BorderStyle::S::S));
    const std::string square = ContentOf(StreamOf(widget, Look::Down, "0"));
    EXPECT_EQ(0u, square.find("20 0 60 60 re n 0.8 0.8 0.8 rg 20 30 m")) << square;
    EXPECT_NE(std::string::npos, square.find("20.5 0.5 59 59 re S 21 1 58 58 re W n 0 0 m 100 60 l 0 60 m 100 0 l S"))
        << square;
    // The same value again: nothing regenerated.
    EXPECT_FALSE(button->SetBorderStyle(ADP::Dictionary_BorderStyle::S::S));
}

// Drawn as the normal one by pdftoppm, each appearance of a checked button
// matches our drawing; without stored streams we draw the same.
class RadioButtonDrawTest : public RadioButtonTest {
protected:
    void SetUp() override
    {
        // The dot is DeviceGray: drawn in gray of gamma 2.2, as pdftoppm does.
        ASSERT_TRUE(Initialize({Resources()}, m_Temp.Path().wstring(), nullptr, nullptr, ColorSpace::Gray22,
                               ColorSpace::SRGB, ColorSpace::CMYK, true)
                        .empty());
    }
};

TEST_F(RadioButtonDrawTest, DrawsLikePdftoppm)
{
    m_Doc = NewDocument();
    const PDL::RectAltUS rect(100, 100, 500, 500);
    const RadioButton::Ptr button = m_Doc->GetPage(1)->AddRadioButton(u"r", rect);
    ASSERT_TRUE(button->SetBorderWidth(5));
    button->SetChecked(true);
    for (Look look : {Look::Normal, Look::Rollover, Look::Down}) {
        FieldHandle widget = button->GetWidgetADP();
        widget.MarkModified();
        ADP::Dictionary_AppearancePtr ap = widget->AP;
        const StatesHandle normal = ap->N_Dictionary;
        ap->N_Dictionary = StatesOf(widget, look);
        const std::string path = Saved("look" + std::to_string(int(look)) + ".pdf");
        ap->N_Dictionary = normal;
        RgbImage peer;
        ASSERT_TRUE(Rendering::Testing::PdftoppmPage(path, 1, 72, FilePath("peer"), peer));
        const RgbImage ours = Draw(*button, look);
        // Every pixel off lies on a circle's edge, where the two rasterisers
        // cover curves apart: 1.6 % of this widget.
        EXPECT_LE(Differing(ours, peer, rect), 0.02) << int(look);
        if (getenv("QVT_DUMP")) {
            Rendering::Testing::WritePpm("/tmp/a73-ours" + std::to_string(int(look)) + ".ppm", ours);
            Rendering::Testing::WritePpm("/tmp/a73-peer" + std::to_string(int(look)) + ".ppm", peer);
        }
        EXPECT_GT(Marked(peer, rect), 50);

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
