#pragma once
// The play settings of media play parameters, under /MH or /BE: volume,
// controller, fit style, duration, auto play and repeat count, held as read.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Dictionary_Media_Duration;
class Integer;
class Number;

class Dictionary_Media_PlayParameters_MH_BE : public TypedDictionary<Dictionary_Media_PlayParameters_MH_BE> {
    PDL_ADP_TYPED(Dictionary_Media_PlayParameters_MH_BE)

    Memory::SwapablePtr<Integer> V;
    Memory::SwapablePtr<Boolean> C;
    Memory::SwapablePtr<Integer> F;
    Memory::SwapablePtr<Dictionary_Media_Duration> D;
    Memory::SwapablePtr<Boolean> A;
    Memory::SwapablePtr<Number> RC;
};

typedef Memory::SwapablePtr<Dictionary_Media_PlayParameters_MH_BE> Dictionary_Media_PlayParameters_MH_BEPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
