#pragma once
// An additional-actions dictionary (/AA).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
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
