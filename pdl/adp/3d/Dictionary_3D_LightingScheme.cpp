/*
 * Ties the two keys of a lighting scheme, Type and Subtype, to members that are both held as
 * names.
 */
#include "pdl/adp/3d/Dictionary_3D_LightingScheme.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_3D_LightingScheme)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Subtype", &Self::Subtype);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
