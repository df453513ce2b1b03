#include "pdl/adp/Dictionary_Thread.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Thread)
{
    return Schema<Self>().Type({"Thread"});
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
