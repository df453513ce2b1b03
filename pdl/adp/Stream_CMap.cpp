/*
 * Maps the dictionary entries of a CMap stream to members through one table that serves both
 * reading and writing; the CMap program stays in the stream data.
 */
#include "pdl/adp/Stream_CMap.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Stream_CMap::Stream_CMap(Document& document, const COS::ConstObjectPtr& object) : TypedStream(document, object)
{
    // The members exist only after the base constructor has returned; if this call is skipped,
    // saving fails with ERR_INCONSISTENCY.
    ReadMembers(document, object);
}

const Schema<Stream_CMap>& Stream_CMap::GetSchema()
{
    static const Schema<Stream_CMap> schema =
        Schema<Stream_CMap>()
            .Names("Type", {"CMap"}, true)
            .Member("CMapName", &Stream_CMap::m_CMapName)
            .Member("CIDSystemInfo", &Stream_CMap::m_CIDSystemInfo)
            .Member("WMode", &Stream_CMap::m_WMode)
            .Alternatives("UseCMap", &Stream_CMap::m_UseCMapName, &Stream_CMap::m_UseCMapStream);
    return schema;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
