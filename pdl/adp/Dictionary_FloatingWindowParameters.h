#pragma once
// Floating-window parameters (/Type /FWParams). Only the test of Create is
// modelled so far; every entry is kept as read.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_FloatingWindowParameters : public TypedDictionary<Dictionary_FloatingWindowParameters> {
    PDL_ADP_TYPED(Dictionary_FloatingWindowParameters)
};

typedef Memory::SwapablePtr<Dictionary_FloatingWindowParameters> Dictionary_FloatingWindowParametersPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
