/*
 * Binds three Boolean handles to their keys, so an unset flag stays distinct from one set to
 * false.
 */
#include "pdl/adp/structure/Dictionary_MarkInformation.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_MarkInformation)
{
    return Schema<Self>()
        .Member("Marked", &Self::Marked)
        .Member("UserProperties", &Self::UserProperties)
        .Member("Suspects", &Self::Suspects);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
