#pragma once
// Media criteria (/Type /MediaCriteria): the conditions under which a
// rendition may play, held as read and never evaluated.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class Array;
class Boolean;
class Dictionary_MinimumBitDepth;
class Dictionary_MinimumScreenSize;
class Dictionary_SoftwareIdentifier;
class Integer;
class Name;
class TextString;

class Dictionary_Media_Criteria : public TypedDictionary<Dictionary_Media_Criteria> {
    PDL_ADP_TYPED(Dictionary_Media_Criteria)

    Memory::SwapablePtr<Boolean> A;
    Memory::SwapablePtr<Boolean> C;
    Memory::SwapablePtr<Boolean> O;
    Memory::SwapablePtr<Boolean> S;
    Memory::SwapablePtr<Integer> R;
    Memory::SwapablePtr<Dictionary_MinimumBitDepth> D;
    Memory::SwapablePtr<Dictionary_MinimumScreenSize> Z;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_SoftwareIdentifier> > > V;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Name> > > P;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<TextString> > > L;
};

typedef Memory::SwapablePtr<Dictionary_Media_Criteria> Dictionary_Media_CriteriaPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
