// New check boxes: a field with one widget on a page, and a further widget
// of an existing check box's field.
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Dictionary_Annotation.h"
#include "pdl/adp/Dictionary_Appearance.h"
#include "pdl/adp/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/Dictionary_BorderStyle.h"
#include "pdl/adp/Dictionary_Catalog.h"
#include "pdl/adp/Dictionary_InteractiveForm.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/dal/CheckBox.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/StateNames.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef ADP::Memory::SwapablePtr<ADP::Name> NameHandle;

const char* const Off = ADP::Dictionary_Appearance::NAME_OFF;
// /F of a new widget: printed.
const std::uint32_t AnnotFlagPrint = 4;

bool SameNode(const FieldHandle& a, const FieldHandle& b) { return a.GetRef() == b.GetRef(); }

// The widget entries that every new check-box widget gets.
void MakeWidget(FieldHandle& widget, const FieldHandle& field, const FormField::PageHandle& page,
                const PDL::RectAltUS& rect)
{
    widget->Subtype = 1;
    widget->Parent = field;
    widget->Rect = rect;
    widget->P = page;
    widget->F = AnnotFlagPrint;
    widget->H = FieldDict::HighlightingMode::P;
}

ADP::Memory::SwapablePtr<ADP::Dictionary_AppearanceCharacteristics> NewMK(const RawColorT& border,
                                                                          const RawColorT& background)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_AppearanceCharacteristics> mk(
        new ADP::Dictionary_AppearanceCharacteristics());
    mk->BC_Present = true;
    mk->BC = border;
    mk->BG_Present = true;
    mk->BG = background;
    return mk;
}

ADP::Dictionary_BorderStylePtr NewBS(double width, ADP::Dictionary_BorderStyle::S style,
                                     const std::vector<double>& dash)
{
    ADP::Dictionary_BorderStylePtr bs(new ADP::Dictionary_BorderStyle());
    bs->W = width;
    bs->s = style;
    bs->D = dash;
    return bs;
}

// Whether the form reaches the field already: listed in /Fields, or the kid
// of another field.
bool InForm(const Core& core, const FieldHandle& field)
{
    if (!FieldHandle(field)->Parent.IsEmpty())
        return true;
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    if (form.IsEmpty())
        return false;
    for (const FieldHandle& listed : form->Fields)
        if (!listed.IsEmpty() && SameNode(listed, field))
            return true;
    return false;
}

// Makes the page's /Annots item that holds `widget` hold `replacement`.
void ReplaceAnnotsItem(const FormField::PageHandle& held, const FieldHandle& widget, const FieldHandle& replacement)
{
    FormField::PageHandle page = held;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = page->Annots;
    if (annots.IsEmpty())
        return;
    auto& items = *annots.operator->();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].ObjectA.IsEmpty() || !SameNode(items[i].ObjectA, widget))
            continue;
        if (annots.IsIndirect())
            annots.MarkModified();
        else
            page.MarkModified();
        (*page->Annots.operator->())[i].ObjectA = replacement;
        return;
    }
}

} // namespace

CheckBox::CheckBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
                   const PDL::RectAltUS& rect)
    : FormField(Type::CheckBox, core, page)
{
    // A partial name cannot hold the separator of full names.
    if (name.find(u'.') != std::u16string::npos)
        PDL_THROW(ERR_WRONG_PARAM);
    Core& doc = *core;
    FieldHandle field(new FieldDict());
    doc.DocumentADP.AddNewObject(field);
    FieldHandle widget(new FieldDict());
    doc.DocumentADP.AddNewObject(widget);

    field->FT = FieldDict::FieldType::Btn;
    field->Kids.push_back(widget);
    field->T = ADP::Memory::SwapablePtr<ADP::TextString>(new ADP::TextString());
    field->T->m_Value = name;
    field->Ff = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(0LL));
    SetFieldAndWidget(field, widget);
    ComposeDA("ZaDb", 0, RawColor{0.00392, 0.70588, 0.96078});

    MakeWidget(widget, field, page, rect);
    widget->AS = NameHandle(new ADP::Name(Off));
    widget->MK = NewMK({0.6, 0.6, 0.6}, {1, 1, 1});
    widget->BS = NewBS(1, ADP::Dictionary_BorderStyle::S::S, {});
    widget->VarskAPTemplate = FieldDict::AppearanceTemplate::Gray;

    doc.AddFieldToAcroForm(field);
    AddWidgetToAnnots(widget);
    CreateAppStms(true, widget, false, Off);
    CreateAppStms(true, widget, true, "Yes");
}

