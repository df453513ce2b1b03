/*
 * Connects the four keys of a DeviceN attributes dictionary to the fields that hold them. No entry
 * is marked as required, so a dictionary lacking one of them raises no error from this table.
 */
#include "pdl/adp/colors/Dictionary_CS_DeviceN_Attributes.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/colors/Dictionary_CS_DeviceN_MixingHints.h"
#include "pdl/adp/colors/Dictionary_CS_DeviceN_Process.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_CS_DeviceN_Attributes)
{
    return Schema<Self>()
        .Member("Subtype", &Self::Subtype)
        .Member("Colorants", &Self::Colorants)
        .Member("Process", &Self::Process)
        .Member("MixingHints", &Self::MixingHints);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
