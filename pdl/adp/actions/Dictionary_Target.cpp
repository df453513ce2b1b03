#include "pdl/adp/actions/Dictionary_Target.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<COS::NameString, Dictionary_Target::R>& RMap()
{
    static const Bimap<COS::NameString, Dictionary_Target::R> table = {
        {COS::NameConvert("P"), Dictionary_Target::R::P}, {COS::NameConvert("C"), Dictionary_Target::R::C}};
    return table;
}

} // namespace

// Where one key takes two kinds, the second member wins when both are set.
PDL_ADP_SCHEMA(Dictionary_Target)
{
    return Schema<Self>()
        .Member("R", &Self::r, RMap())
        .Member("N", &Self::N)
        .Alternatives("P", &Self::P_String, &Self::P)
        .Alternatives("A", &Self::A_String, &Self::A)
        .Member("T", &Self::T);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
