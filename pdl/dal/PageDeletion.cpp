// Deleting pages: their annotations, the fields that only they showed, the
// outline items that lead to them, their places in the tree and the list,
// and in deep mode their contents and XObjects. Objects are deleted only when nothing left in the document
// reaches them, so that what other pages, fields, name trees or annotations
// share stays: one walk of the document per deletion, however many pages it
// deletes, tells.
#include <algorithm>
#include <exception>
#include <unordered_set>

#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/navigation/Dictionary_Outline.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/ObjectReach.h"
#include "pdl/dal/PageTree.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/document/Outline.h"
#include "pdl/dal/forms/FieldTreeRemoval.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Outline> OutlinePtr;
typedef ObjectIDSet IDSet;

// Outline levels followed at most; deeper items are left as they are.
const unsigned kMaxOutlineDepth = 256;
// Form XObjects followed at most inside one another.
const unsigned kMaxDeletionFormDepth = 64;
// Pages deleted at once at most for which the walk first sets aside what
// nothing else names (ADP::Document::DropReached): the scan that tells
// costs a pass over the file, which a walk that many more candidates leave
// to take anyway does not repay.
const std::uint32_t kMaxPagesSetAside = 8;

bool IsDictionary(const COS::ConstObjectPtr& object)
{
    return object && (object->type == COS::Object::Dictionary || object->type == COS::Object::Stream);
}

long long DeletionCountOf(OutlinePtr& item)
{
    if (item->Count.IsEmpty())
        return 0;
    return ADP::Memory::SwapablePtr<ADP::Integer>(item->Count)->m_Value;
}

void DeletionSetCount(OutlinePtr& item, long long value, bool keep)
{
    item.MarkModified();
    item->Count = keep ? ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(value))
                       : ADP::Memory::SwapablePtr<ADP::Integer>();
}

// Whether an outline item leads to the page: by its /Dest, or by the
// destination of a go-to action. An item with another action, or whose
// destination does not resolve (a page not in the list, an unknown name, a
// damaged table), does not.
bool LeadsTo(const Core::Ptr& core, const OutlinePtr& item, const void* page)
{
    try {
        Destination::Ptr destination = Outline(item, core).GetDestination();
        if (!destination) {
            OutlinePtr held = item;
            const Action::Ptr action = Action::Create(held->A, core);
            if (const boost::shared_ptr<GoToAction> goTo = boost::dynamic_pointer_cast<GoToAction>(action))
                destination = goTo->GetDestination();
        }
        const Page::Ptr target = destination ? destination->GetPage() : Page::Ptr();
        return target && target->GetPageADP().GetRef() == page;
    } catch (const CEL::Errors&) {
    } catch (const std::exception&) {
    }
    return false;
}

// Removes, below an outline dictionary, the leaves that lead to one page;
// items whose destination does not resolve (actions, unknown names) stay.
class OutlineCleaner {
public:
    OutlineCleaner(Core::Ptr core, const void* page) : m_Core(std::move(core)), m_Page(page) {}

