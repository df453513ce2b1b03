#pragma once
// How a viewer draws one of a page's boundary boxes: line width and style.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Name;
class Number;

class Dictionary_BoxStyle : public TypedDictionary<Dictionary_BoxStyle> {
    PDL_ADP_TYPED(Dictionary_BoxStyle)

    Memory::SwapablePtr<Number> W;
    Memory::SwapablePtr<Name> S;
};

typedef Dictionary_BoxStyle::Ptr Dictionary_BoxStylePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
