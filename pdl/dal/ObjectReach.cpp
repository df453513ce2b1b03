#include "pdl/dal/ObjectReach.h"

#include "pdl/adp/Document.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

COS::ConstObjectPtr ObjectSkeleton(const ADP::Document& document, const COS::ObjID& id)
{
    try {
        COS::ObjectPtr object;
        if (document.GetCOSObjectSkeleton(id, object).empty())
            return object;
    } catch (const CEL::Errors&) {
    }
    return COS::ConstObjectPtr();
}

COS::ConstObjectPtr ResolveSkeleton(const ADP::Document& document, const COS::ConstObjectPtr& value)
{
    if (value && value->type == COS::Object::Reference)
        return ObjectSkeleton(document, value->id);
    return value;
}

void DropReachable(const ADP::Document& document, const std::vector<COS::ObjID>& roots, const COS::ObjID& barrier,
                   ObjectIDSet& candidates)
{
    if (candidates.empty())
        return;
    for (const COS::ObjID& id : document.Reachable(roots, barrier))
        candidates.erase(id);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
