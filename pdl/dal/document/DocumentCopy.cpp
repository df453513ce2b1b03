// Copying pages of another document (or of this one) into this document:
// the pages and exactly what they reach are copied, while references to the
// source's other pages, its page-tree nodes, its catalog and its information
// dictionary become null. Attributes a page inherits in the source are
// written into its copy, so that each copy stands on its own.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "CEL/Progress.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/SchemaBase.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/InheritedAttributes.h"
#include "pdl/dal/PageTree.h"
#include "pdl/dal/Resources.h"
#include "pdl/dal/document/CopyLayers.h"
#include "pdl/dal/document/Document.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Memory::Swapable> AnyPtr;
typedef ADP::Memory::SwapablePtr<ADP::Rectangle> RectanglePtr;

// Four numbers of a rectangle, kept by value.
struct Box {
    explicit Box(const RectanglePtr& rectangle)
    {
        RectanglePtr held = rectangle;
        Values[0] = held->m_LowerLeftX;
        Values[1] = held->m_LowerLeftY;
        Values[2] = held->m_UpperRightX;
        Values[3] = held->m_UpperRightY;
    }
    RectanglePtr Make() const { return RectanglePtr(new ADP::Rectangle(Values[0], Values[1], Values[2], Values[3])); }
    ADP::Number Values[4];
};

// The rectangle a handle names, kept by value; null, with a warning, when it
// cannot be read as one (a /MediaBox naming another kind of object): the
// copy then takes what it takes for an absent box.
std::unique_ptr<Box> ReadBox(const RectanglePtr& rectangle)
{
    try {
        return std::unique_ptr<Box>(new Box(rectangle));
    } catch (const CEL::Errors& errors) {
        COS::ReportWarning(errors);
        return nullptr;
    }
}

// One requested page and what it inherits; each inherited value empty when
// the page has the entry itself or nothing is inherited.
struct PageRecord {
    PageADPPtr Source;
    ResourcesPtr Resources;
    std::unique_ptr<Box> MediaBox;
    std::unique_ptr<Box> CropBox;
    long long Rotate = 0;
    // Which entries the source page has itself.
    bool OwnResources = false;
    bool OwnMediaBox = false;
    bool OwnCropBox = false;
    bool OwnRotate = false;
    // The page's own media box, kept when it has no crop box of its own.
    std::unique_ptr<Box> OwnMediaBoxValue;
    // The places of the page and of its inherited resources among the roots.
    std::size_t Root = kNoRoot;
    std::size_t ResourcesRoot = kNoRoot;
    // Set when the copy was completed before it was stored.
    bool Completed = false;
    // The page's form as the plan read it from the file, held nowhere else,
    // for the transfer to take instead of reading it again.
    COS::ObjectPtr Form;

    static constexpr std::size_t kNoRoot = static_cast<std::size_t>(-1);
};

// The entries a page inherits from its nodes, each with the flag of its
// record that says the page has the entry itself. A copy that lacks one
// takes what the nodes give: the resources, the media box (Letter where no
// node has one), the crop box (else the media box), the rotation (else 0).
struct InheritedEntry {
    const char* Key;
    bool PageRecord::*Own;
    bool (*Has)(const ADP::Dictionary_Page& page);
};
const InheritedEntry kInheritedEntries[] = {
    {"Resources", &PageRecord::OwnResources, [](const ADP::Dictionary_Page& page) { return !page.Resources.IsEmpty(); }},
    {"MediaBox", &PageRecord::OwnMediaBox, [](const ADP::Dictionary_Page& page) { return !page.MediaBox.IsEmpty(); }},
    {"CropBox", &PageRecord::OwnCropBox, [](const ADP::Dictionary_Page& page) { return !page.CropBox.IsEmpty(); }},
    {"Rotate", &PageRecord::OwnRotate, [](const ADP::Dictionary_Page& page) { return !page.Rotate.IsEmpty(); }},
};

