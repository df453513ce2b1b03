#pragma once
// A 3D reference dictionary: the dictionary form of a 3D annotation's
// /3DD, naming the 3D stream.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Name;
class Stream;

class Dictionary_3D_Reference : public TypedDictionary<Dictionary_3D_Reference> {
    PDL_ADP_TYPED(Dictionary_3D_Reference)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Stream> ThreeDD;
};

typedef Memory::SwapablePtr<Dictionary_3D_Reference> Dictionary_3D_ReferencePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
