#pragma once
// The character collection of a CIDFont or an embedded CMap.
#include "pdl/adp/TypedClass.h"
#include <cstdint>
#include "pdl/adp/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CID_SystemInfo : public TypedDictionary<Dictionary_CID_SystemInfo> {
    PDL_ADP_TYPED(Dictionary_CID_SystemInfo)

    ASCIIString Registry;
    ASCIIString Ordering;
    std::uint32_t Supplement = 0;
};

typedef Dictionary_CID_SystemInfo::Ptr Dictionary_CID_SystemInfoPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
