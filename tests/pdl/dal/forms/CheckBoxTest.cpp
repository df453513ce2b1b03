// Check boxes: new boxes and further widgets as peers read them, the
// on-state rules, the checked, default and exported state, reset, the
// generated streams (mark, rotation, drawing beside pdftoppm) and the
// setters that patch or regenerate them.
#include <algorithm>
#include <cmath>
#include <functional>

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
#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/rendering/PeerSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
using Rendering::Testing::RgbImage;
using namespace ButtonTesting;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;
typedef FormField::Appearance Look;

// The normal "Yes" stream of a new 20 by 20 box: background, border, inner
// clip and the gray check mark.
const char* const MarkStream =
    "0 0 20 20 re n 1 1 1 rg 0 0 20 20 re f 1 w 0.6 0.6 0.6 RG 0.5 0.5 19 19 re S 1 1 18 18 re W n 0.4 g "
    "1.036 10.36 m 3.592 12.88 l 8.74 7.804 l 16.3 15.436 l 18.82 12.88 l 8.632 2.692 l f";

class CheckBoxTest : public DalTest {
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
    // A document with one check-box field (object 5) and its widget (object
    // 6, 20 by 20 on page 3) carrying the entries given; object 10 is an
    // empty form for any state an appearance names; `more` adds objects.
    CheckBox::Ptr OneBox(const std::string& field, const std::string& widget,
                         const std::function<void(PdfText&)>& more = nullptr)
    {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [6 0 R] >>")
            .Obj(5, "<< /FT /Btn /T (c) /Kids [6 0 R] " + field + " >>")
            .Obj(6, "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [0 0 20 20] /P 3 0 R " + widget + " >>")
            .Stream(10, "/Subtype /Form /BBox [0 0 20 20]", "");
        if (more)
            more(pdf);
        pdf.XRef("/Size 20 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text());
        return Wrap(5, 6);
    }
    CheckBox::Ptr Wrap(COS::ObjNo field, COS::ObjNo widget)
    {
        Core& core = *m_Doc->GetCore();
        const FormField::Ptr made =
            FormField::Create(m_Doc->GetCore(), m_Doc->GetPage(1)->GetPageADP(),
                              FieldHandle(core.DocumentADP.GetObjectPtr(COS::ObjID(field, 0))),
                              FieldHandle(core.DocumentADP.GetObjectPtr(COS::ObjID(widget, 0))));
        return boost::dynamic_pointer_cast<CheckBox>(made);
    }
    Document::Ptr m_Doc;
};

TEST_F(CheckBoxTest, NewBoxIsTwoObjectsWithBothStatesEverywhere)
{
    m_Doc = NewDocument();
    const Page::Ptr page = m_Doc->GetPage(1);
    const CheckBox::Ptr box = page->AddCheckBox(u"agree", PDL::RectAltUS(100, 100, 120, 120));
    const FieldHandle field = box->GetFieldADP(), widget = box->GetWidgetADP();
    ASSERT_FALSE(field.GetRef() == widget.GetRef());
    EXPECT_EQ(1u, field->Kids.size());
    EXPECT_EQ("/ZaDb 0 Tf 0.00392 0.70588 0.96078 rg ", field->DA->m_Value);
    EXPECT_EQ("Off", NameOf(widget->AS));
    EXPECT_EQ(ADP::Dictionary_InteractiveForm_Field::HighlightingMode::P, widget->H);
    for (Look look : {Look::Normal, Look::Rollover, Look::Down})
        EXPECT_EQ("Off Yes", Keys(widget, look));
    EXPECT_EQ(MarkStream, ContentOf(StreamOf(widget, Look::Normal, "Yes")));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_FALSE(box->HasValue());
    EXPECT_EQ(u"Yes", box->GetExportedValue());
    EXPECT_EQ(CheckBox::OnStateName{"Yes"}, CheckBox::GetOnStateName(field, widget));
    EXPECT_TRUE(box->GetFieldsSameGroup().empty());
    // Automatic size: twelve mark units.
    EXPECT_NEAR(21.6, box->GetFontSize(), 1e-9);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { page->AddCheckBox(u"a.b", PDL::RectAltUS(0, 0, 9, 9)); }));

    // The other five streams: the highlight square in the text colour
    // lightened by 10 (rollover, down), the mark in the text colour (on),
    // lightened by 2.5 (down off); nothing more on the normal off stream.
    const std::string frame = "0 0 20 20 re n 1 1 1 rg 0 0 20 20 re f 1 w 0.6 0.6 0.6 RG 0.5 0.5 19 19 re S "
                              "1 1 18 18 re W n";
    const std::string square = " 0.900392 0.970588 0.996078 rg 2.8 2.8 14.4 14.4 re f";
    const std::string mark = " 1.036 10.36 m 3.592 12.88 l 8.74 7.804 l 16.3 15.436 l 18.82 12.88 l 8.632 2.692 l f";
    const struct {
        Look look;
        const char* state;
        std::string content;
    } streams[] = {
        {Look::Normal, "Off", frame},
        {Look::Rollover, "Off", frame + square},
        {Look::Rollover, "Yes", frame + square + " 0.00392 0.70588 0.96078 rg" + mark},
        {Look::Down, "Off", frame + square + " 0.601568 0.882352 0.984312 rg" + mark},
        {Look::Down, "Yes", frame + square + " 0.00392 0.70588 0.96078 rg" + mark},
    };
    for (const auto& s : streams)
        EXPECT_EQ(s.content, ContentOf(StreamOf(widget, s.look, s.state))) << int(s.look) << s.state;

    const std::string path = Saved("new.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    const std::string shown = RunCommand(
        "mutool show -b " + path + " " + std::to_string(StreamOf(widget, Look::Normal, "Yes").GetObjID().objNo));
    EXPECT_EQ(MarkStream, Compact(shown));
    const std::string json = Qpdf("--json --json-key=acroform " + path);
    EXPECT_NE(std::string::npos, json.find("\"fullname\": \"agree\"")) << json;
}

