#include "pdl/adp/files/Dictionary_CollectionSchema.h"

#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_CollectionField.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Dictionary_CollectionSchema::Dictionary_CollectionSchema() = default;

Dictionary_CollectionSchema::Dictionary_CollectionSchema(Document& document, const COS::ConstObjectPtr& object)
    : HandleDictionary<Dictionary_CollectionSchema>(document, object)
{
    Fill(document, object, true);
}

Dictionary_CollectionSchema::~Dictionary_CollectionSchema() = default;

bool Dictionary_CollectionSchema::Store(Document& document, const std::string& key, const COS::ConstObjectPtr& value)
{
    if (key == "Type") {
        Type = Name::Create(document, value, false);
        if (!Type.IsEmpty())
            return true;
    }
    return Detail::StoreFirst(key, document, value, true, Fields);
}

void Dictionary_CollectionSchema::WriteMaps(COS::Object& object) const
{
    Serialize(object, "Type", Type);
    Detail::WriteEntries(object, Fields);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
