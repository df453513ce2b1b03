#include "pdl/adp/colors/Dictionary_Separation.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/pages/Dictionary_Page.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Separation)
{
    return Schema<Self>()
        .Member("Pages", &Self::Pages)
        // The string wins when both are set.
        .Alternatives("DeviceColorant", &Self::DeviceColorantString, &Self::DeviceColorantName)
        .Member("ColorSpace", &Self::ColorSpace);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
