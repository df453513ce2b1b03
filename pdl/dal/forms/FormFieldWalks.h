#pragma once
// Walks of the interactive form's field tree: telling fields and widgets
// apart, and listing the terminal fields and the widgets at or below a field.
// Every walk follows /Kids with a set of the nodes already met, so a tree that
// leads back into itself fails instead of recursing without end.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Core;

enum class FormFieldDicType : std::uint32_t {
    // No widget part: a non-terminal field, or a terminal field whose widgets
    // are its kids.
    NoWidget = 0,
    // A widget that is also its terminal field: one with its own /T, or one
    // no sibling of which lacks field entries.
    MergedWidget = 1,
    // A widget that belongs to its parent field.
    BareWidget = 2
};

typedef std::vector<std::pair<ADP::Dictionary_InteractiveForm_FieldPtr, FormFieldDicType> > FormFieldList;

// True when the dictionary carries no field entry of its own (/AA does not
// count). An empty handle: "PDL::ERR_WRONG_PARAM".
bool FormFieldEntriesMissing(const ADP::Dictionary_InteractiveForm_FieldPtr& field);
// The one rule by which fields and widgets are told apart.
FormFieldDicType GetFormFieldDicType(const ADP::Dictionary_InteractiveForm_FieldPtr& field);

// Appends the terminal fields at or below `field`, depth first in /Kids
// order; a field whose kids are widgets and fields of their own is listed
// itself and walked further. An empty handle or a bare widget:
// "PDL::ERR_WRONG_PARAM"; a field without widget part and without kids, or a
// node met twice: "PDL::ERR_PDF_STRUCTURE". A failure keeps what was
// appended before it.
void EnumTerminalFormChildFields(const ADP::Dictionary_InteractiveForm_FieldPtr& field, FormFieldList& fields);
// The same, appending the widgets of those terminal fields.
void EnumTerminalFormChildWidgets(const ADP::Dictionary_InteractiveForm_FieldPtr& field, FormFieldList& widgets);

// The first field of `fields` without widget part whose /Kids hold this very
// widget, or an empty handle.
ADP::Dictionary_InteractiveForm_FieldPtr FindWidgetOwner(const FormFieldList& fields,
                                                         const ADP::Dictionary_InteractiveForm_FieldPtr& widget);

// The kids of a field that are field dictionaries; entries that are not are
// passed over.
std::vector<ADP::Dictionary_InteractiveForm_FieldPtr> FormFieldKids(const ADP::Dictionary_InteractiveForm_FieldPtr& field);

// Calls `visit` for the field and then each ancestor along /Parent until it
// returns true; true when one did. A chain that leads back into itself:
// "PDL::ERR_PDF_STRUCTURE".
bool AnyFormFieldAncestor(const ADP::Dictionary_InteractiveForm_FieldPtr& field,
                          const std::function<bool(const ADP::Dictionary_InteractiveForm_Field&)>& visit);

// The names a new field at the top of the form must not take: the partial
// name of every terminal field (its /T, else the nearest ancestor's) and the
// /T of every top-level field. What cannot be walked gives no name and is
// reported as a warning.
std::set<std::u16string> TakenFieldNames(const Core& core);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
