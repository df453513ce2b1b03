#pragma once
// The schema of a collection: the field dictionaries under their field
// names, in ascending byte order of the names, and /Type as a plain member.
// An entry whose value is no dictionary is kept as read.
#include <map>
#include <string>

#include "pdl/adp/Dictionaries.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CollectionField;
class Name;

class Dictionary_CollectionSchema : public HandleDictionary<Dictionary_CollectionSchema> {
public:
    typedef Memory::SwapablePtr<Dictionary_CollectionSchema> Ptr;

    Dictionary_CollectionSchema();
    // A dictionary, else "PDL::ERR_PDF_SYNTAX".
    Dictionary_CollectionSchema(Document& document, const COS::ConstObjectPtr& object);
    ~Dictionary_CollectionSchema() override;

    // /Type as a name; any other entry as a field when it is a dictionary, or
    // a reference to one.
    bool Store(Document& document, const std::string& key, const COS::ConstObjectPtr& value);
    // /Type, then the fields in key order.
    void WriteMaps(COS::Object& object) const;

    Memory::SwapablePtr<Name> Type;
    std::map<std::string, Memory::SwapablePtr<Dictionary_CollectionField> > Fields;
};

typedef Dictionary_CollectionSchema::Ptr Dictionary_CollectionSchemaPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
