#pragma once
// The dictionary form of a simple font's /Encoding: a base encoding and the
// differences from it.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Array_Font_Encoding_Differences;
class Name;

class Dictionary_Encoding : public TypedDictionary<Dictionary_Encoding> {
    PDL_ADP_TYPED(Dictionary_Encoding)

    // Held as read: /Encoding is not required.
    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> BaseEncoding;
    Memory::SwapablePtr<Array_Font_Encoding_Differences> Differences;
};

typedef Dictionary_Encoding::Ptr Dictionary_EncodingPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
