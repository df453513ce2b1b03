#pragma once
// A movie activation dictionary: rate, volume, controller, play mode and
// synchronous playing.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Number;

class Dictionary_MovieActivation : public TypedDictionary<Dictionary_MovieActivation> {
    PDL_ADP_TYPED(Dictionary_MovieActivation)

    enum class Mode { Once = 0, Open = 1, Repeat = 2, Palindrome = 3 };

    Memory::SwapablePtr<Number> Rate;
    Memory::SwapablePtr<Number> Volume;
    Memory::SwapablePtr<Boolean> ShowControls;
    Mode PlayMode = Mode::Once;
    Memory::SwapablePtr<Boolean> Synchronous;
};

typedef Memory::SwapablePtr<Dictionary_MovieActivation> Dictionary_MovieActivationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
