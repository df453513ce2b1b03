/*
 * Binds the keys 1.3 and 2.0 to one nested dictionary each, as independent rows, so neither
 * version excludes the other.
 */
#include "pdl/adp/graphics/Dictionary_OPI_Version.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/graphics/Dictionary_OPI_1_3.h"
#include "pdl/adp/graphics/Dictionary_OPI_2_0.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_OPI_Version)
{
    return Schema<Self>().Member("1.3", &Self::OPI_1_3).Member("2.0", &Self::OPI_2_0);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
