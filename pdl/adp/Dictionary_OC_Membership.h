#pragma once
// An optional-content membership dictionary: /Type /OCMD is required.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OC_Membership : public TypedDictionary<Dictionary_OC_Membership> {
    PDL_ADP_TYPED(Dictionary_OC_Membership)
};

typedef Memory::SwapablePtr<Dictionary_OC_Membership> Dictionary_OC_MembershipPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
