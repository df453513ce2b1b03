// The model and the stored streams that check boxes and radio buttons
// share.
#include "pdl/dal/forms/TwoStateButton.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/StandardFont.h"
#include "pdl/dal/forms/ButtonStates.h"
#include "pdl/dal/forms/FieldAppearancePatch.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/forms/StateNames.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;


} // namespace

void TwoStateButton::GetAllWidgets(const FieldHandle& field, std::vector<FieldHandle>& widgets)
{
    ButtonWidgets(field, widgets);
}

void TwoStateButton::CreateField(const PageHandle& page, const std::u16string& name, const PDL::RectAltUS& rect,
                                 long long flags, const std::string& on)
{
    // A partial name cannot hold the separator of full names.
    if (name.find(u'.') != std::u16string::npos)
        PDL_THROW(ERR_WRONG_PARAM);
    Core& doc = *GetCore();
    // Field and widget start as two objects linked through /Kids, so a later JoinField on this
    // field finds no merged node to split.
    FieldHandle field(new FieldDict());
    doc.DocumentADP.AddNewObject(field);
    FieldHandle widget(new FieldDict());
    doc.DocumentADP.AddNewObject(widget);

    field->FT = FieldDict::FieldType::Btn;
    field->Kids.push_back(widget);
    field->T = ADP::Memory::SwapablePtr<ADP::TextString>(new ADP::TextString());
    field->T->m_Value = name;
    field->Ff = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(flags));
    // Has to come before ComposeDA, which gets no field argument and works on the one this object
    // holds.
    SetFieldAndWidget(field, widget);
    // Size 0 is the automatic size of a PDF default appearance. A widget that joins later replaces
    // it with a fixed size.
    ComposeDA(std::get<2>(GetStdFontSpecByType(StandardFont::ZapfDingbats)), 0,
              RawColor{0.00392, 0.70588, 0.96078});

    MakeButtonWidget(widget, field, page, rect);
    widget->AS = NewName(ADP::Dictionary_Appearance::NAME_OFF);
    widget->MK = NewButtonMK({0.6, 0.6, 0.6}, {1, 1, 1});
    widget->BS = NewButtonBS(1, ADP::Dictionary_BorderStyle::S::S, {});
    widget->VarskAPTemplate = FieldDict::AppearanceTemplate::Gray;

    doc.AddFieldToAcroForm(field);
    AddWidgetToAnnots(widget);
    // Drawn last, because the streams take their look from the entries set above. With both states
    // stored, switching the widget needs no more than another name in /AS.
    CreateAppStms(true, widget, false, ADP::Dictionary_Appearance::NAME_OFF);
    CreateAppStms(true, widget, true, on);
}

void TwoStateButton::CheckJoin(const TwoStateButton* existing) const
{
    // The null test comes first because both later checks dereference `existing`.
    if (!existing)
        PDL_THROW(ERR_WRONG_PARAM);
    // A widget that names another document's objects could not be saved.
    if (existing->GetCore() != GetCore())
        PDL_THROW(ERR_WRONG_PARAM);
    existing->Validate();
}

FormField::FieldHandle TwoStateButton::JoinField(TwoStateButton& existing, const PDL::RectAltUS& rect)
{
    // The whole look is read before this method changes anything: the split below moves the widget
    // entries off the node that `existing` still points to, and a getter that throws here leaves
    // the field unsplit.
    const std::string fontName = existing.GetFontName();
    // An automatic size comes back as the size existing draws at, so the
    // widgets draw alike whatever their size.
    const double fontSize = existing.GetFontSize();
    const RawColor fontColor = existing.GetFontColorRaw();
    const ADP::Dictionary_BorderStyle::S style = existing.GetBorderStyle();
    const RawColorT border = existing.GetBorderColorRaw();
    const double borderWidth = existing.GetBorderWidth();
    const LineDashPattern dash = existing.GetBorderDashPattern();
    const RawColorT background = existing.GetBGColorRaw();

    Core& doc = *GetCore();
    FieldHandle field = existing.GetFieldADP();
    // Field and widget are one dictionary here. The field keeps its node, so references to it as a
    // field stay valid, and the widget part moves out. The page listed the merged node as its
    // annotation, so that item must now name the split-off kid. /Kids goes from empty to {split},
    // and to {split, widget} further down.
    if (SameNode(field, existing.GetWidgetADP())) {
        FieldHandle split(new FieldDict());
        doc.DocumentADP.AddNewObject(split);
        MoveWidgetEntries(field, split);
        split->Parent = field;
        field.MarkModified();
        field->Kids.push_back(split);
        ReplaceAnnotsItem(existing.GetPageADP(), field, split);
        // `existing` must follow the split at once; otherwise its widget handle would still name
        // the node that is now just the field.
        existing.SetFieldAndWidget(field, split);
        // Listed once: a second /Fields entry makes readers show it twice.
        if (!FormReaches(doc, field))
            doc.AddFieldToAcroForm(field);
    }

    // Fetched again after the split, when it names the kid that took over the widget part.
    const FieldHandle model = existing.GetWidgetADP();
    FieldHandle widget(new FieldDict());
    doc.DocumentADP.AddNewObject(widget);
    // Needed even after the split has marked the field: a field that already had separate kids
    // skips that branch and reaches this point unmarked.
    field.MarkModified();
    field->Kids.push_back(widget);
    SetFieldAndWidget(field, widget);
    ComposeDA(fontName, fontSize, fontColor);
    MakeButtonWidget(widget, field, GetPageADP(), rect);
    widget->MK = NewButtonMK(border, background);
    widget->BS = NewButtonBS(borderWidth, style, dash.DashArray);
    widget->VarskAPTemplate = model->VarskAPTemplate;
    return widget;
}

