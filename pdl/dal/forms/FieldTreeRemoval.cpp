/*
 * Takes widgets out of the form's field tree and answers questions about signature fields.
 * CheckFieldTreeRemovals plays a whole run of removals through on paper, with the same start and
 * the same stops as RemoveFromFieldTree, so that a broken tree is found before any change.
 * RemoveFromFieldTree then does one removal, climbing from the widget as long as levels become
 * empty. ClearSignatureFlagWithoutSignatures judges the tree as it stands, so it belongs after the
 * removals.
 */
#include "pdl/dal/forms/FieldTreeRemoval.h"

#include <unordered_map>
#include <unordered_set>

#include "CEL/Error.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/forms/FormFieldWalks.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef Core::FieldHandle FieldHandle;

// /SigFlags: the document holds signature fields.
const std::uint32_t RemovalSignaturesExist = 1;

// Nodes are told apart by the object a handle refers to, not by object number, so this also works
// for direct objects, which have none.
bool SameFieldNode(const FieldHandle& a, const FieldHandle& b) { return a.GetRef() == b.GetRef(); }

// The handle is empty when the catalog has no /AcroForm; callers must test it.
ADP::Dictionary_InteractiveFormPtr FieldRemovalFormOf(const Core& core)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    return catalog->AcroForm;
}

// Takes every entry denoting `child` out of the list.
template <class List>
void RemoveFieldEntries(List& list, const FieldHandle& child)
{
    for (auto it = list.begin(); it != list.end();)
        it = !it->IsEmpty() && SameFieldNode(*it, child) ? list.erase(it) : std::next(it);
}

template <class List>
bool HoldsFieldEntry(const List& list, const FieldHandle& child)
{
    for (const auto& entry : list)
        if (!entry.IsEmpty() && SameFieldNode(entry, child))
            return true;
    return false;
}

// Where a removal starts: the node taken out of its parent first, and that
// parent.
void FirstRemovalLevel(const FieldHandle& field, const FieldHandle& widget, FieldHandle& child, FieldHandle& parent)
{
    // For a field F with separate widgets W1 and W2, removing W1 starts with child W1 and parent
    // F. For a merged field the child is F itself and the parent its /Parent, which is empty for a
    // root field.
    const bool merged = SameFieldNode(field, widget);
    child = merged ? field : widget;
    parent = merged ? FieldHandle(FieldHandle(field)->Parent) : field;
}

} // namespace

bool IsSignatureFormField(const FieldHandle& field)
{
    bool signature = false;
    AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        // /FT is inherited: a node without one lets the walk go on upwards, and the first node
        // with one decides and ends it. If none has it, the answer is false.
        if (node.FT == FieldDict::FieldType::None)
            return false;
        signature = node.FT == FieldDict::FieldType::Sig;
        return true;
    });
    return signature;
}

std::vector<FieldHandle> WidgetsOfFormField(const Core::FieldWidgetPair& pair)
{
    if (SameFieldNode(pair.Field, pair.Widget))
        return {pair.Field};
    std::vector<FieldHandle> widgets;
    for (const FieldHandle& kid : FormFieldKids(pair.Field))
        if (GetFormFieldDicType(kid) == FormFieldDicType::BareWidget)
            widgets.push_back(kid);
    return widgets;
}

bool PageListsWidget(const Core::PageHandle& page, const FieldHandle& widget)
{
    const Core::PageHandle held = page;
    if (held->Annots.IsEmpty())
        return false;
    for (const auto& item : *held->Annots.operator->())
        if (!item.ObjectA.IsEmpty() && item.ObjectA.GetRef() == widget.GetRef())
            return true;
    return false;
}