// A further widget on page 2 shares the value; checking shows the mark on
// both pages in pdftoppm and mutool.
TEST_F(CheckBoxTest, FurtherWidgetSharesTheValueAcrossPages)
{
    m_Doc = NewDocument();
    const Page::Ptr first = m_Doc->GetPage(1);
    const Page::Ptr second = m_Doc->AddPage(2);
    const PDL::RectAltUS rect(100, 100, 120, 120);
    const CheckBox::Ptr box = first->AddCheckBox(u"agree", rect);
    const CheckBox::Ptr other = second->AddCheckBox(box, rect);
    FieldHandle field = box->GetFieldADP();
    ASSERT_EQ(2u, field->Kids.size());
    EXPECT_TRUE(field->Kids[1].GetRef() == other->GetWidgetADP().GetRef());
    const Page::PageHandle page2 = second->GetPageADP();
    ASSERT_EQ(1u, page2->Annots->size());
    EXPECT_TRUE((*page2->Annots.operator->())[0].ObjectA.GetRef() == other->GetWidgetADP().GetRef());
    EXPECT_EQ(1u, ADP::Dictionary_InteractiveFormPtr(ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>(
                                                         m_Doc->GetCore()->Catalog)->AcroForm)->Fields.size());
    EXPECT_EQ("Off Yes", Keys(other->GetWidgetADP(), Look::Down));
    ASSERT_EQ(1u, box->GetFieldsSameGroup().size());
    EXPECT_TRUE(box->GetFieldsSameGroup()[0]->GetPageADP().GetRef() == page2.GetRef());

    other->SetChecked(true);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ("Yes", NameOf(field->V));
    const std::string path = Saved("two.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    const std::string json = Qpdf("--json --json-key=acroform " + path);
    std::size_t states = 0;
    for (std::size_t at = json.find("\"appearancestate\": \"/Yes\""); at != std::string::npos;
         at = json.find("\"appearancestate\": \"/Yes\"", at + 1))
        ++states;
    EXPECT_EQ(2u, states) << json;
    for (int p : {1, 2}) {
        RgbImage poppler, mupdf;
        ASSERT_TRUE(Rendering::Testing::PdftoppmPage(path, p, 72, FilePath("p" + std::to_string(p)), poppler));
        ASSERT_TRUE(Rendering::Testing::MutoolPage(path, p, 72, FilePath("m" + std::to_string(p)), mupdf));
        EXPECT_GT(Marked(poppler, rect), 20) << p;
        EXPECT_GT(Marked(mupdf, rect), 20) << p;
    }
}

// A box merged with its widget is split for a second widget and stays one
// entry of /Fields; with /Opt the new widget takes the next index.
TEST_F(CheckBoxTest, SplittingAMergedBoxKeepsOneFieldsEntry)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [5 0 R] >>")
        .Obj(5, "<< /FT /Btn /T (c) /Opt [(x)] /V /0 /Subtype /Widget /Rect [0 0 20 20] /P 3 0 R /AS /0"
                " /AP << /N << /0 10 0 R /Off 10 0 R >> >> >>")
        .Stream(10, "/Subtype /Form /BBox [0 0 20 20]", "")
        .XRef("/Size 11 /Root 1 0 R");
    m_Doc = OpenBytes(pdf.Text());
    const CheckBox::Ptr merged = Wrap(5, 5);
    ASSERT_TRUE(merged);
    EXPECT_EQ((CheckBox::OnStateName{"x", "0"}), CheckBox::GetOnStateName(merged->GetFieldADP(),
                                                                          merged->GetWidgetADP()));
    const CheckBox::Ptr added = m_Doc->GetPage(1)->AddCheckBox(merged, PDL::RectAltUS(40, 0, 60, 20));
    const FieldHandle field = merged->GetFieldADP();
    EXPECT_EQ(2u, field->Kids.size());
    EXPECT_EQ(2u, field->Opt->size());
    EXPECT_EQ((CheckBox::OnStateName{"x", "1"}), CheckBox::GetOnStateName(field, added->GetWidgetADP()));
    EXPECT_EQ("0 Off", Keys(merged->GetWidgetADP(), Look::Normal));
    EXPECT_EQ("1 Off", Keys(added->GetWidgetADP(), Look::Normal));
    EXPECT_TRUE(merged->IsChecked());
    EXPECT_FALSE(added->IsChecked());
    EXPECT_EQ("Off", NameOf(FieldHandle(added->GetWidgetADP())->AS));
    const ADP::Dictionary_InteractiveFormPtr form =
        ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>(m_Doc->GetCore()->Catalog)->AcroForm;
    EXPECT_EQ(1u, form->Fields.size());
    const std::string path = Saved("split.pdf");
    EXPECT_TRUE(QpdfChecks(path));
}

