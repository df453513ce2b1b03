#pragma once
// A file specification given as a dictionary.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_FileSpecification : public TypedDictionary<Dictionary_FileSpecification> {
    PDL_ADP_TYPED(Dictionary_FileSpecification)
};

typedef Memory::SwapablePtr<Dictionary_FileSpecification> Dictionary_FileSpecificationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
