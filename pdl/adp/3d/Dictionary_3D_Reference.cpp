/*
 * Ties the keys of a 3D reference to its members, with the 3DD entry held as a Stream handle.
 */
#include "pdl/adp/3d/Dictionary_3D_Reference.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_3D_Reference)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("3DD", &Self::ThreeDD);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
