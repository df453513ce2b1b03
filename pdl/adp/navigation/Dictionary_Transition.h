#pragma once
// A page transition: held as read, no value checked and no default applied.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Name;
class Number;

class Dictionary_Transition : public TypedDictionary<Dictionary_Transition> {
    PDL_ADP_TYPED(Dictionary_Transition)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> S;
    Memory::SwapablePtr<Number> D;
    Memory::SwapablePtr<Name> Dm;
    Memory::SwapablePtr<Name> M;
    // /Di as a number (degrees) or a name (/None).
    Memory::SwapablePtr<Number> Di;
    Memory::SwapablePtr<Name> DiName;
    Memory::SwapablePtr<Number> SS;
    Memory::SwapablePtr<Boolean> B;
};

typedef Dictionary_Transition::Ptr Dictionary_TransitionPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
