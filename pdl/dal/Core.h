#pragma once
// The state one open document shares with every document-layer object made
// from it: the typed document, the catalog and information handles, the flat
// page list, the cache of editable contents, the page-list copies of undo and
// redo and a lock offered to callers. The other classes of the layer read
// and change the members directly, and the page list through PageList(),
// which finishes the walk of the page tree first.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <mutex>

#include "pdl/adp/document/Document.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/document/SnapshotSynchronizer.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/DocumentOptions.h"
#include "pdl/dal/NamedDestinationTables.h"
#include "pdl/dal/StandardFont.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/functions/Functions.h"
#include "pdl/dal/fontkit/Fonts.h"

namespace Talvorennick {
namespace CEL {
class Errors;
class ProgressMonitor;
class ProgressReporter;
} // namespace CEL
namespace PDL {
namespace ADP {
class Dictionary_Catalog;
class Dictionary_DocumentInformation;
class Dictionary_InteractiveForm;
class Dictionary_InteractiveForm_Field;
class Dictionary_Page;
class Dictionary_PageTreeNode;
class Stream_XObject_Form;
} // namespace ADP
namespace DAL {

enum class FormFieldDicType : std::uint32_t;
class AnnotAnswers;
class PageWalk;

namespace Rendering {
class GlyphCache;
// Releases the glyph cache of a document (rendering/GlyphCache.cpp), which
// this header knows only by name.
struct GlyphCacheRelease {
    void operator()(GlyphCache* cache) const;
};
} // namespace Rendering

class Core : public SnapshotSynchronizer, private ADP::Document::ChangeListener, private boost::noncopyable {
public:
    typedef boost::shared_ptr<Core> Ptr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;
    typedef std::vector<PageHandle> PagesADP;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field> FieldHandle;

    // One widget of a page with its terminal field (the same dictionary for
    // a widget merged with its field).
    struct FieldWidgetPair {
        FieldHandle Field;
        FieldHandle Widget;
    };

    // Holds a core; its end trims the core's content cache. Held by the
    // objects that use a content for a while (editors, tokens).
    class AutoContentRelease : private boost::noncopyable {
    public:
        // A null core: "PDL::ERR_WRONG_PARAM".
        explicit AutoContentRelease(const Ptr& core);
        ~AutoContentRelease();
        const Ptr& GetCore() const { return m_Core; }

    private:
        Ptr m_Core;
    };

    // A new empty typed document; the page list stays empty until the
    // document adds its first page.
    explicit Core(const DocumentOptions& options);
    // The document of the PDF file in `stream`. With a monitor its pages are
    // collected at once, with progress (cancelling fails with
    // "CEL::aborted"); without one, the page tree is walked as far as calls
    // need its pages (PageWalk.h).
    Core(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, const DocumentOptions& options,
         CEL::ProgressMonitor* monitor);
    // Cached contents are detached and never written back: the typed
    // document goes with the core.
    virtual ~Core();

    // The typed document or a cached content has changes (the page walk,
    // which repairs the nodes it reads, finished first).
    bool IsModified() const;

    // The page list, the walk of the page tree finished first: every call
    // that reads the whole list or changes it goes through here. Page number
    // n is at index n - 1. The walk repairs damage of the tree below the
    // root (PageWalk::WalkTo); another failure of it is thrown here.
    PagesADP& PageList();
    const PagesADP& PageList() const;
    // Whether the document has `count` pages, the tree walked only as far as
    // that needs.
    bool HasPages(std::size_t count) const;
    // Page `index` (from 0) of the list, the tree walked only as far as that
    // needs; an empty handle when the document has no such page.
    PageHandle WalkedPage(std::size_t index) const;
    // The first place (from 0) of the page `page` refers to in the list, the
    // tree walked only until it is found; false when the list lacks it.
    bool FindPage(const ADP::Memory::SwapableRef* page, std::size_t& index) const;
    // Fails as Save would, before anything is changed: no stream of its own
    // yet (a new document): "PDL::ERR_NOT_INITIALIZED"; a read-only stream:
    // "PDL::ERR_FILE_READ_ONLY".
    void CheckSave() const;
    // Fails as SaveTo would, before anything is changed: a null, read-only or
    // non-empty target: "PDL::ERR_WRONG_PARAM".
    static void CheckSaveTo(const IO::Stream::Ptr& target);
    // Drops the undo and redo history, writes every cached content back and
    // saves the typed document into its own stream.
    void Save(CEL::ProgressMonitor* monitor);
    // The same into `target`, which becomes the document's stream.
    void SaveTo(IO::Stream::Ptr target, CEL::ProgressMonitor* monitor);

