// Check boxes: on-state names, the checked and default state, the exported
// value, the other widgets of the field, reset, the rectangle, and the
// "Off" and on-state streams of each widget.
#include "pdl/dal/forms/CheckBox.h"

#include <algorithm>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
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

// The on-state key of the widget's own /N, or "".
std::string OwnNormalOnState(const FieldHandle& widget)
{
    const FieldHandle read = widget;
    if (read->AP.IsEmpty())
        return std::string();
    const ADP::Dictionary_AppearancePtr ap = read->AP;
    return FirstOnStateKey(ap->N_Dictionary);
}

// The keys of the widget's own /N other than "Off", in byte order.
std::vector<std::string> NormalOnStates(const FieldHandle& widget)
{
    std::vector<std::string> keys;
    const FieldHandle read = widget;
    if (read->AP.IsEmpty())
        return keys;
    const ADP::Dictionary_AppearancePtr ap = read->AP;
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> states = ap->N_Dictionary;
    if (states.IsEmpty())
        return keys;
    for (const auto& entry : states->Entries)
        if (entry.first != kOffState)
            keys.push_back(entry.first);
    return keys;
}

bool Holds(const std::vector<std::string>& keys, const std::string& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// For a widget whose /N holds several on-states, the one it shows (/AS),
// else the one it showed before a change here turned it off; "" for any
// other widget, which has one on-state at most.
std::string ShownOnState(const Core* core, const FieldHandle& widget)
{
    const std::vector<std::string> keys = NormalOnStates(widget);
    if (keys.size() < 2)
        return std::string();
    const FieldHandle read = widget;
    if (!read->AS.IsEmpty() && Holds(keys, read->AS->m_Value))
        return read->AS->m_Value;
    if (core && widget.IsIndirect()) {
        const auto kept = core->CheckBoxOnStates.find(widget.GetObjID());
        if (kept != core->CheckBoxOnStates.end() && Holds(keys, kept->second))
            return kept->second;
    }
    return std::string();
}

// Sets the widget's /AS. A widget of several on-states that is turned off
// leaves the one it showed with the core, so that it turns on again by it.
void ShowState(Core& core, FieldHandle& widget, const std::string& state)
{
    if (state == kOffState && widget.IsIndirect()) {
        const std::string shown = ShownOnState(nullptr, widget);
        if (!shown.empty())
            core.CheckBoxOnStates[widget.GetObjID()] = shown;
    }
    widget.MarkModified();
    widget->AS = NewName(state);
}

// Whether the widgets' own /N on-states are not all one name. Such widgets
// each turn on by a state of their own (a group of boxes of which one at a
// time is on, or some share a state), so /V names one of them rather than
// the state of every widget.
bool SeveralOnStates(const std::vector<FieldHandle>& widgets)
{
    std::string first;
    for (const FieldHandle& w : widgets) {
        const std::string key = OwnNormalOnState(w);
        if (key.empty())
            continue;
        if (first.empty())
            first = key;
        else if (key != first)
            return true;
    }
    return false;
}

// GetOnStateName with `several` as SeveralOnStates answers for the
// field's widgets: then a widget's own /N state goes first and /V is not
// read, as it names the state of one group of widgets only. A widget whose
// /N holds several on-states turns on by the one it shows or showed
// (ShownOnState, with `core` the one it left there), not by the first.
CheckBox::OnStateName NamesWith(const FieldHandle& field, const FieldHandle& widget, bool several,
                                const Core* core)
{
    CheckBox::OnStateName names;
    if (OptStateNames(field, widget, names))
        return names;
    const std::string shown = ShownOnState(core, widget);
    if (several) {
        const std::string own = shown.empty() ? OwnNormalOnState(widget) : shown;
        if (!own.empty())
            return {own};
    } else {
        const FieldHandle read = field;
        if (!read->V.IsEmpty() && read->V->m_Value != kOffState)
            return {read->V->m_Value};
    }
    const FieldHandle read = widget;
    if (!read->AS.IsEmpty() && read->AS->m_Value != kOffState)
        return {read->AS->m_Value};
    if (!shown.empty())
        return {shown};
    const std::string key = FirstOnStateKey(widget);
    if (!key.empty())
        return {key};
    return {DefaultOn};
}

bool SeveralOnStates(const FieldHandle& field)
{
    std::vector<FieldHandle> widgets;
    TwoStateButton::GetAllWidgets(field, widgets);
    return SeveralOnStates(widgets);
}

} // namespace

CheckBox::CheckBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                   const FieldHandle& widget)
    : TwoStateButton(Type::CheckBox, core, page, field, widget)
{
}

std::vector<std::string> CheckBox::NamesOf(const FieldHandle& widget) const
{
    if (GetFieldADP().IsEmpty() || widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return NamesWith(GetFieldADP(), widget, SeveralOnStates(GetFieldADP()), GetCore().get());
}

CheckBox::OnStateName CheckBox::GetOnStateName(const FieldHandle& field, const FieldHandle& widget)
{
    if (field.IsEmpty() || widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return NamesWith(field, widget, SeveralOnStates(field), nullptr);
}

void CheckBox::SetChecked(bool checked)
{
    Validate();
    if (GetInheritedFlags(GetFieldADP()) & kFieldReadOnly)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (IsChecked() == checked)
        return;
    FieldHandle field = GetFieldADP();
    std::vector<FieldHandle> widgets;
    GetAllWidgets(field, widgets);
    const bool several = SeveralOnStates(widgets);
    Core& core = *GetCore();
    const OnStateName n = NamesWith(field, GetWidgetADP(), several, &core);
    field.MarkModified();
    field->V = NewName(checked ? n.back() : kOffState);
    for (FieldHandle& w : widgets) {
        const std::string state =
            SameNode(w, GetWidgetADP()) ? n.back() : NamesWith(field, w, several, &core).back();
        // Widgets named by /Opt, or by on-states of their own, turn on only
        // where the new value names their state; the others show "Off".
        ShowState(core, w, checked && state == n.back() ? state : kOffState);
        // Widgets of their own states show the looks they hold.
        if (several)
            continue;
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
    const bool several = SeveralOnStates(widgets);
    const Core* core = GetCore().get();
    std::vector<OnStateName> names;
    for (const FieldHandle& w : widgets)
        names.push_back(NamesWith(field, w, several, core));

    if (!names.empty() && names.front().size() == 2) {
        // Every widget exports the value; the state names stay their indices.
        field.MarkModified();
        field->Opt = NewTextOpt(std::vector<std::u16string>(widgets.size(), value));
        return;
    }

    const std::string old = NamesWith(field, GetWidgetADP(), several, core).back();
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
    std::vector<FieldHandle> widgets;
    GetAllWidgets(GetFieldADP(), widgets);
    const bool several = SeveralOnStates(widgets);
    Core& core = *GetCore();
    const OnStateName n = NamesWith(GetFieldADP(), GetWidgetADP(), several, &core);
    std::string byDefault;
    const bool hasDefault = InheritedStateName(GetFieldADP(), &FieldDict::DV, byDefault);
    for (FieldHandle& w : widgets) {
        const OnStateName names = SameNode(w, GetWidgetADP()) ? n : NamesWith(GetFieldADP(), w, several, &core);
        const std::string& state = names.back();
        // Each widget shows the default state as IsDefaultChecked answers
        // for it: on where /DV names its export value.
        ShowState(core, w, hasDefault && byDefault == names.front() ? state : kOffState);
        if (several)
            continue;
        CreateAppStms(false, w, false, kOffState);
        CreateAppStms(false, w, true, state);
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
