/*
 * Ties the keys of a 3D view to typed members and so joins the other 3D dictionaries together: P,
 * BG, RM and LS each hold a typed dictionary that has its own schema.
 */
#include "pdl/adp/3d/Dictionary_3D_View.h"

#include "pdl/adp/3d/Dictionary_3D_Background.h"
#include "pdl/adp/3d/Dictionary_3D_LightingScheme.h"
#include "pdl/adp/3d/Dictionary_Projection.h"
#include "pdl/adp/3d/Dictionary_RenderMode.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_3D_View)
{
    // The header only forward-declares the member classes; their definitions come from the
    // includes above.
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("XN", &Self::XN)
        .Member("IN", &Self::IN)
        .Member("MS", &Self::MS)
        .Member("U3DPath", &Self::U3DPath)
        .Resolve()
        .Member("CO", &Self::CO)
        .Member("P", &Self::P)
        .Member("O", &Self::O)
        .Member("BG", &Self::BG)
        .Member("RM", &Self::RM)
        .Member("LS", &Self::LS)
        .Member("NR", &Self::NR);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
