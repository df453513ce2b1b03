#pragma once
// The group attributes of a page or form; its entries are kept as read until
// its members are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_GroupAttributes : public TypedDictionary<Dictionary_GroupAttributes> {
    PDL_ADP_TYPED(Dictionary_GroupAttributes)
};

typedef Dictionary_GroupAttributes::Ptr Dictionary_GroupAttributesPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
