/*
 * Ties the render mode's keys to typed members: Type, Subtype and FC are held as names, O and CV
 * as numbers.
 */
#include "pdl/adp/3d/Dictionary_RenderMode.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_RenderMode)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Subtype", &Self::Subtype)
        .Member("FC", &Self::FC)
        .Resolve()
        .Member("O", &Self::O)
        .Member("CV", &Self::CV);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
