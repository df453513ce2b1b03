#pragma once
// A resource dictionary.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Resource : public TypedDictionary<Dictionary_Resource> {
    PDL_ADP_TYPED(Dictionary_Resource)
};

typedef Dictionary_Resource::Ptr Dictionary_ResourcePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
