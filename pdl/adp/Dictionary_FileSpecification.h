#pragma once
// A file specification dictionary: /Type absent, /Filespec, /F or /FileSpec.
// Its entries are kept as read; its members come with the document-level
// classes.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_FileSpecification : public TypedDictionary<Dictionary_FileSpecification> {
    PDL_ADP_TYPED(Dictionary_FileSpecification)
};

typedef Dictionary_FileSpecification::Ptr Dictionary_FileSpecificationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
