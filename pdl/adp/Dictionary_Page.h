#pragma once
// A page object of the page tree.
// Its entries are kept as read and written back unchanged until its members
// are modelled.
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
