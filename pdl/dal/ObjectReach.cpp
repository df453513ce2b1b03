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
    ObjectIDSet seen{barrier};
    std::vector<COS::ConstObjectPtr> stack;
    auto reach = [&](const COS::ObjID& id) {
        if (!id.IsValid() || !seen.insert(id).second)
            return;
        candidates.erase(id);
        if (const COS::ConstObjectPtr object = ObjectSkeleton(document, id))
            stack.push_back(object);
    };
    for (const COS::ObjID& id : roots)
        reach(id);
    while (!stack.empty() && !candidates.empty()) {
        const COS::ConstObjectPtr object = stack.back();
        stack.pop_back();
        if (object->type == COS::Object::Reference) {
            reach(object->id);
        } else if (object->type == COS::Object::Dictionary || object->type == COS::Object::Stream) {
            for (std::size_t i = 0; i < object->dictionary.Size(); ++i)
                if (object->dictionary[i].value)
                    stack.push_back(object->dictionary[i].value);
        } else if (object->type == COS::Object::Array) {
            for (std::size_t i = 0; i < object->array.Size(); ++i)
                if (object->array[i])
                    stack.push_back(object->array[i]);
        }
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
