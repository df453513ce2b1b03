#include "pdl/adp/Stream_Sound.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Stream_Sound)
{
    return Schema<Self>().Type({"Sound"});
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
