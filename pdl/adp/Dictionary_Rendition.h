#pragma once
// A rendition.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Rendition : public TypedDictionary<Dictionary_Rendition> {
    PDL_ADP_TYPED(Dictionary_Rendition)
};

typedef Memory::SwapablePtr<Dictionary_Rendition> Dictionary_RenditionPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
