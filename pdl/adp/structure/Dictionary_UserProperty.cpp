/*
 * Ties /N, /F and /H to members, none required, so a class map without them can be held too.
 */
#include "pdl/adp/structure/Dictionary_UserProperty.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_UserProperty)
{
    return Schema<Self>().Member("N", &Self::N).Member("F", &Self::F).Member("H", &Self::H);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
