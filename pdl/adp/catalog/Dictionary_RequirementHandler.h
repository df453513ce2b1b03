#pragma once
// A requirement handler: its type and script.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Name;
class TextString;

class Dictionary_RequirementHandler : public TypedDictionary<Dictionary_RequirementHandler> {
    PDL_ADP_TYPED(Dictionary_RequirementHandler)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> S;
    Memory::SwapablePtr<TextString> Script;
};

typedef Memory::SwapablePtr<Dictionary_RequirementHandler> Dictionary_RequirementHandlerPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
