#pragma once
// A page of the page tree.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Page : public TypedDictionary<Dictionary_Page> {
    PDL_ADP_TYPED(Dictionary_Page)
};

typedef Memory::SwapablePtr<Dictionary_Page> Dictionary_PagePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
