/*
 * Ties the version and the command array of the web-capture information dictionary to the fields
 * of its class, neither of them marked as required.
 */
#include "pdl/adp/webcapture/Dictionary_WebCapture_Information.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_Command.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_WebCapture_Information)
{
    return Schema<Self>()
        .Member("V", &Self::V)
        .Member("C", &Self::C);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
