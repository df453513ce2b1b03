#include "pdl/adp/graphics/Dictionary_GroupAttributes.h"

#include "pdl/adp/Values.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/GraphicsRows.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<COS::NameString, Dictionary_GroupAttributes::Subtype>& GroupSubtypes()
{
    // Static because the row readers and writers keep a reference to it. Subtype::unset has no
    // entry, so WriteEnum finds no key and writes no /S.
    static const Bimap<COS::NameString, Dictionary_GroupAttributes::Subtype> table = {
        {COS::NameConvert("Transparency"), Dictionary_GroupAttributes::Subtype::transparency}};
    return table;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_GroupAttributes)
{
    using namespace Rows;
    return Schema<Self>()
        .Type({"Group"})
        .Custom("S", ReadNameEnum(&Self::S, GroupSubtypes()), WriteEnum(&Self::S, GroupSubtypes()))
        .Required(ERR_PDF_SYNTAX)
        .When("S", {"Transparency"})
        .Member("CS", &Self::CS)
        .Resolve()
        .Member("I", &Self::I)
        .Member("K", &Self::K)
        .EndWhen();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
