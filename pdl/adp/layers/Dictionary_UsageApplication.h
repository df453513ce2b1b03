#pragma once
// A usage application dictionary, one element of a configuration's /AS: the
// usage event that drives a set of groups. /OCGs and /Category are kept as
// read.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_UsageApplication : public TypedDictionary<Dictionary_UsageApplication> {
    PDL_ADP_TYPED(Dictionary_UsageApplication)

    // Any name; not checked.
    Memory::SwapablePtr<Name> Event;
};

typedef Dictionary_UsageApplication::Ptr Dictionary_UsageApplicationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
