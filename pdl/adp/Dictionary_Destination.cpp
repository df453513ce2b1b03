#include "pdl/adp/Dictionary_Destination.h"

#include "pdl/adp/Schema.h"

#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// A destination dictionary has no /S: one with /S is an action.
bool HasNoAction(Document&, const COS::ConstObjectPtr& object) { return !object->dictionary.Get("S"); }

} // namespace

PDL_ADP_SCHEMA(Dictionary_Destination)
{
    return Schema<Self>().Accept(&HasNoAction);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
