#pragma once
// A node of the page tree (/Type /Pages).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_PageTreeNode : public TypedDictionary<Dictionary_PageTreeNode> {
    PDL_ADP_TYPED(Dictionary_PageTreeNode)
};

typedef Dictionary_PageTreeNode::Ptr Dictionary_PageTreeNodePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
