#pragma once
// The border effect dictionary (/BE) of square, circle, polygon, polyline and
// free-text annotations: no effect or clouds, with an intensity.
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_BorderEffect : public TypedDictionary<Dictionary_BorderEffect> {
    PDL_ADP_TYPED(Dictionary_BorderEffect)
    // No effect, cloudy.
    enum class S : std::uint32_t { S = 0, C = 1 };

    S s = S::S;
    // Any number; the document layer keeps it within 0 to 2.
    double I = 0.0;
};

typedef Memory::SwapablePtr<Dictionary_BorderEffect> Dictionary_BorderEffectPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
