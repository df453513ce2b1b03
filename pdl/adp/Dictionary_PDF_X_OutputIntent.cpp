#include "pdl/adp/Dictionary_PDF_X_OutputIntent.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_PDF_X_OutputIntent)
{
    return Schema<Self>();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
