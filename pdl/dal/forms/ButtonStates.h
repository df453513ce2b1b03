#pragma once
// What the two-state buttons (check boxes and radio groups) share: the walk
// up a field's /Parent chain for /V and /DV, the on-state keys of the
// appearance subdictionaries and the routine that gives a widget a stream
// for one state in each of /N, /R and /D, the reset of the value up the
// chain, the page that lists a widget, and the entries of new widgets.
#include <functional>
#include <string>
#include <vector>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_AppearanceCharacteristics;
}
namespace DAL {

class Core;

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;
typedef ADP::Memory::SwapablePtr<ADP::Name> NameHandle;
// The export name first, the on-state name last; one name when both agree.
typedef std::vector<std::string> ButtonStateNames;

// /Ff bits of button fields.
const std::uint32_t kFieldReadOnly = 0x1;
const std::uint32_t kFieldNoToggleToOff = 0x4000;
const std::uint32_t kFieldRadiosInUnison = 0x2000000;

inline bool SameNode(const FormField::FieldHandle& a, const FormField::FieldHandle& b)
{
    return a.GetRef() == b.GetRef();
}

inline NameHandle NewName(const std::string& value) { return NameHandle(new ADP::Name(value)); }

// The field and its ancestors in order; a chain that comes back to a node:
// "PDL::ERR_PDF_STRUCTURE".
std::vector<FormField::FieldHandle> FieldChain(const FormField::FieldHandle& field);
// The nearest /V (or /DV) name up the chain; false when none.
bool InheritedStateName(const FormField::FieldHandle& field,
                        NameHandle ADP::Dictionary_InteractiveForm_Field::*member, std::string& value);
// The field's kids, or the field itself when it has none. An empty handle:
// "PDL::ERR_WRONG_PARAM".
void ButtonWidgets(const FormField::FieldHandle& field, std::vector<FormField::FieldHandle>& widgets);
// The names /Opt gives the widget: its text there and its index among the
// field's widgets, from the first /Opt up the chain that lists it; false
// when none does. An /Opt of another length than the widgets:
// "PDL::ERR_PDF_STRUCTURE" with both counts; the widget's item a pair:
// "PDL::ERR_PDF_STRUCTURE" with its index.
bool OptStateNames(const FormField::FieldHandle& field, const FormField::FieldHandle& widget,
                   ButtonStateNames& names);
// The first key other than "Off" of a state subdictionary, or "".
std::string FirstOnStateKey(const StatesHandle& states);
// The first such key of /N, /R, then /D of the widget's /AP, or "".
std::string FirstOnStateKey(const FormField::FieldHandle& widget);
// Marks the nearest indirect holder of a state subdictionary for a change.
void MarkStatesHolder(StatesHandle& states, ADP::Dictionary_AppearancePtr& ap, FormField::FieldHandle& widget);
// Stores the widget's on-state stream of each of /N, /R and /D (the first
// key other than "Off") under `name` instead.
void RenameOnState(FormField::FieldHandle& widget, const std::string& name);

// A /V and a /DV (each the nearest up the chain) that hold `old` hold
// `name` instead, so that the saved value and the states agree.
void RenameValueUpChain(const FormField::FieldHandle& field, const std::string& old, const std::string& name);
// A new /Opt of one text per widget.
FormField::OptionArrayHandle NewTextOpt(const std::vector<std::u16string>& texts);

// The three appearance entries of an appearance dictionary.
struct AppearanceSlot {
    FormField::Appearance appearance;
    FormField::FormHandle ADP::Dictionary_Appearance::*single;
    StatesHandle ADP::Dictionary_Appearance::*states;
};
extern const AppearanceSlot kAppearanceSlots[3];

// Makes a new registered stream of the look; refills a stream in place.
typedef std::function<FormField::FormHandle(FormField::Appearance, bool)> MakeStateStream;
typedef std::function<void(FormField::Appearance, bool, FormField::FormHandle)> FillStateStream;
// Gives `widget` a stream for `state` in each of /N, /R and /D (a new
// subdictionary where an entry is missing). An existing stream of the state,
// or a single stream, is refilled with `regenerate`, else kept.
void EnsureStateStreams(bool regenerate, FormField::FieldHandle widget, bool on, const std::string& state,
                        const MakeStateStream& make, const FillStateStream& fill);

// The stream of `state` in /N, replaced by that of /R or /D for those
// appearances when they have one; single streams are not used. Empty when
// the widget has none.
FormField::FormHandle StateStream(const FormField::FieldHandle& widget, const std::string& state,
                                  FormField::Appearance appearance);

// What a setter of the look does once the base has stored a new value:
// each widget is patched by `patch` (when given) and regenerated where that
// answers false. Answers `changed`; nothing happens without a change.
bool RefreshWidgets(bool changed, const FormField::FieldHandle& field,
                    const std::function<bool(const FormField::FieldHandle&)>& patch,
                    const std::function<void(const FormField::FieldHandle&)>& regenerate);

// Removes /V from the field and every ancestor holding one; unless `all`,
// an ancestor's value is first copied to its other kids. A bare widget among
// those kids: "PDL::ERR_PDF_SYNTAX". Whether a /V was removed.
bool RemoveValueUpChain(const FormField::FieldHandle& field, bool all);

// The page whose /Annots lists the widget: `own` first, then the
// document's pages in order. On no page: "PDL::ERR_INCONSISTENCY" with the
// widget's object number and generation.
FormField::PageHandle PageListing(const Core& core, const FormField::PageHandle& own,
                                  const FormField::FieldHandle& widget);
// Whether the form reaches the field already: listed in /Fields, or the kid
// of another field.
bool FormReaches(const Core& core, const FormField::FieldHandle& field);
// Makes the page's /Annots item that holds `widget` hold `replacement`.
void ReplaceAnnotsItem(const FormField::PageHandle& page, const FormField::FieldHandle& widget,
                       const FormField::FieldHandle& replacement);

// The entries of a new button widget: the widget part, /Parent, /Rect, /P,
// printed, push highlighting.
void MakeButtonWidget(FormField::FieldHandle& widget, const FormField::FieldHandle& field,
                      const FormField::PageHandle& page, const PDL::RectAltUS& rect);
// A new /MK with both colours present (empty ones as empty arrays).
ADP::Memory::SwapablePtr<ADP::Dictionary_AppearanceCharacteristics> NewButtonMK(const RawColorT& border,
                                                                               const RawColorT& background);
ADP::Dictionary_BorderStylePtr NewButtonBS(double width, ADP::Dictionary_BorderStyle::S style,
                                           const std::vector<double>& dash);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
