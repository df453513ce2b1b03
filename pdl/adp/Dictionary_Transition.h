#pragma once
// A transition dictionary.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Transition : public TypedDictionary<Dictionary_Transition> {
    PDL_ADP_TYPED(Dictionary_Transition)
};

typedef Memory::SwapablePtr<Dictionary_Transition> Dictionary_TransitionPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
