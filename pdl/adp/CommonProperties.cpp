#include "pdl/adp/CommonProperties.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

CommonProperties::CommonProperties(SwappingPriority priority, Document&, const COS::ConstObjectPtr& object)
    : Memory::Swapable(priority)
{
    if (!object)
        PDL_THROW(ERR_WRONG_PARAM);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
