#include "pdl/adp/Dictionary_FileSpecification.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_FileSpecification)
{
    return Schema<Self>().Type({"Filespec", "F", "FileSpec"});
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
