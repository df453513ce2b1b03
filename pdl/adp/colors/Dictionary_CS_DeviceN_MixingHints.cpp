/*
 * Connects the three mixing-hint keys to their fields. None is marked as required here, and no
 * rule ties the colourant names of one to another.
 */
#include "pdl/adp/colors/Dictionary_CS_DeviceN_MixingHints.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/graphics/Function.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_CS_DeviceN_MixingHints)
{
    return Schema<Self>()
        .Member("Solidities", &Self::Solidities)
        .Member("PrintingOrder", &Self::PrintingOrder)
        .Member("DotGain", &Self::DotGain);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
