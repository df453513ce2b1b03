#include "pdl/adp/Dictionary_CID_SystemInfo.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Dictionary_CID_SystemInfo::Dictionary_CID_SystemInfo(Document& document, const COS::ConstObjectPtr& object)
    : TypedDictionary(document, object)
{
    ReadMembers(document, object);
}

const Schema<Dictionary_CID_SystemInfo>& Dictionary_CID_SystemInfo::GetSchema()
{
    static const Schema<Dictionary_CID_SystemInfo> schema =
        Schema<Dictionary_CID_SystemInfo>()
            .Member("Registry", &Dictionary_CID_SystemInfo::m_Registry)
            .Member("Ordering", &Dictionary_CID_SystemInfo::m_Ordering)
            .Member("Supplement", &Dictionary_CID_SystemInfo::m_Supplement);
    return schema;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
