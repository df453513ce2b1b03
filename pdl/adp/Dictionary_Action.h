#pragma once
// An action dictionary (/Type /Action, optional).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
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
