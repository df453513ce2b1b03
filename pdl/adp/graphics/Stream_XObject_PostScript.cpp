/*
 * Maps a PostScript XObject to its class through a schema that checks the subtype and reads one
 * optional stream, Level1.
 */
#include "pdl/adp/graphics/Stream_XObject_PostScript.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Stream_XObject_PostScript)
{
    return Schema<Self>()
        .Type({"XObject", "Xobject"})
        .Names("Subtype", {"PS"}, NameRule::Listed, NameRule::Listed)
        .Member("Level1", &Self::Level1);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
