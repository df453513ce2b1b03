/*
 * Binds the three entries of the optional-content properties to typed fields; none is marked as
 * required, and no /Type is declared.
 */
#include "pdl/adp/layers/Dictionary_OC_Properties.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/layers/Dictionary_OC_Configuration.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_OC_Properties)
{
    return Schema<Self>().Member("OCGs", &Self::OCGs).Member("D", &Self::D).Member("Configs", &Self::Configs);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
