#include "pdl/adp/multimedia/Dictionary_Slideshow.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Slideshow)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Subtype", &Self::Subtype)
        .Member("StartResource", &Self::StartResource);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
