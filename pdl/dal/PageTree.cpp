/*
 * Answers two kinds of question about the page tree, how many pages lie below a node and where a
 * page or node hangs, and keeps /Count in step after edits. Questions about a place climb the
 * /Parent links and test each link against the /Kids above it, while counting and the fallback
 * search go down /Kids with an explicit stack. Nodes and pages are matched by the reference behind
 * their handles, not by their content. InsertionPlace builds on the strict test in ListedParent,
 * and WalkedParent widens that test by a search from the root. UpdatePageTreeCounts alone changes
 * nodes, and nothing is kept between calls.
 */
#include "pdl/dal/PageTree.h"

#include <algorithm>
#include <unordered_set>

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The handle, when it reads as a node; empty otherwise (a /Parent that names
// a page, say).
PageNodePtr ReadableNode(const PageNodePtr& handle)
{
    if (handle.IsEmpty())
        return handle;
    PageNodePtr node = handle;
    try {
        // The dereference is there for its errors alone: it makes an object that does not read as
        // a node throw here, inside the try.
        node.operator->();
    } catch (const CEL::Errors&) {
        return PageNodePtr();
    }
    return node;
}

// Whether every node from `node` up is listed by its /Parent, up to `root`.
bool ChainReachesRoot(const PageNodePtr& node, const PageNodePtr& root)
{
    std::unordered_set<const void*> visited;
    PageNodePtr current = node;
    while (current.GetRef() != root.GetRef()) {
        if (!visited.insert(current.GetRef()).second)
            return false;
        // A /Parent link counts only when the node above also lists this one, so a node that
        // merely claims a parent fails.
        const PageNodePtr up = ReadableNode(current->Parent);
        if (up.IsEmpty() || FindNodeKid(up, current) == kNoKid)
            return false;
        current = up;
    }
    return true;
}

void Recount(PageNodePtr& node)
{
    try {
        node->Count = GetPagesCount(node);
    } catch (const CEL::Errors&) {
        // A node whose kids cannot be counted gets no negative count.
        node->Count = 0;
    }
}

} // namespace

