#pragma once
// A node of sub-page navigation; its /Next and /Prev links are not followed
// while reading.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Name;
class Number;

class Dictionary_NavigationNode : public TypedDictionary<Dictionary_NavigationNode> {
    PDL_ADP_TYPED(Dictionary_NavigationNode)

    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Dictionary_NavigationNode> Next;
    Memory::SwapablePtr<Dictionary_NavigationNode> Prev;
    Memory::SwapablePtr<Number> Dur;
};

typedef Dictionary_NavigationNode::Ptr Dictionary_NavigationNodePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