TEST_F(CheckBoxTest, OnStateRules)
{
    const struct {
        const char* field;
        const char* widget;
        const char* state;
    } cases[] = {
        // Nothing to go by.
        {"", "", "Yes"},
        {"", "/AS /Off /AP << /N << /Off 10 0 R /On 10 0 R >> >>", "On"},
        {"", "/AS /Off /AP << /N << /Accept 10 0 R /Off 10 0 R /Yes 10 0 R >> >>", "Accept"},
        {"", "/AS /Off /AP << /N << /Off 10 0 R >> /R << /Off 10 0 R /1 10 0 R >> >>", "1"},
        // A single stream has no state names.
        {"", "/AP << /N 10 0 R /D << /Off 10 0 R /Down 10 0 R >> >>", "Down"},
        {"", "/AS /Mine /AP << /N << /Off 10 0 R /Yes 10 0 R >> >>", "Mine"},
        // The field's own value before the widget; "Off" is no state.
        {"/V /On", "/AS /Yes /AP << /N << /Off 10 0 R /Yes 10 0 R >> >>", "On"},
        {"/V /Off", "/AS /Off /AP << /N << /off 10 0 R /Off 10 0 R >> >>", "off"},
    };
    for (const auto& c : cases) {
        const CheckBox::Ptr box = OneBox(c.field, c.widget);
        ASSERT_TRUE(box);
        EXPECT_EQ(CheckBox::OnStateName{c.state}, CheckBox::GetOnStateName(box->GetFieldADP(), box->GetWidgetADP()))
            << c.field << " | " << c.widget;
        m_Doc.reset();
    }

    // V before AS and AP: checked, and unchecking adds the "On" streams.
    const CheckBox::Ptr box =
        OneBox("/V /On", "/AS /Yes /AP << /N << /Off 10 0 R /Yes 10 0 R >> /D << /Off 10 0 R >> >>");
    EXPECT_TRUE(box->IsChecked());
    box->SetChecked(false);
    const FieldHandle widget = box->GetWidgetADP();
    EXPECT_EQ("Off", NameOf(widget->AS));
    EXPECT_EQ("Off", NameOf(FieldHandle(box->GetFieldADP())->V));
    EXPECT_EQ("Off On Yes", Keys(widget, Look::Normal));
    EXPECT_EQ("Off On", Keys(widget, Look::Rollover));
    EXPECT_EQ("Off On", Keys(widget, Look::Down));
    // The stored streams stay as they were.
    EXPECT_TRUE(StreamOf(widget, Look::Normal, "Off").GetObjID() == COS::ObjID(10, 0));
    EXPECT_TRUE(QpdfChecks(Saved("unchecked.pdf")));
}

