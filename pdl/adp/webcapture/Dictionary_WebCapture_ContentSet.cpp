/*
 * Ties the entries of a web-capture content set to the fields of its class, with array and single
 * forms of /SI and /R held apart.
 */
#include "pdl/adp/webcapture/Dictionary_WebCapture_ContentSet.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/webcapture/Dictionary_SourceInformation.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_WebCapture_ContentSet)
{
    // No entry is marked required here. For /SI and /R the array field is listed before the single
    // one, so code that uses them must look at both.
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("S", &Self::S)
        .Member("ID", &Self::ID)
        .Member("O", &Self::O)
        .Alternatives("SI", &Self::SI_Array, &Self::SI)
        .Member("CT", &Self::CT).Strict().OmitDefault()
        .Member("TS", &Self::TS)
        .Member("T", &Self::T)
        .Member("TID", &Self::TID)
        .Alternatives("R", &Self::R_Array, &Self::R);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