    void Clean(OutlinePtr parent, unsigned depth)
    {
        if (depth > kMaxOutlineDepth)
            return;
        OutlinePtr previous;
        OutlinePtr child = parent->First;
        while (!child.IsEmpty() && m_Visited.insert(child.GetRef()).second) {
            const OutlinePtr next = child->Next;
            if (!child->First.IsEmpty())
                Clean(child, depth + 1);
            if (child->First.IsEmpty() && LeadsTo(m_Core, child, m_Page)) {
                Unlink(parent, previous, child, next);
            } else {
                previous = child;
            }
            child = next;
        }
    }

private:
    static void Unlink(OutlinePtr& parent, OutlinePtr& previous, OutlinePtr& child, const OutlinePtr& next)
    {
        if (previous.IsEmpty()) {
            parent.MarkModified();
            parent->First = next;
        } else {
            previous.MarkModified();
            previous->Next = next;
        }
        if (next.IsEmpty()) {
            parent.MarkModified();
            parent->Last = previous;
        } else {
            OutlinePtr following = next;
            following.MarkModified();
            following->Prev = previous;
        }
        // The entries that leave the view: the item, and its open children.
        const long long removed = 1 + std::max(0LL, DeletionCountOf(child));
        OutlinePtr node = parent;
        std::unordered_set<const void*> seen;
        while (!node.IsEmpty() && seen.insert(node.GetRef()).second) {
            const long long count = DeletionCountOf(node);
            const bool root = node->Parent.IsEmpty();
            const bool empty = node->First.IsEmpty();
            if (count > 0) {
                DeletionSetCount(node, std::max(0LL, count - removed), !empty || root);
            } else if (count < 0) {
                // A closed item hides its children from the levels above.
                DeletionSetCount(node, std::min(0LL, count + removed), !empty);
                break;
            } else {
                if (empty && !root && !node->Count.IsEmpty())
                    DeletionSetCount(node, 0, false);
                break;
            }
            if (root)
                break;
            const OutlinePtr up = node->Parent;
            node = up;
        }
    }

    const Core::Ptr m_Core;
    const void* const m_Page;
    std::unordered_set<const void*> m_Visited;
};

// The XObjects named in a resource dictionary, and through form XObjects the
// ones they name, as ids.
void CollectXObjects(const ADP::Document& document, const COS::ConstObjectPtr& resources, IDSet& out,
                     unsigned depth)
{
    if (depth > kMaxDeletionFormDepth)
        return;
    const COS::ConstObjectPtr dictionary = ResolveSkeleton(document, resources);
    if (!IsDictionary(dictionary))
        return;
    const COS::ConstObjectPtr xobjects = ResolveSkeleton(document, dictionary->dictionary.Get("XObject"));
    if (!IsDictionary(xobjects))
        return;
    for (std::size_t i = 0; i < xobjects->dictionary.Size(); ++i) {
        const COS::ConstObjectPtr value = xobjects->dictionary[i].value;
        if (!value || value->type != COS::Object::Reference || !out.insert(value->id).second)
            continue;
        const COS::ConstObjectPtr xobject = ObjectSkeleton(document, value->id);
        if (!IsDictionary(xobject))
            continue;
        const COS::ConstObjectPtr subtype = xobject->dictionary.Get("Subtype");
        if (subtype && subtype->type == COS::Object::Name && subtype->text == "Form")
            CollectXObjects(document, xobject->dictionary.Get("Resources"), out, depth + 1);
    }
}

// Whether the page's /Annots holds a widget; one that cannot be read holds
// none.
bool ShowsWidgets(PageADPPtr& page)
{
    if (page->Annots.IsEmpty())
        return false;
    try {
        ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = page->Annots;
        for (const ADP::Dictionary_Page::AnnotsArray::Item& item : *annots.operator->())
            if (!item.ObjectA.IsEmpty())
                return true;
    } catch (const CEL::Errors&) {
    }
    return false;
}

// The page's annotations (widgets excepted: their fields decide whether they
// go) and the pop-ups they name, added to `out`.
void AddPageAnnotations(const ADP::Document& document, PageADPPtr& page, IDSet& out)
{
    if (page->Annots.IsEmpty())
        return;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = page->Annots;
    std::vector<ADP::Dictionary_Page::AnnotsArray::Item> items;
    try {
        items.assign(annots->begin(), annots->end());
    } catch (const CEL::Errors&) {
        // An /Annots that cannot be read leaves its annotations in the store.
        return;
    }
    for (const ADP::Dictionary_Page::AnnotsArray::Item& item : items) {
        if (item.ObjectB.IsEmpty() || !item.ObjectB.IsIndirect())
            continue;
        out.insert(item.ObjectB.GetObjID());
        const COS::ConstObjectPtr annotation = ObjectSkeleton(document, item.ObjectB.GetObjID());
        const COS::ConstObjectPtr popup = IsDictionary(annotation) ? annotation->dictionary.Get("Popup") : nullptr;
        if (popup && popup->type == COS::Object::Reference)
            out.insert(popup->id);
    }
}

