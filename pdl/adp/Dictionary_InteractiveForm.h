#pragma once
// The interactive form dictionary (/AcroForm).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_InteractiveForm : public TypedDictionary<Dictionary_InteractiveForm> {
    PDL_ADP_TYPED(Dictionary_InteractiveForm)
};

typedef Dictionary_InteractiveForm::Ptr Dictionary_InteractiveFormPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
