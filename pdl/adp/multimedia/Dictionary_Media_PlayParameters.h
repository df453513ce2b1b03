#pragma once
// Media play parameters (/Type /MediaPlayParams): the players to use and the
// play settings that must be honoured (/MH) or are best effort (/BE).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Media_PlayParameters_MH_BE;
class Dictionary_Media_Players;

class Dictionary_Media_PlayParameters : public TypedDictionary<Dictionary_Media_PlayParameters> {
    PDL_ADP_TYPED(Dictionary_Media_PlayParameters)

    Memory::SwapablePtr<Dictionary_Media_Players> PL;
    Memory::SwapablePtr<Dictionary_Media_PlayParameters_MH_BE> MH;
    Memory::SwapablePtr<Dictionary_Media_PlayParameters_MH_BE> BE;
};

typedef Memory::SwapablePtr<Dictionary_Media_PlayParameters> Dictionary_Media_PlayParametersPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
