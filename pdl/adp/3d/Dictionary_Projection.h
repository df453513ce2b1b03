/*
 * Declares the typed form of a projection dictionary, whose entries are held as name or number
 * handles.
 */
#pragma once
// The projection (/P) of a 3D view.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Name;
class Number;

class Dictionary_Projection : public TypedDictionary<Dictionary_Projection> {
    PDL_ADP_TYPED(Dictionary_Projection)

    Memory::SwapablePtr<Name> Subtype;
    Memory::SwapablePtr<Name> CS;
    Memory::SwapablePtr<Number> F;
    Memory::SwapablePtr<Number> N;
    Memory::SwapablePtr<Number> FOV;
    // Shares the key PS with PS_Name below, so code that looks for this entry has to consider both
    // members.
    Memory::SwapablePtr<Number> PS;
    Memory::SwapablePtr<Name> PS_Name;
    Memory::SwapablePtr<Number> OS;
    Memory::SwapablePtr<Name> OB;
};

typedef Memory::SwapablePtr<Dictionary_Projection> Dictionary_ProjectionPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
