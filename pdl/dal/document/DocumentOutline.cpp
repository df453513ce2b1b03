// The top level of the document outline: each operation wraps the
// catalog's /Outlines in an outline node and asks it.
#include "pdl/ErrorCodes.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/navigation/Dictionary_Outline.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/document/Outline.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> CatalogPtr;

CatalogPtr OutlineCatalogOf(const Core& core)
{
    if (core.Catalog.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return core.Catalog;
}

// The root node; none without /Outlines.
Outline::Ptr RootOf(const Core::Ptr& core)
{
    CatalogPtr catalog = OutlineCatalogOf(*core);
    if (catalog->Outlines.IsEmpty())
        return Outline::Ptr();
    return Outline::Ptr(new Outline(catalog->Outlines, core));
}

Outline::Ptr RequiredRoot(const Core::Ptr& core)
{
    const Outline::Ptr root = RootOf(core);
    if (!root)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return root;
}

} // namespace

std::size_t Document::GetOutlineNum() const
{
    const Outline::Ptr root = RootOf(DocCore);
    return root ? root->GetKidsNum() : 0;
}

Outline::Ptr Document::GetOutline(std::size_t index) const { return RequiredRoot(DocCore)->GetKid(index); }

void Document::GetOutlines(std::vector<Outline::Ptr>& items) const
{
    items.clear();
    if (const Outline::Ptr root = RootOf(DocCore))
        root->GetKids(items);
}

Outline::Ptr Document::InsertOutline(std::size_t position, const std::wstring& title,
                                     boost::shared_ptr<Destination> destination)
{
    Outline::Ptr root = RootOf(DocCore);
    if (!root) {
        CatalogPtr catalog = OutlineCatalogOf(*DocCore);
        catalog.MarkModified();
        ADP::Memory::SwapablePtr<ADP::Dictionary_Outline> outlines(new ADP::Dictionary_Outline());
        catalog->Outlines = outlines;
        DocCore->DocumentADP.AddNewObject(outlines);
        root.reset(new Outline(outlines, DocCore));
    }
    return root->InsertKid(position, title, destination);
}

void Document::RemoveOutline(std::size_t index)
{
    const Outline::Ptr root = RequiredRoot(DocCore);
    root->RemoveKid(index);
    if (root->GetKidsNum() != 0)
        return;
    // The root leaves the catalog but stays in the store: the removed items,
    // which stay too, still name it as their /Parent, and a deleted object
    // would leave those references dangling in the saved file.
    CatalogPtr catalog = DocCore->Catalog;
    catalog.MarkModified();
    catalog->Outlines = ADP::Memory::SwapablePtr<ADP::Dictionary_Outline>();
}

bool Document::IsOutlinesOpen() const { return RequiredRoot(DocCore)->IsOpen(); }

void Document::SetOutlinesOpen(bool open) { RequiredRoot(DocCore)->SetOpen(open); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
