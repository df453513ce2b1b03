#pragma once
// A movie dictionary.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Movie : public TypedDictionary<Dictionary_Movie> {
    PDL_ADP_TYPED(Dictionary_Movie)
};

typedef Memory::SwapablePtr<Dictionary_Movie> Dictionary_MoviePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
