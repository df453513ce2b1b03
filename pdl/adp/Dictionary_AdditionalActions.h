#pragma once
// An additional-actions dictionary: the actions of an annotation's, a field's, a page's or the document's triggers.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_AdditionalActions : public TypedDictionary<Dictionary_AdditionalActions> {
    PDL_ADP_TYPED(Dictionary_AdditionalActions)
};

typedef Dictionary_AdditionalActions::Ptr Dictionary_AdditionalActionsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
