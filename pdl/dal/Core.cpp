#include "pdl/dal/Core.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "CEL/Progress.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/SchemaBase.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/dal/ObjectReach.h"
#include "pdl/dal/PageWalk.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The page list is reserved to the root's /Count, but no further than this:
// the count comes from the file.
const std::size_t kMaxPageReservation = 1u << 16;
// Contents kept cached whatever holds them.
const std::size_t kContentCacheSize = 10;

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode> NodeHandle;

// The indirect content streams a page draws, each once; none for an empty
// handle.
ObjectIDSet ContentStreamsOf(const Core::PageHandle& page)
{
    ObjectIDSet own;
    if (page.IsEmpty())
        return own;
    const ADP::Memory::AutoLockPtr pin(page);
    if (!page->Contents.IsEmpty() && page->Contents.IsIndirect())
        own.insert(page->Contents.GetObjID());
    if (!page->ContentsArray.IsEmpty()) {
        const ADP::Memory::AutoLockPtr pinArray(page->ContentsArray);
        for (const auto& element : *page->ContentsArray.operator->())
            if (!element.IsEmpty() && element.IsIndirect())
                own.insert(element.GetObjID());
    }
    return own;
}

// Whether the page draws the indirect stream, asked without gathering its
// streams.
bool DrawsStream(const Core::PageHandle& page, const COS::ObjID& stream)
{
    if (page.IsEmpty())
        return false;
    const ADP::Memory::AutoLockPtr pin(page);
    if (!page->Contents.IsEmpty() && page->Contents.IsIndirect() && page->Contents.GetObjID() == stream)
        return true;
    if (page->ContentsArray.IsEmpty())
        return false;
    const ADP::Memory::AutoLockPtr pinArray(page->ContentsArray);
    for (const auto& element : *page->ContentsArray.operator->())
        if (!element.IsEmpty() && element.IsIndirect() && element.GetObjID() == stream)
            return true;
    return false;
}

} // namespace

Core::AutoContentRelease::AutoContentRelease(const Ptr& core) : m_Core(core)
{
    if (!m_Core)
        PDL_THROW(ERR_WRONG_PARAM);
}

Core::AutoContentRelease::~AutoContentRelease()
{
    try {
        m_Core->ReleaseUnrefContent();
    } catch (...) {
        // A content whose write-back failed stays cached and modified; the
        // next save of the document reports the failure.
    }
}

Core::Core(const DocumentOptions& options)
    : Options(options), DocumentADP(options.UndoSteps), Colors(DocumentADP, Functions)
{
    Attach();
}

Core::Core(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, const DocumentOptions& options,
           CEL::ProgressMonitor* monitor)
    : Options(options), DocumentADP(stream, handler, options.UndoSteps, monitor), Colors(DocumentADP, Functions)
{
    Attach();
    try {
        NodeHandle root = Catalog->Pages;
        if (root.IsEmpty()) {
            // No page tree, or one the file lost: said, not hidden. The
            // catalog gets an empty one, which a save writes and pages can
            // be added to.
            const COS::ObjID id = Catalog.GetObjID();
            CEL::Errors warning;
            PDL_ADD_BACK(warning, ERR_PDF_STRUCTURE, id.objNo, id.genNo);
            COS::ReportWarning(warning);
            const NodeHandle empty(new ADP::Dictionary_PageTreeNode());
            DocumentADP.AddNewObject(empty);
            Catalog.MarkModified();
            Catalog->Pages = empty;
            return;
        }
        // A page where the root belongs (it fails to read as a node): the
        // node that holds it is the root, and the catalog names that node
        // from now on.
        try {
            root.operator->();
        } catch (const CEL::Errors&) {
            const NodeHandle holder = NodeHoldingPage(DocumentADP, root);
            if (holder.IsEmpty()) {
                RefuseKidlessRoot(DocumentADP, root);
                throw;
            }
            const COS::ObjID id = root.GetObjID();
            CEL::Errors warning;
            PDL_ADD_BACK(warning, ERR_PDF_STRUCTURE, id.objNo, id.genNo);
            COS::ReportWarning(warning);
            Catalog.MarkModified();
            Catalog->Pages = holder;
            root = holder;
        }
        // The node the catalog names is the root, whatever its /Parent says:
        // nothing above it is walked, counted or inherited.
        if (!root->Parent.IsEmpty()) {
            const COS::ObjID id = root.GetObjID();
            CEL::Errors warning;
            PDL_ADD_BACK(warning, ERR_PDF_STRUCTURE, id.objNo, id.genNo);
            COS::ReportWarning(warning);
            root.MarkModified();
            root->Parent = NodeHandle();
        }
        const std::uint32_t count = root->Count;
        m_PageList.reserve(std::min<std::size_t>(count, kMaxPageReservation));
        // With a monitor the open walks the whole tree, showing its progress
        // and cancelled through it; without one, the walk goes as far as
        // the calls that need pages ask.
        std::unique_ptr<CEL::ProgressReporter> reporter;
        if (monitor)
            reporter.reset(new CEL::ProgressReporter(monitor, 0, count));
        m_PageWalk.reset(new PageWalk(root, Catalog));
        if (reporter) {
            m_PageWalk->WalkTo(m_PageList, SIZE_MAX, reporter.get());
            m_PageWalk.reset();
        }
    } catch (...) {
        DocumentADP.SetSnapshotSynchronizer(nullptr);
        DocumentADP.SetChangeListener(nullptr);
        throw;
    }
}