    // The cached content of the page or form, made on first request. An
    // empty handle: "PDL::ERR_WRONG_PARAM". A page's content is given with
    // its paths unfolded (Content.h), but for GetTextContent, which makes
    // a long one folded and gives it as cached.
    Content::Ptr GetContent(const PageHandle& page);
    Content::Ptr GetTextContent(const PageHandle& page);
    Content::Ptr GetContent(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form);
    bool ContentExists(const PageHandle& page) const;
    // Caches the page's content loaded from its text, read before
    // (Content::PageText, null for a page without /Contents, and whether it
    // stops at damage), as GetContent
    // would have cached it, to go first (Content::LetGoFirst): for a page
    // drawn once. A page whose content is cached already:
    // "PDL::ERR_WRONG_PARAM"; errors of loading pass on.
    Content::Ptr LoadPageContent(const PageHandle& page, std::string* text, bool damaged);
    // Lets go the cached contents marked to go first that nobody holds and
    // that are unchanged, as GetContent does before it loads one: before a
    // read that may keep a page's content, so that the page before's goes
    // first.
    void ReleaseContentGoingFirst();
    // Lets go the page's cached content when nobody holds it (no editor, no
    // content object) and it is unchanged, without snapshots: for the last
    // handle of the page going, so that a content of a large stream is not
    // kept among the cached ones. Nothing is lost: a later access loads it
    // again. The font models its text held stay built a while
    // (m_IdleFontModels).
    void ReleaseIdleContent(const PageHandle& page);
    // Whether a page drawn once leaves its content to the cache for a text
    // read (LoadPageContent): from a text read of the page just drawn (a
    // viewer with search reads each page it draws) until a content so left
    // goes unasked. A document that is only drawn leaves none, so that its
    // drawing never holds a page's operators.
    bool KeepsDrawnContent();
    // Notes the page just drawn once and whether its content was left to
    // the cache.
    void NoteDrawnOnce(const PageHandle& page, bool kept);
    bool ContentExists(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form) const;
    // Two entries of the page list, the asking page included, draw the
    // content stream. A page answers from what it drew when last read; it
    // is read again at the two questions after a change is announced for it
    // and at each question while it is pinned (a change may be under way).
    // When the note is taken, a clean page that is not loaded is read from
    // its dictionary without being loaded.
    // The pages of the list are counted from a table made again only when
    // the list changes, and the whole note is taken anew once entries became
    // clean (a save, an undo, a deletion) and after a redo.
    bool IsContentStreamShared(const COS::ObjID& stream);
    // Call after every change of PageList's entries (undo and redo call it).
    void PageListChanged() { ++m_PageListVersion; }
    // What IsContentStreamShared and OtherPagesListing keep between
    // questions (Core.cpp).
    struct PageNote;
    // The pages of the list but `page` (in list order, each once) whose
    // /Annots lists the indirect annotation or widget, answered as
    // IsContentStreamShared answers, from /Annots read without loading the
    // annotations. A page that keeps the same /Annots array as `page` is
    // left out: an entry taken from it goes from both. An empty page:
    // "PDL::ERR_WRONG_PARAM".
    std::vector<PageHandle> OtherPagesListing(const COS::ObjID& annotation, const PageHandle& page);
    // Drops, from the front, cached contents that nobody else holds and that
    // hold no recorded change, while eleven or more are cached. Each is
    // written back first; one whose write-back fails stays cached, and the
    // first failure is thrown once the walk is done.
    void ReleaseUnrefContent();

    // --- The interactive form (FormFieldWalks.cpp) ---

    // Every terminal field of the form, in /Fields order; empty without a
    // form. A part of the tree that cannot be walked (what
    // EnumTerminalFormChildFields fails on, a field reached twice) is left
    // out: an entry appended to `skipped`, or without it a warning.
    void EnumTerminalFormFields(std::vector<std::pair<FieldHandle, FormFieldDicType> >& fields,
                                CEL::Errors* skipped = nullptr) const;
    // The page's /Annots entries read as form-field dictionaries, in order.
    // An empty page: "PDL::ERR_WRONG_PARAM".
    std::vector<FieldHandle> EnumWidgets(const PageHandle& page) const;
    // Each widget of the page with its terminal field; empty without a form.
    // A widget no terminal field of the form reaches is left out, as are the
    // parts of the tree that cannot be walked: an entry appended to
    // `skipped`, or without it a warning. A widget merged with a field of
    // its own is paired with itself even where /Fields does not reach it;
    // with `unreached`, such a widget is also named there, and so is a widget
    // of a parent field that /Fields does not reach, paired with that field;
    // in a document without a form every such widget of the page is paired
    // and named there (the others are left out without a word).
    std::vector<FieldWidgetPair> EnumTerminalFormFields(const PageHandle& page, CEL::Errors* skipped = nullptr,
                                                        std::vector<FieldHandle>* unreached = nullptr) const;
    // Appends the field to the form's /Fields, making the form first when
    // the catalog has none. The field itself is not changed.
    void AddFieldToAcroForm(const FieldHandle& field);
    // The form, marked for a change: an indirect form itself, a form held in
    // the catalog through the catalog. None: made (a new indirect object)
    // with `create`, else "PDL::ERR_OBJECT_NOT_FOUND".
    ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm> AcroFormForChange(bool create);

