#pragma once
// The window settings of media screen parameters, under /MH or /BE: window
// type, background colour, opacity, monitor and floating-window parameters,
// held as read.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class Array;
class Dictionary_FloatingWindowParameters;
class Integer;
class Number;

class Dictionary_Media_ScreenParameters_MH_BE : public TypedDictionary<Dictionary_Media_ScreenParameters_MH_BE> {
    PDL_ADP_TYPED(Dictionary_Media_ScreenParameters_MH_BE)

    Memory::SwapablePtr<Integer> W;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Number> > > B;
    Memory::SwapablePtr<Number> O;
    Memory::SwapablePtr<Integer> M;
    Memory::SwapablePtr<Dictionary_FloatingWindowParameters> F;
};

typedef Memory::SwapablePtr<Dictionary_Media_ScreenParameters_MH_BE> Dictionary_Media_ScreenParameters_MH_BEPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
