#include "pdl/adp/annotations/Dictionary_Appearance.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Appearance)
{
    return Schema<Self>()
        .Alternatives("N", &Self::N_Dictionary, &Self::N)
        .Alternatives("R", &Self::R_Dictionary, &Self::R)
        .Alternatives("D", &Self::D_Dictionary, &Self::D);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
