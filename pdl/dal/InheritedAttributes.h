#pragma once
// The four page attributes a page may take from the page tree: its own entry,
// else the entry of its nearest ancestor that has one. The handles returned
// are the stored objects themselves (a change through one changes every page
// that inherits it), except the default media box, a new rectangle of 612 by
// 792 points held by nobody else. A /Parent chain that comes back to a node
// already passed, or names no node, ends the walk as if the root had been
// passed.
#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Page;
class Dictionary_PageTreeNode;
class Dictionary_Resource;
class Integer;
class Rectangle;
} // namespace ADP
namespace DAL {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageADPPtr;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode> PageNodePtr;

// The node the handle names, built as a page-tree node; null when it names
// no page-tree node (another kind of object than a dictionary, the catalog, a
// page) or one that is damaged (an object that cannot be read, or a node
// that cannot be built, with a warning; `damaged` then says so): a /Parent
// that names one is no parent, and the walk up the tree ends there. The
// pointer is valid while the handle is.
ADP::Dictionary_PageTreeNode* PageTreeNodeOf(PageNodePtr& node, bool* damaged = nullptr);

// Empty when nobody on the way has the entry.
ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> GetInheritedElement_Resource(const PageADPPtr& page);
ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> GetInheritedElement_Resource(const PageNodePtr& node);
// A new Letter rectangle, [0 0 612 792]: the media box of a page that
// nobody gives one.
ADP::Memory::SwapablePtr<ADP::Rectangle> DefaultMediaBox();
// Never empty: DefaultMediaBox() when nobody on the way has the entry.
ADP::Memory::SwapablePtr<ADP::Rectangle> GetInheritedElement_MediaBox(const PageADPPtr& page);
ADP::Memory::SwapablePtr<ADP::Rectangle> GetInheritedElement_MediaBox(const PageNodePtr& node);
// Empty when nobody on the way has the entry.
ADP::Memory::SwapablePtr<ADP::Rectangle> GetInheritedElement_CropBox(const PageADPPtr& page);
ADP::Memory::SwapablePtr<ADP::Rectangle> GetInheritedElement_CropBox(const PageNodePtr& node);
ADP::Memory::SwapablePtr<ADP::Integer> GetInheritedElement_Rotate(const PageADPPtr& page);
ADP::Memory::SwapablePtr<ADP::Integer> GetInheritedElement_Rotate(const PageNodePtr& node);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
