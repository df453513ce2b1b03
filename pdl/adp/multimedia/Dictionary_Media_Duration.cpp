#include "pdl/adp/multimedia/Dictionary_Media_Duration.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/multimedia/Dictionary_Timespan.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<COS::NameString, Dictionary_Media_Duration::Subtype>& Subtypes()
{
    static const Bimap<COS::NameString, Dictionary_Media_Duration::Subtype> table = {
        {COS::NameConvert("I"), Dictionary_Media_Duration::Subtype::I},
        {COS::NameConvert("F"), Dictionary_Media_Duration::Subtype::F},
        {COS::NameConvert("T"), Dictionary_Media_Duration::Subtype::T}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_Media_Duration)
{
    return Schema<Self>()
        .Type({"MediaDuration"})
        .Member("S", &Self::S, Subtypes()).Required(ERR_PDF_SYNTAX)
        .When("S", {"T"}).Member("T", &Self::T).Present(ERR_PDF_SYNTAX);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
