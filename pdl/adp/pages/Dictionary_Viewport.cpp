/*
 * Ties the four viewport keys to handle members through one schema; the header only
 * forward-declares the classes behind the handles, so their headers are included here.
 */
#include "pdl/adp/pages/Dictionary_Viewport.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/pages/Dictionary_Measure.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Viewport)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("BBox", &Self::BBox)
        .Member("Name", &Self::Name)
        .Member("Measure", &Self::Measure);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
