#include "pdl/dal/ObjectReach.h"

#include "pdl/adp/document/Document.h"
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

void AddContentReferences(const ADP::Document& document, const COS::Object& page, ObjectIDSet& out)
{
    const COS::ConstObjectPtr contents = page.dictionary.Get("Contents");
    if (contents && contents->type == COS::Object::Reference)
        out.insert(contents->id);
    const COS::ConstObjectPtr resolved = ResolveSkeleton(document, contents);
    if (resolved && resolved->type == COS::Object::Array)
        for (std::size_t i = 0; i < resolved->array.Size(); ++i)
            if (resolved->array[i] && resolved->array[i]->type == COS::Object::Reference)
                out.insert(resolved->array[i]->id);
}

void DropReachable(const ADP::Document& document, const std::vector<COS::ObjID>& roots, const ObjectIDSet& barriers,
                   ObjectIDSet& candidates, const COS::TextPlaces& barrierPlaces)
{
    document.DropReached(roots, barriers, candidates, barrierPlaces);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
