#include "pdl/adp/Dictionary_Action.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Action)
{
    return Schema<Self>().Type({"Action"});
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
