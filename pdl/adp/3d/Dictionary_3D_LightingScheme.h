#pragma once
// The lighting scheme (/LS) of a 3D view.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Name;

class Dictionary_3D_LightingScheme : public TypedDictionary<Dictionary_3D_LightingScheme> {
    PDL_ADP_TYPED(Dictionary_3D_LightingScheme)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> Subtype;
};

typedef Memory::SwapablePtr<Dictionary_3D_LightingScheme> Dictionary_3D_LightingSchemePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
