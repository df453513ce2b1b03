// Radio groups: the names of a button, the checked and default state, reset,
// the exported value, the two radio flags, the rectangle, the other buttons
// of the group, and the "Off" and on-state streams of each widget.
#include "pdl/dal/forms/RadioButton.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/ButtonStates.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/forms/StateNames.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Keeps the value of a radio group, held by the field, in step with the /AS and streams of its
// widgets. Each RadioButton object stands for one widget of the shared field, so a change through
// one walks all widgets that GetAllWidgets finds. The link is the name list from GetOnStateName:
// its front is the exported name, its back the state name used in /V and /AS, and a list of one
// name serves as both. Names are read before /V, /AS or state keys change, since they may be
// derived from those entries. ShowState then applies the outcome to a widget.
typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;


// A missing /AS gives an empty string, which differs from "Off"; callers that test for "Off" thus
// write an explicit /AS to such a widget.
std::string AsOf(const FieldHandle& widget)
{
    const FieldHandle read = widget;
    return read->AS.IsEmpty() ? std::string() : read->AS->m_Value;
}

} // namespace

RadioButton::RadioButton(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                         const FieldHandle& widget)
    : TwoStateButton(Type::RadioButton, core, page, field, widget)
{
}

std::vector<std::string> RadioButton::NamesOf(const FieldHandle& widget) const
{
    return GetOnStateName(GetFieldADP(), widget);
}

// Tries the sources in a fixed order and stops at the first hit: the option names, an /AS that is
// on, the first on-state key of the widget, and last a made-up name. Only OptStateNames can
// deliver two names; the later steps return one.
RadioButton::OnStateName RadioButton::GetOnStateName(const FieldHandle& field, const FieldHandle& widget)
{
    if (field.IsEmpty() || widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    OnStateName names;
    if (OptStateNames(field, widget, names))
        return names;
    const std::string as = AsOf(widget);
    if (!as.empty() && as != kOffState)
        return {as};
    const std::string key = FirstOnStateKey(widget);
    if (!key.empty())
        return {key};
    if (SameNode(field, widget))
        return {"1"};
    const FieldHandle read = field;
    // The name is the position in /Kids, counted from 0 with empty entries included: the third kid
    // is named "2". A widget that is neither the field nor one of its direct kids fails below.
    for (std::size_t i = 0; i < read->Kids.size(); ++i)
        if (!read->Kids[i].IsEmpty() && SameNode(read->Kids[i], widget))
            return {std::to_string(i)};
    PDL_THROW(ERR_PDF_STRUCTURE);
}

// `target` is the state to show, `state` the widget's on-state name, needed even when the widget
// goes off. Both the off and the on streams are renewed whichever is shown, while /AS is written
// only when it differs.
void RadioButton::ShowState(FieldHandle widget, const std::string& target, const std::string& state)
{
    if (AsOf(widget) != target) {
        widget.MarkModified();
        widget->AS = NewName(target);
    }
    CreateAppStms(false, widget, false, kOffState);
    CreateAppStms(false, widget, true, state);
}

void RadioButton::SetChecked(bool checked)
{
    Validate();
    const std::uint32_t flags = GetInheritedFlags(GetFieldADP());
    // Tested before the comparison below, so a read-only button fails even when it already has the
    // wanted state.
    if (flags & kFieldReadOnly)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (IsChecked() == checked)
        return;
    // The flag forbids only switching off through this button; checking another one may still turn
    // it off.
    if (!checked && (flags & kFieldNoToggleToOff))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const OnStateName n = GetOnStateName(GetFieldADP(), GetWidgetADP());
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    // The value goes to the button's own field and takes the state name, the same one that /AS
    // uses.
    field->V = NewName(checked ? n.back() : kOffState);

    const bool unison = (flags & kFieldRadiosInUnison) != 0;
    std::vector<FieldHandle> widgets;
    GetAllWidgets(field, widgets);
    for (const FieldHandle& w : widgets) {
        // The button itself is handled apart, so it follows `checked` whatever the names of the
        // others are.
        if (SameNode(w, GetWidgetADP())) {
            ShowState(w, checked ? n.back() : kOffState, n.back());
            continue;
        }
        const OnStateName other = GetOnStateName(field, w);
        // Unison goes by the exported name, as state names may differ. Take (export, state) pairs
        // A/0, B/1 and A/2 and check the first: with the flag the third shows "2" and the second
        // goes off; without it both others go off. Unchecking touches only the button and its
        // unison partners.
        if (unison && other.front() == n.front())
            ShowState(w, checked ? other.back() : kOffState, other.back());
        else if (checked && AsOf(w) != kOffState)
            ShowState(w, kOffState, other.back());
    }
}

void RadioButton::Reset(bool all)
{
    Validate();
    // When no value was removed, /AS and the streams stay untouched too.
    if (!RemoveValueUpChain(GetFieldADP(), all))
        return;
    // Every widget shows the default: the buttons that export the default
    // value are on, the others off, so no old selection stays visible.
    std::string byDefault;
    // Without an inherited /DV, every widget goes to "Off".
    const bool hasDefault = InheritedStateName(GetFieldADP(), &FieldDict::DV, byDefault);
    std::vector<FieldHandle> widgets;
    GetAllWidgets(GetFieldADP(), widgets);
    for (const FieldHandle& w : widgets) {
        const OnStateName names = GetOnStateName(GetFieldADP(), w);
        ShowState(w, hasDefault && byDefault == names.front() ? names.back() : kOffState, names.back());
    }
}

void RadioButton::SetExportedValue(const std::u16string& value)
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
    for (const FieldHandle& w : widgets) {
        names.push_back(GetOnStateName(field, w));
        // Only this button's exported name is replaced; its state name at the back is kept unless
        // the list has a single entry.
        if (SameNode(w, GetWidgetADP()))
            names.back().front() = name;
    }

    // With two names the exported one lives in /Opt, so rewriting that array is enough and /V, /AS
    // and the state keys stay valid. From A/0 and B/1, setting the second to "C" gives /Opt [A C],
    // and a value of "1" still selects it. The array is written whole, one text per widget in
    // walking order.
    if (!names.empty() && names.front().size() == 2) {
        std::vector<std::u16string> texts;
        for (const OnStateName& n : names)
            texts.push_back(StateNameToText(n.front()));
        field.MarkModified();
        field->Opt = NewTextOpt(texts);
        return;
    }

    FieldHandle widget = GetWidgetADP();
    // With a single name, the exported value is the state key itself, so key, /AS and value must
    // all be renamed. The old name is fetched first, because afterwards the lookup would find the
    // new one.
    const std::string old = GetOnStateName(field, widget).back();
    RenameOnState(widget, name);
    if (!widget->AS.IsEmpty() && widget->AS->m_Value != kOffState) {
        widget.MarkModified();
        widget->AS = NewName(name);
    }
    // A button that was on stays on.
    RenameValueUpChain(field, old, name);
}