    // --- Snapshots of the page list, the typed document and every content ---

    std::size_t TakeSnapshot();
    std::size_t Undo(bool keepForRedo);
    std::size_t Redo();
    std::size_t GetUndoSteps() const;
    std::size_t GetRedoSteps() const;
    // A change was recorded: the whole redo history ends.
    void OnStateChange() override;

    // --- Named destinations ---

    // Both tables merged as NamesDestsGet reads them, damaged entries left
    // out with a warning: built on first use and kept, so that a lookup costs
    // one search and not a walk of every name, until DropNamedDests.
    const NamedDestTable& GetNamedDests();
    // The names may have changed (a write to either table, undo, redo).
    void DropNamedDests();

    // --- Relations between the annotations of a page (AnnotationRules.cpp) ---

    // What AnnotAnswers finds on the page, from one walk of its /Annots, kept
    // for the page last asked about until a change is announced for the
    // page, its /Annots or an annotation it lists, entries become clean (a
    // save, an undo) or a redo: asking every annotation of a page for its
    // replies costs one walk. Fails as AnnotAnswers does.
    std::shared_ptr<const AnnotAnswers> GetAnnotAnswers(const PageHandle& page);
    // Lets what GetAnnotAnswers keeps go when it was read from `id`.
    void ForgetAnnotAnswersReading(const COS::ObjID& id);

    // --- The callers' lock (recursive; never taken by the library) ---

    void Lock();
    bool TryLock();
    // Not held by the calling thread: "PDL::ERR_INCONSISTENCY".
    void Unlock();

    // --- Font resources ---

    // A new font dictionary of the standard font (/Type1, its /BaseFont and,
    // but for Symbol and ZapfDingbats, its /Encoding), indirect unless
    // `direct`. Not in the table: by value "PDL::ERR_WRONG_PARAM" with the
    // value, by short name "PDL::ERR_PDF_STRUCTURE" with the name.
    ADP::Dictionary_FontPtr CreateStdFontADP(StandardFont font, bool direct);
    ADP::Dictionary_FontPtr CreateStdFontADP(const std::string& shortName, bool direct);
    // The direct dictionary of the standard font that stands in where a
    // content names a font its resources lack, or where a field or a font
    // handle wants a standard font the document holds none of: made by the
    // first request (as CreateStdFontADP, whose errors it gives) and kept,
    // so that its font model is built once. Never added to the document.
    ADP::Dictionary_FontPtr StandInFontADP(StandardFont font);
    ADP::Dictionary_FontPtr StandInFontADP(const std::string& shortName);
    // The document's one dictionary of the standard font, kept in the
    // catalog's VarskStdFonts (made first, even for a value outside 0 to 13,
    // which then fails with "PDL::ERR_WRONG_PARAM").
    ADP::Dictionary_FontPtr AddStdFontResADP(StandardFont font);
    // A new font (dictionary, descriptor, widths of codes 0 to 255 in
    // WinAnsiEncoding and, with `embed`, the whole program) from a font file,
    // recorded in the catalog's VarskSysFonts under the path. Nothing is
    // added when it fails: no such file "PDL::ERR_WRONG_PARAM"; FreeType
    // refusing the file "PDL::ERR_UNKNOWN"; no PostScript name, or no glyph
    // for 'X' or 'l', "PDL::ERR_RESOURCE_DAMAGED".
    ADP::Dictionary_FontPtr AddFontResADP(const std::wstring& path, bool embed);
    // The same from the caller's bytes (read during the call only), not
    // recorded. Null data or no bytes: "PDL::ERR_WRONG_PARAM" with both.
    ADP::Dictionary_FontPtr AddFontResADP(const std::uint8_t* data, std::size_t size, bool embed);
    // Removes the font's VarskSysFonts items and VarskStdFonts entry and
    // deletes its dictionary. Empty or direct: "PDL::ERR_WRONG_PARAM".
    void DelFontResADP(ADP::Dictionary_FontPtr font);

