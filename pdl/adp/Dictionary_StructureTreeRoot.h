#pragma once
// The root of the structure tree (/Type /StructTreeRoot, required).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_StructureTreeRoot : public TypedDictionary<Dictionary_StructureTreeRoot> {
    PDL_ADP_TYPED(Dictionary_StructureTreeRoot)
};

typedef Dictionary_StructureTreeRoot::Ptr Dictionary_StructureTreeRootPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
