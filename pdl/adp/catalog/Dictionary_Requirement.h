#pragma once
// A requirement of the catalog's /Requirements: its type and handlers, held
// as read and never evaluated.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class Array;
class Dictionary_RequirementHandler;
class Name;

class Dictionary_Requirement : public TypedDictionary<Dictionary_Requirement> {
    PDL_ADP_TYPED(Dictionary_Requirement)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> S;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_RequirementHandler> > > RH;
};

typedef Memory::SwapablePtr<Dictionary_Requirement> Dictionary_RequirementPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
