#include "pdl/adp/fonts/Dictionary_FontDescriptor_CIDFonts_Style.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_FontDescriptor_CIDFonts_Style)
{
    return Schema<Self>()
        .Member("Panose", &Self::Panose);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
