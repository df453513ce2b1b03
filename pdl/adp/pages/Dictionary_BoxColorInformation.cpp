/*
 * Maps each of the four box keys to the handle of the same name, all of one style class, with no
 * fallback between boxes here.
 */
#include "pdl/adp/pages/Dictionary_BoxColorInformation.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/pages/Dictionary_BoxStyle.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_BoxColorInformation)
{
    return Schema<Self>()
        .Member("CropBox", &Self::CropBox)
        .Member("BleedBox", &Self::BleedBox)
        .Member("TrimBox", &Self::TrimBox)
        .Member("ArtBox", &Self::ArtBox);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
