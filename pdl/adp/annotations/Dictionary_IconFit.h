#pragma once
// The icon fit dictionary (/IF) of a widget's appearance characteristics:
// when and how a push button's icon is scaled into the widget.
#include <array>
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_IconFit : public TypedDictionary<Dictionary_IconFit> {
    PDL_ADP_TYPED(Dictionary_IconFit)

    // When to scale: 0 /A always, 1 /B when bigger, 2 /S when smaller, 3 /N never.
    std::uint32_t SW = 0;
    // How: 0 /A anamorphic, 1 /P proportional.
    std::uint32_t S = 1;
    // Share of the leftover space left and below the icon, each 0 to 1.
    std::array<double, 2> A = {{0.5, 0.5}};
    bool FB = false;
};

typedef Memory::SwapablePtr<Dictionary_IconFit> Dictionary_IconFitPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
