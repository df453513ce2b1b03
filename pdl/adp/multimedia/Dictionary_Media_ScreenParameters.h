#pragma once
// Media screen parameters (/Type /MediaScreenParams): the window settings
// that must be honoured (/MH) or are best effort (/BE).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Media_ScreenParameters_MH_BE;

class Dictionary_Media_ScreenParameters : public TypedDictionary<Dictionary_Media_ScreenParameters> {
    PDL_ADP_TYPED(Dictionary_Media_ScreenParameters)

    Memory::SwapablePtr<Dictionary_Media_ScreenParameters_MH_BE> MH;
    Memory::SwapablePtr<Dictionary_Media_ScreenParameters_MH_BE> BE;
};

typedef Memory::SwapablePtr<Dictionary_Media_ScreenParameters> Dictionary_Media_ScreenParametersPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
