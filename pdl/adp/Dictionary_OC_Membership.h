#pragma once
// An optional content membership dictionary: /Type /OCMD, required. Its
// entries are kept as read; its members come with the optional-content
// classes.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OC_Membership : public TypedDictionary<Dictionary_OC_Membership> {
    PDL_ADP_TYPED(Dictionary_OC_Membership)
};

typedef Dictionary_OC_Membership::Ptr Dictionary_OC_MembershipPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