// What a deletion gathers page by page: what may go with the pages, the
// pages themselves, where their texts were, and the widgets they showed
// with their terminal fields.
struct Deletion {
    IDSet candidates;
    IDSet deleted;
    COS::TextPlaces places;
    std::vector<Core::FieldWidgetPair> widgets;
};

// Whether a page kept shows the widget: `kept` or another page of the list.
bool ShownOnKeptPage(Core& core, const PageADPPtr& kept, const Core::FieldHandle& widget)
{
    return PageListsWidget(kept, widget) || !core.OtherPagesListing(widget.GetObjID(), kept).empty();
}

// The fields whose every widget was on the deleted pages leave the form, and
// so do the parents they leave without kids. What is taken out joins the
// candidates, so that what still names it keeps it. A field that a kept
// page shows, or one with a widget on no page, stays whole; a field that
// the tree does not hold where its parents say stays, with a warning.
void RemoveFieldsOfDeletedPages(Core& core, Deletion& deletion)
{
    if (deletion.widgets.empty() || core.PageList().empty())
        return;
    std::unordered_set<const void*> shown, done;
    for (const Core::FieldWidgetPair& pair : deletion.widgets)
        shown.insert(pair.Widget.GetRef());
    const PageADPPtr kept = core.PageList().front();
    bool signature = false;
    CEL::Errors skipped;
    for (const Core::FieldWidgetPair& pair : deletion.widgets) {
        if (!done.insert(pair.Field.GetRef()).second)
            continue;
        try {
            std::vector<Core::FieldWidgetPair> removals;
            const std::vector<Core::FieldHandle> widgets = WidgetsOfFormField(pair);
            for (const Core::FieldHandle& widget : widgets)
                if (shown.count(widget.GetRef()) != 0 && widget.IsIndirect() && !ShownOnKeptPage(core, kept, widget))
                    removals.push_back({pair.Field, widget});
            if (removals.empty() || removals.size() != widgets.size())
                continue;
            CheckFieldTreeRemovals(removals);
            signature = signature || (SignatureFlagSet(core) && IsSignatureFormField(pair.Field));
            for (const Core::FieldWidgetPair& removal : removals) {
                deletion.candidates.insert(removal.Widget.GetObjID());
                RemoveFromFieldTree(core, removal.Field, removal.Widget, &deletion.candidates);
            }
        } catch (const CEL::Errors& failed) {
            skipped.insert(skipped.end(), failed.begin(), failed.end());
        }
    }
    try {
        if (signature)
            ClearSignatureFlagWithoutSignatures(core);
    } catch (const CEL::Errors& failed) {
        skipped.insert(skipped.end(), failed.begin(), failed.end());
    }
    COS::ReportWarning(skipped);
}

void DeleteIDs(ADP::Document& document, const IDSet& ids)
{
    for (const COS::ObjID& id : ids) {
        try {
            document.DeleteObject(ADP::Memory::SwapablePtr<ADP::Memory::Swapable>(document.GetObjectPtr(id)));
        } catch (const CEL::Errors&) {
            // Left in the store, referred to by nothing that was kept.
        }
    }
}