// The media box of a copy that lacks one.
RectanglePtr InheritedMediaBox(const PageRecord& record)
{
    return record.MediaBox ? record.MediaBox->Make() : DefaultMediaBox();
}

// The crop box of a copy that lacks one, beside the copy's media box.
RectanglePtr InheritedCropBox(const PageRecord& record, const Box& media)
{
    return (record.CropBox ? *record.CropBox : media).Make();
}

// The list of roots, each once (by identity), with their places.
class RootList {
public:
    std::size_t Add(const AnyPtr& handle)
    {
        const auto found = m_Places.find(handle.GetRef());
        if (found != m_Places.end())
            return found->second;
        m_Roots.push_back(handle);
        m_Places.emplace(handle.GetRef(), m_Roots.size() - 1);
        return m_Roots.size() - 1;
    }
    // The copy of a root; not a root, or an empty copy: "PDL::ERR_INCONSISTENCY".
    const ADP::Memory::ObjRepPtr& CopyOf(const ADP::Memory::SwapablePtrBase& handle,
                                         const std::vector<ADP::Memory::ObjRepPtr>& copies) const
    {
        const auto found = m_Places.find(handle.GetRef());
        if (found == m_Places.end() || found->second >= copies.size() || copies[found->second].IsEmpty())
            PDL_THROW(ERR_INCONSISTENCY);
        return copies[found->second];
    }
    const std::vector<AnyPtr>& Roots() const { return m_Roots; }

private:
    std::vector<AnyPtr> m_Roots;
    std::unordered_map<const void*, std::size_t> m_Places;
};

// Completes each page's copy in its low-level form before it is stored: the
// inherited entries and the new /Parent are written into it, so that the copy
// need not be built as a typed page, changed and serialized again. A page
// whose copy is not a dictionary, or lost an entry of its own to the
// renumbering (a reference to an excluded object), is left to the typed
// completion after the transfer.
class PageCompletion : public ADP::Document::RootCompletion {
public:
    PageCompletion(std::vector<PageRecord>& records, std::size_t rootCount, const COS::ObjID& parent)
        : m_Records(records), m_RecordOfRoot(rootCount, PageRecord::kNoRoot), m_Parent(parent)
    {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].Root < rootCount)
                m_RecordOfRoot[records[i].Root] = i;
    }

    void Complete(std::size_t root, COS::Object& copy, const std::vector<COS::ObjID>& copyIDs) override
    {
        if (root >= m_RecordOfRoot.size() || m_RecordOfRoot[root] == PageRecord::kNoRoot ||
            copy.type != COS::Object::Dictionary)
            return;
        PageRecord& record = m_Records[m_RecordOfRoot[root]];
        COS::Dictionary& entries = copy.dictionary;
        for (const InheritedEntry& entry : kInheritedEntries) {
            const COS::ConstObjectPtr value = entries.Get(entry.Key);
            if (record.*entry.Own && !(value && value->type != COS::Object::Null))
                return;
        }
        if (!record.OwnResources && !record.Resources.IsEmpty() && record.ResourcesRoot >= copyIDs.size())
            return;
        const Box* media = record.OwnMediaBox ? record.OwnMediaBoxValue.get() : record.MediaBox.get();
        if (!record.OwnCropBox && !record.CropBox && !media)
            return;

        if (!record.OwnResources && !record.Resources.IsEmpty())
            entries.Set("Resources", COS::ObjectPtr(new COS::Object(copyIDs[record.ResourcesRoot])));
        if (!record.OwnMediaBox)
            entries.Set("MediaBox", InheritedMediaBox(record)->SaveSerialize());
        if (!record.OwnCropBox)
            entries.Set("CropBox", InheritedCropBox(record, *media)->SaveSerialize());
        if (!record.OwnRotate)
            entries.Set("Rotate", ADP::Integer(record.Rotate).SaveSerialize());
        entries.Set("Parent", COS::ObjectPtr(new COS::Object(m_Parent)));
        record.Completed = true;
    }

    std::vector<COS::ObjID> Outside() const override { return {m_Parent}; }

    COS::ObjectPtr TakeForm(std::size_t root) override
    {
        if (root >= m_RecordOfRoot.size() || m_RecordOfRoot[root] == PageRecord::kNoRoot)
            return COS::ObjectPtr();
        COS::ObjectPtr form;
        form.swap(m_Records[m_RecordOfRoot[root]].Form);
        return form;
    }

