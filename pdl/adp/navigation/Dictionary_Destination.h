#pragma once
// A destination dictionary: a named destination's value given as a
// dictionary whose /D holds the destination. A dictionary with /S is an
// action, not one of these.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ByteString;
class Destination;
class Name;

class Dictionary_Destination : public TypedDictionary<Dictionary_Destination> {
    PDL_ADP_TYPED(Dictionary_Destination)

    // An explicit destination, or the name of a named one as a name or a
    // string; when several are set the last of these is written.
    Memory::SwapablePtr<Destination> D;
    Memory::SwapablePtr<Name> D_Name;
    Memory::SwapablePtr<ByteString> D_ByteString;
};

typedef Memory::SwapablePtr<Dictionary_Destination> Dictionary_DestinationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