// Widgets of one field whose own /N states differ (a group of boxes, two
// sharing a state): each widget's on-state is its own, whatever /V holds;
// checking one sets /V to its state and turns on exactly the widgets of that
// state, adding no stream; a widget reads checked where /V names its own
// state, and a reset shows the widgets of the state /DV names.
TEST_F(CheckBoxTest, WidgetsOfSeveralOnStatesTurnOnByTheirOwn)
{
    const auto others = [](PdfText& pdf) {
        pdf.Obj(7, "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [30 0 50 20] /P 3 0 R /AS /Off"
                   " /AP << /N << /B 10 0 R /Off 10 0 R >> /D << /B 10 0 R /Off 10 0 R >> >> >>")
            .Obj(8, "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [60 0 80 20] /P 3 0 R /AS /B"
                    " /AP << /N << /B 10 0 R /Off 10 0 R >> /D << /B 10 0 R /Off 10 0 R >> >> >>");
    };
    const CheckBox::Ptr a = OneBox("/V /B /Kids [6 0 R 7 0 R 8 0 R]",
                                   "/AS /Off /AP << /N << /A 10 0 R /Off 10 0 R >> /D << /A 10 0 R /Off 10 0 R >> >>",
                                   others);
    const CheckBox::Ptr b = Wrap(5, 7), b2 = Wrap(5, 8);
    const std::vector<CheckBox::Ptr> boxes = {a, b, b2};
    const FieldHandle field = a->GetFieldADP();
    const auto states = [&] {
        std::string out;
        for (const CheckBox::Ptr& box : boxes)
            out += (out.empty() ? "" : " ") + NameOf(FieldHandle(box->GetWidgetADP())->AS) +
                   (box->IsChecked() ? "+" : "-");
        return out + " V " + NameOf(field->V);
    };
    for (const auto& named : {std::make_pair(a, "A"), std::make_pair(b, "B"), std::make_pair(b2, "B")})
        EXPECT_EQ(CheckBox::OnStateName{named.second},
                  CheckBox::GetOnStateName(field, named.first->GetWidgetADP()));
    EXPECT_EQ("Off- Off+ B+ V B", states());

    a->SetChecked(true);
    EXPECT_EQ("A+ Off- Off- V A", states());
    b2->SetChecked(true);
    EXPECT_EQ("Off- B+ B+ V B", states());
    b->SetChecked(false);
    EXPECT_EQ("Off- Off- Off- V Off", states());
    for (const CheckBox::Ptr& box : boxes) {
        for (Look look : {Look::Normal, Look::Down})
            EXPECT_EQ(box == a ? "A Off" : "B Off", Keys(box->GetWidgetADP(), look));
        EXPECT_TRUE(ADP::Dictionary_AppearancePtr(FieldHandle(box->GetWidgetADP())->AP)->R_Dictionary.IsEmpty());
    }

    // The default names the state of the two others.
    FieldHandle changed = field;
    changed.MarkModified();
    changed->DV = ADP::Memory::SwapablePtr<ADP::Name>(new ADP::Name("B"));
    EXPECT_FALSE(a->IsDefaultChecked());
    a->Reset(false);
    EXPECT_EQ("Off- B+ B+ V (none)", states());
    EXPECT_TRUE(QpdfChecks(Saved("several.pdf")));
}

// A widget whose own /N holds two on-states (A and B) and that shows B:
// unchecked and checked again it turns on by B, the state it had, not by
// the first of its keys, through a wrapper made after the change too; its
// export value stays B while it is off. A box that has only ever been off
// turns on by its first key.
TEST_F(CheckBoxTest, AWidgetOfTwoOnStatesTurnsOnAgainByTheOneItShowed)
{
    const std::string ap = "/AP << /N << /A 10 0 R /B 10 0 R /Off 10 0 R >> >>";
    const CheckBox::Ptr box = OneBox("/V /B", "/AS /B " + ap);
    const FieldHandle field = box->GetFieldADP(), widget = box->GetWidgetADP();
    const auto state = [&] { return NameOf(widget->AS) + " V " + NameOf(field->V); };
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(u"B", box->GetExportedValue());
    box->SetChecked(false);
    EXPECT_EQ("Off V Off", state());
    EXPECT_EQ(u"B", box->GetExportedValue());
    box->SetChecked(true);
    EXPECT_EQ("B V B", state());
    EXPECT_EQ(u"B", box->GetExportedValue());
    box->SetChecked(false);
    const CheckBox::Ptr again = Wrap(5, 6);
    EXPECT_FALSE(again->IsChecked());
    again->SetChecked(true);
    EXPECT_EQ("B V B", state());
    EXPECT_EQ("A B Off", Keys(widget, Look::Normal));
    EXPECT_TRUE(QpdfChecks(Saved("two-states.pdf")));

    const CheckBox::Ptr off = OneBox("/V /Off", "/AS /Off " + ap);
    off->SetChecked(true);
    EXPECT_EQ("A", NameOf(FieldHandle(off->GetFieldADP())->V));
}

