/*
 * Ties the background's keys to typed members; CS is held as a ColorSpace, while C is held as a
 * Stub rather than as a class for colour values.
 */
#include "pdl/adp/3d/Dictionary_3D_Background.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/colors/ColorSpace.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_3D_Background)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Subtype", &Self::Subtype)
        .Member("CS", &Self::CS)
        .Resolve()
        .Member("C", &Self::C)
        .Resolve()
        .Member("EA", &Self::EA);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
