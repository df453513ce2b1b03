#pragma once
// A file specification dictionary. Only the test of Create is modelled so far
// (/Type absent, /Filespec, /F or /FileSpec); every entry is kept as read.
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
