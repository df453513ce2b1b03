#pragma once
// The character collection of a CIDFont or an embedded CMap.
#include "pdl/adp/TypedClass.h"
#include <cstdint>
#include <string>
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CID_SystemInfo : public TypedDictionary<Dictionary_CID_SystemInfo> {
    PDL_ADP_TYPED(Dictionary_CID_SystemInfo)

    // Empty when the string is not 7-bit text (a producer may leave it in
    // clear in an encrypted file); the entry is then kept as read.
    ASCIIString Registry;
    ASCIIString Ordering;
    // The bytes of the two strings as read, 7-bit or not; only read: what is
    // written is Registry and Ordering, or the entry kept as read.
    std::string Registry_Bytes;
    std::string Ordering_Bytes;
    std::uint32_t Supplement = 0;
};

typedef Dictionary_CID_SystemInfo::Ptr Dictionary_CID_SystemInfoPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