void Core::Attach()
{
    Catalog = DocumentADP.m_Catalog;
    Info = DocumentADP.m_DocInfo;
    DocumentADP.SetSnapshotSynchronizer(this);
    DocumentADP.SetChangeListener(this);
}

Core::~Core()
{
    // The typed document goes with the core, so nothing written back now
    // would last; and a content still held elsewhere must never reach back
    // into either.
    for (const Content::Ptr& content : ContentCache) {
        content->SetSnapshotSynchronizer(nullptr);
        content->SharedStreamCheck = nullptr;
        content->Abandon();
    }
    DocumentADP.SetSnapshotSynchronizer(nullptr);
    DocumentADP.SetChangeListener(nullptr);
}

const NamedDestTable& Core::GetNamedDests()
{
    if (!NamedDests)
        NamedDests.reset(new NamedDestTable(NamesDestsGet(Catalog, true)));
    return *NamedDests;
}

void Core::DropNamedDests()
{
    NamedDests.reset();
}

void Core::FinishPageWalk() const
{
    if (!m_PageWalk)
        return;
    m_PageWalk->WalkTo(m_PageList, SIZE_MAX, nullptr);
    m_PageWalk.reset();
}

Core::PagesADP& Core::PageList()
{
    FinishPageWalk();
    return m_PageList;
}

const Core::PagesADP& Core::PageList() const
{
    FinishPageWalk();
    return m_PageList;
}

bool Core::HasPages(std::size_t count) const
{
    if (m_PageList.size() >= count)
        return true;
    if (!m_PageWalk)
        return false;
    const bool has = m_PageWalk->WalkTo(m_PageList, count, nullptr);
    if (m_PageWalk->Done())
        m_PageWalk.reset();
    return has;
}

Core::PageHandle Core::WalkedPage(std::size_t index) const
{
    if (index == SIZE_MAX || !HasPages(index + 1))
        return PageHandle();
    return m_PageList[index];
}

bool Core::FindPage(const ADP::Memory::SwapableRef* page, std::size_t& index) const
{
    for (std::size_t i = 0;; ++i) {
        if (i == m_PageList.size() && !HasPages(i + 1))
            return false;
        if (m_PageList[i].GetRef() == page) {
            index = i;
            return true;
        }
    }
}

bool Core::IsModified() const
{
    const auto changed = [this] {
        if (DocumentADP.IsModified())
            return true;
        for (const Content::Ptr& content : ContentCache)
            if (content->IsModified())
                return true;
        return false;
    };
    if (changed())
        return true;
    // The walk repairs the nodes it reads: the rest of the tree is read only
    // when nothing else has changed.
    FinishPageWalk();
    return changed();
}

