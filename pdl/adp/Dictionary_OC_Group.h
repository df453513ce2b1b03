#pragma once
// An optional content group: /Type /OCG, required. Its entries are kept as
// read; its members come with the optional-content classes.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OC_Group : public TypedDictionary<Dictionary_OC_Group> {
    PDL_ADP_TYPED(Dictionary_OC_Group)
};

typedef Dictionary_OC_Group::Ptr Dictionary_OC_GroupPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
