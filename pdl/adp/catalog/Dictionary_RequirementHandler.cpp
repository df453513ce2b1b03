/*
 * Ties the three entries of a requirement handler to its members: /Script to a text string, the
 * other two to names.
 */
#include "pdl/adp/catalog/Dictionary_RequirementHandler.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_RequirementHandler)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("S", &Self::S)
        .Member("Script", &Self::Script);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
