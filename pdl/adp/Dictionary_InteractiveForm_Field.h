#pragma once
// A form field, a widget, or both merged: no /Subtype, or /Subtype /Widget.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_InteractiveForm_Field : public TypedDictionary<Dictionary_InteractiveForm_Field> {
    PDL_ADP_TYPED(Dictionary_InteractiveForm_Field)
};

typedef Memory::SwapablePtr<Dictionary_InteractiveForm_Field> Dictionary_InteractiveForm_FieldPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
