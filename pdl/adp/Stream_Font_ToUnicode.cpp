/*
 * Ties a ToUnicode stream to its schema, which fills the one typed member; the mappings themselves
 * stay in the stream data.
 */
#include "pdl/adp/Stream_Font_ToUnicode.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Stream_Font_ToUnicode::Stream_Font_ToUnicode(Document& document, const COS::ConstObjectPtr& object)
    : TypedStream(document, object)
{
    ReadMembers(document, object);
}

const Schema<Stream_Font_ToUnicode>& Stream_Font_ToUnicode::GetSchema()
{
    // Unlike Stream_CMap, UseCMap has a single row here, for another stream, with no alternative
    // that takes a predefined CMap by name.
    static const Schema<Stream_Font_ToUnicode> schema = Schema<Stream_Font_ToUnicode>()
                                                            .Names("Type", {"CMap"}, true)
                                                            .Member("UseCMap", &Stream_Font_ToUnicode::m_UseCMap);
    return schema;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
