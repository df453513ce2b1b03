// Check boxes: on-state names, the checked and default state, the exported
// value, the other widgets of the field, reset, the rectangle, and the
// "Off" and on-state streams of each widget.
#include "pdl/dal/CheckBox.h"

#include <unordered_set>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Dictionary_Annotation.h"
#include "pdl/adp/Dictionary_Appearance.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FormFieldWalks.h"
#include "pdl/dal/StateNames.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;
typedef ADP::Memory::SwapablePtr<ADP::Name> NameHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;

const char* const Off = ADP::Dictionary_Appearance::NAME_OFF;
const char* const DefaultOn = "Yes";
// /Ff: the field cannot be changed.
const std::uint32_t ReadOnlyBit = 0x1;

// Compares identity, not content: two widgets with equal entries are still different nodes.
bool SameNode(const FieldHandle& a, const FieldHandle& b) { return a.GetRef() == b.GetRef(); }

NameHandle NewName(const std::string& value) { return NameHandle(new ADP::Name(value)); }

// The field and its ancestors in order; a chain that comes back to a node:
// "PDL::ERR_PDF_STRUCTURE".
std::vector<FieldHandle> Chain(const FieldHandle& field)
{
    // Nearest first, so a caller that stops at the first hit gets the value the field inherits.
    // Field A under P gives {A, P}.
    std::vector<FieldHandle> chain;
    std::unordered_set<const void*> visited;
    for (FieldHandle node = field; !node.IsEmpty();) {
        if (!visited.insert(node.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        chain.push_back(node);
        // The copy holds the current node while node itself is overwritten with a member read
        // through it.
        const FieldHandle current = node;
        node = current->Parent;
    }
    return chain;
}

// The nearest /V (or /DV) name up the chain; false when none.
bool InheritedName(const FieldHandle& field, NameHandle FieldDict::*member, std::string& value)
{
    // The member pointer lets /V and /DV share one walk. The name "Off" is a value like any other
    // and hides those further up; value stays untouched when nothing is found.
    return AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        const NameHandle& name = node.*member;
        if (name.IsEmpty())
            return false;
        value = name->m_Value;
        return true;
    });
}

// The first key other than "Off" of a state subdictionary, or "".
std::string FirstOnKey(const StatesHandle& states)
{
    // An empty result tells callers to try the next source or skip the entry. Keys {Off, Yes} give
    // "Yes".
    if (states.IsEmpty())
        return std::string();
    const StatesHandle read = states;
    for (const auto& entry : read->Entries)
        if (entry.first != Off)
            return entry.first;
    return std::string();
}

// Marks the nearest indirect holder of a state subdictionary for a change.
void MarkStates(StatesHandle& states, ADP::Dictionary_AppearancePtr& ap, FieldHandle& widget)
{
    // A direct dictionary is written as part of its holder, so the mark goes to the first indirect
    // one, from the states outwards.
    if (!states.IsEmpty() && states.IsIndirect())
        states.MarkModified();
    else if (ap.IsIndirect())
        ap.MarkModified();
    else
        widget.MarkModified();
}

// The three appearance entries of an appearance dictionary.
struct Entry {
    FormField::Appearance appearance;
    // An appearance entry is either one stream for every state or a subdictionary of streams by
    // state name; single and states point to the members for these two forms.
    FormHandle ADP::Dictionary_Appearance::*single;
    StatesHandle ADP::Dictionary_Appearance::*states;
};
// Normal stands first, so the search for an on-state name reads /N before /R and /D.
const Entry Entries[3] = {
    {FormField::Appearance::Normal, &ADP::Dictionary_Appearance::N, &ADP::Dictionary_Appearance::N_Dictionary},
    {FormField::Appearance::Rollover, &ADP::Dictionary_Appearance::R, &ADP::Dictionary_Appearance::R_Dictionary},
    {FormField::Appearance::Down, &ADP::Dictionary_Appearance::D, &ADP::Dictionary_Appearance::D_Dictionary}};

} // namespace

CheckBox::CheckBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                   const FieldHandle& widget)
    : FormField(Type::CheckBox, core, page, field, widget)
{
}

