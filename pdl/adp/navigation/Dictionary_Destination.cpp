#include "pdl/adp/navigation/Dictionary_Destination.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Destination)
{
    return Schema<Self>()
        .Accept([](Document&, const COS::ConstObjectPtr& object) { return !object->dictionary.Get("S"); })
        .Alternatives("D", &Self::D_ByteString, &Self::D_Name, &Self::D);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
