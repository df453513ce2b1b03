#pragma once
// A bead of an article thread.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Bead : public TypedDictionary<Dictionary_Bead> {
    PDL_ADP_TYPED(Dictionary_Bead)
};

typedef Memory::SwapablePtr<Dictionary_Bead> Dictionary_BeadPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
