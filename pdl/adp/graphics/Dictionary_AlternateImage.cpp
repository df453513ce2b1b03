#include "pdl/adp/graphics/Dictionary_AlternateImage.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_AlternateImage)
{
    return Schema<Self>()
        .Member("Image", &Self::Image)
        .Member("DefaultForPrinting", &Self::DefaultForPrinting)
        .Alternatives("OC", &Self::OCMembership, &Self::OCGroup);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
