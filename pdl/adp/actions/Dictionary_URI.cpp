#include "pdl/adp/actions/Dictionary_URI.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_URI)
{
    return Schema<Self>().Member("Base", &Self::Base).OmitDefault();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