bool TwoStateButton::HasTemplate() const
{
    const FieldHandle widget = GetWidgetADP();
    return widget->VarskAPTemplate != FieldDict::AppearanceTemplate::None;
}

// NamesOf gives the export name first and the on-state name last, and the two may differ. With
// names {"Yes", "1"}, a /V of "1" means checked and a /V of "Yes" does not, while without /V a /DV
// of "Yes" means checked.
bool TwoStateButton::IsChecked() const
{
    Validate();
    const std::vector<std::string> n = NamesOf(GetWidgetADP());
    std::string value;
    // A /V that is found settles the answer even when it matches nothing; /DV and /AS are then not
    // consulted.
    if (InheritedStateName(GetFieldADP(), &FieldDict::V, value))
        return value == n.back();
    if (InheritedStateName(GetFieldADP(), &FieldDict::DV, value))
        return value == n.front();
    // Last resort for a field with neither value. A widget without /AS counts as unchecked.
    const FieldHandle widget = GetWidgetADP();
    return !widget->AS.IsEmpty() && widget->AS->m_Value == n.back();
}

bool TwoStateButton::IsDefaultChecked() const
{
    Validate();
    std::string value;
    // No /DV on the field or above it means unchecked by default.
    if (!InheritedStateName(GetFieldADP(), &FieldDict::DV, value))
        return false;
    return value == NamesOf(GetWidgetADP()).front();
}

void TwoStateButton::SetDefaultChecked(bool checked)
{
    // An unchanged default leaves the document alone and runs no Reset. Clearing the default of a
    // field without /DV therefore writes no "Off" entry.
    if (IsDefaultChecked() == checked)
        return;
    const std::string exported = NamesOf(GetWidgetADP()).front();
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    // The export name is stored, not the on-state name, because IsDefaultChecked and IsChecked
    // both compare /DV with the export name.
    field->DV = NewName(checked ? exported : kOffState);
    Reset(false);
}

std::u16string TwoStateButton::GetExportedValue() const
{
    Validate();
    return StateNameToText(NamesOf(GetWidgetADP()).front());
}

bool TwoStateButton::HasValue() const
{
    // Only the presence of a value is tested, not its name, so a stored "Off" counts as a value
    // too.
    Validate();
    return AnyFormFieldAncestor(GetFieldADP(), [](const FieldDict& node) { return !node.V.IsEmpty(); }) ||
           AnyFormFieldAncestor(GetFieldADP(), [](const FieldDict& node) { return !node.DV.IsEmpty(); });
}

void TwoStateButton::SetRect(const PDL::RectAltUS& rect)
{
    // Read before the base call, after which the old size would be lost.
    const PDL::RectAltUS current = GetRect();
    const CEL::Size<PDL::UserSpace> before(current.x2 - current.x1, current.y2 - current.y1);
    const CEL::Size<PDL::UserSpace> after(rect.x2 - rect.x1, rect.y2 - rect.y1);
    FormField::SetRect(rect);
    // A plain move keeps the streams, as they depend on the size alone: from (10, 10, 30, 30) to
    // (50, 10, 70, 30) both sizes are 20 by 20. Going to (10, 10, 40, 30) makes the width 30 and
    // rebuilds.
    if (before.width != after.width || before.height != after.height)
        RegenerateAll();
}

// The on stream is filed under the last name of NamesOf, the same one IsChecked compares with /AS.
void TwoStateButton::Regenerate(const FieldHandle& widget)
{
    CreateAppStms(true, widget, false, kOffState);
    CreateAppStms(true, widget, true, NamesOf(widget).back());
}

void TwoStateButton::RegenerateAll()
{
    std::vector<FieldHandle> widgets;
    ButtonWidgets(GetFieldADP(), widgets);
    for (const FieldHandle& w : widgets)
        Regenerate(w);
}

