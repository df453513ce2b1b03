#pragma once
// A measure dictionary (the scale and units of a line or polygon).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Measure : public TypedDictionary<Dictionary_Measure> {
    PDL_ADP_TYPED(Dictionary_Measure)
};

typedef Memory::SwapablePtr<Dictionary_Measure> Dictionary_MeasurePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
