#pragma once
// A length of time (/Type /Timespan /S /S): /V seconds.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Number;

class Dictionary_Timespan : public TypedDictionary<Dictionary_Timespan> {
    PDL_ADP_TYPED(Dictionary_Timespan)

    Memory::SwapablePtr<Number> V;
};

typedef Memory::SwapablePtr<Dictionary_Timespan> Dictionary_TimespanPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
