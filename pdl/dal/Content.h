#pragma once
// The editable content of one page or form XObject: its content stream as a
// list of typed operators, with its own undo and redo history and the
// knowledge of where the list is written back.
//
// Editing never removes a node of the list: an erased operator, and an
// inserted one whose insertion is undone, become a Null operator in place,
// so iterators held by tokens and history records stay valid for the life of
// the content. Only OptimizeOnLoad removes nodes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
class SnapshotSynchronizer;
namespace ADP {
class ColorSpace;
class Dictionary_Font;
class Dictionary_GraphicsStateParameter;
class Dictionary_Page;
class Dictionary_Resource;
class Document;
class Stream;
class Stream_XObject_Form;
class Stream_XObject_Image;
} // namespace ADP
namespace DAL {

class ContentIndex;

// The decoded bytes of a page's content stream as a content reads them;
// damaged filter data gives what it holds before the damage. A stream the
// document holds only in its file is read from there without building it,
// unless `fromFile` is false (the typed stream, which tests compare it with).
// `damaged`, when given, tells whether the bytes stop at damage.
std::string ContentStreamBytes(const ADP::Memory::SwapablePtr<ADP::Stream>& stream, bool fromFile = true,
                               bool* damaged = nullptr);

class Content : private boost::noncopyable {
public:
    typedef boost::shared_ptr<Content> Ptr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> FormHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> ResourcesHandle;

    // The text of the page's stream or streams, as a content of the page
    // reads it; false for a page without /Contents. `damaged`, when given,
    // tells whether a stream's bytes stop at damage (ContentStreamBytes).
    static bool PageText(const PageHandle& page, std::string& text, bool* damaged = nullptr);
    // The page's content read from `text` (PageText's) as a content of the
    // page loads it, into `target`, for a reader that keeps nothing (a page
    // drawn once): the operators handed to `target` as they are read, and a
    // read that breaks off part way after some operators warns as the load
    // does ("PDL::ERR_PDF_OBJECT_DAMAGED" with the page's number).
    static void ReadPage(ADP::Document& document, const PageHandle& page, const std::string& text,
                         ADP::Content::Consumer& target);
    // The length of text from which a page drawn once is drawn as it is
    // read: kReadDrawingFrom where `keeping` (the core keeps drawn pages'
    // contents), else 0; or what a Testing::ReadDrawingFrom living on the
    // thread says, either way.
    static std::size_t ReadDrawingFrom(bool keeping);
    // The page's own /Resources, else the nearest ancestor's, as GetResources.
    static ResourcesHandle PageResources(const PageHandle& page);

    enum class ContentOperation : std::int32_t { Insert = 0, Replace = 1, Erase = 2 };

    // One step of the history.
    struct Snapshot : private boost::noncopyable {
        struct Record {
            ContentOperation Operation;
            // Owned. Undo list: the operator before the first change in this
            // step (Replace, Erase). Redo list: the operator redo puts back
            // (Insert, Replace). Null otherwise.
            ADP::Content::Operator* Saved;
            ADP::Content::Operators::iterator Position;
        };
        typedef std::list<Record> RecordList;
        Snapshot(bool modified, bool abandoned) : Modified(modified), Abandoned(abandoned) {}
        ~Snapshot();
        // The records in the order first recorded, at most one per list
        // position; added, erased and swapped only through the members
        // below, which keep the look-up by position.
        RecordList::iterator begin() { return m_Records.begin(); }
        RecordList::iterator end() { return m_Records.end(); }
        bool Empty() const { return m_Records.empty(); }
        // The record of the position, or end().
        RecordList::iterator Find(const ADP::Content::Operators::iterator& position);
        void Add(const Record& record);
        void Erase(RecordList::iterator record);
        // Exchanges the records of the two steps.
        void SwapRecords(Snapshot& other);
        bool Modified;
        bool Abandoned;

    private:
        RecordList m_Records;
        // Each record by the address of its position's list element.
        std::unordered_map<const void*, RecordList::iterator> m_At;
    };

