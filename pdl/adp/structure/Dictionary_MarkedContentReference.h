#pragma once
// A marked-content reference (/Type /MCR): a kid of a structure element that
// names a marked-content sequence by its identifier, on a page or in another
// content stream.
#include "pdl/adp/Streams.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Page;

class Dictionary_MarkedContentReference : public TypedDictionary<Dictionary_MarkedContentReference> {
    PDL_ADP_TYPED(Dictionary_MarkedContentReference)

    // Any name; not checked.
    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Dictionary_Page> Pg;
    Memory::SwapablePtr<Stream> Stm;
    Memory::SwapablePtr<Integer> MCID;
};

typedef Dictionary_MarkedContentReference::Ptr Dictionary_MarkedContentReferencePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