    std::recursive_mutex Mutex;
    const DocumentOptions Options;
    ADP::Document DocumentADP;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> Catalog;
    ADP::Memory::SwapablePtr<ADP::Dictionary_DocumentInformation> Info;
    std::vector<Content::Ptr> ContentCache;
    FontKit::Fonts Fonts;
    DAL::Functions Functions;
    // Built over DocumentADP and Functions.
    DAL::Colors Colors;
    // A signing request waits for the next save: set when a field is signed,
    // cleared by a save that succeeds (which fulfils the request).
    bool SignaturePending = false;
    // The signature dictionary of that request.
    COS::ObjID PendingSignatureID;
    std::list<PagesADP> UndoPageLists;
    std::list<PagesADP> RedoPageLists;
    // The on-state a check-box widget whose /N holds several on-states
    // showed before a change here turned it off, by widget: nothing in the
    // file then says by which of them it turns on again.
    std::map<COS::ObjID, std::string> CheckBoxOnStates;
    // Fonts added from memory while the document is open: with the recorded
    // fonts, the only ones the document's font deletion accepts.
    std::vector<ADP::Dictionary_FontPtr> MemoryFonts;
    // StandInFontADP's dictionaries, by standard font.
    std::array<ADP::Dictionary_FontPtr, 14> StandInFonts;
    // What GetNamedDests built; null until then and after DropNamedDests.
    // Declared after DocumentADP: its handles go first.
    std::unique_ptr<NamedDestTable> NamedDests;
    // The glyphs drawn from the document's fonts, kept across renders; made
    // by the first text drawn (Rendering::GlyphCache::Of), dropped by undo
    // and redo. Declared after DocumentADP: its font handles go first.
    std::unique_ptr<Rendering::GlyphCache, Rendering::GlyphCacheRelease> Glyphs;

private:
    void Attach();
    // Walks the rest of the page tree, if any is left.
    void FinishPageWalk() const;

    // The pages the walk gave so far and, once it is done, the page list;
    // the walk while it has pages left. Read or changed directly only by
    // the functions above: the walk goes on from the end of the list.
    mutable PagesADP m_PageList;
    mutable std::unique_ptr<PageWalk> m_PageWalk;
    // Drops the page-list copies, writes every cached content back and trims
    // the cache; cancelling is off.
    void WriteContents(CEL::ProgressMonitor* monitor);

    // Who holds Mutex, and how often; changed only by the holder.
    std::atomic<std::thread::id> m_LockOwner{};
    std::size_t m_LockDepth = 0;
    // Which pages draw each content stream, and which list each annotation;
    // null until the first question.
    std::unique_ptr<PageNote> m_StreamPages;
    std::unique_ptr<PageNote> m_AnnotPages;
    // The note of the kind (PageNote::Kind), made or brought up to date.
    PageNote& RefreshedNote(std::unique_ptr<PageNote>& kept, int what);
    std::uint64_t m_PageListVersion = 0;
    // What GetAnnotAnswers keeps, for m_AnnotAnswersPage at cleaned count
    // m_AnnotAnswersCleaned; null when nothing is kept.
    std::shared_ptr<const AnnotAnswers> m_AnnotAnswers;
    PageHandle m_AnnotAnswersPage;
    std::uint64_t m_AnnotAnswersCleaned = 0;
    // The page last drawn once, whether its content was left to the cache,
    // and whether a text read asked for it since; what KeepsDrawnContent
    // answers.
    PageHandle m_DrawnOnce;
    bool m_DrawnKept = false;
    bool m_DrawnAsked = false;
    bool m_KeepDrawn = false;
    // The font models that the contents ReleaseIdleContent let go held
    // (Content::HoldFontModel), those of the content let go last first, at
    // most as many as a content holds. A text read page by page lets each
    // page's content go with its handles, and the next pages show mostly
    // the same fonts: these stay built, where the font cache alone, which
    // keeps ten that nobody holds, would build them again page after page
    // once more alternate. Declared after Fonts: the models go first.
    std::vector<boost::shared_ptr<void> > m_IdleFontModels;
    // Puts the models first in m_IdleFontModels.
    void KeepFontModels(std::vector<boost::shared_ptr<void> > models);
    // The pages may draw and list what they did before (undo, redo).
    void DropStreamPages();
    // Notes the pages that may draw other streams from now on.
    void OnObjectChange(const COS::ObjID& id) override;
};

// The use count of a font added from a file: the first VarskSysFonts item of
// the font. -1, changing nothing, for a direct dictionary or a font without
// an item; an empty handle: "PDL::ERR_WRONG_PARAM". A negative stored count
// reads as 0; Inc sets it to at least 1, Dec never below 0.
std::int64_t GetSysFontRefCount(Core& core, const ADP::Dictionary_FontPtr& font);
std::int64_t IncSysFontRefCount(Core& core, const ADP::Dictionary_FontPtr& font);
std::int64_t DecSysFontRefCount(Core& core, const ADP::Dictionary_FontPtr& font);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
