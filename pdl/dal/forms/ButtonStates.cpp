/*
 * Reads and rewrites the state data of button widgets: their state names, the values held up the
 * parent chain, and the appearance streams stored per state. FieldChain and ButtonWidgets supply
 * the nodes that several other routines go through, and the slot table lets one loop treat /N, /R
 * and /D alike. Routines that rename, add or remove states and values work on the dictionaries in
 * place and mark the holder as modified before they change it, an order that new code here should
 * keep. How a stream is drawn is left to callbacks of the caller.
 */
#include "pdl/dal/forms/ButtonStates.h"

#include <unordered_set>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/forms/StateNames.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;

// /F of a new widget: printed.
const std::uint32_t kAnnotFlagPrint = 4;

} // namespace

// Member pointers let a loop reach the single stream and the state subdictionary of each entry.
// The order matters: the widget form of FirstOnStateKey answers from the first slot that has an
// on-state key.
const AppearanceSlot kAppearanceSlots[3] = {
    {FormField::Appearance::Normal, &ADP::Dictionary_Appearance::N, &ADP::Dictionary_Appearance::N_Dictionary},
    {FormField::Appearance::Rollover, &ADP::Dictionary_Appearance::R, &ADP::Dictionary_Appearance::R_Dictionary},
    {FormField::Appearance::Down, &ADP::Dictionary_Appearance::D, &ADP::Dictionary_Appearance::D_Dictionary}};

// Follows /Parent until it is empty, so the field itself comes first and the root last; an empty
// handle gives an empty chain.
std::vector<FieldHandle> FieldChain(const FieldHandle& field)
{
    std::vector<FieldHandle> chain;
    std::unordered_set<const void*> visited;
    for (FieldHandle node = field; !node.IsEmpty();) {
        // Nodes are compared by reference, so a chain that leads back into itself throws here
        // instead of looping forever.
        if (!visited.insert(node.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        chain.push_back(node);
        const FieldHandle current = node;
        node = current->Parent;
    }
    return chain;
}

// The callback answers true at a node that has the entry, after copying its text; when no node has
// it, the caller's string stays as it was.
bool InheritedStateName(const FieldHandle& field, NameHandle FieldDict::*member, std::string& value)
{
    return AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        const NameHandle& name = node.*member;
        if (name.IsEmpty())
            return false;
        value = name->m_Value;
        return true;
    });
}

