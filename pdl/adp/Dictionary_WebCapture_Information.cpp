#include "pdl/adp/Dictionary_WebCapture_Information.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_WebCapture_Information)
{
    return Schema<Self>();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
