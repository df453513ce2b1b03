#pragma once
// Walks and edits of the page tree shared by the page operations of the
// document: counts along /Parent chains, the pages below a node, the place of
// a kid in its parent. Every walk carries a set of the nodes met, so that a
// damaged tree whose links loop ends the walk.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/InheritedAttributes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// Adds `delta` to /Count on the /Parent chain from `from` up to, not
// including, `to` (empty: up to and including the root). A count that would
// go below zero is recounted from the kids. An empty core or start node:
// "PDL::ERR_WRONG_PARAM". A chain that loops ends at the node met again.
void UpdatePageTreeCounts(const Core::Ptr core, const std::int32_t delta, const PageNodePtr from,
                          const PageNodePtr to);
// The number of pages below `node`. An empty handle: "PDL::ERR_WRONG_PARAM";
// a kid that is neither node nor page, or a node met twice:
// "PDL::ERR_PDF_STRUCTURE" with the object number and generation of the node
// that holds it.
std::uint32_t GetPagesCount(const PageNodePtr node);

// `node`, its parent, and so on to the root. A chain that loops, or a
// /Parent that is no node: "PDL::ERR_PDF_STRUCTURE".
std::vector<PageNodePtr> PageTreeAncestors(const PageNodePtr& node);
// The position of the item that holds `page` (or `kid`) in the node's /Kids,
// or npos.
const std::size_t kNoKid = static_cast<std::size_t>(-1);
std::size_t FindPageKid(const PageNodePtr& node, const PageADPPtr& page);
std::size_t FindNodeKid(const PageNodePtr& node, const PageNodePtr& kid);
// The page's /Parent after checking that it lists the page among its kids.
// No parent, a parent that is no node or that does not list the page:
// "PDL::ERR_PDF_STRUCTURE".
PageNodePtr CheckedParent(const PageADPPtr& page);
// The root node the catalog names; empty without a catalog or /Pages.
PageNodePtr PageTreeRoot(Core& core);
// Whether the list holds the page exactly once.
bool ListedOnce(const Core::PagesADP& list, const PageADPPtr& page);
// The node that holds `page` where the page list has it: its /Parent, when
// the list holds the page once, the /Parent is a node that lists it and
// every node from there up is listed by the next, up to the root; else empty
// (a page the tree lists twice, or lists under a node the walk does not
// reach, has no kid of its own that an edit could move or place pages
// beside).
PageNodePtr ListedParent(Core& core, const PageADPPtr& page);
// The node whose kid the page walk took the page from: ListedParent, else,
// for a page whose /Parent is wrong, the one node the walk reaches that
// lists it, when every node from there up is listed by the next, up to the
// root; else empty. A node that cannot be read gives none.
PageNodePtr WalkedParent(Core& core, const PageADPPtr& page);

// Where pages that are to become page n (1 to count + 1) go: the node and
// the position in its /Kids, directly before the present page n, else
// directly after page n - 1; in a document without pages, the end of the
// root's /Kids. A neighbour gives a place only where the walk met it under
// its /Parent: the page list holds it once, its /Parent lists it, and every
// node from there up is listed by the next, up to the root (a page the tree
// lists twice, or under a node the walk does not reach, would put the pages
// elsewhere than the list has them). Without such a neighbour, page 1 goes
// first and page count + 1 last in the root's /Kids. Checked before anything
// changes: no place, or no root node, "PDL::ERR_PDF_STRUCTURE".
struct PageTreePlace {
    PageNodePtr Parent;
    std::size_t Position;
};
PageTreePlace InsertionPlace(Core& core, std::uint32_t n);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