CheckBox::CheckBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const Ptr& existing,
                   const PDL::RectAltUS& rect)
    : FormField(Type::CheckBox, core, page)
{
    if (!existing)
        PDL_THROW(ERR_WRONG_PARAM);
    // A widget that names another document's objects could not be saved.
    if (existing->GetCore() != core)
        PDL_THROW(ERR_WRONG_PARAM);
    existing->Validate();
    const std::string fontName = existing->GetFontName();
    const double fontSize = existing->GetFontSize();
    const RawColor fontColor = existing->GetFontColorRaw();
    const ADP::Dictionary_BorderStyle::S style = existing->GetBorderStyle();
    const RawColorT border = existing->GetBorderColorRaw();
    const double borderWidth = existing->GetBorderWidth();
    const LineDashPattern dash = existing->GetBorderDashPattern();
    const RawColorT background = existing->GetBGColorRaw();

    FieldHandle field = existing->GetFieldADP();
    const OnStateName r = GetOnStateName(field, existing->GetWidgetADP());
    OnStateName names{r.front()};
    const bool merged = SameNode(field, existing->GetWidgetADP());
    if (r.size() == 2)
        names.push_back(std::to_string(merged ? 1 : field->Kids.size()));

    Core& doc = *core;
    if (merged) {
        // The merged dictionary stays the field; its widget part moves to a
        // new first kid, which takes its place in the page's /Annots.
        FieldHandle split(new FieldDict());
        doc.DocumentADP.AddNewObject(split);
        MoveWidgetEntries(field, split);
        split->Parent = field;
        field.MarkModified();
        field->Kids.push_back(split);
        ReplaceAnnotsItem(existing->GetPageADP(), field, split);
        existing->SetFieldAndWidget(field, split);
        // Listed once: a second /Fields entry makes readers show it twice.
        if (!InForm(doc, field))
            doc.AddFieldToAcroForm(field);
    }

    const FieldHandle model = existing->GetWidgetADP();
    FieldHandle widget(new FieldDict());
    doc.DocumentADP.AddNewObject(widget);
    field.MarkModified();
    field->Kids.push_back(widget);
    SetFieldAndWidget(field, widget);
    ComposeDA(fontName, fontSize, fontColor);
    if (names.size() == 2) {
        // Every widget exports the same text; each keeps its index as state.
        FormField::OptionArrayHandle opt(
            new ADP::Array2<ADP::Memory::SwapablePtr<ADP::TextString>, TextArrayHandle>());
        for (std::size_t i = 0; i < field->Kids.size(); ++i) {
            ADP::Memory::SwapablePtr<ADP::TextString> text(new ADP::TextString());
            text->m_Value = StateNameToText(names.front());
            opt->push_back(ADP::Array2Item<ADP::Memory::SwapablePtr<ADP::TextString>, TextArrayHandle>(
                text, TextArrayHandle()));
        }
        field->Opt = opt;
    }

    MakeWidget(widget, field, page, rect);
    // The widgets share the state; a widget of an /Opt field has a state
    // of its own that no value names yet.
    if (!model->AS.IsEmpty())
        widget->AS = NameHandle(new ADP::Name(names.size() == 2 ? std::string(Off) : model->AS->m_Value));
    widget->MK = NewMK(border, background);
    widget->BS = NewBS(borderWidth, style, dash.DashArray);
    widget->VarskAPTemplate = model->VarskAPTemplate;

    AddWidgetToAnnots(widget);
    CreateAppStms(true, widget, false, Off);
    CreateAppStms(true, widget, true, names.back());
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
