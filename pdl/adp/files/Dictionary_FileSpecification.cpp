#include "pdl/adp/files/Dictionary_FileSpecification.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/files/Dictionary_RelatedFiles.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_FileSpecification)
{
    return Schema<Self>()
        .Type({"Filespec", "F", "FileSpec"})
        .Member("FS", &Self::FS)
        .OmitDefault()
        .Member("F", &Self::F)
        .OmitDefault()
        .Member("UF", &Self::UF)
        .Member("DOS", &Self::DOS)
        .OmitDefault()
        .Member("Mac", &Self::Mac)
        .OmitDefault()
        .Member("Unix", &Self::Unix)
        .OmitDefault()
        .Member("ID", &Self::ID)
        .OmitDefault()
        .Member("V", &Self::V)
        .OmitDefault()
        .Member("EF", &Self::EF)
        .Member("RF", &Self::RF)
        .Member("Desc", &Self::Desc);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
