#include "pdl/adp/Dictionary_CID_Font.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Dictionary_CID_Font::Dictionary_CID_Font(Document& document, const COS::ConstObjectPtr& object)
    : TypedDictionary(document, object)
{
    ReadMembers(document, object);
}

const Schema<Dictionary_CID_Font>& Dictionary_CID_Font::GetSchema()
{
    static const Schema<Dictionary_CID_Font> schema =
        Schema<Dictionary_CID_Font>()
            .Type({"Font"}, true)
            .Member("CIDSystemInfo", &Dictionary_CID_Font::m_CIDSystemInfo)
            .Member("FontDescriptor", &Dictionary_CID_Font::m_FontDescriptor);
    return schema;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