TEST_F(CheckBoxTest, OptListsTheExportValues)
{
    const std::string kids = "/Kids [6 0 R 7 0 R]";
    const auto second = [](PdfText& pdf) {
        pdf.Obj(7, "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [30 0 50 20] /P 3 0 R /AS /Off"
                   " /AP << /N << /1 10 0 R /Off 10 0 R >> >> >>");
    };
    CheckBox::Ptr box = OneBox("/Opt [(a) (b)] /V /1 " + kids, "/AS /Off", second);
    const FieldHandle field = box->GetFieldADP();
    const FieldHandle other = m_Doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(7, 0));
    EXPECT_EQ((CheckBox::OnStateName{"b", "1"}), CheckBox::GetOnStateName(field, other));
    EXPECT_EQ(u"a", box->GetExportedValue());
    // The other widget is on no page.
    const CEL::Error lost = LastError([&] { box->GetFieldsSameGroup(); });
    EXPECT_EQ(Code(ERR_INCONSISTENCY), lost.GetCode());
    EXPECT_EQ(L"7", lost.GetData(0));
    EXPECT_EQ(L"0", lost.GetData(1));
    EXPECT_FALSE(box->IsChecked());
    box->SetExportedValue(u"both");
    EXPECT_EQ(u"both", box->GetExportedValue());
    EXPECT_EQ((CheckBox::OnStateName{"both", "1"}), CheckBox::GetOnStateName(field, other));
    // The states keep their indices.
    EXPECT_EQ("1 Off", Keys(other, Look::Normal));
    box.reset();
    m_Doc.reset();

    // Three texts for two widgets: every operation fails with both counts.
    box = OneBox("/Opt [(a) (b) (c)] " + kids, "", second);
    const CEL::Error error = LastError([&] { box->IsChecked(); });
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), error.GetCode());
    EXPECT_EQ(L"3", error.GetData(0));
    EXPECT_EQ(L"2", error.GetData(1));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { box->SetChecked(true); }));
    box.reset();
    m_Doc.reset();
    // A pair where a text belongs: the widget's index.
    box = OneBox("/Opt [[(a) (A)] (b)] " + kids, "", second);
    const CEL::Error pair = LastError([&] { box->GetExportedValue(); });
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), pair.GetCode());
    EXPECT_EQ(L"0", pair.GetData(0));
}

// Renaming the on-state of a checked box renames the value with the keys
// and /AS, so that a peer reads them in agreement; "Off" is refused.
TEST_F(CheckBoxTest, ExportedValueRenamesKeysStateAndValue)
{
    m_Doc = NewDocument();
    const CheckBox::Ptr box = m_Doc->GetPage(1)->AddCheckBox(u"c", PDL::RectAltUS(10, 10, 30, 30));
    const FormHandle yes = StreamOf(box->GetWidgetADP(), Look::Normal, "Yes");
    box->SetChecked(true);
    FieldHandle field = box->GetFieldADP();
    field.MarkModified();
    field->DV = ADP::Memory::SwapablePtr<ADP::Name>(new ADP::Name("Yes"));
    box->SetExportedValue(u"Accept");
    const FieldHandle widget = box->GetWidgetADP();
    EXPECT_EQ("Accept", NameOf(field->V));
    EXPECT_EQ("Accept", NameOf(field->DV));
    EXPECT_EQ("Accept", NameOf(widget->AS));
    for (Look look : {Look::Normal, Look::Rollover, Look::Down})
        EXPECT_EQ("Accept Off", Keys(widget, look));
    EXPECT_TRUE(StreamOf(widget, Look::Normal, "Accept").GetRef() == yes.GetRef());
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(box->IsDefaultChecked());
    EXPECT_EQ(u"Accept", box->GetExportedValue());

    for (const std::u16string& refused : {std::u16string(), std::u16string(u"Off")})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { box->SetExportedValue(refused); }));
    // Text beyond ASCII becomes a UTF-8 name and reads back the same.
    box->SetExportedValue(u"J\u00e4");
    EXPECT_EQ("J\xC3\xA4", NameOf(FieldHandle(box->GetWidgetADP())->AS));
    EXPECT_EQ(u"J\u00e4", box->GetExportedValue());

    const std::string path = Saved("renamed.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    const std::string json = Qpdf("--json --json-key=acroform " + path);
    EXPECT_NE(std::string::npos, json.find("\"appearancestate\": \"/J\xC3\xA4\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\"value\": \"/J\xC3\xA4\"")) << json;
    const std::string shown =
        RunCommand("mutool show " + path + " " + std::to_string(widget.GetObjID().objNo) + " 2>&1");
    EXPECT_NE(std::string::npos, shown.find("/J#C3#A4")) << shown;
}

