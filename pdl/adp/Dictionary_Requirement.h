#pragma once
// A requirement dictionary.
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Requirement : public TypedDictionary<Dictionary_Requirement> {
    PDL_ADP_TYPED(Dictionary_Requirement)
};

typedef Dictionary_Requirement::Ptr Dictionary_RequirementPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