void Core::CheckSave() const
{
    const IO::Stream::Ptr& stream = DocumentADP.GetStream();
    if (!stream)
        PDL_THROW_SAID(L"the document has no file yet: QVTDocSaveToFile saves it to one", ERR_NOT_INITIALIZED);
    if (stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
}

void Core::CheckSaveTo(const IO::Stream::Ptr& target)
{
    if (!target || target->IsReadOnly() || target->GetLength() != 0)
        PDL_THROW(ERR_WRONG_PARAM);
}

void Core::WriteContents(CEL::ProgressMonitor* monitor)
{
    UndoPageLists.clear();
    RedoPageLists.clear();
    CEL::ProgressReporter reporter(monitor, 0, static_cast<long long>(ContentCache.size()));
    reporter.SetAbortionEnabled(false);
    for (const Content::Ptr& content : ContentCache) {
        content->Save();
        ++reporter;
    }
    ReleaseUnrefContent();
}

// What each page of the list referred to when it was last read (the content
// streams it draws, or the annotations its /Annots lists), who refers to each
// of them, and where each page stands in the list. A page announced changed
// is read again at the next question and at the one after (an announcement
// comes before the change, which may end only after the first reading), and
// at every question while it is pinned (a change may be under way). The
// table of the list is made again when the list changes. Undo, redo and a
// save change forms without announcing them: the note is then taken anew.
struct Core::PageNote {
    typedef std::unordered_map<COS::ObjID, std::vector<COS::ObjID>, COS::ObjID::Hasher> IDLists;
    enum Kind { Streams, Annotations };
    // The first place of an indirect page in the list and how often it is
    // listed.
    struct Listed {
        std::size_t Position;
        std::size_t Count;
    };
    explicit PageNote(Kind what) : What(what) {}
    const Kind What;
    std::uint64_t Cleaned = 0;
    std::uint64_t ListVersion = 0;
    std::size_t ListSize = 0;
    std::unordered_map<COS::ObjID, Listed, COS::ObjID::Hasher> Index;
    // The places of direct pages, asked at every question.
    std::vector<std::size_t> Direct;
    // What each page read refers to, and the pages of each object.
    IDLists Refers;
    IDLists Referrers;
    // The indirect /Annots array of each page read, and the pages of each
    // such array: a change of it is announced for the array.
    std::unordered_map<COS::ObjID, COS::ObjID, COS::ObjID::Hasher> HolderOf;
    IDLists Holders;
    // Pages announced changed since the last question.
    std::unordered_set<COS::ObjID, COS::ObjID::Hasher> Touched;
    // Pages to read at the next question; true: and at the one after.
    std::unordered_map<COS::ObjID, bool, COS::ObjID::Hasher> Unsettled;
};

namespace {

typedef std::unique_ptr<Core::PageNote> NotePtr;
typedef Core::PageNote::IDLists IDLists;

void IndexList(Core::PageNote& note, const Core::PagesADP& list)
{
    note.Index.clear();
    note.Direct.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Core::PageHandle& page = list[i];
        if (page.IsEmpty())
            continue;
        if (!page.IsIndirect()) {
            note.Direct.push_back(i);
            continue;
        }
        ++note.Index.emplace(page.GetObjID(), Core::PageNote::Listed{i, 0}).first->second.Count;
    }
}

// Takes `page` out of the list of each of `keys` in `lists`.
void Unlist(IDLists& lists, const std::vector<COS::ObjID>& keys, const COS::ObjID& page)
{
    for (const COS::ObjID& key : keys) {
        const auto found = lists.find(key);
        if (found == lists.end())
            continue;
        std::vector<COS::ObjID>& pages = found->second;
        pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
        if (pages.empty())
            lists.erase(found);
    }
}

void Forget(Core::PageNote& note, const COS::ObjID& page)
{
    const auto refers = note.Refers.find(page);
    if (refers != note.Refers.end()) {
        Unlist(note.Referrers, refers->second, page);
        note.Refers.erase(refers);
    }
    const auto holder = note.HolderOf.find(page);
    if (holder != note.HolderOf.end()) {
        Unlist(note.Holders, {holder->second}, page);
        note.HolderOf.erase(holder);
    }
}

// The indirect objects that the page's low-level form names in /Contents,
// itself or in its array, for a page that is not in memory: loading it would
// read each content stream to check its kind. An indirect array counts too,
// and no kind is checked, so these are never fewer than the loaded page's
// streams; a stream named here but not drawn only makes an edit write a
// stream of its own. False when the page cannot be read so.
bool ContentReferencesOf(const ADP::Document& document, const COS::ObjID& page, ObjectIDSet& out)
{
    const COS::ConstObjectPtr dictionary = ObjectSkeleton(document, page);
    if (!dictionary || dictionary->type != COS::Object::Dictionary)
        return false;
    AddContentReferences(document, *dictionary, out);
    return true;
}

// The indirect objects that the /Annots of a page's low-level form (in
// memory, its current form) lists, and the array when it is indirect. The
// typed array would read every annotation to tell widgets from the rest.
void AnnotationReferencesOf(const ADP::Document& document, const COS::ObjID& page, ObjectIDSet& out,
                            COS::ObjID& holder)
{
    const COS::ConstObjectPtr dictionary = ObjectSkeleton(document, page);
    if (!dictionary || dictionary->type != COS::Object::Dictionary)
        return;
    const COS::ConstObjectPtr annots = dictionary->dictionary.Get("Annots");
    if (annots && annots->type == COS::Object::Reference)
        holder = annots->id;
    const COS::ConstObjectPtr array = ResolveSkeleton(document, annots);
    if (array && array->type == COS::Object::Array)
        for (std::size_t i = 0; i < array->array.Size(); ++i)
            if (array->array[i] && array->array[i]->type == COS::Object::Reference)
                out.insert(array->array[i]->id);
}

// Reads what the page refers to: its streams from the typed page, or, with
// `fromDictionary`, from its low-level form; its annotations always so.
void Read(Core::PageNote& note, const Core::PageHandle& page, const ADP::Document& document,
          bool fromDictionary = false)
{
    const COS::ObjID id = page.GetObjID();
    Forget(note, id);
    ObjectIDSet refers;
    if (note.What == Core::PageNote::Annotations) {
        COS::ObjID holder;
        AnnotationReferencesOf(document, id, refers, holder);
        if (holder.IsValid()) {
            note.HolderOf[id] = holder;
            note.Holders[holder].push_back(id);
        }
    } else if (!fromDictionary || !ContentReferencesOf(document, id, refers)) {
        refers = ContentStreamsOf(page);
    }
    note.Refers[id].assign(refers.begin(), refers.end());
    for (const COS::ObjID& object : refers)
        note.Referrers[object].push_back(id);
}

bool IsPinned(const Core::PageHandle& page)
{
    return page.GetRef()->m_LockCount != 0;
}

// Whether a direct page's /Annots lists the indirect object; `holder` is
// its array when that is indirect.
bool DirectPageLists(const Core::PageHandle& page, const COS::ObjID& object, COS::ObjID& holder)
{
    const ADP::Memory::AutoLockPtr pin(page);
    if (page->Annots.IsEmpty())
        return false;
    if (page->Annots.IsIndirect())
        holder = page->Annots.GetObjID();
    const ADP::Memory::AutoLockPtr pinArray(page->Annots);
    for (const auto& item : *page->Annots.operator->()) {
        if (!item.ObjectA.IsEmpty() && item.ObjectA.IsIndirect() && item.ObjectA.GetObjID() == object)
            return true;
        if (!item.ObjectB.IsEmpty() && item.ObjectB.IsIndirect() && item.ObjectB.GetObjID() == object)
            return true;
    }
    return false;
}

} // namespace