TEST_F(CheckBoxTest, DefaultStateAndReset)
{
    // Default checked on a box whose value is "Off": /DV, /V gone, /AS on.
    CheckBox::Ptr box = OneBox("/V /Off", "/AS /Off /AP << /N << /Off 10 0 R /Yes 10 0 R >> >>");
    EXPECT_TRUE(box->HasValue());
    box->SetDefaultChecked(true);
    FieldHandle field = box->GetFieldADP();
    EXPECT_EQ("Yes", NameOf(field->DV));
    EXPECT_TRUE(field->V.IsEmpty());
    EXPECT_EQ("Yes", NameOf(FieldHandle(box->GetWidgetADP())->AS));
    EXPECT_TRUE(box->IsChecked());
    // The default look is the current one.
    EXPECT_TRUE(box->GetDefaultAppStmADP(Look::Normal).GetRef() == box->GetAppStmADP(Look::Normal).GetRef());
    box->SetChecked(false);
    EXPECT_TRUE(box->GetDefaultAppStmADP(Look::Normal).GetObjID() == COS::ObjID(10, 0));
    EXPECT_TRUE(box->GetDefaultAppStmADP(Look::Down).GetRef() ==
                StreamOf(box->GetWidgetADP(), Look::Down, "Yes").GetRef());
    box.reset();
    m_Doc.reset();

    // A value on the parent shared with a sibling field: a single reset
    // copies it down first, a form reset does not.
    const auto tree = [](PdfText& pdf) {
        pdf.Obj(4, "<< /T (p) /FT /Btn /V /Yes /Kids [5 0 R 7 0 R] >>")
            .Obj(7, "<< /T (s) /Parent 4 0 R /Subtype /Widget /Rect [30 0 50 20] /P 3 0 R /AS /Yes >>");
    };
    for (bool all : {false, true}) {
        box = OneBox("/Parent 4 0 R", "/AS /Yes /AP << /N << /Off 10 0 R /Yes 10 0 R >> >>", tree);
        EXPECT_TRUE(box->IsChecked());
        box->Reset(all);
        const FieldHandle parent = m_Doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(4, 0));
        const FieldHandle sibling = m_Doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(7, 0));
        EXPECT_TRUE(parent->V.IsEmpty());
        EXPECT_EQ(all ? "(none)" : "Yes", NameOf(sibling->V)) << all;
        EXPECT_EQ("Off", NameOf(FieldHandle(box->GetWidgetADP())->AS));
        EXPECT_FALSE(box->IsChecked());
        box.reset();
        m_Doc.reset();
    }
}

TEST_F(CheckBoxTest, ReadOnlyRefusesEvenWithoutAChange)
{
    const CheckBox::Ptr box = OneBox("/Ff 1", "/AS /Off");
    for (bool checked : {false, true})
        EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { box->SetChecked(checked); }));
    EXPECT_TRUE(FieldHandle(box->GetFieldADP())->V.IsEmpty());
}

