#pragma once
// The structure tree root (/Type /StructTreeRoot), the catalog's
// /StructTreeRoot: the top of a tagged document's logical structure.
// /ParentTree, /IDTree, /RoleMap and the other entries without a member are
// kept as read.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_StructureElement;
class Dictionary_UserProperty;

class Dictionary_StructureTreeRoot : public TypedDictionary<Dictionary_StructureTreeRoot> {
    PDL_ADP_TYPED(Dictionary_StructureTreeRoot)

    // /K: one element, or a list of them.
    Memory::SwapablePtr<Dictionary_StructureElement> K_Element;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_StructureElement> > > K_Array;
    Memory::SwapablePtr<Integer> ParentTreeNextKey;
    // Held as a dictionary whose entries, beyond /N, /F and /H, are kept as
    // read: a class map is written back whole.
    Memory::SwapablePtr<Dictionary_UserProperty> ClassMap;
};

typedef Dictionary_StructureTreeRoot::Ptr Dictionary_StructureTreeRootPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
