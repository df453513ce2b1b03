#pragma once
// The fixed print dictionary of a watermark annotation: where the watermark
// sits on the printed page whatever the page's size.
#include <array>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_FixedPrint : public TypedDictionary<Dictionary_FixedPrint> {
    PDL_ADP_TYPED(Dictionary_FixedPrint)

    // a b c d e f; a value that is not six numbers stays as read.
    std::array<double, 6> Matrix = {{1, 0, 0, 1, 0, 0}};
    // Translations as fractions of the media's width and height.
    double H = 0;
    double V = 0;
};

typedef Memory::SwapablePtr<Dictionary_FixedPrint> Dictionary_FixedPrintPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
