#include "pdl/adp/Dictionary_Action.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Action)
{
    return Schema<Self>()
        // /Type absent or Action; it is kept as read, never added.
        .Accept([](Document& document, const COS::ConstObjectPtr& object) {
            return CheckDictionaryType(document, object, "Action", false, true);
        });
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
