/*
 * Ties the keys of the external data to typed members; the view under 3DV is itself a typed
 * dictionary, and ThreeDA and ThreeDV are spelled out because a C++ identifier cannot start with a
 * digit.
 */
#include "pdl/adp/3d/Dictionary_3D_AnnotationsMarkupExternalData.h"

#include "pdl/adp/3d/Dictionary_3D_View.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_3D_AnnotationsMarkupExternalData)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Subtype", &Self::Subtype)
        .Member("3DA", &Self::ThreeDA)
        .Resolve()
        .Member("3DV", &Self::ThreeDV)
        .Member("MD5", &Self::MD5);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
