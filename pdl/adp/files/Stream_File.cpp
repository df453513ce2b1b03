#include "pdl/adp/files/Stream_File.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileParameter.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Stream_File)
{
    return Schema<Self>()
        .Type({"EmbeddedFile"})
        .Member("Subtype", &Self::Subtype)
        .Member("Params", &Self::Params);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
