#include "pdl/adp/Stream_XObject_Form.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Stream_XObject_Form)
{
    return Schema<Self>().Type({"XObject", "Xobject"})
        .Names("Subtype", {"Form"});
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