    // Load the content of the page or form. An empty handle:
    // "PDL::ERR_WRONG_PARAM"; errors of loading pass on. A page's content
    // whose text is at least `foldPathsFrom` bytes long is read with its
    // paths folded (below); kNeverFold reads every content whole.
    static const std::size_t kNeverFold = static_cast<std::size_t>(-1);
    // What the core folds from, when it reads a page for its text: a page
    // this long may hold the operators of many paths, which folded take
    // little memory; on a shorter one the operators kept cost less than
    // the folding.
    static const std::size_t kFoldTextFrom = 256 * 1024;
    // While the pages drawn once are followed by text reads of them
    // (Core::KeepsDrawnContent), a page whose text is shorter than this is
    // loaded as the core's content, which the text read of the page just
    // drawn then finds; a longer one, and every page of a document that is
    // only drawn, is drawn as it is read (Page::Render), its operators kept
    // by no one. A manual's page is some 5 to 40 KiB of text, its operators
    // held as a list up to ten times that (a TJ's array and strings); held
    // while the page is drawn, they raise the drawing's peak by as much.
    static const std::size_t kReadDrawingFrom = 64 * 1024;
    Content(ADP::Document& document, const PageHandle& page, std::size_t undoSteps,
            std::size_t foldPathsFrom = kNeverFold);
    Content(ADP::Document& document, const FormHandle& form, std::size_t undoSteps);
    // The page's content loaded, unfolded, from its text (PageText's, which
    // it takes, and whether it stops at damage), or null for a page without
    // /Contents: the first constructor's content, its text read before.
    Content(ADP::Document& document, const PageHandle& page, std::size_t undoSteps, std::string* text,
            bool damaged);
    // Writes the list back; a failure cannot be reported here. The document
    // core saves a content before it lets it go, so that no edit is lost
    // silently.
    virtual ~Content();

    // Drops the history; writes the list back when it changed and the
    // content is not abandoned. A failure leaves Modified set.
    void Save();
    // Asked before a page's own content stream is written in place: true
    // when another page draws the same stream, which then stays as it is
    // while this page gets a new stream. Set by the document core.
    std::function<bool(const COS::ObjID&)> SharedStreamCheck;
    // Not owned; null detaches.
    void SetSnapshotSynchronizer(SnapshotSynchronizer* synchronizer) { Synchronizer = synchronizer; }
    bool IsModified() const { return Modified; }
    // Some step of either history holds a recorded change.
    bool HasNonEmptySnapshots() const;
    // The list is never written back (the page and its content are deleted).
    void Abandon() { Abandoned = true; }
    // The document core lets the content go, once nothing else holds it and
    // it is unchanged, before it makes the next other content, rather than
    // when the content is the oldest of its cache. Set by a redaction that
    // wrote the page back: it walked the whole page, so the operators are
    // freed while they are still in the processor's cache, and the next
    // page's load reuses their memory.
    void LetGoFirst() { GoesFirst = true; }
    bool IsLetGoFirst() const { return GoesFirst; }

    // Recomputes the cached matrix of the drawing operator at the position
    // from the q, Q and cm operators before it. The end: "PDL::ERR_WRONG_PARAM".
    void CalcCTMCache(ADP::Content::Operators::const_iterator position) const;
    // Removes text state and positioning operators that no text-showing
    // operator follows before the next Q; true when it removed something.
    // Only while nobody holds iterators into the list. Records nothing.
    bool OptimizeOnLoadOnePass();
    // Repeats the pass until it removes nothing; returns false.
    bool OptimizeOnLoad();

    // --- Paths folded for text ---
    //
    // A page's content loaded folded keeps each run of eight or more
    // path construction operators that follow each other in the text, each
    // as read, as one Undocumented operator spanning the run's bytes: the
    // run's operators are dropped as they are read, so that a page of many
    // paths holds little more than its text. Text reads the folded list as
    // the full one (path construction sets no state that text reads, and an
    // Undocumented operator stands where it stands as a path operator does).
    // Everything else unfolds it first: the core's GetContent, every edit,
    // the write back, the editor's cuttings that list paths or images, its
    // render, transform, redaction and Bates numbers, and a token's drawing.
    // Unfolding reads each run's bytes again in place: its folded operator
    // becomes a Null one followed by the run's operators, so that every
    // iterator stays valid and a place before the folded operator stays
    // before its run. A run that reads back otherwise than it was folded:
    // "PDL::ERR_INCONSISTENCY", the list left folded.
    //
    // A content loaded folded, and whole (its read did not break off), also
    // lets its text go once its operators are read: the text only reads the
    // list, and the page's text held beside the operators of its reader
    // would be most of its memory. The unfolding reads the text again from
    // the page's streams, as the load read it, and keeps it from then on; a
    // text that reads back otherwise (another length or digest: the streams
    // changed beneath the content) is "PDL::ERR_INCONSISTENCY", the content
    // left as it was.
    bool HasFoldedPaths() const { return !FoldedRuns.empty(); }
    void UnfoldPaths();

    // --- An inline image the content never ends ---
    //
    // Content whose read broke off at its last operator, an inline image
    // whose data no EI ends (the text holds none after it), is read by
    // other readers with the data running to the content's end. Ends that
    // image there, as they read it: the image's operator, read from the
    // rest of the text with an EI after it, goes after the others, which
    // stay as they were, and the list is whole again, so that it may be
    // edited and written back (the image as the stream spelled it, then the
    // EI). True when it did; false, and nothing changed, for a list read
    // whole, text that stops at damage, a read that broke off otherwise and
    // a second call.
    bool EndOpenInlineImage();

