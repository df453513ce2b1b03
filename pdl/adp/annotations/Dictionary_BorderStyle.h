#pragma once
// The border style dictionary (/BS) of an annotation or a widget: line width,
// style and dash pattern.
#include <cstdint>
#include <vector>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_BorderStyle : public TypedDictionary<Dictionary_BorderStyle> {
    PDL_ADP_TYPED(Dictionary_BorderStyle)
    // Solid, dashed, beveled, inset, underline.
    enum class S : std::uint32_t { S = 0, D = 1, B = 2, I = 3, U = 4 };

    double W = 1.0;
    S s = S::S;
    // An empty pattern is written as an empty array (a solid line), unlike
    // the default [3].
    std::vector<double> D = {3.0};
};

typedef Memory::SwapablePtr<Dictionary_BorderStyle> Dictionary_BorderStylePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
