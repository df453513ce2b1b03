// The page list of a document and the edits that add and move pages. The
// checks of each edit run before its first change, so that a damaged tree
// refuses the edit instead of being left half changed.
#include <algorithm>
#include <memory>
#include <unordered_set>

#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/PageTree.h"
#include "pdl/dal/Resources.h"
#include "pdl/dal/document/Document.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_PageTreeNode::KidsArray::Item KidItem;

ADP::Memory::SwapablePtr<ADP::Rectangle> CopyRectangle(const ADP::Memory::SwapablePtr<ADP::Rectangle>& rectangle)
{
    ADP::Memory::SwapablePtr<ADP::Rectangle> held = rectangle;
    return ADP::Memory::SwapablePtr<ADP::Rectangle>(new ADP::Rectangle(
        held->m_LowerLeftX, held->m_LowerLeftY, held->m_UpperRightX, held->m_UpperRightY));
}

// What a page inherits at its place in the tree, copied, so that it survives
// the removal of the nodes it came from.
struct InheritedValues {
    explicit InheritedValues(const PageNodePtr& parent)
    {
        const ResourcesPtr resources = GetInheritedElement_Resource(parent);
        if (!resources.IsEmpty())
            Resources = CloneResources(resources);
        MediaBox = CopyRectangle(GetInheritedElement_MediaBox(parent));
        const ADP::Memory::SwapablePtr<ADP::Rectangle> crop = GetInheritedElement_CropBox(parent);
        if (!crop.IsEmpty())
            CropBox = CopyRectangle(crop);
        ADP::Memory::SwapablePtr<ADP::Integer> rotate = GetInheritedElement_Rotate(parent);
        if (!rotate.IsEmpty())
            Rotate = rotate->m_Value;
    }

    // Writes each of the four entries the page lacks.
    void WriteInto(PageADPPtr& page) const
    {
        if (page->Resources.IsEmpty() && !Resources.IsEmpty()) {
            page.MarkModified();
            page->Resources = Resources;
        }
        if (page->MediaBox.IsEmpty()) {
            page.MarkModified();
            page->MediaBox = MediaBox;
        }
        if (page->CropBox.IsEmpty()) {
            page.MarkModified();
            page->CropBox = CropBox.IsEmpty() ? CopyRectangle(page->MediaBox) : CropBox;
        }
        if (page->Rotate.IsEmpty()) {
            page.MarkModified();
            page->Rotate = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(Rotate));
        }
    }

    ResourcesPtr Resources;
    ADP::Memory::SwapablePtr<ADP::Rectangle> MediaBox;
    ADP::Memory::SwapablePtr<ADP::Rectangle> CropBox;
    long long Rotate = 0;
};

// The nearest node that is on both chains; none: "PDL::ERR_INCONSISTENCY".
PageNodePtr CommonAncestor(const PageNodePtr& a, const PageNodePtr& b)
{
    const std::vector<PageNodePtr> chainA = PageTreeAncestors(a);
    const std::vector<PageNodePtr> chainB = PageTreeAncestors(b);
    std::unordered_set<const void*> onB;
    for (const PageNodePtr& node : chainB)
        onB.insert(node.GetRef());
    for (const PageNodePtr& node : chainA)
        if (onB.count(node.GetRef()))
            return node;
    PDL_THROW(ERR_INCONSISTENCY);
}

} // namespace

std::uint32_t Document::GetPagesNum() const
{
    return static_cast<std::uint32_t>(DocCore->PageList().size());
}

Page::Ptr Document::GetPage(const std::uint32_t n) const
{
    // Only the pages up to the one asked for are walked to.
    const Core::PageHandle page = n == 0 ? Core::PageHandle() : DocCore->WalkedPage(n - 1);
    if (page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM, n, GetPagesNum());
    return Page::Ptr(new Page(DocCore, page));
}

bool Document::HasPages(const std::uint32_t count) const
{
    return DocCore->HasPages(count);
}

std::vector<Page::Ptr> Document::GetPages() const
{
    std::vector<Page::Ptr> pages;
    GetPages(pages);
    return pages;
}

void Document::GetPages(std::vector<Page::Ptr>& pages) const
{
    pages.clear();
    pages.reserve(DocCore->PageList().size());
    for (const Core::PageHandle& page : DocCore->PageList())
        pages.push_back(Page::Ptr(new Page(DocCore, page)));
}

