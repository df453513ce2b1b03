#include "pdl/adp/Dictionary_Rendition.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Rendition)
{
    return Schema<Self>().Type({"Rendition"});
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
