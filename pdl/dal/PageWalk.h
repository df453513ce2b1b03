#pragma once
// The walk of the page tree that makes a document's page list: the pages
// under the root in depth-first /Kids order, read as far as a caller needs
// them. Page N needs the kids before it; the count, a save and every edit of
// the tree need them all. The walk stops between kids and goes on from
// there, so the list it gives out at any point is the start of the one a
// walk of the whole tree gives.
#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include <boost/noncopyable.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace CEL {
class ProgressReporter;
} // namespace CEL
namespace PDL {
namespace ADP {
class Dictionary_Catalog;
class Dictionary_Page;
class Dictionary_PageTreeNode;
class Document;
} // namespace ADP
namespace DAL {

class PageWalk : private boost::noncopyable {
public:
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode> NodeHandle;
    typedef std::vector<ADP::Memory::SwapablePtr<ADP::Dictionary_Page> > Pages;

    // Starts at `root`, whose kids are read now; `catalog` is marked changed
    // when a direct root changes. An empty root: "PDL::ERR_WRONG_PARAM".
    PageWalk(const NodeHandle& root, const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>& catalog);
    ~PageWalk();

    // Appends pages to `pages` (which holds what the walk gave so far and
    // nothing else) until it holds `count` or the tree is done, setting the
    // reporter (if any) to the length of the list; true when it holds
    // `count`. A kid that is neither a node nor a page, a node met a second
    // time and a node that cannot be read (its errors first) are left out
    // with a warning "PDL::ERR_PDF_STRUCTURE" with the object number and
    // generation of the node that holds it; a page read from a node without
    // kids of its own is written as a page, with a warning
    // "PDL::ERR_PDF_OBJECT_DAMAGED" with its number and generation (its
    // node's, when it is direct) and "Kids". Each node is left as the walk
    // read it, once the walk is past it. Damage of the tree thus throws
    // nothing; another failure (no memory, the reporter's cancel) is thrown
    // again by every later call that needs more pages.
    bool WalkTo(Pages& pages, std::size_t count, CEL::ProgressReporter* reporter);
    bool Done() const;

private:
    struct State;
    std::unique_ptr<State> m_State;
};

// When the catalog's /Pages names a page: the first node up the page's
// /Parent chain whose /Kids holds it. Empty when /Pages names anything else
// or no node of the chain holds the page; the chain is followed a bounded
// number of nodes, each once.
PageWalk::NodeHandle NodeHoldingPage(ADP::Document& document, const PageWalk::NodeHandle& named);

// When the catalog's /Pages names a node without kids of its own, which
// reads as a page: fails as such a node always failed to read, with
// "PDL::ERR_PDF_OBJECT_DAMAGED" and "Kids" when it has no /Kids, else with
// "PDL::ERR_PDF_SYNTAX". Nothing for any other object.
void RefuseKidlessRoot(ADP::Document& document, const PageWalk::NodeHandle& named);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