Page::Ptr Document::AddPage(const std::uint32_t n)
{
    Core::PagesADP& list = DocCore->PageList();
    const std::uint32_t count = GetPagesNum();
    if (n == 0 || n > count + 1)
        PDL_THROW(ERR_OUT_OF_RANGE, n);

    const PageTreePlace at = InsertionPlace(*DocCore, n);
    PageNodePtr parent = at.Parent;

    ADP::Document& typed = DocCore->DocumentADP;
    PageADPPtr page(new ADP::Dictionary_Page());
    page->Resources = ResourcesPtr(new ADP::Dictionary_Resource());
    page->MediaBox =
        ADP::Memory::SwapablePtr<ADP::Rectangle>(new ADP::Rectangle(0.0, 0.0, DefPageWidth, DefPageHeight));
    page->CropBox =
        ADP::Memory::SwapablePtr<ADP::Rectangle>(new ADP::Rectangle(0.0, 0.0, DefPageWidth, DefPageHeight));
    page->Rotate = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(0));
    ADP::Memory::SwapablePtr<ADP::Stream> contents(new ADP::Stream());
    typed.AddNewObject(contents);
    page->Contents = contents;
    page->Parent = parent;
    typed.AddNewObject(page);

    parent.MarkModified();
    ADP::Dictionary_PageTreeNode::KidsArray& kids = parent->Kids;
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(at.Position), KidItem(PageNodePtr(), page));
    list.insert(list.begin() + (n - 1), page);
    DocCore->PageListChanged();
    UpdatePageTreeCounts(DocCore, 1, parent, PageNodePtr());
    return Page::Ptr(new Page(DocCore, page));
}

void Document::MovePage(const std::uint32_t from, const std::uint32_t to)
{
    Core::PagesADP& list = DocCore->PageList();
    const std::uint32_t count = GetPagesNum();
    if (from == 0 || from > count)
        PDL_THROW(ERR_OUT_OF_RANGE, from);
    if (to == 0 || to > count)
        PDL_THROW(ERR_OUT_OF_RANGE, to);
    if (from == to)
        return;

    PageADPPtr page = list[from - 1];
    // The page and its new neighbour must hold kids of their own where the
    // list has them: a page the tree lists twice, or under a node the walk
    // does not reach, would move elsewhere than the list says.
    const PageNodePtr oldParent = ListedParent(*DocCore, page);
    if (oldParent.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE, from);

    // The neighbours of the new place, in the list without the page.
    Core::PagesADP rest = list;
    rest.erase(rest.begin() + (from - 1));
    const std::size_t at = to - 1;
    const PageADPPtr next = at < rest.size() ? rest[at] : PageADPPtr();
    const PageADPPtr previous = at > 0 ? rest[at - 1] : PageADPPtr();
    const PageNodePtr nextParent = next.IsEmpty() ? PageNodePtr() : ListedParent(*DocCore, next);
    const PageNodePtr previousParent = previous.IsEmpty() ? PageNodePtr() : ListedParent(*DocCore, previous);
    // Beside the next page when it shares the page's node, else after the
    // previous one, else before the next.
    const bool before = !nextParent.IsEmpty() &&
                        (previousParent.IsEmpty() || nextParent.GetRef() == oldParent.GetRef());
    const PageADPPtr anchor = before ? next : previous;
    PageNodePtr newParent = before ? nextParent : previousParent;
    // Without such a neighbour, a page that goes first or last goes first or
    // last in the root.
    const bool atEdge = newParent.IsEmpty();
    if (atEdge) {
        newParent = PageTreeRoot(*DocCore);
        if (newParent.IsEmpty() || (to != 1 && to != count))
            PDL_THROW(ERR_PDF_STRUCTURE, to);
    }
    const bool reparent = newParent.GetRef() != oldParent.GetRef();
    PageNodePtr ancestor;
    std::unique_ptr<InheritedValues> inherited;
    if (reparent) {
        ancestor = CommonAncestor(newParent, oldParent);
        inherited.reset(new InheritedValues(oldParent));
    }

    PageNodePtr oldNode = oldParent;
    oldNode.MarkModified();
    oldNode->Kids.erase(oldNode->Kids.begin() + static_cast<std::ptrdiff_t>(FindPageKid(oldParent, page)));
    PageNodePtr newNode = newParent;
    newNode.MarkModified();
    const std::size_t place =
        atEdge ? (to == 1 ? 0 : newNode->Kids.size()) : FindPageKid(newParent, anchor) + (before ? 0 : 1);
    newNode->Kids.insert(newNode->Kids.begin() + static_cast<std::ptrdiff_t>(place), KidItem(PageNodePtr(), page));

    if (reparent) {
        page.MarkModified();
        page->Parent = newParent;
        UpdatePageTreeCounts(DocCore, -1, oldParent, ancestor);
        UpdatePageTreeCounts(DocCore, 1, newParent, ancestor);
        DeleteEmptyNodes(oldParent);
    }
    list = rest;
    list.insert(list.begin() + at, page);
    DocCore->PageListChanged();
    if (reparent)
        inherited->WriteInto(page);
}

void Document::DeleteEmptyNodes(PageNodePtr node)
{
    if (node.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = DocCore->Catalog;
    const void* root = catalog.IsEmpty() ? nullptr : ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>(catalog)->Pages.GetRef();
    std::unordered_set<const void*> visited;
    while (node->Kids.empty() && node.GetRef() != root && visited.insert(node.GetRef()).second) {
        PageNodePtr parent = node->Parent;
        if (parent.IsEmpty())
            PDL_THROW(ERR_INCONSISTENCY);
        const std::size_t place = FindNodeKid(parent, node);
        // A node its parent does not list ends the removal.
        if (place == kNoKid)
            return;
        parent.MarkModified();
        parent->Kids.erase(parent->Kids.begin() + static_cast<std::ptrdiff_t>(place));
        if (node.IsIndirect())
            DocCore->DocumentADP.DeleteObject(node);
        node = parent;
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
