/*
 * Maps the measure's /Type and /Subtype; a Subtype equal to the member's initial value, RL, is
 * left out on writing.
 */
#include "pdl/adp/pages/Dictionary_Measure.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Measure)
{
    return Schema<Self>()
        .Type({"Measure"}, NameRule::Any, NameRule::AbsentOrListed)
        .Member("Subtype", &Self::Subtype).OmitDefault();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
