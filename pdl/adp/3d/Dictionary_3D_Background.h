#pragma once
// The background (/BG) of a 3D view.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class ColorSpace;
class Name;
class Stub;

class Dictionary_3D_Background : public TypedDictionary<Dictionary_3D_Background> {
    PDL_ADP_TYPED(Dictionary_3D_Background)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> Subtype;
    Memory::SwapablePtr<ColorSpace> CS;
    Memory::SwapablePtr<Stub> C;
    Memory::SwapablePtr<Boolean> EA;
};

typedef Memory::SwapablePtr<Dictionary_3D_Background> Dictionary_3D_BackgroundPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