private:
    std::vector<PageRecord>& m_Records;
    std::vector<std::size_t> m_RecordOfRoot;
    const COS::ObjID m_Parent;
};

// The entries of a page that the copy reads (its parent, its own resources,
// boxes and rotation), from the page's form when the document holds it only
// in its file: its /Annots, which the copy takes as they are, are then never
// built as fields and annotations. Null when the page is loaded or changed,
// or when reading its entries warns: the typed page is read then, with its
// warnings. `form` gets the form read, when nothing else holds it.
std::unique_ptr<ADP::Dictionary_Page> EntriesFromFile(const PageADPPtr& page, COS::ObjectPtr& form)
{
    const ADP::Memory::SwapableRef* record = page.GetRef();
    std::unique_ptr<ADP::Dictionary_Page> entries(new ADP::Dictionary_Page());
    COS::ConstObjectPtr read;
    bool made = false;
    const bool quiet = COS::ReadWithoutWarnings([&] {
        try {
            read = ADP::PeekFormInFile(record);
            if (!read || read->type != COS::Object::Dictionary)
                return;
            const ADP::SchemaBase::Instead annotations{"Annots", [](void*) {}, nullptr};
            ADP::Dictionary_Page::GetSchema().ReadInstead(entries.get(), *record->m_Document, read, annotations);
            made = true;
        } catch (const CEL::Errors&) {
        }
    });
    if (!made || !quiet)
        return nullptr;
    // The read made it; the schema keeps nothing of it.
    if (read.use_count() == 1)
        form = boost::const_pointer_cast<COS::Object>(read);
    return entries;
}

// The source's decoded object streams kept while the copy reads it: the
// collection, the roots and the objects they reach read the same streams at
// several times.
class WideObjectStreams {
public:
    explicit WideObjectStreams(const ADP::Document& source) : m_Source(source) { m_Source.SetObjectStreamsWide(true); }
    ~WideObjectStreams() { m_Source.SetObjectStreamsWide(false); }
    WideObjectStreams(const WideObjectStreams&) = delete;
    WideObjectStreams& operator=(const WideObjectStreams&) = delete;

private:
    const ADP::Document& m_Source;
};


// What a copy takes from the source: the requested pages with what each
// inherits, the roots to copy (the pages and the resources they inherit) and
// what the transfer leaves out, whose references become null (the other
// pages, the requested pages' nodes, the catalog and the information
// dictionary).
struct CopyPlan {
    std::vector<AnyPtr> Excluded;
    RootList Roots;
    std::vector<PageRecord> Records;
};

// Records what the page has itself and, for what it lacks, what its nodes
// give, as for the page itself.
void RecordInherited(const ADP::Dictionary_Page& entries, PageRecord& record, RootList& roots)
{
    for (const InheritedEntry& entry : kInheritedEntries)
        record.*entry.Own = entry.Has(entries);
    if (!record.OwnResources) {
        record.Resources = GetInheritedElement_Resource(entries.Parent);
        if (!record.Resources.IsEmpty())
            record.ResourcesRoot = roots.Add(record.Resources);
    }
    if (!record.OwnMediaBox)
        record.MediaBox = ReadBox(GetInheritedElement_MediaBox(entries.Parent));
    else if (!record.OwnCropBox)
        record.OwnMediaBoxValue = ReadBox(entries.MediaBox);
    if (!record.OwnCropBox) {
        const RectanglePtr crop = GetInheritedElement_CropBox(entries.Parent);
        if (!crop.IsEmpty())
            record.CropBox = ReadBox(crop);
    }
    if (!record.OwnRotate) {
        ADP::Memory::SwapablePtr<ADP::Integer> rotate = GetInheritedElement_Rotate(entries.Parent);
        if (!rotate.IsEmpty())
            record.Rotate = rotate->m_Value;
    }
}

