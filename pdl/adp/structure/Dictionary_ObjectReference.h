#pragma once
// An object reference (/Type /OBJR): a kid of a structure element that names
// a whole object (an annotation, an XObject) on a page. /Obj is kept as
// read.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Page;

class Dictionary_ObjectReference : public TypedDictionary<Dictionary_ObjectReference> {
    PDL_ADP_TYPED(Dictionary_ObjectReference)

    // Any name; not checked.
    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Dictionary_Page> Pg;
};

typedef Dictionary_ObjectReference::Ptr Dictionary_ObjectReferencePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
