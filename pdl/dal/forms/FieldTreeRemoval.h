#pragma once
// Taking widgets out of the interactive form's field tree: the check that a
// run of removals finds every node where its parent lists it, before the
// first one changes anything, and the removal itself, which takes out the
// levels it leaves without kids up to /Fields.
#include <vector>

#include "pdl/dal/Core.h"
#include "pdl/dal/ObjectReach.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// Whether the field, or the nearest ancestor that says, is a signature
// field.
bool IsSignatureFormField(const Core::FieldHandle& field);

// The widgets of the terminal field of a pair: the field itself where it is
// merged with its widget, else its kids that are widgets of it.
std::vector<Core::FieldHandle> WidgetsOfFormField(const Core::FieldWidgetPair& pair);

// Whether the page's /Annots lists the widget.
bool PageListsWidget(const Core::PageHandle& page, const Core::FieldHandle& widget);

// Checks, without changing anything, that RemoveFromFieldTree of each pair
// in order finds every node it takes out where the parent's /Kids lists it:
// a parent whose /Kids lacks the child: "PDL::ERR_INCONSISTENCY". Pairs that
// name the same widget are one removal.
void CheckFieldTreeRemovals(const std::vector<Core::FieldWidgetPair>& removals);

// Takes the widget (or the field merged with it) out of its parent's /Kids,
// and each level left without kids out of the level above, up to /Fields.
// Without `unlinked` the nodes taken out are deleted; with it their ids go
// there instead, for the caller to delete what nothing else reaches. A
// parent whose /Kids lacks the child: "PDL::ERR_INCONSISTENCY" (what was
// taken out before stays out; CheckFieldTreeRemovals tells it first).
void RemoveFromFieldTree(Core& core, const Core::FieldHandle& field, const Core::FieldHandle& widget,
                         ObjectIDSet* unlinked = nullptr);

// Whether the form's "signatures exist" flag is set.
bool SignatureFlagSet(const Core& core);
// Clears the form's "signatures exist" flag when no terminal field of the
// form is a signature field any more.
void ClearSignatureFlagWithoutSignatures(Core& core);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
