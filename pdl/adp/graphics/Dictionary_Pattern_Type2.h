#pragma once
// A shading pattern: paints with a shading. Always written with /Type
// /Pattern and /PatternType 2; an empty Shading is a valid state.
#include <array>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_GraphicsStateParameter;
class Shading;

class Dictionary_Pattern_Type2 : public TypedDictionary<Dictionary_Pattern_Type2> {
    PDL_ADP_TYPED(Dictionary_Pattern_Type2)

    // Read with resolve.
    Memory::SwapablePtr<ADP::Shading> Shading;
    std::array<double, 6> Matrix = {1, 0, 0, 1, 0, 0};
    Memory::SwapablePtr<Dictionary_GraphicsStateParameter> ExtGState;
};

typedef Dictionary_Pattern_Type2::Ptr Dictionary_Pattern_Type2Ptr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