// The requested pages (sorted, each once, all in the source) and what their
// copy takes and leaves out.
CopyPlan PlanCopy(const Core& from, const std::vector<std::uint32_t>& pages, CEL::ProgressMonitor* monitor)
{
    CopyPlan plan;
    std::unordered_set<const void*> excludedNodes;
    plan.Records.reserve(pages.size());
    CEL::ProgressReporter collecting(monitor, 0, static_cast<long long>(pages.size()));
    std::size_t next = 0;
    for (std::uint32_t j = 1; j <= from.PageList().size(); ++j) {
        PageADPPtr page = from.PageList()[j - 1];
        if (next >= pages.size() || pages[next] != j) {
            plan.Excluded.push_back(page);
            continue;
        }
        ++next;
        const std::size_t root = plan.Roots.Add(page);
        plan.Records.emplace_back();
        PageRecord& record = plan.Records.back();
        record.Source = page;
        if (root + 1 == plan.Roots.Roots().size())
            record.Root = root;
        const std::unique_ptr<ADP::Dictionary_Page> fromFile = EntriesFromFile(page, record.Form);
        // A typed page stays loaded while its entries are read.
        const ADP::Memory::AutoLockPtr pin(fromFile ? PageADPPtr() : page);
        const ADP::Dictionary_Page& entries = fromFile ? *fromFile : *page.operator->();
        PageNodePtr node = entries.Parent;
        while (!node.IsEmpty() && excludedNodes.insert(node.GetRef()).second) {
            // A damaged node is left out too: copied, it could lead to the
            // rest of the tree.
            bool damaged = false;
            const ADP::Dictionary_PageTreeNode* current = PageTreeNodeOf(node, &damaged);
            if (damaged)
                plan.Excluded.push_back(node);
            if (!current)
                break;
            plan.Excluded.push_back(node);
            const PageNodePtr parent = current->Parent;
            node = parent;
        }
        RecordInherited(entries, record, plan.Roots);
        collecting.SetProgress(static_cast<long long>(plan.Records.size()));
    }
    if (!from.Catalog.IsEmpty())
        plan.Excluded.push_back(from.Catalog);
    if (!from.Info.IsEmpty())
        plan.Excluded.push_back(from.Info);
    return plan;
}

// Writes into a page's typed copy what the page inherits and the copy lacks.
void CompleteCopy(const PageRecord& record, const RootList& roots, const std::vector<ADP::Memory::ObjRepPtr>& copies,
                  PageADPPtr& copy)
{
    if (copy->Resources.IsEmpty() && !record.Resources.IsEmpty()) {
        copy.MarkModified();
        copy->Resources = ResourcesPtr(roots.CopyOf(record.Resources, copies));
    }
    if (copy->MediaBox.IsEmpty()) {
        copy.MarkModified();
        copy->MediaBox = InheritedMediaBox(record);
    }
    if (copy->CropBox.IsEmpty()) {
        // Without one inherited, the crop box is the copy's media box; a
        // media box that cannot be read leaves it out, as readers take it.
        const std::unique_ptr<Box> media = record.CropBox ? nullptr : ReadBox(copy->MediaBox);
        if (record.CropBox || media) {
            copy.MarkModified();
            copy->CropBox = InheritedCropBox(record, media ? *media : *record.CropBox);
        }
    }
    if (copy->Rotate.IsEmpty()) {
        copy.MarkModified();
        copy->Rotate = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(record.Rotate));
    }
}

