#pragma once
// The render mode (/RM) of a 3D view.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Name;
class Number;

class Dictionary_RenderMode : public TypedDictionary<Dictionary_RenderMode> {
    PDL_ADP_TYPED(Dictionary_RenderMode)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> Subtype;
    Memory::SwapablePtr<Name> FC;
    Memory::SwapablePtr<Number> O;
    Memory::SwapablePtr<Number> CV;
};

typedef Memory::SwapablePtr<Dictionary_RenderMode> Dictionary_RenderModePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
