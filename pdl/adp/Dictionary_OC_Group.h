#pragma once
// An optional-content group: /Type /OCG is required.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OC_Group : public TypedDictionary<Dictionary_OC_Group> {
    PDL_ADP_TYPED(Dictionary_OC_Group)
};

typedef Memory::SwapablePtr<Dictionary_OC_Group> Dictionary_OC_GroupPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
