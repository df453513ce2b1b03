#pragma once
// A page dictionary.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Page : public TypedDictionary<Dictionary_Page> {
    PDL_ADP_TYPED(Dictionary_Page)
};

typedef Dictionary_Page::Ptr Dictionary_PagePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
