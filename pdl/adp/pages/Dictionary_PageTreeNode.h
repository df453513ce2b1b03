#pragma once
// A node of the page tree: its parent, its kids (nodes and pages, in page
// order), its page count as stored, and the inheritable attributes it carries
// itself. Nothing is inherited or recounted here.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Page;
class Dictionary_Resource;
class Integer;
class Rectangle;

class Dictionary_PageTreeNode : public TypedDictionary<Dictionary_PageTreeNode> {
    PDL_ADP_TYPED(Dictionary_PageTreeNode)
    // Each kid has its node handle (ObjectA) or its page handle (ObjectB) set,
    // or neither when it is neither.
    typedef Array2<Memory::SwapablePtr<Dictionary_PageTreeNode>, Memory::SwapablePtr<Dictionary_Page> > KidsArray;

    Memory::SwapablePtr<Dictionary_PageTreeNode> Parent;
    KidsArray Kids;
    // Not a key: /Kids was read from a lone reference to a kid, so the node
    // is to be written again with its array.
    bool KidsRepaired = false;
    // Not a key: the places in Kids, in increasing order, of the pages read
    // from dictionaries that are nodes without kids of their own
    // (IsKidlessNode), as the node was read; the page walk writes them as
    // pages.
    std::vector<std::size_t> KidlessNodes;
    // A hint only: the kids decide the pages.
    std::uint32_t Count = 0;
    Memory::SwapablePtr<Dictionary_Resource> Resources;
    Memory::SwapablePtr<Rectangle> MediaBox;
    Memory::SwapablePtr<Rectangle> CropBox;
    Memory::SwapablePtr<Integer> Rotate;
};

// One element of a node's /Kids told apart as the node reads it.
struct KidRead {
    Dictionary_PageTreeNode::KidsArray::Item Item;
    // The form of a node given by reference, as peeked.
    COS::ConstObjectPtr NodeForm;
    // A page whose dictionary is a node without kids (IsKidlessNode).
    bool KidlessNode = false;
};
// Reads `element` into `kid` (as made by default): the catalog
// (TakeCatalogKid), a plain page told from its bytes (TakePlainPageKid),
// else a node or a page, on one peek of the element. Node and page exclude
// each other (one classification decides both), so the page is not tried
// once the node took the element.
void ReadKid(Document& document, const COS::ConstObjectPtr& element, KidRead& kid);

// The item of a kid that the document tells from its bytes, without reading
// it, as a plain page (Document::IsPlainPageInFile): its page handle, as the
// kid's read would give it. False, the item untouched, for any other kid.
bool TakePlainPageKid(Document& document, const COS::ConstObjectPtr& element,
                      Dictionary_PageTreeNode::KidsArray::Item& item);
// The item of a kid that names the document's catalog: neither node nor
// page, kept to be written as read. One object is not both the catalog and
// a page: a save writes it as the catalog, which a reader then takes for no
// page. False, the item untouched, for any other kid.
bool TakeCatalogKid(Document& document, const COS::ConstObjectPtr& element,
                    Dictionary_PageTreeNode::KidsArray::Item& item);

typedef Dictionary_PageTreeNode::Ptr Dictionary_PageTreeNodePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
