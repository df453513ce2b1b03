#pragma once
// An action dictionary.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Action : public TypedDictionary<Dictionary_Action> {
    PDL_ADP_TYPED(Dictionary_Action)
};

typedef Dictionary_Action::Ptr Dictionary_ActionPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
