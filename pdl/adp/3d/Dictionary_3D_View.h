#pragma once
// A 3D view: camera, projection, background, render mode and lighting;
// every entry is carried as read.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Dictionary_3D_Background;
class Dictionary_3D_LightingScheme;
class Dictionary_Projection;
class Dictionary_RenderMode;
class Name;
class Number;
class Stream;
class String;

class Dictionary_3D_View : public TypedDictionary<Dictionary_3D_View> {
    PDL_ADP_TYPED(Dictionary_3D_View)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<String> XN;
    Memory::SwapablePtr<String> IN;
    Memory::SwapablePtr<Name> MS;
    Memory::SwapablePtr<String> U3DPath;
    Memory::SwapablePtr<Number> CO;
    Memory::SwapablePtr<Dictionary_Projection> P;
    Memory::SwapablePtr<Stream> O;
    Memory::SwapablePtr<Dictionary_3D_Background> BG;
    Memory::SwapablePtr<Dictionary_RenderMode> RM;
    Memory::SwapablePtr<Dictionary_3D_LightingScheme> LS;
    Memory::SwapablePtr<Boolean> NR;
};

typedef Memory::SwapablePtr<Dictionary_3D_View> Dictionary_3D_ViewPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
