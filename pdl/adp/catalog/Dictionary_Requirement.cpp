/*
 * Ties the three entries of a requirement dictionary to the members that hold them, so that the
 * shared schema code can handle them.
 */
#include "pdl/adp/catalog/Dictionary_Requirement.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Dictionary_RequirementHandler.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Requirement)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("S", &Self::S)
        .Member("RH", &Self::RH);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
