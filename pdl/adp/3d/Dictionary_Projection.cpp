/*
 * Ties the projection's keys to typed members.
 */
#include "pdl/adp/3d/Dictionary_Projection.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Projection)
{
    // PS is the one key here with two members: PS_Name for a value that is a name, PS for one that
    // is a number.
    return Schema<Self>()
        .Member("Subtype", &Self::Subtype)
        .Member("CS", &Self::CS)
        .Member("F", &Self::F)
        .Member("N", &Self::N)
        .Member("FOV", &Self::FOV)
        .Alternatives("PS", &Self::PS_Name, &Self::PS)
        .Member("OS", &Self::OS)
        .Member("OB", &Self::OB);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
