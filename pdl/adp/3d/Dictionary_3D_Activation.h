#pragma once
// The activation dictionary (/3DA) of a 3D annotation.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Name;

class Dictionary_3D_Activation : public TypedDictionary<Dictionary_3D_Activation> {
    PDL_ADP_TYPED(Dictionary_3D_Activation)

    Memory::SwapablePtr<Name> A;
    Memory::SwapablePtr<Name> AIS;
    Memory::SwapablePtr<Name> D;
    Memory::SwapablePtr<Name> DIS;
    Memory::SwapablePtr<Boolean> TB;
    Memory::SwapablePtr<Boolean> NP;
};

typedef Memory::SwapablePtr<Dictionary_3D_Activation> Dictionary_3D_ActivationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
