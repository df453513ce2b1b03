#pragma once
// An annotation of any subtype but Widget; its entries are kept as read until
// its members are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Annotation : public TypedDictionary<Dictionary_Annotation> {
    PDL_ADP_TYPED(Dictionary_Annotation)
};

typedef Dictionary_Annotation::Ptr Dictionary_AnnotationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