void Core::DropStreamPages()
{
    m_StreamPages.reset();
    m_AnnotPages.reset();
}

void Core::OnObjectChange(const COS::ObjID& id)
{
    ForgetAnnotAnswersReading(id);
    for (PageNote* note : {m_StreamPages.get(), m_AnnotPages.get()}) {
        if (!note)
            continue;
        if (note->Index.count(id) != 0)
            note->Touched.insert(id);
        const auto holders = note->Holders.find(id);
        if (holders != note->Holders.end())
            note->Touched.insert(holders->second.begin(), holders->second.end());
    }
}

Core::PageNote& Core::RefreshedNote(std::unique_ptr<PageNote>& kept, const int what)
{
    const std::uint64_t cleaned = DocumentADP.GetCleanedCount();
    if (!kept || kept->Cleaned != cleaned) {
        NotePtr note(new PageNote(static_cast<PageNote::Kind>(what)));
        note->Cleaned = cleaned;
        note->ListVersion = m_PageListVersion;
        note->ListSize = PageList().size();
        IndexList(*note, PageList());
        for (const auto& listed : note->Index) {
            const PageHandle& page = PageList()[listed.second.Position];
            // A changed page may be in the middle of its change.
            const ADP::Memory::SwapableRef& record = *page.GetRef();
            if (IsPinned(page) || record.m_Modified)
                note->Unsettled.emplace(listed.first, true);
            else
                Read(*note, page, DocumentADP, !record.m_Object && !record.m_View);
        }
        kept = std::move(note);
    }
    PageNote& note = *kept;
    if (note.ListVersion != m_PageListVersion || note.ListSize != PageList().size()) {
        note.ListVersion = m_PageListVersion;
        note.ListSize = PageList().size();
        IndexList(note, PageList());
        std::vector<COS::ObjID> gone;
        for (const auto& refers : note.Refers)
            if (note.Index.count(refers.first) == 0)
                gone.push_back(refers.first);
        for (const COS::ObjID& page : gone)
            Forget(note, page);
        for (const auto& listed : note.Index)
            if (note.Refers.count(listed.first) == 0)
                note.Unsettled.emplace(listed.first, true);
    }
    for (const COS::ObjID& page : note.Touched)
        note.Unsettled[page] = true;
    note.Touched.clear();
    for (auto it = note.Unsettled.begin(); it != note.Unsettled.end();) {
        const auto listed = note.Index.find(it->first);
        if (listed == note.Index.end()) {
            it = note.Unsettled.erase(it);
            continue;
        }
        const PageHandle& page = PageList()[listed->second.Position];
        const bool pinned = IsPinned(page);
        Read(note, page, DocumentADP);
        if (pinned || it->second) {
            it->second = pinned;
            ++it;
        } else {
            it = note.Unsettled.erase(it);
        }
    }
    return note;
}

