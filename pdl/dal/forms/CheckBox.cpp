// Check boxes: on-state names, the checked and default state, the exported
// value, the other widgets of the field, reset, the rectangle, and the
// "Off" and on-state streams of each widget.
#include "pdl/dal/forms/CheckBox.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Dictionary_Annotation.h"
#include "pdl/adp/Dictionary_Appearance.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/ButtonStates.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/forms/StateNames.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;

const char* const DefaultOn = "Yes";

} // namespace

CheckBox::CheckBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                   const FieldHandle& widget)
    : TwoStateButton(Type::CheckBox, core, page, field, widget)
{
}

std::vector<std::string> CheckBox::NamesOf(const FieldHandle& widget) const
{
    return GetOnStateName(GetFieldADP(), widget);
}

CheckBox::OnStateName CheckBox::GetOnStateName(const FieldHandle& field, const FieldHandle& widget)
{
    if (field.IsEmpty() || widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    OnStateName names;
    if (OptStateNames(field, widget, names))
        return names;
    const FieldHandle own = field;
    if (!own->V.IsEmpty() && own->V->m_Value != kOffState)
        return {own->V->m_Value};
    const FieldHandle read = widget;
    if (!read->AS.IsEmpty() && read->AS->m_Value != kOffState)
        return {read->AS->m_Value};
    const std::string key = FirstOnStateKey(widget);
    if (!key.empty())
        return {key};
    return {DefaultOn};
}

void CheckBox::SetChecked(bool checked)
{
    Validate();
    if (GetInheritedFlags(GetFieldADP()) & kFieldReadOnly)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (IsChecked() == checked)
        return;
    const OnStateName n = GetOnStateName(GetFieldADP(), GetWidgetADP());
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    field->V = NewName(checked ? n.back() : kOffState);
    std::vector<FieldHandle> widgets;
    GetAllWidgets(field, widgets);
    for (FieldHandle& w : widgets) {
        const std::string state = SameNode(w, GetWidgetADP()) ? n.back() : GetOnStateName(field, w).back();
        w.MarkModified();
        // Widgets named by /Opt have on-states of their own: one that the new
        // value does not name reads as unchecked, so it shows "Off" too.
        w->AS = NewName(checked && state == n.back() ? state : kOffState);
        CreateAppStms(false, w, false, kOffState);
        CreateAppStms(false, w, true, state);
    }
}

void CheckBox::SetExportedValue(const std::u16string& value)
{
    Validate();
    const std::string name = TextToStateName(value);
    // "Off" as the on-state would take the place of the off streams.
    if (value.empty() || name == kOffState)
        PDL_THROW(ERR_WRONG_PARAM);
    if (GetExportedValue() == value)
        return;
    FieldHandle field = GetFieldADP();
    std::vector<FieldHandle> widgets;
    GetAllWidgets(field, widgets);
    std::vector<OnStateName> names;
    for (const FieldHandle& w : widgets)
        names.push_back(GetOnStateName(field, w));

    if (!names.empty() && names.front().size() == 2) {
        // Every widget exports the value; the state names stay their indices.
        field.MarkModified();
        field->Opt = NewTextOpt(std::vector<std::u16string>(widgets.size(), value));
        return;
    }

    const std::string old = GetOnStateName(field, GetWidgetADP()).back();
    for (FieldHandle& w : widgets) {
        // A widget without /AP fails here, the widgets before it renamed.
        RenameOnState(w, name);
        if (!w->AS.IsEmpty() && w->AS->m_Value != kOffState) {
            w.MarkModified();
            w->AS = NewName(name);
        }
    }
    RenameValueUpChain(field, old, name);
}

std::vector<CheckBox::Ptr> CheckBox::GetFieldsSameGroup() const
{
    Validate();
    std::vector<FieldHandle> widgets;
    GetAllWidgets(GetFieldADP(), widgets);
    std::vector<Ptr> group;
    for (const FieldHandle& w : widgets)
        if (!SameNode(w, GetWidgetADP()))
            group.push_back(Ptr(new CheckBox(GetCore(), PageListing(*GetCore(), GetPageADP(), w), GetFieldADP(), w)));
    return group;
}

void CheckBox::Reset(bool all)
{
    Validate();
    const bool removed = RemoveValueUpChain(GetFieldADP(), all);
    if (!removed)
        return;
    const OnStateName n = GetOnStateName(GetFieldADP(), GetWidgetADP());
    const bool byDefault = IsDefaultChecked();
    std::vector<FieldHandle> widgets;
    GetAllWidgets(GetFieldADP(), widgets);
    for (FieldHandle& w : widgets) {
        const std::string state =
            SameNode(w, GetWidgetADP()) ? n.back() : GetOnStateName(GetFieldADP(), w).back();
        w.MarkModified();
        w->AS = NewName(byDefault ? state : kOffState);
        CreateAppStms(false, w, false, kOffState);
        CreateAppStms(false, w, true, state);
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
