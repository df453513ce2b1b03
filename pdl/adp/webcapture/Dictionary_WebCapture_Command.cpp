/*
 * Ties the entries of a web-capture command to the fields of its class; /URL alone is required,
 * and its absence counts as ERR_PDF_STRUCTURE.
 */
#include "pdl/adp/webcapture/Dictionary_WebCapture_Command.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_CommandSettings.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_WebCapture_Command)
{
    // /P is one key with two fields, the stream form listed before the string form.
    return Schema<Self>()
        .Member("URL", &Self::URL).Required(ERR_PDF_STRUCTURE)
        .Member("L", &Self::L)
        .Member("F", &Self::F)
        .Alternatives("P", &Self::P_Stream, &Self::P)
        .Member("CT", &Self::CT).Strict().OmitDefault()
        .Member("H", &Self::H)
        .Member("S", &Self::S);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
