/*
 * Binds the eight purpose entries to generic typed holders by plain member rows. None is marked as
 * required and no /Type is declared, so the schema demands no particular purpose.
 */
#include "pdl/adp/layers/Dictionary_OC_Usage.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_OC_Usage)
{
    return Schema<Self>()
        .Member("CreatorInfo", &Self::CreatorInfo)
        .Member("Language", &Self::Language)
        .Member("Export", &Self::Export)
        .Member("Zoom", &Self::Zoom)
        .Member("Print", &Self::Print)
        .Member("View", &Self::View)
        .Member("User", &Self::User)
        .Member("PageElement", &Self::PageElement);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