bool RadioButton::GetFlag(Flag flag) const
{
    Validate();
    switch (flag) {
    case Flag::NoToggleToOff:
        return GetFieldFlag(kFieldNoToggleToOff);
    case Flag::RadiosInUnison:
        return GetFieldFlag(kFieldRadiosInUnison);
    default:
        return FormField::GetFlag(flag);
    }
}

void RadioButton::SetFlag(Flag flag, bool value)
{
    Validate();
    if (GetFlag(flag) == value)
        return;
    if (flag == Flag::NoToggleToOff) {
        SetFieldFlag(kFieldNoToggleToOff, value);
        return;
    }
    if (flag != Flag::RadiosInUnison) {
        FormField::SetFlag(flag, value);
        return;
    }
    // Stored before the widgets are aligned; the names below do not depend on it.
    SetFieldFlag(kFieldRadiosInUnison, value);
    FieldHandle field = GetFieldADP();
    std::vector<FieldHandle> widgets;
    GetAllWidgets(field, widgets);
    std::vector<OnStateName> names;
    for (const FieldHandle& w : widgets)
        names.push_back(GetOnStateName(field, w));
    if (!value) {
        // The other widgets of this button's very names no longer follow it.
        const OnStateName own = GetOnStateName(field, GetWidgetADP());
        // Only /AS changes here; the streams of both states remain usable as they are.
        for (std::size_t i = 0; i < widgets.size(); ++i)
            if (!SameNode(widgets[i], GetWidgetADP()) && names[i] == own && AsOf(widgets[i]) != kOffState) {
                FieldHandle w = widgets[i];
                w.MarkModified();
                w->AS = NewName(kOffState);
            }
        return;
    }
    // Each widget shows what the value says: on when its export name is
    // that of the button the value names, so that no widget shows on while
    // the value names another.
    std::string current;
    // Without a value up the chain there is nothing to align with, and the widgets keep their
    // states.
    if (!InheritedStateName(field, &FieldDict::V, current))
        return;
    std::string onExport;
    // The value holds a state name, so it is first translated to an exported name, which unison
    // partners share. With A/0, B/1, A/2 and the value "0", `onExport` is "A": the first and third
    // go on, the second off. A value that names no button, such as "Off", leaves it empty and
    // turns all widgets off.
    for (const OnStateName& n : names)
        if (n.back() == current) {
            onExport = n.front();
            break;
        }
    for (std::size_t i = 0; i < widgets.size(); ++i)
        ShowState(widgets[i], !onExport.empty() && names[i].front() == onExport ? names[i].back() : kOffState,
                  names[i].back());
}

// Returns newly made objects over the same field on each call, each with the page PageListing
// gives for its widget. A group of one button gives an empty list.
std::vector<RadioButton::Ptr> RadioButton::GetFieldsSameGroup() const
{
    Validate();
    std::vector<FieldHandle> widgets;
    GetAllWidgets(GetFieldADP(), widgets);
    std::vector<Ptr> group;
    for (const FieldHandle& w : widgets)
        if (!SameNode(w, GetWidgetADP()))
            group.push_back(
                Ptr(new RadioButton(GetCore(), PageListing(*GetCore(), GetPageADP(), w), GetFieldADP(), w)));
    return group;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
