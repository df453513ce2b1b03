/*
 * Ties each key of the activation dictionary to the typed member that holds its value; the six
 * entries are names or booleans, with no nested dictionary.
 */
#include "pdl/adp/3d/Dictionary_3D_Activation.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_3D_Activation)
{
    return Schema<Self>()
        .Member("A", &Self::A)
        .Member("AIS", &Self::AIS)
        .Member("D", &Self::D)
        .Member("DIS", &Self::DIS)
        .Member("TB", &Self::TB)
        .Member("NP", &Self::NP);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