void CheckFieldTreeRemovals(const std::vector<Core::FieldWidgetPair>& removals)
{
    // Per parent, the children the removals before took out of its /Kids.
    std::unordered_map<const void*, std::unordered_set<const void*>> taken;
    std::unordered_set<const void*> widgets;
    for (const Core::FieldWidgetPair& removal : removals) {
        if (removal.Field.IsEmpty() || removal.Widget.IsEmpty())
            PDL_THROW(ERR_WRONG_PARAM);
        // A second pass for the same widget would find its entry already taken and fail as an
        // inconsistency.
        if (!widgets.insert(removal.Widget.GetRef()).second)
            continue;
        FieldHandle child, parent;
        FirstRemovalLevel(removal.Field, removal.Widget, child, parent);
        // As the removal walks: a /Parent chain that comes back to a node
        // ends there.
        std::unordered_set<const void*> visited;
        while (!parent.IsEmpty() && visited.insert(parent.GetRef()).second) {
            // Suppose P has the single kid F, and F has W1 and W2. Removing W1 finds W2 still
            // there and stops at F. Removing W2 then sees W1 as taken, finds no other kid and
            // climbs on to check that P lists F.
            std::unordered_set<const void*>& out = taken[parent.GetRef()];
            bool holds = false, others = false;
            for (const FieldHandle& entry : FieldHandle(parent)->Kids) {
                // An empty entry keeps its parent alive: the removal leaves it in /Kids, so that
                // list does not become empty there either.
                if (entry.IsEmpty())
                    others = true;
                else if (out.count(entry.GetRef()) == 0)
                    (SameFieldNode(entry, child) ? holds : others) = true;
            }
            if (!holds)
                PDL_THROW(ERR_INCONSISTENCY);
            out.insert(child.GetRef());
            if (others)
                break;
            child = parent;
            parent = FieldHandle(child->Parent);
        }
    }
}

void RemoveFromFieldTree(Core& core, const FieldHandle& field, const FieldHandle& widget, ObjectIDSet* unlinked)
{
    const auto takeOut = [&](const FieldHandle& node) {
        // A direct object has no number to delete or report; dropping it from the parent's list is
        // all it takes.
        if (!node.IsIndirect())
            return;
        if (unlinked)
            unlinked->insert(node.GetObjID());
        else
            core.DocumentADP.DeleteObject(node);
    };
    ADP::Dictionary_InteractiveFormPtr form = FieldRemovalFormOf(core);
    FieldHandle child, parent;
    FirstRemovalLevel(field, widget, child, parent);
    // A /Parent chain that comes back to a node ends the walk there.
    std::unordered_set<const void*> visited;
    // Stays true only if the climb runs out of parents with each level emptied. A merged root
    // field has no parent, so it skips the loop and goes straight to /Fields.
    bool emptied = true;
    while (!parent.IsEmpty()) {
        if (!visited.insert(parent.GetRef()).second) {
            emptied = false;
            break;
        }
        if (!HoldsFieldEntry(parent->Kids, child))
            PDL_THROW(ERR_INCONSISTENCY);
        // Comes after the check, so a parent that does not list the child is not marked as
        // modified.
        parent.MarkModified();
        RemoveFieldEntries(parent->Kids, child);
        takeOut(child);
        if (!parent->Kids.empty()) {
            emptied = false;
            break;
        }
        // The emptied parent itself is taken out only in the next round or at /Fields below, after
        // its /Parent has been read here.
        child = parent;
        parent = FieldHandle(child->Parent);
    }
    // A root that /Fields does not list is no error: it stays where it is and is neither deleted
    // nor reported.
    if (emptied && !form.IsEmpty() && HoldsFieldEntry(form->Fields, child)) {
        RemoveFieldEntries(core.AcroFormForChange(false)->Fields, child);
        takeOut(child);
    }
}

bool SignatureFlagSet(const Core& core)
{
    const ADP::Dictionary_InteractiveFormPtr form = FieldRemovalFormOf(core);
    return !form.IsEmpty() && (form->SigFlags & RemovalSignaturesExist) != 0;
}

void ClearSignatureFlagWithoutSignatures(Core& core)
{
    // Besides sparing the walk over the fields, this ensures that a form exists when the flag is
    // cleared below.
    if (!SignatureFlagSet(core))
        return;
    FormFieldList fields;
    core.EnumTerminalFormFields(fields);
    for (const auto& entry : fields)
        if (IsSignatureFormField(entry.first))
            return;
    // Only this bit goes: /SigFlags 3 becomes 2.
    core.AcroFormForChange(false)->SigFlags &= ~RemovalSignaturesExist;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