void UpdatePageTreeCounts(const Core::Ptr core, const std::int32_t delta, const PageNodePtr from,
                          const PageNodePtr to)
{
    if (!core || from.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Returns before the loop, so a zero delta marks no node as modified.
    if (delta == 0)
        return;
    std::unordered_set<const void*> visited;
    PageNodePtr node = from;
    while (!node.IsEmpty() && node.GetRef() != to.GetRef() && visited.insert(node.GetRef()).second) {
        node.MarkModified();
        if (delta > 0) {
            node->Count += static_cast<std::uint32_t>(delta);
        } else {
            // Widened before negating, because the lowest 32-bit delta, -2147483648, has no
            // positive counterpart in 32 bits.
            const std::uint32_t decrease = static_cast<std::uint32_t>(-static_cast<std::int64_t>(delta));
            // With /Count 2 and delta -3 the subtraction would wrap, so the kids are counted
            // instead. The recount sees /Kids as they are at this moment and delta is not applied
            // on top, so the result is the new total only if the kids were already removed.
            if (node->Count < decrease)
                Recount(node);
            else
                node->Count -= decrease;
        }
        const PageNodePtr parent = node->Parent;
        node = parent;
    }
}

// Adds up the page items in /Kids without opening the pages. For a node with one page and a child
// node of two pages, the first round counts 1 and pushes the child, the second brings the total to
// 3. Pages are not checked for repeats, so one listed twice counts twice.
std::uint32_t GetPagesCount(const PageNodePtr node)
{
    if (node.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    std::unordered_set<const void*> visited;
    std::vector<PageNodePtr> stack{node};
    visited.insert(node.GetRef());
    std::uint64_t count = 0;
    while (!stack.empty()) {
        // A copy, not a reference into the stack: the push below may move the stack's elements
        // while this node's kids are still being read.
        PageNodePtr current = stack.back();
        stack.pop_back();
        const COS::ObjID id = current.IsIndirect() ? current.GetObjID() : COS::ObjID();
        for (const ADP::Dictionary_PageTreeNode::KidsArray::Item& kid : current->Kids) {
            if (!kid.ObjectA.IsEmpty()) {
                if (!visited.insert(kid.ObjectA.GetRef()).second)
                    PDL_THROW(ERR_PDF_STRUCTURE, id.objNo, id.genNo);
                stack.push_back(kid.ObjectA);
            } else if (!kid.ObjectB.IsEmpty()) {
                ++count;
            } else {
                PDL_THROW(ERR_PDF_STRUCTURE, id.objNo, id.genNo);
            }
        }
    }
    // The sum is kept in 64 bits so that a total too large for /Count is refused here rather than
    // wrapped.
    if (count > UINT32_MAX)
        PDL_THROW(ERR_PDF_STRUCTURE);
    return static_cast<std::uint32_t>(count);
}

std::vector<PageNodePtr> PageTreeAncestors(const PageNodePtr& node)
{
    std::vector<PageNodePtr> chain;
    std::unordered_set<const void*> visited;
    PageNodePtr current = node;
    while (!current.IsEmpty()) {
        if (!visited.insert(current.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        chain.push_back(current);
        const PageNodePtr parent = current->Parent;
        // Tested before climbing, so that a bad /Parent gives the structure error instead of
        // whatever reading it would throw. Whether the parent lists the node is not tested here.
        if (!parent.IsEmpty() && ReadableNode(parent).IsEmpty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        current = parent;
    }
    return chain;
}

std::size_t FindPageKid(const PageNodePtr& node, const PageADPPtr& page)
{
    PageNodePtr held = node;
    const ADP::Dictionary_PageTreeNode::KidsArray& kids = held->Kids;
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (!kids[i].ObjectB.IsEmpty() && kids[i].ObjectB.GetRef() == page.GetRef())
            return i;
    return kNoKid;
}

std::size_t FindNodeKid(const PageNodePtr& node, const PageNodePtr& kid)
{
    PageNodePtr held = node;
    const ADP::Dictionary_PageTreeNode::KidsArray& kids = held->Kids;
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (!kids[i].ObjectA.IsEmpty() && kids[i].ObjectA.GetRef() == kid.GetRef())
            return i;
    return kNoKid;
}

PageNodePtr PageTreeRoot(Core& core)
{
    return core.Catalog.IsEmpty() ? PageNodePtr() : PageNodePtr(core.Catalog->Pages);
}

bool ListedOnce(const Core::PagesADP& list, const PageADPPtr& page)
{
    const auto same = [&page](const Core::PageHandle& other) { return other.GetRef() == page.GetRef(); };
    return std::count_if(list.begin(), list.end(), same) == 1;
}

PageNodePtr ListedParent(Core& core, const PageADPPtr& page)
{
    const PageNodePtr root = PageTreeRoot(core);
    if (root.IsEmpty() || !ListedOnce(core.PageList(), page))
        return PageNodePtr();
    PageADPPtr held = page;
    const PageNodePtr parent = ReadableNode(held->Parent);
    // Cheapest test of the links first: the direct parent must list the page before the whole
    // chain is climbed.
    if (parent.IsEmpty() || FindPageKid(parent, page) == kNoKid || !ChainReachesRoot(parent, root))
        return PageNodePtr();
    return parent;
}

PageNodePtr WalkedParent(Core& core, const PageADPPtr& page)
{
    const PageNodePtr listed = ListedParent(core, page);
    if (!listed.IsEmpty())
        return listed;
    const PageNodePtr root = PageTreeRoot(core);
    if (root.IsEmpty() || !ListedOnce(core.PageList(), page))
        return PageNodePtr();
    // The nodes as the page walk meets them, each once.
    std::unordered_set<const void*> visited{root.GetRef()};
    std::vector<PageNodePtr> stack{root};
    PageNodePtr holder;
    try {
        while (!stack.empty()) {
            PageNodePtr node = stack.back();
            stack.pop_back();
            for (const ADP::Dictionary_PageTreeNode::KidsArray::Item& kid : node->Kids) {
                if (!kid.ObjectA.IsEmpty() && visited.insert(kid.ObjectA.GetRef()).second) {
                    stack.push_back(kid.ObjectA);
                } else if (!kid.ObjectB.IsEmpty() && kid.ObjectB.GetRef() == page.GetRef()) {
                    // A second match, even within the same /Kids, makes the place ambiguous. The
                    // search therefore runs through the whole tree instead of stopping at the
                    // first holder.
                    if (!holder.IsEmpty())
                        return PageNodePtr();
                    holder = node;
                }
            }
        }
        // The holder was found going down, but its own /Parent links may still be wrong, so they
        // are checked as well.
        return !holder.IsEmpty() && ChainReachesRoot(holder, root) ? holder : PageNodePtr();
    } catch (const CEL::Errors&) {
        // A node that cannot be read gives no place.
        return PageNodePtr();
    }
}

// Looser than ListedParent: neither the page list nor the chain up to the root is looked at, and
// failure throws instead of giving an empty handle.
PageNodePtr CheckedParent(const PageADPPtr& page)
{
    PageADPPtr held = page;
    const PageNodePtr parent = ReadableNode(held->Parent);
    if (parent.IsEmpty() || FindPageKid(parent, page) == kNoKid)
        PDL_THROW(ERR_PDF_STRUCTURE);
    return parent;
}

PageTreePlace InsertionPlace(Core& core, std::uint32_t n)
{
    const Core::PagesADP& list = core.PageList();
    const std::size_t count = list.size();
    PageTreePlace place;
    if (count == 0) {
        if (core.Catalog.IsEmpty())
            PDL_THROW(ERR_INCONSISTENCY);
        place.Parent = core.Catalog->Pages;
        if (place.Parent.IsEmpty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        place.Position = place.Parent->Kids.size();
    } else {
        const PageNodePtr root = PageTreeRoot(core);
        // Sets the place beside the page at this list index, `after` being 0 for before it and 1
        // for behind it, and tells whether that page had a usable parent.
        const auto nextTo = [&](std::size_t index, std::size_t after) {
            const PageNodePtr parent = ListedParent(core, list[index]);
            if (!parent.IsEmpty())
                place = {parent, FindPageKid(parent, list[index]) + after};
            return !parent.IsEmpty();
        };
        // With 5 pages, n = 3 tries list[2] and takes its position, else list[1] and the position
        // after it. For n = 6 the first test is skipped and list[4] is used. The indexes stay
        // inside the list only for n from 1 to count + 1.
        if (!(n <= count && nextTo(n - 1, 0)) && !(n >= 2 && nextTo(n - 2, 1))) {
            if (root.IsEmpty() || (n != 1 && n != count + 1))
                PDL_THROW(ERR_PDF_STRUCTURE, n);
            PageNodePtr held = root;
            place = {root, n == 1 ? 0 : held->Kids.size()};
        }
    }
    // Called only for its errors. The neighbour tests stop at the root and the other branches do
    // not climb at all, so a root whose own /Parent loops or is no node is refused here.
    PageTreeAncestors(place.Parent);
    return place;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
