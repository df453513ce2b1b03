#pragma once
// A movie activation dictionary.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_MovieActivation : public TypedDictionary<Dictionary_MovieActivation> {
    PDL_ADP_TYPED(Dictionary_MovieActivation)
};

typedef Memory::SwapablePtr<Dictionary_MovieActivation> Dictionary_MovieActivationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
