#pragma once
// The criteria under which a rendition is playable, under its /MH (must
// honour) or /BE (best effort).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Media_Criteria;

class Dictionary_Rendition_MH_BE : public TypedDictionary<Dictionary_Rendition_MH_BE> {
    PDL_ADP_TYPED(Dictionary_Rendition_MH_BE)

    Memory::SwapablePtr<Dictionary_Media_Criteria> C;
};

typedef Memory::SwapablePtr<Dictionary_Rendition_MH_BE> Dictionary_Rendition_MH_BEPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
