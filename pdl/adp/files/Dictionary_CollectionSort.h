#pragma once
// The sort order of a collection: one field name or a list of them (/S), and
// one ascending flag or one per field (/A). Each key is held in two members,
// one per form; when both are set the list is written.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Name;
template <class T>
class Array;

class Dictionary_CollectionSort : public TypedDictionary<Dictionary_CollectionSort> {
    PDL_ADP_TYPED(Dictionary_CollectionSort)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> S;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Name> > > SArray;
    Memory::SwapablePtr<Boolean> A;
    // An element that is no boolean keeps its place, empty.
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Boolean> > > AArray;
};

typedef Dictionary_CollectionSort::Ptr Dictionary_CollectionSortPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
