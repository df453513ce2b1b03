#include "pdl/adp/Dictionary_VarskStdFonts.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_VarskStdFonts)
{
    return Schema<Self>().Type({"VarskStdFonts"}, NameRule::Listed, NameRule::Listed);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
