/*
 * Fixes the single /Type and /Subtype names of a metadata stream; no member is bound, as the class
 * declares none.
 */
#include "pdl/adp/catalog/Stream_Metadata.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Stream_Metadata)
{
    return Schema<Self>()
        .Type({"Metadata"}, NameRule::Listed, NameRule::Listed)
        .Names("Subtype", {"XML"}, NameRule::Listed, NameRule::Listed);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
