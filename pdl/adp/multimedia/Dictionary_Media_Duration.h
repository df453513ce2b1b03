#pragma once
// How long media plays (/Type /MediaDuration): its intrinsic duration
// (/S /I), forever (/S /F) or the timespan under /T (/S /T).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Timespan;

class Dictionary_Media_Duration : public TypedDictionary<Dictionary_Media_Duration> {
    PDL_ADP_TYPED(Dictionary_Media_Duration)

    enum class Subtype { I = 0, F = 1, T = 2 };

    Subtype S = Subtype::I;
    Memory::SwapablePtr<Dictionary_Timespan> T;
};

typedef Memory::SwapablePtr<Dictionary_Media_Duration> Dictionary_Media_DurationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
