#include "pdl/adp/multimedia/Dictionary_Timespan.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Timespan)
{
    return Schema<Self>()
        .Type({"Timespan"})
        .Names("S", {"S"}, NameRule::Listed, NameRule::Listed)
        .Member("V", &Self::V).Present(ERR_PDF_SYNTAX);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