bool Core::IsContentStreamShared(const COS::ObjID& stream)
{
    const PageNote& note = RefreshedNote(m_StreamPages, PageNote::Streams);
    std::size_t count = 0;
    const auto drawers = note.Referrers.find(stream);
    if (drawers != note.Referrers.end()) {
        for (const COS::ObjID& page : drawers->second) {
            const auto listed = note.Index.find(page);
            if (listed != note.Index.end() && (count += listed->second.Count) >= 2)
                return true;
        }
    }
    for (const std::size_t position : note.Direct)
        if (DrawsStream(PageList()[position], stream) && ++count >= 2)
            return true;
    return false;
}

std::vector<Core::PageHandle> Core::OtherPagesListing(const COS::ObjID& annotation, const PageHandle& page)
{
    const PageNote& note = RefreshedNote(m_AnnotPages, PageNote::Annotations);
    if (page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // The array of `page`: a page that keeps the same one loses the entry
    // with it.
    COS::ObjID holder;
    const COS::ObjID own = page.IsIndirect() ? page.GetObjID() : COS::ObjID();
    if (!page.IsIndirect()) {
        DirectPageLists(page, COS::ObjID(), holder);
    } else {
        const auto held = note.HolderOf.find(own);
        if (held != note.HolderOf.end()) {
            holder = held->second;
        } else if (note.Index.count(own) == 0) {
            ObjectIDSet ignored;
            AnnotationReferencesOf(DocumentADP, own, ignored, holder);
        }
    }
    const auto sameArray = [&](const COS::ObjID& other) { return holder.IsValid() && other == holder; };
    std::vector<std::size_t> positions;
    const auto listers = note.Referrers.find(annotation);
    if (listers != note.Referrers.end()) {
        for (const COS::ObjID& lister : listers->second) {
            const auto listed = note.Index.find(lister);
            const auto held = note.HolderOf.find(lister);
            if (listed == note.Index.end() || lister == own || (held != note.HolderOf.end() && sameArray(held->second)))
                continue;
            positions.push_back(listed->second.Position);
        }
    }
    for (const std::size_t position : note.Direct) {
        const PageHandle& other = PageList()[position];
        COS::ObjID otherHolder;
        if (other.GetRef() != page.GetRef() && DirectPageLists(other, annotation, otherHolder) &&
            !sameArray(otherHolder))
            positions.push_back(position);
    }
    std::sort(positions.begin(), positions.end());
    std::vector<PageHandle> pages;
    for (const std::size_t position : positions)
        pages.push_back(PageList()[position]);
    return pages;
}

void Core::Save(CEL::ProgressMonitor* monitor)
{
    CheckSave();
    // The contents written here and the objects saved share one compressor.
    const COS::Filter::FlateEncodeScope compression;
    WriteContents(monitor);
    // A file written whole has the tree as the walk reads it. An update
    // reads no more of the tree than calls did: the nodes the walk has not
    // reached are unchanged and stay in the file as they are (one the walk
    // repairs later is written by the next save).
    if (DocumentADP.SaveRewritesWhole())
        FinishPageWalk();
    DocumentADP.Save(monitor);
    SignaturePending = false;
}

void Core::SaveTo(IO::Stream::Ptr target, CEL::ProgressMonitor* monitor)
{
    CheckSaveTo(target);
    FinishPageWalk();
    // The contents written here and the objects saved share one compressor.
    const COS::Filter::FlateEncodeScope compression;
    WriteContents(monitor);
    DocumentADP.SaveTo(target, monitor);
    SignaturePending = false;
}

namespace {

template <class Handle>
Content::Ptr FindContent(const std::vector<Content::Ptr>& cache, const Handle& handle)
{
    for (const Content::Ptr& content : cache) {
        if (content->PageADP.IsEmpty() != std::is_same<Handle, Content::FormHandle>::value)
            continue;
        const ADP::Memory::SwapablePtrBase& own =
            content->PageADP.IsEmpty() ? static_cast<const ADP::Memory::SwapablePtrBase&>(content->FormADP)
                                       : static_cast<const ADP::Memory::SwapablePtrBase&>(content->PageADP);
        if (own.GetRef() == handle.GetRef())
            return content;
    }
    return Content::Ptr();
}

} // namespace

// Nothing is lost by it: a later access loads them again.
void Core::ReleaseContentGoingFirst()
{
    std::vector<Content::Ptr>& cache = ContentCache;
    for (std::vector<Content::Ptr>::iterator it = cache.begin(); it != cache.end();) {
        Content& content = **it;
        if (content.IsLetGoFirst() && it->unique() && !content.IsModified() && !content.HasNonEmptySnapshots()) {
            content.SetSnapshotSynchronizer(nullptr);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

void Core::ReleaseIdleContent(const PageHandle& page)
{
    for (std::vector<Content::Ptr>::iterator it = ContentCache.begin(); it != ContentCache.end(); ++it) {
        Content& content = **it;
        if (content.PageADP.IsEmpty() || content.PageADP.GetRef() != page.GetRef())
            continue;
        if (it->unique() && !content.IsModified() && !content.HasNonEmptySnapshots()) {
            KeepFontModels(content.TakeHeldFontModels());
            content.SetSnapshotSynchronizer(nullptr);
            ContentCache.erase(it);
        }
        return;
    }
}

void Core::KeepFontModels(std::vector<boost::shared_ptr<void> > models)
{
    for (boost::shared_ptr<void>& kept : m_IdleFontModels)
        if (models.size() < Content::kHeldFontModels && std::find(models.begin(), models.end(), kept) == models.end())
            models.push_back(std::move(kept));
    m_IdleFontModels.swap(models);
}

// Takes a content just made into the cache.
static void Cache(Core& core, const Content::Ptr& content)
{
    core.ContentCache.push_back(content);
    content->SetSnapshotSynchronizer(&core);
    if (!content->PageADP.IsEmpty()) {
        Core* owner = &core;
        content->SharedStreamCheck = [owner](const COS::ObjID& id) { return owner->IsContentStreamShared(id); };
    }
    // Undoing the document's existing steps brings the content back to its
    // state at this moment.
    if (core.DocumentADP.GetUndoSteps() > 0)
        content->TakeSnapshot();
}

static Content* NewContent(Core& core, const Core::PageHandle& page, bool forText)
{
    return new Content(core.DocumentADP, page, core.Options.UndoSteps,
                       forText ? Content::kFoldTextFrom : Content::kNeverFold);
}

static Content* NewContent(Core& core, const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form, bool)
{
    return new Content(core.DocumentADP, form, core.Options.UndoSteps);
}

template <class Handle>
static Content::Ptr GetOrMakeContent(Core& core, const Handle& handle, bool forText = false)
{
    if (handle.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (Content::Ptr found = FindContent(core.ContentCache, handle)) {
        if (!forText)
            found->UnfoldPaths();
        return found;
    }
    // Before the load, so that it reuses the memory freed.
    core.ReleaseContentGoingFirst();
    Content::Ptr content(NewContent(core, handle, forText));
    Cache(core, content);
    return content;
}

Content::Ptr Core::LoadPageContent(const PageHandle& page, std::string* text, bool damaged)
{
    if (page.IsEmpty() || FindContent(ContentCache, page))
        PDL_THROW(ERR_WRONG_PARAM);
    Content::Ptr content(new Content(DocumentADP, page, Options.UndoSteps, text, damaged));
    content->LetGoFirst();
    Cache(*this, content);
    return content;
}

Content::Ptr Core::GetContent(const PageHandle& page)
{
    return GetOrMakeContent(*this, page);
}

Content::Ptr Core::GetTextContent(const PageHandle& page)
{
    if (!page.IsEmpty() && !m_DrawnOnce.IsEmpty() && page.GetRef() == m_DrawnOnce.GetRef()) {
        m_DrawnAsked = true;
        m_KeepDrawn = true;
    }
    return GetOrMakeContent(*this, page, true);
}

bool Core::KeepsDrawnContent()
{
    if (m_DrawnKept && !m_DrawnAsked)
        m_KeepDrawn = false;
    return m_KeepDrawn;
}

void Core::NoteDrawnOnce(const PageHandle& page, bool kept)
{
    m_DrawnOnce = page;
    m_DrawnKept = kept;
    m_DrawnAsked = false;
}

Content::Ptr Core::GetContent(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form)
{
    return GetOrMakeContent(*this, form);
}

bool Core::ContentExists(const PageHandle& page) const
{
    if (page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return static_cast<bool>(FindContent(ContentCache, page));
}

bool Core::ContentExists(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form) const
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return static_cast<bool>(FindContent(ContentCache, form));
}

void Core::ReleaseUnrefContent()
{
    std::exception_ptr failure;
    std::vector<Content::Ptr>::iterator it = ContentCache.begin();
    while (ContentCache.size() > kContentCacheSize && it != ContentCache.end()) {
        Content& content = **it;
        if (!it->unique() || content.HasNonEmptySnapshots()) {
            ++it;
            continue;
        }
        // Written back here, where a failure can be reported, rather than
        // in the content's end, where it would be lost.
        try {
            content.Save();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
            ++it;
            continue;
        }
        content.SetSnapshotSynchronizer(nullptr);
        it = ContentCache.erase(it);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void Core::Lock()
{
    Mutex.lock();
    if (m_LockDepth++ == 0)
        m_LockOwner = std::this_thread::get_id();
}

bool Core::TryLock()
{
    if (!Mutex.try_lock())
        return false;
    if (m_LockDepth++ == 0)
        m_LockOwner = std::this_thread::get_id();
    return true;
}

void Core::Unlock()
{
    // The owner first: another thread's depth is not ours to read.
    if (m_LockOwner.load() != std::this_thread::get_id() || m_LockDepth == 0)
        PDL_THROW(ERR_INCONSISTENCY);
    if (--m_LockDepth == 0)
        m_LockOwner = std::thread::id();
    Mutex.unlock();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