void TwoStateButton::CreateAppStms(bool regenerate, const FieldHandle& widget, bool on, const std::string& state)
{
    Validate();
    // The first callback makes a new indirect form for a state that has no stream yet; the second
    // redraws into a form that exists, so references to that object stay valid.
    EnsureStateStreams(
        regenerate, widget, on, state, [this](Appearance a, bool o) { return CreateAppStm(a, o); },
        [this](Appearance a, bool o, FormHandle form) { CreateAppStm(a, o, form); });
}

FormField::FormHandle TwoStateButton::CreateAppStm(Appearance appearance, bool on) const
{
    FormHandle form(new ADP::Stream_XObject_Form());
    // The content is drawn before the form is added to the document, so a drawing that throws
    // leaves no half-built object behind.
    CreateAppStm(appearance, on, form);
    GetCore()->DocumentADP.AddNewObject(form);
    return form;
}

FormField::FormHandle TwoStateButton::GetDefaultAppStmADP(Appearance appearance) const
{
    const bool byDefault = IsDefaultChecked();
    // If default and current state agree, the current stream is already the answer. Otherwise the
    // other state is looked up by name: a checked button that is Off by default yields its "Off"
    // stream.
    if (byDefault == IsChecked())
        return GetAppStmADP(appearance);
    return StateStream(GetWidgetADP(), byDefault ? NamesOf(GetWidgetADP()).back() : std::string(kOffState), appearance);
}

bool TwoStateButton::RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                                   const CEL::RightAnglesDegs& rotation) const
{
    // A form that the document never holds.
    const FormHandle scratch(new ADP::Stream_XObject_Form());
    // The state comes from IsChecked, so /V decides what is drawn even where /AS says otherwise.
    CreateAppStm(appearance, IsChecked(), scratch);
    RenderExisting(renderer, scratch, area, rotation);
    return true;
}

bool TwoStateButton::RenderDefaultMissing(Rendering::Renderer& renderer, Appearance appearance,
                                          const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation) const
{
    const FormHandle scratch(new ADP::Stream_XObject_Form());
    // Differs from RenderMissing in the state alone: the default one is drawn, whatever the button
    // shows now.
    CreateAppStm(appearance, IsDefaultChecked(), scratch);
    RenderExisting(renderer, scratch, area, rotation);
    return true;
}

bool TwoStateButton::SetFontSize(double size)
{
    // The base stores the new size first, because a widget that cannot be patched is redrawn from
    // the stored look. Patching replaces just the size and leaves the rest of an existing stream
    // as it is.
    const bool changed = FormField::SetFontSize(size);
    return RefreshWidgets(
        changed, GetFieldADP(), [&](const FieldHandle& w) { return PatchAppStmsFontSize(*GetCore(), w, size); },
        [this](const FieldHandle& w) { Regenerate(w); });
}

bool TwoStateButton::SetFontColor(const Color& color)
{
    const bool changed = FormField::SetFontColor(color);
    const RawColor components{color.Red, color.Green, color.Blue};
    return RefreshWidgets(
        changed, GetFieldADP(),
        [&](const FieldHandle& w) { return PatchAppStmsTextColor(*GetCore(), w, components); },
        [this](const FieldHandle& w) { Regenerate(w); });
}

bool TwoStateButton::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    // The base setter runs as an argument, hence before the widgets are refreshed, and they are
    // redrawn with the new style. The null patcher sends each widget straight to Regenerate; the
    // border and background setters below work the same way.
    return RefreshWidgets(FormField::SetBorderStyle(style), GetFieldADP(), nullptr,
                          [this](const FieldHandle& w) { Regenerate(w); });
}

bool TwoStateButton::SetBorderColor(const ColorRGBT& color)
{
    return RefreshWidgets(FormField::SetBorderColor(color), GetFieldADP(), nullptr,
                          [this](const FieldHandle& w) { Regenerate(w); });
}

bool TwoStateButton::SetBorderWidth(double width)
{
    return RefreshWidgets(FormField::SetBorderWidth(width), GetFieldADP(), nullptr,
                          [this](const FieldHandle& w) { Regenerate(w); });
}

bool TwoStateButton::SetBorderDashPattern(const LineDashPattern& pattern)
{
    return RefreshWidgets(FormField::SetBorderDashPattern(pattern), GetFieldADP(), nullptr,
                          [this](const FieldHandle& w) { Regenerate(w); });
}

bool TwoStateButton::SetBGColor(const ColorRGBT& color)
{
    // The background is part of both state streams, so Regenerate redraws "Off" as well as the on
    // state.
    return RefreshWidgets(FormField::SetBGColor(color), GetFieldADP(), nullptr,
                          [this](const FieldHandle& w) { Regenerate(w); });
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