// The copies of the requested pages, in order, each completed with what it
// inherits unless the transfer completed it before it stored it.
std::vector<PageADPPtr> CompleteCopies(const CopyPlan& plan, const std::vector<ADP::Memory::ObjRepPtr>& copies,
                                       CEL::ProgressMonitor* monitor)
{
    std::vector<PageADPPtr> added;
    added.reserve(plan.Records.size());
    CEL::ProgressReporter completing(monitor, 0, static_cast<long long>(plan.Records.size()));
    completing.SetAbortionEnabled(false);
    for (const PageRecord& record : plan.Records) {
        PageADPPtr copy(plan.Roots.CopyOf(record.Source, copies));
        if (!record.Completed)
            CompleteCopy(record, plan.Roots, copies, copy);
        added.push_back(copy);
        ++completing;
    }
    return added;
}

} // namespace

void Document::CopyPagesFrom(const Document& source, std::vector<std::uint32_t> pages, const std::uint32_t position,
                             CEL::ProgressMonitor* monitor)
{
    if (pages.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const std::uint32_t count = GetPagesNum();
    if (position == 0 || position > count + 1)
        PDL_THROW(ERR_WRONG_PARAM, position);
    CEL::ProgressReporter steps(monitor, 0, 7);
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    if (pages.front() == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    // From here the source's object streams stay decoded: the walk of its
    // pages reads the streams the copy reads again.
    const WideObjectStreams wide(source.DocCore->DocumentADP);
    const Core& from = *source.DocCore;
    if (pages.back() > from.PageList().size())
        PDL_THROW_SAID(L"the pages to copy, {2} to {1}, run past the end of the source document: "
                       L"its page count is {3}",
                       ERR_WRONG_PARAM, pages.back(), pages.front(), from.PageList().size());
    // Checked before anything is copied: a damaged target tree refuses.
    const PageTreePlace place = InsertionPlace(*DocCore, position);
    steps.SetProgress(1);

    CopyPlan plan = PlanCopy(from, pages, monitor);
    steps.SetProgress(2);
    steps.SetAbortionEnabled(false);

    // The optional-content groups the source decides: shared within one
    // document, listed in this one's configuration when copied from another.
    const LayerCopy layers(*source.DocCore, &from.DocumentADP == &DocCore->DocumentADP);
    ADP::Document::TransferLinks links;
    layers.Prepare(links);

    std::vector<ADP::Memory::ObjRepPtr> copies;
    // The new parent is named in the copies themselves where it has a number.
    const bool completeEarly = place.Parent.IsIndirect();
    PageCompletion completion(plan.Records, plan.Roots.Roots().size(),
                              completeEarly ? place.Parent.GetObjID() : COS::ObjID());
    DocCore->DocumentADP.TransferObjs(from.DocumentADP, plan.Excluded, plan.Roots.Roots(), copies, monitor,
                                      completeEarly ? &completion : nullptr, &links);
    if (copies.size() != plan.Roots.Roots().size())
        PDL_THROW(ERR_INCONSISTENCY);
    steps.SetProgress(3);

    std::vector<PageADPPtr> added = CompleteCopies(plan, copies, monitor);
    layers.AddTo(*DocCore, links);
    steps.SetProgress(4);

    PageNodePtr parent = place.Parent;
    parent.MarkModified();
    ADP::Dictionary_PageTreeNode::KidsArray& kids = parent->Kids;
    std::vector<ADP::Dictionary_PageTreeNode::KidsArray::Item> items;
    for (const PageADPPtr& page : added)
        items.emplace_back(PageNodePtr(), page);
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(place.Position), items.begin(), items.end());
    DocCore->PageList().insert(DocCore->PageList().begin() + (position - 1), added.begin(), added.end());
    DocCore->PageListChanged();
    steps.SetProgress(5);
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (plan.Records[i].Completed)
            continue;
        PageADPPtr& page = added[i];
        page.MarkModified();
        page->Parent = parent;
    }
    steps.SetProgress(6);
    UpdatePageTreeCounts(DocCore, static_cast<std::int32_t>(added.size()), parent, PageNodePtr());
    steps.SetProgress(7);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