// /MK /R turns the content: the box upright in /BBox, /Matrix turning it
// onto the widget, and a turn back to upright drops the matrix.
TEST_F(CheckBoxTest, RotatedStreams)
{
    const struct {
        int mkR;
        std::array<double, 6> matrix;
        std::array<double, 4> box;
    } cases[] = {
        {90, {0, 1, -1, 0, 40, 0}, {0, 0, 20, 40}},
        {270, {0, -1, 1, 0, 0, 20}, {0, 0, 20, 40}},
        {180, {-1, 0, 0, -1, 40, 20}, {0, 0, 40, 20}},
        {0, {1, 0, 0, 1, 0, 0}, {0, 0, 40, 20}},
    };
    for (const auto& c : cases) {
        const CheckBox::Ptr box = OneBox("", "/MK << /R " + std::to_string(c.mkR) + " /BC [0 0 1] >>");
        box->SetRect(PDL::RectAltUS(0, 0, 40, 20));
        const FormHandle on = box->CreateAppStm(Look::Normal, true);
        EXPECT_EQ(c.matrix, on->Matrix) << c.mkR;
        EXPECT_EQ(c.box, on->BBox) << c.mkR;
        m_Doc.reset();
    }
    // 40 wide, 20 high, no turn: the square stands in the middle.
    const CheckBox::Ptr box = OneBox("", "/MK << /R 90 /BC [0 0 1] >>");
    box->SetRect(PDL::RectAltUS(0, 0, 40, 20));
    const FormHandle turned = StreamOf(box->GetWidgetADP(), Look::Normal, "Yes");
    EXPECT_EQ((std::array<double, 6>{0, 1, -1, 0, 40, 0}), turned->Matrix);
    box->SetRotation(CEL::RightAnglesDegs());
    box->SetBorderWidth(2);
    EXPECT_EQ((std::array<double, 6>{1, 0, 0, 1, 0, 0}), turned->Matrix);
    EXPECT_EQ(0u, ContentOf(turned).find("10 0 20 20 re n 2 w 0 0 1 RG 11 1 18 18 re S 12 2 16 16 re W n "
                                       "0 0 m 40 20 l 0 20 m 40 0 l S"))
        << ContentOf(turned);
}

TEST_F(CheckBoxTest, RectangleRebuildsOnlyOnANewSize)
{
    m_Doc = NewDocument();
    const CheckBox::Ptr box = m_Doc->GetPage(1)->AddCheckBox(u"c", PDL::RectAltUS(10, 10, 30, 30));
    const FormHandle on = StreamOf(box->GetWidgetADP(), Look::Normal, "Yes");
    const std::string before = ContentOf(on);
    box->SetRect(PDL::RectAltUS(50, 50, 70, 70));
    EXPECT_EQ(before, ContentOf(on));
    box->SetRect(PDL::RectAltUS(50, 50, 90, 90));
    EXPECT_EQ(0u, ContentOf(on).find("0 0 40 40 re n")) << ContentOf(on);
    EXPECT_TRUE(StreamOf(box->GetWidgetADP(), Look::Normal, "Yes").GetRef() == on.GetRef());
}

// The mark is DeviceGray: drawn here in gray of gamma 2.2, as pdftoppm
// draws it, rather than the library's default gamma 1.8.
class CheckBoxDrawTest : public CheckBoxTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Initialize({Resources()}, m_Temp.Path().wstring(), nullptr, nullptr, ColorSpace::Gray22,
                               ColorSpace::SRGB, ColorSpace::CMYK, true)
                        .empty());
    }
};

// Each appearance of a checked box drawn by us matches pdftoppm drawing
// that stream as the normal one; without stored streams we draw the same.
TEST_F(CheckBoxDrawTest, DrawsLikePdftoppm)
{
    m_Doc = NewDocument();
    const Page::Ptr page = m_Doc->GetPage(1);
    // Large, with the square edges on whole pixels (e = u = 39): pdftoppm
    // moves the edges of filled rectangles to pixel boundaries, and edge
    // pixels are not what this compares.
    const PDL::RectAltUS rect(100, 100, 500, 500);
    const CheckBox::Ptr box = page->AddCheckBox(u"c", rect);
    ASSERT_TRUE(box->SetBorderWidth(5));
    box->SetChecked(true);
    for (Look look : {Look::Normal, Look::Rollover, Look::Down}) {
        // pdftoppm draws the normal appearance: give it the one under test.
        FieldHandle widget = box->GetWidgetADP();
        widget.MarkModified();
        ADP::Dictionary_AppearancePtr ap = widget->AP;
        const StatesHandle wanted = StatesOf(widget, look);
        const StatesHandle normal = ap->N_Dictionary;
        ap->N_Dictionary = wanted;
        const std::string path = Saved("look" + std::to_string(int(look)) + ".pdf");
        ap->N_Dictionary = normal;
        RgbImage peer;
        ASSERT_TRUE(Rendering::Testing::PdftoppmPage(path, 1, 72, FilePath("peer"), peer));
        const RgbImage ours = Draw(*box, look);
        EXPECT_LE(Differing(ours, peer, rect), 0.01) << int(look);
        if (getenv("QVT_DUMP")) {
            Rendering::Testing::WritePpm("/tmp/f72-ours" + std::to_string(int(look)) + ".ppm", ours);
            Rendering::Testing::WritePpm("/tmp/f72-peer" + std::to_string(int(look)) + ".ppm", peer);
        }
        EXPECT_GT(Marked(peer, rect), 50);

        // Drawn without a stored stream: the same pixels.
        const ADP::Dictionary_AppearancePtr kept = widget->AP;
        widget->AP = ADP::Dictionary_AppearancePtr();
        const RgbImage generated = Draw(*box, look);
        widget->AP = kept;
        EXPECT_EQ(ours.pixels, generated.pixels) << int(look);
    }
}

