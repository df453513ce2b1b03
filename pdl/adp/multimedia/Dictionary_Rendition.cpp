#include "pdl/adp/multimedia/Dictionary_Rendition.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/multimedia/Dictionary_MediaClip.h"
#include "pdl/adp/multimedia/Dictionary_Media_PlayParameters.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters.h"
#include "pdl/adp/multimedia/Dictionary_Rendition_MH_BE.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<COS::NameString, Dictionary_Rendition::Subtype>& RenditionSubtypes()
{
    static const Bimap<COS::NameString, Dictionary_Rendition::Subtype> table = {
        {COS::NameConvert("MR"), Dictionary_Rendition::Subtype::MR},
        {COS::NameConvert("SR"), Dictionary_Rendition::Subtype::SR}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_Rendition)
{
    return Schema<Self>()
        .Type({"Rendition"})
        .Member("S", &Self::S, RenditionSubtypes()).Required(ERR_PDF_SYNTAX)
        .When("S", {"MR"})
        .Member("C", &Self::C)
        .Member("P", &Self::P)
        .Member("SP", &Self::SP)
        .When("S", {"SR"})
        .Member("R", &Self::R).Present(ERR_PDF_SYNTAX)
        .EndWhen()
        .Member("N", &Self::N)
        .Member("MH", &Self::MH)
        .Member("BE", &Self::BE);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
