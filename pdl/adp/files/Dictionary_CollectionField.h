#pragma once
// One field of a collection schema: its data type (/Subtype), display name,
// order, and whether it is visible and editable. /Type is a plain member.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class Integer;
class Name;
class TextString;

class Dictionary_CollectionField : public TypedDictionary<Dictionary_CollectionField> {
    PDL_ADP_TYPED(Dictionary_CollectionField)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> Subtype;
    Memory::SwapablePtr<TextString> N;
    Memory::SwapablePtr<Integer> O;
    Memory::SwapablePtr<Boolean> V;
    Memory::SwapablePtr<Boolean> E;
};

typedef Dictionary_CollectionField::Ptr Dictionary_CollectionFieldPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
