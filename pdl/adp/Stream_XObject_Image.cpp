#include "pdl/adp/Stream_XObject_Image.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Stream_XObject_Image)
{
    return Schema<Self>()
        .Type({"XObject", "Xobject"})
        .Names("Subtype", {"Image"}, NameRule::Listed, NameRule::Listed);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
