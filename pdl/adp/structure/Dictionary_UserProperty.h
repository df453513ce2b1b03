#pragma once
// A user property dictionary: a name, its formatted value and whether it is
// hidden. /V is kept as read.
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_UserProperty : public TypedDictionary<Dictionary_UserProperty> {
    PDL_ADP_TYPED(Dictionary_UserProperty)

    Memory::SwapablePtr<Name> N;
    Memory::SwapablePtr<String> F;
    Memory::SwapablePtr<Boolean> H;
};

typedef Dictionary_UserProperty::Ptr Dictionary_UserPropertyPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
