/*
 * Ties the entries /Type, /BaseEncoding and /Differences to their members through a schema; none
 * is marked as required, and /Type is an ordinary member.
 */
#include "pdl/adp/fonts/Dictionary_Encoding.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/fonts/Array_Font_Encoding_Differences.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Encoding)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("BaseEncoding", &Self::BaseEncoding)
        .Member("Differences", &Self::Differences);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
