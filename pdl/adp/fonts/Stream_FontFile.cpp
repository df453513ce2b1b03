#include "pdl/adp/fonts/Stream_FontFile.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Stream_Metadata.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Stream_FontFile)
{
    return Schema<Self>()
        .Member("Length1", &Self::Length1)
        .Member("Length2", &Self::Length2)
        .Member("Length3", &Self::Length3)
        .Member("Subtype", &Self::Subtype)
        .Member("Metadata", &Self::Metadata);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
