/*
 * Binds entries of an OPI 1.3 dictionary to members by key, with no row marked required and no row
 * depending on another. /F is a single row over two members, so the kind of its value decides
 * which one is filled.
 */
#include "pdl/adp/graphics/Dictionary_OPI_1_3.h"

#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_OPI_1_3)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Version", &Self::Version)
        .Alternatives("F", &Self::FString, &Self::F)
        .Member("ID", &Self::ID)
        .Member("Comments", &Self::Comments)
        .Member("CropRect", &Self::CropRect)
        .Member("ColorType", &Self::ColorType)
        .Member("Tint", &Self::Tint)
        .Member("Overprint", &Self::Overprint)
        .Member("Transparency", &Self::Transparency);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