// The output is cleared before the field is read, so the field must not be a reference to an
// element of that same vector.
void ButtonWidgets(const FieldHandle& field, std::vector<FieldHandle>& widgets)
{
    widgets.clear();
    if (field.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const FieldHandle read = field;
    if (read->Kids.empty()) {
        widgets.push_back(field);
        return;
    }
    // Empty kids are dropped, and positions count what remains: with kids a, empty, b, the widget
    // b has index 1. OptStateNames relies on these positions.
    for (const FieldHandle& kid : read->Kids)
        if (!kid.IsEmpty())
            widgets.push_back(kid);
}

// Finds the widget's position among the field's widgets and reads the /Opt item at that position.
// For the second of three widgets and an /Opt of A, B, C, the names are the state name made from
// B, then "1".
bool OptStateNames(const FieldHandle& field, const FieldHandle& widget, ButtonStateNames& names)
{
    std::vector<FieldHandle> widgets;
    bool listed = false;
    for (const FieldHandle& node : FieldChain(field)) {
        if (node->Opt.IsEmpty())
            continue;
        // The widgets are listed once, and only if some node has an /Opt at all.
        if (!listed) {
            ButtonWidgets(field, widgets);
            listed = true;
        }
        const FormField::OptionArrayHandle opt = node->Opt;
        const auto& items = *opt.operator->();
        // An ancestor's /Opt is also measured against the widgets of the field passed in, not
        // against the ancestor's own kids.
        if (items.size() != widgets.size())
            PDL_THROW(ERR_PDF_STRUCTURE, static_cast<unsigned long long>(items.size()),
                      static_cast<unsigned long long>(widgets.size()));
        for (std::size_t j = 0; j < widgets.size(); ++j) {
            if (!SameNode(widgets[j], widget))
                continue;
            if (items[j].ObjectA.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE, static_cast<unsigned long long>(j));
            names = {TextToStateName(items[j].ObjectA->m_Value), std::to_string(j)};
            return true;
        }
    }
    return false;
}

// "First" means first in the iteration order of the entries; a subdictionary that holds only the
// off state gives an empty string.
std::string FirstOnStateKey(const StatesHandle& states)
{
    if (states.IsEmpty())
        return std::string();
    const StatesHandle read = states;
    for (const auto& entry : read->Entries)
        if (entry.first != kOffState)
            return entry.first;
    return std::string();
}

std::string FirstOnStateKey(const FieldHandle& widget)
{
    const FieldHandle read = widget;
    if (read->AP.IsEmpty())
        return std::string();
    const ADP::Dictionary_AppearancePtr ap = read->AP;
    for (const AppearanceSlot& slot : kAppearanceSlots) {
        const std::string key = FirstOnStateKey((*ap.operator->()).*slot.states);
        if (!key.empty())
            return key;
    }
    return std::string();
}

// A direct object is written as part of the object that contains it, so the mark has to go to the
// closest holder that is indirect: the subdictionary, then the /AP, and otherwise the widget.
void MarkStatesHolder(StatesHandle& states, ADP::Dictionary_AppearancePtr& ap, FieldHandle& widget)
{
    if (!states.IsEmpty() && states.IsIndirect())
        states.MarkModified();
    else if (ap.IsIndirect())
        ap.MarkModified();
    else
        widget.MarkModified();
}

// Each slot is renamed by its own key, so /N and /D need not agree beforehand. With the name "1",
// entries Off and Yes become Off and 1.
void RenameOnState(FieldHandle& widget, const std::string& name)
{
    // A widget without /AP fails here.
    ADP::Dictionary_AppearancePtr ap = FieldHandle(widget)->AP;
    for (const AppearanceSlot& slot : kAppearanceSlots) {
        StatesHandle states = (*ap.operator->()).*slot.states;
        const std::string key = FirstOnStateKey(states);
        // A slot without an on state, or one that already has the right key, is neither changed
        // nor marked.
        if (key.empty() || key == name)
            continue;
        MarkStatesHolder(states, ap, widget);
        auto& map = states->Entries;
        // The stream handle is copied out first, because erasing the key destroys the entry that
        // holds it.
        const FormHandle stream = map[key];
        map.erase(key);
        map[name] = stream;
    }
}

// /V and /DV are searched separately, since they may sit on different nodes of the chain.
void RenameValueUpChain(const FieldHandle& field, const std::string& old, const std::string& name)
{
    for (NameHandle FieldDict::*member : {&FieldDict::V, &FieldDict::DV})
        for (FieldHandle& node : FieldChain(field)) {
            const NameHandle& held = (*node.operator->()).*member;
            if (held.IsEmpty())
                continue;
            if (held->m_Value == old) {
                node.MarkModified();
                (*node.operator->()).*member = NewName(name);
            }
            // The nearest holder ends the search even when its value differs from the old name. If
            // the parent and the grandparent both hold Yes, only the parent's is renamed, as it
            // hides the one above.
            break;
        }
}

// Each text goes into the first half of its item, the half OptStateNames reads. The texts must
// follow the order of ButtonWidgets and match its count, or that lookup throws.
FormField::OptionArrayHandle NewTextOpt(const std::vector<std::u16string>& texts)
{
    typedef ADP::Memory::SwapablePtr<ADP::TextString> TextHandle;
    FormField::OptionArrayHandle opt(new ADP::Array2<TextHandle, FormField::TextArrayHandle>());
    for (const std::u16string& value : texts) {
        TextHandle text(new ADP::TextString());
        text->m_Value = value;
        opt->push_back(ADP::Array2Item<TextHandle, FormField::TextArrayHandle>(text, FormField::TextArrayHandle()));
    }
    return opt;
}

// Treats three situations slot by slot: a state subdictionary, a single stream, or neither. The
// flag for the on state is only handed to the callbacks; the key comes from the state name alone.
void EnsureStateStreams(bool regenerate, FieldHandle widget, bool on, const std::string& state,
                        const MakeStateStream& make, const FillStateStream& fill)
{
    if (widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (widget->AP.IsEmpty()) {
        // The whole /AP is built before the widget is touched, so a callback that throws leaves
        // the widget without a half-filled one.
        ADP::Dictionary_AppearancePtr ap(new ADP::Dictionary_Appearance());
        for (const AppearanceSlot& slot : kAppearanceSlots) {
            StatesHandle states(new ADP::Dictionary_Appearance::States());
            states->Entries[state] = make(slot.appearance, on);
            (*ap.operator->()).*slot.states = states;
        }
        widget.MarkModified();
        widget->AP = ap;
        return;
    }
    ADP::Dictionary_AppearancePtr ap = widget->AP;
    for (const AppearanceSlot& slot : kAppearanceSlots) {
        StatesHandle states = (*ap.operator->()).*slot.states;
        const FormHandle single = (*ap.operator->()).*slot.single;
        if (!states.IsEmpty()) {
            const auto found = StatesHandle(states)->Entries.find(state);
            // A key whose stream is empty counts as missing and gets a new stream.
            if (found == states->Entries.end() || found->second.IsEmpty()) {
                // The stream is made before anything is marked, so a failing callback leaves this
                // slot unmarked and unchanged.
                const FormHandle stream = make(slot.appearance, on);
                MarkStatesHolder(states, ap, widget);
                states->Entries[state] = stream;
            } else if (regenerate) {
                fill(slot.appearance, on, found->second);
            }
        } else if (single.IsEmpty()) {
            const FormHandle stream = make(slot.appearance, on);
            if (ap.IsIndirect())
                ap.MarkModified();
            else
                widget.MarkModified();
            StatesHandle fresh(new ADP::Dictionary_Appearance::States());
            fresh->Entries[state] = stream;
            (*ap.operator->()).*slot.states = fresh;
        } else if (regenerate) {
            // A single stream stays single: it is refilled in place and not turned into a
            // subdictionary.
            fill(slot.appearance, on, single);
        }
    }
}

// Looks in /N first and then lets the entry asked for override it. If /N and /D both have the
// state, Down gets the stream of /D; if /D lacks it, the one from /N remains.
FormHandle StateStream(const FieldHandle& given, const std::string& state, FormField::Appearance appearance)
{
    const FieldHandle widget = given;
    if (widget->AP.IsEmpty())
        return FormHandle();
    const ADP::Dictionary_AppearancePtr ap = widget->AP;
    auto lookUp = [&state](const StatesHandle& states, FormHandle& found) {
        if (states.IsEmpty())
            return;
        const StatesHandle read = states;
        const auto entry = read->Entries.find(state);
        if (entry != read->Entries.end())
            found = entry->second;
    };
    FormHandle found;
    lookUp(ap->N_Dictionary, found);
    if (appearance == FormField::Appearance::Down)
        lookUp(ap->D_Dictionary, found);
    else if (appearance == FormField::Appearance::Rollover)
        lookUp(ap->R_Dictionary, found);
    return found;
}

// The patch may be an empty function, in which case each widget is regenerated; the regenerate
// function must be callable whenever there is a change.
bool RefreshWidgets(bool changed, const FieldHandle& field, const std::function<bool(const FieldHandle&)>& patch,
                    const std::function<void(const FieldHandle&)>& regenerate)
{
    if (!changed)
        return false;
    std::vector<FieldHandle> widgets;
    ButtonWidgets(field, widgets);
    for (const FieldHandle& w : widgets)
        if (!patch || !patch(w))
            regenerate(w);
    return true;
}

// Walks from the field to the root, remembering the node it came from. With a parent holding "1"
// over kids B and C, a call on B without the flag gives C its own "1" and then clears the parent,
// so C keeps its value.
bool RemoveValueUpChain(const FieldHandle& field, bool all)
{
    bool removed = false;
    FieldHandle from;
    for (FieldHandle& node : FieldChain(field)) {
        if (!node->V.IsEmpty()) {
            if (!all && !from.IsEmpty()) {
                // The ancestor's value stays with its other kids.
                const std::string value = node->V->m_Value;
                for (FieldHandle kid : node->Kids) {
                    // The kid the walk came through is skipped, since its own /V was just removed
                    // and must not come back.
                    if (kid.IsEmpty() || SameNode(kid, from))
                        continue;
                    // A bare widget is no field of its own, so it has no place to keep a copied
                    // value.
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
    return removed;
}

// Trying the caller's page first avoids a scan of the document in the usual case, and settles the
// answer when several pages list the widget.
FormField::PageHandle PageListing(const Core& core, const FormField::PageHandle& own, const FieldHandle& widget)
{
    auto lists = [&widget](const FormField::PageHandle& page) {
        const FormField::PageHandle read = page;
        if (read->Annots.IsEmpty())
            return false;
        for (const auto& item : *read->Annots.operator->())
            if (!item.ObjectA.IsEmpty() && SameNode(item.ObjectA, widget))
                return true;
        return false;
    };
    if (!own.IsEmpty() && lists(own))
        return own;
    for (const FormField::PageHandle& candidate : core.PageList())
        if (!candidate.IsEmpty() && lists(candidate))
            return candidate;
    const COS::ObjID id = widget.GetObjID();
    PDL_THROW(ERR_INCONSISTENCY, static_cast<unsigned long long>(id.objNo),
              static_cast<unsigned long long>(id.genNo));
}

// A parent is enough for a yes; it is not checked whether that parent is itself reached from the
// form. Without a parent, only the top level of /Fields is compared.
bool FormReaches(const Core& core, const FieldHandle& field)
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

// Replaces the first matching item and keeps its position in the array. A page without /Annots, or
// one that does not list the widget, is left unchanged and nothing is reported.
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
        // An indirect array is an object of its own and takes the mark; a direct one is part of
        // the page. The array is then read again through the page, so the write does not use the
        // reference taken before the marking.
        if (annots.IsIndirect())
            annots.MarkModified();
        else
            page.MarkModified();
        (*page->Annots.operator->())[i].ObjectA = replacement;
        return;
    }
}

// Sets only the widget's side of the links: adding it to the field's /Kids and to the page's
// /Annots is left to the caller.
void MakeButtonWidget(FieldHandle& widget, const FieldHandle& field, const FormField::PageHandle& page,
                      const PDL::RectAltUS& rect)
{
    widget->Subtype = 1;
    widget->Parent = field;
    widget->Rect = rect;
    widget->P = page;
    widget->F = kAnnotFlagPrint;
    widget->H = FieldDict::HighlightingMode::P;
}

ADP::Memory::SwapablePtr<ADP::Dictionary_AppearanceCharacteristics> NewButtonMK(const RawColorT& border,
                                                                               const RawColorT& background)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_AppearanceCharacteristics> mk(
        new ADP::Dictionary_AppearanceCharacteristics());
    // The flags are set even for empty colours, so presence is recorded apart from the colour
    // values.
    mk->BC_Present = true;
    mk->BC = border;
    mk->BG_Present = true;
    mk->BG = background;
    return mk;
}

// Stores the values as given: the width is not checked, and the dash is set whatever the style is.
ADP::Dictionary_BorderStylePtr NewButtonBS(double width, ADP::Dictionary_BorderStyle::S style,
                                           const std::vector<double>& dash)
{
    ADP::Dictionary_BorderStylePtr bs(new ADP::Dictionary_BorderStyle());
    bs->W = width;
    bs->s = style;
    bs->D = dash;
    return bs;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
