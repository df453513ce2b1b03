/*
 * Ties the floating window entries to their fields, one row each. None is marked as required, and
 * integers such as RT are bound as plain numbers, without a table of permitted values.
 */
#include "pdl/adp/multimedia/Dictionary_FloatingWindowParameters.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_FloatingWindowParameters)
{
    return Schema<Self>()
        .Type({"FWParams"})
        .Member("D", &Self::D)
        .Member("RT", &Self::RT)
        .Member("P", &Self::P)
        .Member("O", &Self::O)
        .Member("T", &Self::T)
        .Member("UC", &Self::UC)
        .Member("R", &Self::R)
        .Member("TT", &Self::TT);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
