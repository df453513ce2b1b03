#pragma once
// The page walk of an opened document over the typed page tree: kids in
// array order, nodes descended into, pages collected. The root's /Count is a
// hint only and sizes nothing; a kid that is neither a node nor a page, and a
// node met a second time (a loop through /Kids), fail with
// "PDL::ERR_PDF_STRUCTURE". The walk keeps its own stack, so a deep tree
// does not deepen the call stack.
#include <set>
#include <utility>
#include <vector>

#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/document/Document.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

inline std::vector<Dictionary_PagePtr> WalkPages(Dictionary_PageTreeNodePtr root)
{
    std::vector<Dictionary_PagePtr> pages;
    if (root.IsEmpty())
        return pages;
    // Nodes by their record: an indirect node has one per object, a direct
    // node cannot be reached twice.
    std::set<const void*> visited;
    // A node and the index of its next kid.
    std::vector<std::pair<Dictionary_PageTreeNodePtr, std::size_t> > stack;
    visited.insert(root.GetRef());
    stack.push_back(std::make_pair(root, std::size_t(0)));
    while (!stack.empty()) {
        Dictionary_PageTreeNodePtr node = stack.back().first;
        const std::size_t next = stack.back().second;
        if (next >= node->Kids.size()) {
            stack.pop_back();
            continue;
        }
        ++stack.back().second;
        const Dictionary_PageTreeNode::KidsArray::Item kid = node->Kids[next];
        if (!kid.ObjectA.IsEmpty()) {
            if (!visited.insert(kid.ObjectA.GetRef()).second)
                PDL_THROW(ERR_PDF_STRUCTURE);
            stack.push_back(std::make_pair(kid.ObjectA, std::size_t(0)));
        } else if (!kid.ObjectB.IsEmpty()) {
            pages.push_back(kid.ObjectB);
        } else {
            PDL_THROW(ERR_PDF_STRUCTURE);
        }
    }
    return pages;
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
