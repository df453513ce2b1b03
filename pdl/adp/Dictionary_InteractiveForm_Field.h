#pragma once
// A form field, merged or not with its widget; its entries are kept as read
// until its members are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_InteractiveForm_Field : public TypedDictionary<Dictionary_InteractiveForm_Field> {
    PDL_ADP_TYPED(Dictionary_InteractiveForm_Field)
};

typedef Dictionary_InteractiveForm_Field::Ptr Dictionary_InteractiveForm_FieldPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