    // --- Editing (every change of the list goes through these) ---

    // An operator inserted, put in place or recorded for a change in place
    // loses its source range (Operator.h): it is written anew on saving. A
    // content whose read broke off part way is drawn and read as far as it
    // goes and never written back (unless EndOpenInlineImage made it whole):
    // each of these, and an edit group, fails on it with
    // "PDL::ERR_PDF_OBJECT_DAMAGED" and the page's or form's object number
    // before anything changes.

    // Inserts before the position; the content owns the operator. A Null or
    // Undocumented operator: "PDL::ERR_WRONG_PARAM" (it stays inserted).
    ADP::Content::Operators::iterator InsertOperator(const ADP::Content::Operators::iterator& position,
                                                     ADP::Content::Operator* op);
    // Records the coming change of the operator at the position. Call with
    // Replace before changing an operator in place. A Null or Undocumented
    // operator there: "PDL::ERR_WRONG_PARAM"; a record that contradicts the
    // change: "PDL::ERR_INCONSISTENCY".
    void BackupOperator(const ADP::Content::Operators::iterator& position, ContentOperation operation);
    // Puts the operator (owned from now on, also when the call fails) in
    // place of the one at the position, carrying its cached matrices over. A
    // failure leaves the list as it was.
    void ReplaceOperator(const ADP::Content::Operators::iterator& position, ADP::Content::Operator* op);
    // Puts a Null operator in place of the one at the position.
    void EraseOperator(const ADP::Content::Operators::iterator& position);

    // --- Edits taken back as a whole ---
    //
    // A group of edits that either all stay or all go, the modified state
    // with them. Groups nest: only the outermost keeps or takes back; an
    // inner group that fails leaves its edits to the outer one, which the
    // failure reaches. Changes of the typed document (resources) are not
    // part of a group.

    class EditGroup : private boost::noncopyable {
    public:
        explicit EditGroup(Content& content);
        // Takes the edits back unless Commit was called.
        ~EditGroup();
        // The edits join the current undo step (if snapshots are taken).
        void Commit();

    private:
        Content& m_Content;
        bool m_Done = false;
    };

    // --- Own history, stepped by the document core ---

    // Returns the steps in the undo list afterwards; 0 when snapshots are off.
    std::size_t TakeSnapshot();
    // Returns the steps left in the undo list.
    std::size_t Undo(bool keepForRedo);
    // Returns the steps left in the redo list.
    std::size_t Redo();
    std::size_t GetUndoSteps() const { return UndoStack.size(); }
    std::size_t GetRedoSteps() const { return RedoStack.size(); }
    void ClearRedoStack() { RedoStack.clear(); }

    // --- Reading in bulk ---
    //
    // While a read scope is open, the graphics-state searches of the tokens
    // over this content answer from an index of the list made in one pass
    // (Token::GetParamChangingOp) rather than walking back from each
    // position (ContentIndex.h). The index is kept when the scope closes, so
    // that the next scope (the next read of an object of the same content)
    // finds it made: every edit below bumps the revision, and so does a
    // change of the resources through this content, and a changed revision
    // or size makes it anew, unless the edit kept it current (a TJ changed
    // in place after BackupOperator, a path construction or painting
    // operator inserted: ContentIndex::Carry and Insert). A scope spans
    // reading only: an edit changes an operator in place after recording
    // it, so an index made amid an edit would be kept stale.
    class ReadScope : private boost::noncopyable {
    public:
        explicit ReadScope(Content& content);
        ~ReadScope();

    private:
        Content& m_Content;
    };
    bool IsReadScopeOpen() const { return ReadScopes > 0; }
    std::uint64_t GetRevision() const { return Revision; }
    // Where the searches keep the index of the open scope.
    boost::shared_ptr<ContentIndex>& IndexSlot() const { return Index; }
    // Where the editor keeps the place its last window of text tokens
    // ended (ContentEditor::GetTextWindow), which it alone reads.
    boost::shared_ptr<void>& TextWindowSlot() const { return TextWindow; }

    // --- Resources ---