// Setters: the same value changes nothing; streams that show text are
// patched in place, generated ones (no text) regenerated.
TEST_F(CheckBoxTest, SettersPatchOrRegenerate)
{
    const auto streams = [](PdfText& pdf) {
        pdf.Stream(11, "/Subtype /Form /BBox [0 0 20 20]", "0.00392 0.70588 0.96078 rg BT /ZaDb 0 Tf (4) Tj ET")
            .Stream(12, "/Subtype /Form /BBox [0 0 20 20]", "0 0 0 1 k BT /ZaDb 0 Tf (4) Tj ET");
    };
    CheckBox::Ptr box = OneBox("/DA (/ZaDb 0 Tf 0.00392 0.70588 0.96078 rg)",
                               "/AS /Off /AP << /N << /Off 11 0 R /Yes 12 0 R >> >>", streams);
    FormField::Color red;
    red.Red = 1;
    ASSERT_TRUE(box->SetFontColor(red));
    EXPECT_FALSE(box->SetFontColor(red));
    const FieldHandle widget = box->GetWidgetADP();
    EXPECT_TRUE(StreamOf(widget, Look::Normal, "Off").GetObjID() == COS::ObjID(11, 0));
    EXPECT_EQ("1 0 0 rg BT /ZaDb 0 Tf [ (4) ] TJ ET", ContentOf(StreamOf(widget, Look::Normal, "Off")));
    EXPECT_EQ("1 0 0 rg BT /ZaDb 0 Tf [ (4) ] TJ ET", ContentOf(StreamOf(widget, Look::Normal, "Yes")));
    ASSERT_TRUE(box->SetFontSize(9));
    EXPECT_EQ("1 0 0 rg BT /ZaDb 9 Tf [ (4) ] TJ ET", ContentOf(StreamOf(widget, Look::Normal, "Yes")));
    EXPECT_TRUE(QpdfChecks(Saved("patched.pdf")));
    box.reset();
    m_Doc.reset();

    // A DA colour in CMYK patches too.
    box = OneBox("/DA (/ZaDb 0 Tf 0 0 0 1 k)", "/AS /Off /AP << /N << /Yes 12 0 R >> >>", streams);
    ASSERT_TRUE(box->SetFontColor(red));
    EXPECT_EQ("1 0 0 rg BT /ZaDb 0 Tf [ (4) ] TJ ET", ContentOf(StreamOf(box->GetWidgetADP(), Look::Normal, "Yes")));
    box.reset();
    m_Doc.reset();

    // Generated streams have no text: the mark takes the new colour and size.
    m_Doc = NewDocument();
    box = m_Doc->GetPage(1)->AddCheckBox(u"c", PDL::RectAltUS(10, 10, 30, 30));
    const FormHandle down = StreamOf(box->GetWidgetADP(), Look::Down, "Yes");
    ASSERT_TRUE(box->SetFontColor(red));
    EXPECT_NE(std::string::npos, ContentOf(down).find("1 0 0 rg 1.036 10.36 m")) << ContentOf(down);
    ASSERT_TRUE(box->SetFontSize(6));
    // u = 0.5, s = 2.5 around the centre (10, 10).
    EXPECT_NE(std::string::npos, ContentOf(down).find("1 0 0 rg 7.51 10.1 m")) << ContentOf(down);
    EXPECT_TRUE(StreamOf(box->GetWidgetADP(), Look::Down, "Yes").GetRef() == down.GetRef());
    ColorRGBT none;
    ASSERT_TRUE(box->SetBorderColor(none));
    EXPECT_EQ(std::string::npos, ContentOf(down).find(" RG ")) << ContentOf(down);
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] {
                  box->SetBorderDashPattern(LineDashPattern{{2}, 1});
              }));
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
