#include "pdl/adp/annotations/Dictionary_FixedPrint.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// /Type /FixedPrint is required when parsing; Create does not look at it.
PDL_ADP_SCHEMA(Dictionary_FixedPrint)
{
    return Schema<Self>()
        .Type({"FixedPrint"}, NameRule::Any, NameRule::Listed)
        .Member("Matrix", &Self::Matrix)
        .OmitDefault()
        .Member("H", &Self::H)
        .OmitDefault()
        .Member("V", &Self::V)
        .OmitDefault();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