    // A form's own /Resources; a page's own, else the nearest ancestor's.
    // Empty when there is none.
    ResourcesHandle GetResources() const;
    // Appends every resource name in use, nested forms' included (each form
    // entered once).
    static void GetNamesList(const ResourcesHandle& resources, std::list<std::string>& names);
    // `name` holds the prefix ("RES" when empty) and receives the first free
    // name of the prefix and a decimal number. Empty resources:
    // "PDL::ERR_WRONG_PARAM"; none free: "PDL::ERR_NOT_ENOUGH_RESOURCES".
    static void GenerateUniqueName(const ResourcesHandle& resources, std::string& name);
    // The object's name in the content's resources; when it is not there
    // the page or form gets its own copy of the resources with the object
    // added under a new name. An empty handle: "PDL::ERR_WRONG_PARAM".
    std::string AddResourceIfNotExists(const ADP::Memory::SwapablePtr<ADP::Dictionary_Font>& font);
    std::string AddResourceIfNotExists(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>& image);
    std::string AddResourceIfNotExists(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& colorSpace);
    std::string AddResourceIfNotExists(const ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter>& state);

    // --- Font models ---

    // Keeps a font model alive with the content, at most kHeldFontModels
    // (the oldest held gives way). The document's font cache drops only
    // models that nobody holds, so the models of a page's text stay built
    // while the page is in use, however many fonts its text alternates.
    static const std::size_t kHeldFontModels = 32;
    void HoldFontModel(const boost::shared_ptr<void>& model);
    // The models held, which the content then no longer holds.
    std::vector<boost::shared_ptr<void> > TakeHeldFontModels();

    // Exactly one is set.
    PageHandle PageADP;
    FormHandle FormADP;
    ADP::Content::Operators OperatorList;

private:
    // The text the list was loaded from, kept unchanged for the life of the
    // content (or let go and read again: folded paths, above): what the
    // operators' source ranges refer to, so that a save writes the operators
    // no edit touched as the bytes they were read from.
    std::string SourceText;
    // Set while the text is let go (above; SourceText then empty): the
    // length and digest that its reading again must give.
    bool SourceLetGo = false;
    std::size_t SourceLength = 0;
    std::uint32_t SourceDigest = 0;
    // The text stops at damage of its stream's data.
    bool SourceDamaged = false;
    // EndOpenInlineImage read the end of the text.
    bool OpenImageTried = false;

    // With `read`, the page's text is in SourceText already, and `damaged`
    // says whether it stops at damage. A list read from text that stops at
    // damage, or whose read breaks off, is marked incomplete: drawn and
    // read as far as it goes, it is never written back over the stream.
    void Load(std::size_t foldPathsFrom, bool read = false, bool damaged = false);
    // Reads the text let go again; nothing when it is held.
    void TakeSourceBack();
    void WritePage();
    void WriteForm();
    bool IsRecording() const { return !UndoStack.empty(); }
    // Makes the page or form the owner of a fresh copy of its resources and
    // returns the copy.
    ResourcesHandle OwnResources(const ResourcesHandle& found);
    template <class Handle, class Category>
    std::string AddResource(const Handle& handle, Category category, const char* prefix);

    // What every change of the list does first: a content whose read broke
    // off part way fails with "PDL::ERR_PDF_OBJECT_DAMAGED" and the page's
    // or form's object number; the folded paths are unfolded.
    void BeforeEdit();
    void BeginEdit();
    void EndEdit(bool keep);

    ADP::Document& DocumentADP;
    std::size_t EditDepth = 0;
    // A step was open when the outermost group began.
    bool EditOnStep = false;
    bool Modified = false;
    bool Abandoned = false;
    bool GoesFirst = false;
    const std::size_t MaxUndoSteps;
    std::list<Snapshot> UndoStack;
    std::list<Snapshot> RedoStack;
    SnapshotSynchronizer* Synchronizer = nullptr;
    // Bumped by every change of the list.
    std::uint64_t Revision = 0;
    std::size_t ReadScopes = 0;
    mutable boost::shared_ptr<ContentIndex> Index;
    mutable boost::shared_ptr<void> TextWindow;
    // The folded operators of the list and how many operators each stands
    // for, in list order.
    struct FoldedRun {
        ADP::Content::Operators::iterator Position;
        std::size_t Count;
    };
    std::vector<FoldedRun> FoldedRuns;
    std::vector<boost::shared_ptr<void> > HeldFontModels;
    std::size_t NextHeldFontModel = 0;
};

namespace Testing {

// While one lives on a thread, a page drawn once on that thread is drawn as
// it is read from `from` bytes of text (Content::kReadDrawingFrom), and
// loaded first below, whether or not its core keeps drawn pages' contents:
// for the checks that compare the ways. Scopes nest.
class ReadDrawingFrom {
public:
    explicit ReadDrawingFrom(std::size_t from);
    ~ReadDrawingFrom();
    ReadDrawingFrom(const ReadDrawingFrom&) = delete;
    ReadDrawingFrom& operator=(const ReadDrawingFrom&) = delete;

private:
    std::size_t m_Before;
};

} // namespace Testing

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
