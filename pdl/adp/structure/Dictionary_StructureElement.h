#pragma once
// A structure element (/Type /StructElem): one node of a tagged document's
// logical structure. /K and /P are held in one member per kind of value; a
// /K array, an /A that is not a stream and a /C array are kept as read.
#include "pdl/adp/Strings.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_MarkedContentReference;
class Dictionary_ObjectReference;
class Dictionary_Page;
class Dictionary_StructureTreeRoot;

class Dictionary_StructureElement : public TypedDictionary<Dictionary_StructureElement> {
    PDL_ADP_TYPED(Dictionary_StructureElement)

    Memory::SwapablePtr<Name> S;
    // /P: a reference sets both; a direct dictionary the one of its /Type.
    Memory::SwapablePtr<Dictionary_StructureTreeRoot> P_TreeRoot;
    Memory::SwapablePtr<Dictionary_StructureElement> P_Element;
    Memory::SwapablePtr<ByteString> ID;
    Memory::SwapablePtr<Dictionary_Page> Pg;
    // /K: a reference to an element sets the element and both references,
    // a reference to another dictionary the two references, a number the
    // identifier; a direct element sets only K_Element.
    Memory::SwapablePtr<Dictionary_StructureElement> K_Element;
    Memory::SwapablePtr<Integer> K_MCID;
    Memory::SwapablePtr<Dictionary_MarkedContentReference> K_MarkedContentReference;
    Memory::SwapablePtr<Dictionary_ObjectReference> K_ObjectReference;
    Memory::SwapablePtr<Stream> A;
    Memory::SwapablePtr<Name> C;
    Memory::SwapablePtr<Integer> R;
    Memory::SwapablePtr<String> T;
    Memory::SwapablePtr<String> Lang;
    Memory::SwapablePtr<String> Alt;
    Memory::SwapablePtr<String> E;
    Memory::SwapablePtr<String> ActualText;
};

typedef Dictionary_StructureElement::Ptr Dictionary_StructureElementPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
