/*
 * Binds the entries of the structure tree root, with /K going to one of two members by its kind.
 */
#include "pdl/adp/structure/Dictionary_StructureTreeRoot.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/structure/Dictionary_StructureElement.h"
#include "pdl/adp/structure/Dictionary_UserProperty.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_StructureTreeRoot)
{
    // Unlike in a structure element, a missing /Type is not accepted, which keeps ReadP from
    // taking a direct untyped parent as the root.
    return Schema<Self>()
        .Type({"StructTreeRoot"}, NameRule::Listed, NameRule::Listed)
        .Alternatives("K", &Self::K_Element, &Self::K_Array)
        .Member("ParentTreeNextKey", &Self::ParentTreeNextKey)
        .Member("ClassMap", &Self::ClassMap);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
