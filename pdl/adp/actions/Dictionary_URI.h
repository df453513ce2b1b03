#pragma once
// The catalog's URI dictionary: the base of relative URIs in the document.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_URI : public TypedDictionary<Dictionary_URI> {
    PDL_ADP_TYPED(Dictionary_URI)

    // 7-bit bytes; a /Base with other bytes is kept as read.
    ASCIIString Base;
};

typedef Dictionary_URI::Ptr Dictionary_URIPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
