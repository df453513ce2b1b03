#pragma once
// A URL alias dictionary: the URL (/U, which must be there) that a chain of
// redirections led to; the chain is kept as read.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_URL_Alias : public TypedDictionary<Dictionary_URL_Alias> {
    PDL_ADP_TYPED(Dictionary_URL_Alias)

    ASCIIString U;
};

typedef Memory::SwapablePtr<Dictionary_URL_Alias> Dictionary_URL_AliasPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
