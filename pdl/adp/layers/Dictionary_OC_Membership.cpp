/*
 * Describes how a membership dictionary is read and written. /OCGs has two possible targets, a
 * single group or an array of groups, and /P passes through a table that pairs each policy with
 * its name.
 */
#include "pdl/adp/layers/Dictionary_OC_Membership.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_OC_Membership::VisibilityPolicy Policy;

// Built on the first call and shared by reference afterwards. A policy added to the enum needs a
// pair here to have a name.
const Bimap<COS::NameString, Policy>& PMap()
{
    static const Bimap<COS::NameString, Policy> table = {{COS::NameConvert("AllOn"), Policy::AllOn},
                                                         {COS::NameConvert("AnyOn"), Policy::AnyOn},
                                                         {COS::NameConvert("AnyOff"), Policy::AnyOff},
                                                         {COS::NameConvert("AllOff"), Policy::AllOff}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_OC_Membership)
{
    // P starts as AnyOn, so leaving that value out on writing still gives the same policy when the
    // dictionary is read into a new object.
    return Schema<Self>()
        .Type({"OCMD"}, NameRule::Listed, NameRule::Listed)
        .Alternatives("OCGs", &Self::OCGs_Group, &Self::OCGs_Array)
        .Member("P", &Self::P, PMap()).OmitDefault()
        .Member("VE", &Self::VE);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
