#pragma once
// The floating window parameters (/Type /FWParams) of media screen
// parameters: every entry is carried as read.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class ByteString;
class Integer;
class String;
template <class T>
class Array;
template <class A, class B>
class FixedArray2;

class Dictionary_FloatingWindowParameters : public TypedDictionary<Dictionary_FloatingWindowParameters> {
    PDL_ADP_TYPED(Dictionary_FloatingWindowParameters)

    // Width and height.
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Integer> > > D;
    Memory::SwapablePtr<Integer> RT;
    Memory::SwapablePtr<Integer> P;
    Memory::SwapablePtr<Integer> O;
    Memory::SwapablePtr<Boolean> T;
    Memory::SwapablePtr<Boolean> UC;
    Memory::SwapablePtr<Integer> R;
    Memory::SwapablePtr<FixedArray2<Memory::SwapablePtr<String>, Memory::SwapablePtr<ByteString> > > TT;
};

typedef Memory::SwapablePtr<Dictionary_FloatingWindowParameters> Dictionary_FloatingWindowParametersPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
