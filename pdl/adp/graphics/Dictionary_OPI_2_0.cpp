/*
 * Binds entries of an OPI 2.0 dictionary to members by key, again with no row marked required.
 * Resolve acts on the row added just before it, so it must stay directly behind Inks when rows are
 * added or moved.
 */
#include "pdl/adp/graphics/Dictionary_OPI_2_0.h"

#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_OPI_2_0)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Version", &Self::Version)
        .Alternatives("F", &Self::FString, &Self::F)
        .Member("MainImage", &Self::MainImage)
        .Member("CropRect", &Self::CropRect)
        .Member("Overprint", &Self::Overprint)
        .Member("Inks", &Self::Inks).Resolve()
        .Member("IncludedImageQuality", &Self::IncludedImageQuality);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
