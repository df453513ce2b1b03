/*
 * Reads and writes a media position as a tagged choice. The required /S is mapped to a Subtype,
 * and the conditional row for that name then demands its one entry: with /S /F, /F must be
 * present, while /T and /M are not asked for.
 */
#include "pdl/adp/multimedia/Dictionary_MediaOffset.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/multimedia/Dictionary_Timespan.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// A further subtype needs a pair here and a When row in the schema under the same name.
const Bimap<COS::NameString, Dictionary_MediaOffset::Subtype>& MediaOffsetSubtypes()
{
    static const Bimap<COS::NameString, Dictionary_MediaOffset::Subtype> table = {
        {COS::NameConvert("T"), Dictionary_MediaOffset::Subtype::T},
        {COS::NameConvert("F"), Dictionary_MediaOffset::Subtype::F},
        {COS::NameConvert("M"), Dictionary_MediaOffset::Subtype::M}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_MediaOffset)
{
    return Schema<Self>()
        .Type({"MediaOffset"})
        .Member("S", &Self::S, MediaOffsetSubtypes()).Required(ERR_PDF_SYNTAX)
        .When("S", {"T"}).Member("T", &Self::T).Present(ERR_PDF_SYNTAX)
        .When("S", {"F"}).Member("F", &Self::F).Present(ERR_PDF_SYNTAX)
        .When("S", {"M"}).Member("M", &Self::M).Present(ERR_PDF_SYNTAX);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
