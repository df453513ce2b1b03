#pragma once
// The /MH or /BE dictionary of a media clip data: the base URL of the media.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Media_ClipData_MH_BE : public TypedDictionary<Dictionary_Media_ClipData_MH_BE> {
    PDL_ADP_TYPED(Dictionary_Media_ClipData_MH_BE)

    ASCIIString BU;
};

typedef Memory::SwapablePtr<Dictionary_Media_ClipData_MH_BE> Dictionary_Media_ClipData_MH_BEPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
