/*
 * Connects the two process keys to their fields; Resolve qualifies the ColorSpace member before it
 * and leaves Components without it.
 */
#include "pdl/adp/colors/Dictionary_CS_DeviceN_Process.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/colors/ColorSpace.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_CS_DeviceN_Process)
{
    return Schema<Self>().Member("ColorSpace", &Self::ColorSpace).Resolve().Member("Components", &Self::Components);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
