#pragma once
// The mark information dictionary, the catalog's /MarkInfo: whether the
// document follows the tagged PDF conventions. An unset member is an absent
// entry.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_MarkInformation : public TypedDictionary<Dictionary_MarkInformation> {
    PDL_ADP_TYPED(Dictionary_MarkInformation)

    Memory::SwapablePtr<Boolean> Marked;
    Memory::SwapablePtr<Boolean> UserProperties;
    Memory::SwapablePtr<Boolean> Suspects;
};

typedef Dictionary_MarkInformation::Ptr Dictionary_MarkInformationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
