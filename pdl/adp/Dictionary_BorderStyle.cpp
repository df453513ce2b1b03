#include "pdl/adp/Dictionary_BorderStyle.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_BorderStyle)
{
    return Schema<Self>()
        .Accept([](Document& document, const COS::ConstObjectPtr& object) {
            return CheckDictionaryType(document, object, "Border", false, true);
        });
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
