#pragma once
// A software identifier: the player or viewer named by its URI (/U). /Type is
// held as read, never checked; the version bounds and the operating systems
// are kept as read.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Name;

class Dictionary_SoftwareIdentifier : public TypedDictionary<Dictionary_SoftwareIdentifier> {
    PDL_ADP_TYPED(Dictionary_SoftwareIdentifier)

    Memory::SwapablePtr<Name> Type;
    ASCIIString U;
    Memory::SwapablePtr<Boolean> LI;
    Memory::SwapablePtr<Boolean> HI;
};

typedef Memory::SwapablePtr<Dictionary_SoftwareIdentifier> Dictionary_SoftwareIdentifierPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