// Empty kids are left out, so positions count only the widgets present: {A, empty, B} gives A
// index 0 and B index 1. GetOnStateName makes state names from these positions.
void CheckBox::GetAllWidgets(const FieldHandle& field, std::vector<FieldHandle>& widgets)
{
    widgets.clear();
    if (field.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const FieldHandle read = field;
    // Without kids the field and its widget are one dictionary, so the field is its own widget.
    if (read->Kids.empty()) {
        widgets.push_back(field);
        return;
    }
    for (const FieldHandle& kid : read->Kids)
        if (!kid.IsEmpty())
            widgets.push_back(kid);
}

// Returns two names when /Opt applies, else one. front() is the exported value and back() the
// on-state's key in the appearance dictionaries; with one name they coincide. For two widgets with
// the /Opt texts Red and Blue, the second gets the name made from "Blue", then "1". Without /Opt
// the sources are tried in turn: the field's own /V, the widget's /AS, its appearance keys, and
// last "Yes".
CheckBox::OnStateName CheckBox::GetOnStateName(const FieldHandle& field, const FieldHandle& widget)
{
    if (field.IsEmpty() || widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    std::vector<FieldHandle> widgets;
    bool listed = false;
    for (const FieldHandle& node : Chain(field)) {
        if (node->Opt.IsEmpty())
            continue;
        if (!listed) {
            GetAllWidgets(field, widgets);
            listed = true;
        }
        const FormField::OptionArrayHandle opt = node->Opt;
        const auto& items = *opt.operator->();
        // /Opt is paired with the widgets by position, so a different count leaves the pairing
        // undefined.
        if (items.size() != widgets.size())
            PDL_THROW(ERR_PDF_STRUCTURE, static_cast<unsigned long long>(items.size()),
                      static_cast<unsigned long long>(widgets.size()));
        // A widget that the field does not list matches no position; the walk then goes on to the
        // next ancestor and after that to the sources below.
        for (std::size_t j = 0; j < widgets.size(); ++j) {
            if (!SameNode(widgets[j], widget))
                continue;
            if (items[j].ObjectA.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE, static_cast<unsigned long long>(j));
            return {TextToStateName(items[j].ObjectA->m_Value), std::to_string(j)};
        }
    }
    const FieldHandle own = field;
    if (!own->V.IsEmpty() && own->V->m_Value != Off)
        return {own->V->m_Value};
    const FieldHandle read = widget;
    if (!read->AS.IsEmpty() && read->AS->m_Value != Off)
        return {read->AS->m_Value};
    if (!read->AP.IsEmpty()) {
        const ADP::Dictionary_AppearancePtr ap = read->AP;
        for (const Entry& entry : Entries) {
            const std::string key = FirstOnKey((*ap.operator->()).*entry.states);
            if (!key.empty())
                return {key};
        }
    }
    return {DefaultOn};
}

bool CheckBox::HasTemplate() const
{
    const FieldHandle widget = GetWidgetADP();
    return widget->VarskAPTemplate != FieldDict::AppearanceTemplate::None;
}

// /V is compared with the state name and /DV with the exported value, as SetChecked and
// SetDefaultChecked write them. With /Opt, /V "1" and /DV "Blue" can both mean on for one widget.
// A /V that is found decides, even as "Off"; /AS is read only when the chain has neither.
bool CheckBox::IsChecked() const
{
    Validate();
    const OnStateName n = GetOnStateName(GetFieldADP(), GetWidgetADP());
    std::string value;
    if (InheritedName(GetFieldADP(), &FieldDict::V, value))
        return value == n.back();
    if (InheritedName(GetFieldADP(), &FieldDict::DV, value))
        return value == n.front();
    const FieldHandle widget = GetWidgetADP();
    return !widget->AS.IsEmpty() && widget->AS->m_Value == n.back();
}

void CheckBox::SetChecked(bool checked)
{
    Validate();
    // Tested before the state, so a read-only field throws even when the call would change
    // nothing.
    if (GetInheritedFlags(GetFieldADP()) & ReadOnlyBit)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (IsChecked() == checked)
        return;
    // Taken before /V changes, because without /Opt the name may come from that very /V.
    const OnStateName n = GetOnStateName(GetFieldADP(), GetWidgetADP());
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    field->V = NewName(checked ? n.back() : Off);
    std::vector<FieldHandle> widgets;
    GetAllWidgets(field, widgets);
    for (FieldHandle& w : widgets) {
        // Read before /AS is overwritten, which may be the source of the name. The new /V is
        // already in place: when checking without /Opt, it gives the other widgets the same state
        // name.
        const std::string state = SameNode(w, GetWidgetADP()) ? n.back() : GetOnStateName(field, w).back();
        w.MarkModified();
        w->AS = NewName(checked ? state : Off);
        // Both states are filled in with regenerate false, so streams already stored keep their
        // look.
        CreateAppStms(false, w, false, Off);
        CreateAppStms(false, w, true, state);
    }
}

bool CheckBox::IsDefaultChecked() const
{
    Validate();
    std::string value;
    if (!InheritedName(GetFieldADP(), &FieldDict::DV, value))
        return false;
    return value == GetOnStateName(GetFieldADP(), GetWidgetADP()).front();
}

void CheckBox::SetDefaultChecked(bool checked)
{
    // An unchanged default returns here, and the current value is then not reset.
    if (IsDefaultChecked() == checked)
        return;
    const std::string exported = GetOnStateName(GetFieldADP(), GetWidgetADP()).front();
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    // Written to the field itself, where it overrides an inherited /DV. Reset then drops the
    // current value in favour of the new default.
    field->DV = NewName(checked ? exported : Off);
    Reset(false);
}

std::u16string CheckBox::GetExportedValue() const
{
    Validate();
    return StateNameToText(GetOnStateName(GetFieldADP(), GetWidgetADP()).front());
}

// Works in one of two ways. With /Opt only the option texts are replaced, as the states are named
// by index. Without it the exported value is itself the state name, so the appearance keys, /AS,
// /V and /DV are renamed together.
void CheckBox::SetExportedValue(const std::u16string& value)
{
    Validate();
    const std::string name = TextToStateName(value);
    // "Off" as the on-state would take the place of the off streams.
    if (value.empty() || name == Off)
        PDL_THROW(ERR_WRONG_PARAM);
    if (GetExportedValue() == value)
        return;
    FieldHandle field = GetFieldADP();
    std::vector<FieldHandle> widgets;
    GetAllWidgets(field, widgets);
    // Collected before anything changes, so a structure error from GetOnStateName leaves the field
    // as it was.
    std::vector<OnStateName> names;
    for (const FieldHandle& w : widgets)
        names.push_back(GetOnStateName(field, w));

    // Two names mean that /Opt was found, on the field or on an ancestor.
    if (!names.empty() && names.front().size() == 2) {
        // Every widget exports the value; the state names stay their indices.
        field.MarkModified();
        FormField::OptionArrayHandle opt(
            new ADP::Array2<ADP::Memory::SwapablePtr<ADP::TextString>, TextArrayHandle>());
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            ADP::Memory::SwapablePtr<ADP::TextString> text(new ADP::TextString());
            text->m_Value = value;
            opt->push_back(ADP::Array2Item<ADP::Memory::SwapablePtr<ADP::TextString>, TextArrayHandle>(
                text, TextArrayHandle()));
        }
        // The new array goes to the field itself, also when the one found belongs to an ancestor.
        field->Opt = opt;
        return;
    }

    // Kept for the /V and /DV step at the end; after the renaming the old name could no longer be
    // derived.
    const std::string old = GetOnStateName(field, GetWidgetADP()).back();
    for (FieldHandle& w : widgets) {
        // A widget without /AP fails here, the widgets before it renamed.
        ADP::Dictionary_AppearancePtr ap = FieldHandle(w)->AP;
        for (const Entry& entry : Entries) {
            StatesHandle states = (*ap.operator->()).*entry.states;
            const std::string key = FirstOnKey(states);
            if (key.empty())
                continue;
            MarkStates(states, ap, w);
            auto& map = states->Entries;
            // The handle is copied out before the erase, so the stream is kept and a rename to the
            // same key works too. {Off, Yes} renamed to Paid becomes {Off, Paid}.
            const FormHandle stream = map[key];
            map.erase(key);
            map[name] = stream;
        }
        // A widget showing "Off" stays so; one that is on must name the new key to find its
        // stream.
        if (!w->AS.IsEmpty() && w->AS->m_Value != Off) {
            w.MarkModified();
            w->AS = NewName(name);
        }
    }
    // A value that named the old state names the new one, so that the saved
    // value and the states agree.
    for (NameHandle FieldDict::*member : {&FieldDict::V, &FieldDict::DV})
        for (FieldHandle& node : Chain(field)) {
            const NameHandle& held = (*node.operator->()).*member;
            if (held.IsEmpty())
                continue;
            if (held->m_Value == old) {
                node.MarkModified();
                (*node.operator->()).*member = NewName(name);
            }
            // The nearest holder hides those above it, so the walk ends here even when it held
            // another name.
            break;
        }
}

// Makes a new CheckBox for each other widget of the field; a field with a single widget gives an
// empty list.
std::vector<CheckBox::Ptr> CheckBox::GetFieldsSameGroup() const
{
    Validate();
    std::vector<FieldHandle> widgets;
    GetAllWidgets(GetFieldADP(), widgets);
    const boost::shared_ptr<Core>& core = GetCore();
    auto lists = [](const PageHandle& page, const FieldHandle& widget) {
        const PageHandle read = page;
        if (read->Annots.IsEmpty())
            return false;
        for (const auto& item : *read->Annots.operator->())
            if (!item.ObjectA.IsEmpty() && SameNode(item.ObjectA, widget))
                return true;
        return false;
    };
    std::vector<Ptr> group;
    for (const FieldHandle& w : widgets) {
        if (SameNode(w, GetWidgetADP()))
            continue;
        PageHandle page;
        // The own page is tried first, which spares the search through the page list when the
        // group shares one page.
        if (lists(GetPageADP(), w)) {
            page = GetPageADP();
        } else {
            for (const PageHandle& candidate : core->PageList)
                if (!candidate.IsEmpty() && lists(candidate, w)) {
                    page = candidate;
                    break;
                }
        }
        // A CheckBox is built with its page, so a widget that no page lists is an error, reported
        // with its object number.
        if (page.IsEmpty()) {
            const COS::ObjID id = w.GetObjID();
            PDL_THROW(ERR_INCONSISTENCY, static_cast<unsigned long long>(id.objNo),
                      static_cast<unsigned long long>(id.genNo));
        }
        group.push_back(Ptr(new CheckBox(core, page, GetFieldADP(), w)));
    }
    return group;
}

// An explicit "Off" counts as a value too.
bool CheckBox::HasValue() const
{
    Validate();
    return AnyFormFieldAncestor(GetFieldADP(), [](const FieldDict& node) { return !node.V.IsEmpty(); }) ||
           AnyFormFieldAncestor(GetFieldADP(), [](const FieldDict& node) { return !node.DV.IsEmpty(); });
}

// Drops /V along the whole chain so that the field falls back to its default. With all false, the
// other kids of an ancestor get a copy of the value it loses: with P holding "Yes" over A and B,
// resetting A moves "Yes" to B. With all true they get none.
void CheckBox::Reset(bool all)
{
    Validate();
    bool removed = false;
    FieldHandle from;
    for (FieldHandle& node : Chain(GetFieldADP())) {
        if (!node->V.IsEmpty()) {
            // from is empty at the field itself, so its own widgets get no copy.
            if (!all && !from.IsEmpty()) {
                // The ancestor's value stays with its other kids.
                const std::string value = node->V->m_Value;
                for (FieldHandle kid : node->Kids) {
                    if (kid.IsEmpty() || SameNode(kid, from))
                        continue;
                    // A bare widget is not a field and cannot carry a /V.
                    if (GetFormFieldDicType(kid) == FormFieldDicType::BareWidget)
                        PDL_THROW(ERR_PDF_SYNTAX);
                    kid.MarkModified();
                    kid->V = NewName(value);
                }
            }
            node.MarkModified();
            node->V = NameHandle();
            removed = true;
        }
        from = node;
    }
    if (!removed)
        return;
    // Derived after the removal, so the /V just dropped no longer supplies the name.
    const OnStateName n = GetOnStateName(GetFieldADP(), GetWidgetADP());
    const bool byDefault = IsDefaultChecked();
    std::vector<FieldHandle> widgets;
    GetAllWidgets(GetFieldADP(), widgets);
    for (FieldHandle& w : widgets) {
        const std::string state =
            SameNode(w, GetWidgetADP()) ? n.back() : GetOnStateName(GetFieldADP(), w).back();
        w.MarkModified();
        w->AS = NewName(byDefault ? state : Off);
        CreateAppStms(false, w, false, Off);
        CreateAppStms(false, w, true, state);
    }
}

void CheckBox::SetRect(const PDL::RectAltUS& rect)
{
    // Read before the base call replaces it. Only a new size needs new streams, since they are
    // drawn in a box that starts at 0, 0: moving (0, 0, 10, 10) to (50, 50, 60, 60) keeps them.
    const PDL::RectAltUS current = GetRect();
    const CEL::Size<PDL::UserSpace> before(current.x2 - current.x1, current.y2 - current.y1);
    const CEL::Size<PDL::UserSpace> after(rect.x2 - rect.x1, rect.y2 - rect.y1);
    FormField::SetRect(rect);
    if (before.width != after.width || before.height != after.height)
        RegenerateAll();
}

void CheckBox::Regenerate(const FieldHandle& widget)
{
    const std::string state = GetOnStateName(GetFieldADP(), widget).back();
    CreateAppStms(true, widget, false, Off);
    CreateAppStms(true, widget, true, state);
}

void CheckBox::RegenerateAll()
{
    std::vector<FieldHandle> widgets;
    GetAllWidgets(GetFieldADP(), widgets);
    for (const FieldHandle& w : widgets)
        Regenerate(w);
}

// Fills the /N, /R and /D entries of a widget for one state: on selects the drawing, state the key
// it is filed under. What is missing is created in any case; existing streams are redrawn only
// with regenerate, into the same stream object, so that references to it stay valid.
void CheckBox::CreateAppStms(bool regenerate, const FieldHandle& given, bool on, const std::string& state)
{
    Validate();
    if (given.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    FieldHandle widget = given;
    // The new dictionary holds only the given state; callers make a second call for the other one,
    // which then takes the path below.
    if (widget->AP.IsEmpty()) {
        widget.MarkModified();
        ADP::Dictionary_AppearancePtr ap(new ADP::Dictionary_Appearance());
        for (const Entry& entry : Entries) {
            StatesHandle states(new ADP::Dictionary_Appearance::States());
            states->Entries[state] = CreateAppStm(entry.appearance, on);
            (*ap.operator->()).*entry.states = states;
        }
        widget->AP = ap;
        return;
    }
    ADP::Dictionary_AppearancePtr ap = widget->AP;
    for (const Entry& entry : Entries) {
        StatesHandle states = (*ap.operator->()).*entry.states;
        const FormHandle single = (*ap.operator->()).*entry.single;
        if (!states.IsEmpty()) {
            const auto found = StatesHandle(states)->Entries.find(state);
            if (found == states->Entries.end() || found->second.IsEmpty()) {
                // Drawn before the dictionary is marked or changed, so a failure while drawing
                // leaves it as it was.
                const FormHandle stream = CreateAppStm(entry.appearance, on);
                MarkStates(states, ap, widget);
                states->Entries[state] = stream;
            } else if (regenerate) {
                CreateAppStm(entry.appearance, on, found->second);
            }
        } else if (single.IsEmpty()) {
            const FormHandle stream = CreateAppStm(entry.appearance, on);
            if (ap.IsIndirect())
                ap.MarkModified();
            else
                widget.MarkModified();
            StatesHandle fresh(new ADP::Dictionary_Appearance::States());
            fresh->Entries[state] = stream;
            (*ap.operator->()).*entry.states = fresh;
        } else if (regenerate) {
            // One stream serves every state here, so state plays no part and the entry keeps its
            // form.
            CreateAppStm(entry.appearance, on, single);
        }
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
