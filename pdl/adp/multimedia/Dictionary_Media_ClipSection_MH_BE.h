#pragma once
// The /MH or /BE dictionary of a media clip section: where the section
// begins (/B) and ends (/E).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_MediaOffset;

class Dictionary_Media_ClipSection_MH_BE : public TypedDictionary<Dictionary_Media_ClipSection_MH_BE> {
    PDL_ADP_TYPED(Dictionary_Media_ClipSection_MH_BE)

    Memory::SwapablePtr<Dictionary_MediaOffset> B;
    Memory::SwapablePtr<Dictionary_MediaOffset> E;
};

typedef Memory::SwapablePtr<Dictionary_Media_ClipSection_MH_BE> Dictionary_Media_ClipSection_MH_BEPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
