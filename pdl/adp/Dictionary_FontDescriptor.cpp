#include "pdl/adp/Dictionary_FontDescriptor.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Dictionary_FontDescriptor::Dictionary_FontDescriptor(Document& document, const COS::ConstObjectPtr& object)
    : TypedDictionary(document, object)
{
    ReadMembers(document, object);
}

const Schema<Dictionary_FontDescriptor>& Dictionary_FontDescriptor::GetSchema()
{
    static const Schema<Dictionary_FontDescriptor> schema = Schema<Dictionary_FontDescriptor>()
                                                                .Type({"FontDescriptor"}, true)
                                                                .Member("Lang", &Dictionary_FontDescriptor::m_Lang);
    return schema;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
