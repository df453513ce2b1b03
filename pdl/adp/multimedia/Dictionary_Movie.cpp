#include "pdl/adp/multimedia/Dictionary_Movie.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Movie)
{
    return Schema<Self>()
        .Member("F", &Self::F)
        .Member("Rotate", &Self::Rotate)
        .Alternatives("Poster", &Self::Poster_Stream, &Self::Poster);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
