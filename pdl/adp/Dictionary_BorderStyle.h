#pragma once
// A border style dictionary.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_BorderStyle : public TypedDictionary<Dictionary_BorderStyle> {
    PDL_ADP_TYPED(Dictionary_BorderStyle)
};

typedef Dictionary_BorderStyle::Ptr Dictionary_BorderStylePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
