#pragma once
// A measure dictionary; only its subtype is modelled ("RL", a rectilinear
// measure, unless the file says otherwise).
#include "pdl/adp/TypedClass.h"
#include "pdl/cos/CharClasses.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Measure : public TypedDictionary<Dictionary_Measure> {
    PDL_ADP_TYPED(Dictionary_Measure)

    COS::NameString Subtype = COS::NameConvert("RL");
};

typedef Dictionary_Measure::Ptr Dictionary_MeasurePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
