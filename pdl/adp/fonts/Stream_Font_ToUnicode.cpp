#include "pdl/adp/fonts/Stream_Font_ToUnicode.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Stream_Font_ToUnicode)
{
    return Schema<Self>()
        .Type({"CMap"})
        .Member("UseCMap", &Self::UseCMap).Resolve();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
