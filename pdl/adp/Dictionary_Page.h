#pragma once
// A page object. Only the test of Create is modelled so far (what the page
// tree classifies as a page); every entry is kept as read.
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