// Takes page n out of the tree and the list and deletes its dictionary,
// adding to the deletion what may go with it, the page, where its text was
// and the widgets it showed.
void RemovePage(Document& document, const std::uint32_t n, const bool deep, Deletion& deletion)
{
    IDSet& candidates = deletion.candidates;
    const Core::Ptr& owner = document.DocCore;
    Core& core = *owner;
    if (core.Catalog.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    const std::uint32_t count = document.GetPagesNum();
    if (n == 0 || n > count)
        PDL_THROW(ERR_OUT_OF_RANGE, n);
    if (count == 1)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    PageADPPtr page = core.PageList()[n - 1];
    // A page the list holds twice has no kid of its own to remove: the
    // object would go while the tree still lists it. The kid removed is the
    // one the page walk took, also where the page's /Parent names another
    // node (or none), so that the tree keeps no kid of a deleted page.
    if (!ListedOnce(core.PageList(), page))
        PDL_THROW(ERR_PDF_STRUCTURE, n);
    const PageNodePtr parent = WalkedParent(core, page);
    if (parent.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE, n);
    ADP::Document& typed = core.DocumentADP;
    if (deep && page.IsIndirect()) {
        const COS::ConstObjectPtr dictionary = ObjectSkeleton(typed, page.GetObjID());
        if (IsDictionary(dictionary)) {
            AddContentReferences(typed, *dictionary, candidates);
            CollectXObjects(typed, dictionary->dictionary.Get("Resources"), candidates, 0);
        }
    }
    AddPageAnnotations(typed, page, candidates);
    // A form that cannot be read for the page keeps its fields.
    if (ShowsWidgets(page)) {
        try {
            const std::vector<Core::FieldWidgetPair> widgets = core.EnumTerminalFormFields(page);
            deletion.widgets.insert(deletion.widgets.end(), widgets.begin(), widgets.end());
        } catch (const CEL::Errors&) {
        }
    }

    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    if (!catalog->Outlines.IsEmpty()) {
        // A damaged outline ends the clean-up where it is met; the page is
        // deleted all the same.
        try {
            OutlineCleaner(owner, page.GetRef()).Clean(catalog->Outlines, 0);
        } catch (const CEL::Errors&) {
        }
    }

    PageNodePtr node = parent;
    node.MarkModified();
    node->Kids.erase(node->Kids.begin() + static_cast<std::ptrdiff_t>(FindPageKid(parent, page)));
    UpdatePageTreeCounts(owner, -1, parent, PageNodePtr());
    document.DeleteEmptyNodes(parent);
    core.PageList().erase(core.PageList().begin() + (n - 1));
    core.PageListChanged();

    // A cached content of the page would be written back into a deleted
    // dictionary at the next save.
    if (core.ContentExists(page))
        core.GetContent(page)->Abandon();
    if (page.IsIndirect()) {
        deletion.deleted.insert(page.GetObjID());
        // Past the pages a deletion sets aside without the walk, their
        // places would only be dropped.
        if (deletion.deleted.size() <= kMaxPagesSetAside)
            typed.AddTextPlace(page.GetObjID(), deletion.places);
        typed.DeleteObject(page);
    }
}

} // namespace

void Document::DeletePage(const std::uint32_t n, const bool deep)
{
    DeletePages(n, 1, deep);
}

void Document::DeletePages(const std::uint32_t first, const std::uint32_t count, const bool deep)
{
    Core& core = *DocCore;
    ADP::Document& typed = core.DocumentADP;
    // What the deleted pages reached and goes with them unless what is kept
    // still reaches it, and the pages themselves, which the walk that tells
    // does not pass.
    Deletion deletion;
    IDSet& candidates = deletion.candidates;
    const IDSet& deleted = deletion.deleted;
    COS::TextPlaces& places = deletion.places;
    bool any = false;
    const auto finish = [&] {
        if (!any)
            return;
        RemoveFieldsOfDeletedPages(core, deletion);
        if (!candidates.empty()) {
            std::vector<COS::ObjID> roots;
            if (!core.Catalog.IsEmpty() && core.Catalog.IsIndirect())
                roots.push_back(core.Catalog.GetObjID());
            if (!core.Info.IsEmpty() && core.Info.IsIndirect())
                roots.push_back(core.Info.GetObjID());
            for (const COS::ObjID& page : deleted)
                candidates.erase(page);
            if (deleted.size() > kMaxPagesSetAside)
                places.clear();
            DropReachable(typed, roots, deleted, candidates, places);
            DeleteIDs(typed, candidates);
        }
        if (deep)
            typed.Rebuild();
    };
    try {
        for (std::uint32_t i = 0; i < count; ++i) {
            RemovePage(*this, first, deep, deletion);
            any = true;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
