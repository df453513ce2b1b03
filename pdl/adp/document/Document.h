#pragma once
// The typed document: the typed layer's view of one low-level document. It
// keeps one entry (a control record, Memory::ObjRepPtr) per indirect object it
// has met, made when the object is first asked for (opening makes only the
// catalog's and the information dictionary's), builds typed objects only when
// a handle first needs them, and unloads objects of priority High again while
// more than 500 are in memory, parking changed ones in its temporary store.
// It is also the object source through which the low-level layer sees unsaved
// changes.
//
// An object used as two unrelated classes (a stream that is both a /ToUnicode
// CMap and a glyph procedure) is held by its entry as the class that loaded
// it and, for each other class asked for, by a view: a record of its own
// with an object of that class built from the current form. Views are read
// only: a change through one first makes it the entry (the entry's unsaved
// state is in it already), and any change drops the other views, which are
// rebuilt when next used.
//
// The class is split by concern: Document.cpp (construction, entries,
// current forms, new and deleted objects), DocumentViews.cpp (views),
// DocumentSwap.cpp (loading and unloading), DocumentUndo.cpp (change notifications, undo and redo),
// DocumentSave.cpp and DocumentSaveRecovery.cpp (saving), DocumentTransfer.cpp
// (copying object closures from another document).
//
// One thread at a time uses a document and every handle into it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "pdl/adp/Memory/ObjRepPtr.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/Memory/SwapableRef.h"
#include "pdl/adp/document/SwapQueue.h"
#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/TextPlace.h"
#include "pdl/cos/document/DocumentOptions.h"
#include "pdl/cos/encryption/SecurityHandler.h"
#include "pdl/cos/signatures/SigStatus.h"
#include "pdl/cos/SignatureTypes.h"
#include "pdl/cos/store/TempStore.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace CEL {
class ProgressMonitor;
}
namespace PDL {

class SnapshotSynchronizer;

namespace COS {
class Document;
class Object;
struct PlainText;
} // namespace COS

namespace ADP {

class StreamData;
// Declared only, so that their typed classes may include the schema, which
// includes this header.
class Dictionary_Catalog;
class Dictionary_DocumentInformation;
class Dictionary_Signature;

class Document : private boost::noncopyable, public COS::ObjectSource {
public:
    // One entry per indirect object asked for, in the order met (an object of
    // the file that was never asked for has none yet). Entries stay while the
    // document lives (only an entry that a reference made for a number not yet
    // handed out, and that nobody holds, goes when the number is handed out);
    // iterators stay valid.
    typedef std::list<Memory::ObjRepPtr> ObjectCollection;

    // The kind of a change recorded for undo.
    enum class ObjectOperation : std::int32_t { Added = 0, Modified = 1, Deleted = 2 };

    // One undo or redo step: which objects it touched and, where it exists
    // nowhere else, their earlier state.
    struct Snapshot {
        struct Record {
            COS::ObjID m_ID;
            ObjectOperation m_Operation;
        };
        std::vector<Record> m_Records;
        COS::TempStore m_Store;
        COS::SecurityHandler::Ptr m_SecurityHandler;
        bool m_RewritePending = false;
    };

    // The swap pass leaves at most this many loaded objects of priority High.
    static constexpr std::size_t kMaxLoadedHigh = 500;
    // UnloadIdle leaves at most this many loaded objects of the lower
    // priorities (the changed and the pinned ones may add to them).
    static constexpr std::size_t kMaxLoadedIdle = 250;
    // UnloadIdle leaves at most this many bytes of decoded stream data in
    // the loaded objects (the changed and the pinned ones may add to them).
    static constexpr std::size_t kMaxLoadedStreamBytes = std::size_t(4) << 20;
    // UnloadIdle drops the entries that nothing uses (see there) once the
    // list holds at least this many and twice as many as after the last drop.
    static constexpr std::size_t kMinEntriesSwept = 4096;
    // The lower bound of SwapOptimal's limit.
    static constexpr std::size_t kMinSwapOptimalLimit = 500;
    // Loads started while others are still building their objects (a parsing
    // constructor that reaches other indirect objects) beyond this depth fail
    // with "PDL::ERR_PDF_STRUCTURE".
    static constexpr std::size_t kMaxLoadNesting = 64;

    // A new document on a temporary file: PDF 1.7 with compressed
    // cross-reference streams, numbering its own catalog and information
    // dictionary. "PDL::ERR_NOT_INITIALIZED" while the typed layer is stopped.
    explicit Document(std::size_t undoLimit);
    // The document of the PDF file in `stream` (damaged cross-reference data
    // is rebuilt by scanning). The handler is kept only when the file is
    // encrypted. `monitor` may be null; cancelling while the file is opened
    // fails with "CEL::aborted". Errors of the low-level document pass on.
    Document(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, std::size_t undoLimit,
             CEL::ProgressMonitor* monitor);
    // Destroys every loaded typed object, also those whose records are still
    // shared by handles held elsewhere: such handles may only be released.
    virtual ~Document();

    // --- Entries ---

    // The entry of the referenced object, appended (unloaded, clean) when the
    // id is met for the first time; nothing is read. Not a reference: an
    // empty entry. An invalid id: "PDL::ERR_WRONG_PARAM".
    Memory::ObjRepPtr GetObjectPtr(const COS::ConstObjectPtr& reference);
    // The entry of an object the document has met or the file holds, made for
    // the latter on first use; neither: "PDL::ERR_MM_INCONSISTENCY".
    Memory::ObjRepPtr GetObjectPtr(const COS::ObjID& id) const;

    // --- Current low-level forms (changes not yet saved included) ---

    // The referenced object's current form, stream data decoded. The errors of
    // reading are returned, not thrown (the caller treats the value as
    // absent); not a reference: "PDL::ERR_WRONG_PARAM" returned. Nothing is
    // loaded and no entry is made.
    CEL::Errors GetCOSObject(const COS::Object& reference, COS::ObjectPtr& out) const;
    // The same by id, errors thrown; `decode` decodes stream data. An invalid
    // id: "PDL::ERR_WRONG_PARAM".
    COS::ObjectPtr GetCOSObject(const COS::ObjID& id, bool decode) const;
    // Whether GetCOSObject would surely give, without a warning, a dictionary
    // whose /Type is the direct name /Page and that has no /Kids: told from
    // its bytes in the file, for an object not changed here. False when not
    // sure; nothing is loaded and no entry is made.
    bool IsPlainPageInFile(const COS::ObjID& id) const;
    // Whether GetCOSObject would surely give, without a warning, a stream:
    // told from its bytes in the file, for an object not changed here, as
    // IsPlainPageInFile tells a page. False without a look too once the
    // first looks at this document's streams told none.
    bool IsPlainStreamInFile(const COS::ObjID& id) const;
    // While a copy reads this document: its decoded object streams kept with
    // wider limits, so that each is decoded once (true), or the usual ones
    // again (false; never throws).
    void SetObjectStreamsWide(bool wide) const;
    // GetCOSObject(id, true).
    virtual COS::ObjectPtr GetObject(const COS::ObjID& id) const;
    COS::ObjectPtr ReadIndirectObject(const COS::ObjID& id) const override;
    // A clean object as the file has it without stream data (a stream comes
    // with its dictionary only, and no filter runs); a changed object in its
    // full current form. Errors of reading are thrown; the returned list holds
    // only "PDL::ERR_WRONG_PARAM" for a non-reference. Kind checks of
    // referenced objects use this, so that they decode nothing.
    CEL::Errors GetCOSObjectSkeleton(const COS::ObjID& id, COS::ObjectPtr& out) const;
    CEL::Errors GetCOSObjectSkeleton(const COS::Object& reference, COS::ObjectPtr& out) const;

    // --- New and deleted objects ---

    // Makes the handle's direct object indirect under a new id, modified; every
    // handle on the record sees the id. A number that a held handle already
    // names (a dangling reference) is passed over. Empty handle:
    // "PDL::ERR_MM_GENERAL_FAILURE"; already indirect: "PDL::ERR_WRONG_PARAM".
    void AddNewObject(const Memory::SwapablePtrBase& handle);
    // Reserves a new id with an unloaded, clean entry.
    COS::ObjID AddNewObject();
    // Deletes the indirect object in the low-level document, unloads it and
    // clears its modified flag; the entry stays, and later loads fail with
    // "PDL::ERR_PDF_STRUCTURE". Direct: "PDL::ERR_WRONG_PARAM"; the low-level
    // document refuses its catalog, information dictionary and structure
    // streams with the same code.
    void DeleteObject(const Memory::SwapablePtrBase& handle);

    // --- Accessors ---

    COS::PDFFormat GetFormat() const;
    // The next save writes at least this version.
    void RaiseVersion(PDFVersion version);
    // The stream Save writes into: the source, or the last SaveTo target;
    // null for a new document not yet saved to a target.
    const IO::Stream::Ptr& GetStream() const { return m_Stream; }
    void GetID(std::string& first, std::string& second) const;
    // Every object that the roots reach through references, not passing
    // through the objects of `barriers`; an object that cannot be read ends
    // its branch.
    std::unordered_set<COS::ObjID, COS::ObjID::Hasher> Reachable(
        const std::vector<COS::ObjID>& roots, const std::unordered_set<COS::ObjID, COS::ObjID::Hasher>& barriers) const;
    // Removes from `candidates` what Reachable(roots, barriers) reaches, in
    // one walk that ends once no candidate is left. When no candidate is a
    // copy made by TransferObjs and left unchanged since, such copies are not
    // walked: they refer only to one another and to the objects the copy's
    // completion named, which are walked from instead.
    //
    // The walk is taken only for the candidates it must tell: first set
    // aside are the ones that no object but the barriers and the candidates
    // set aside names, by a scan of the file's bytes and object streams for
    // references to their numbers (COS::Document::FindReferenceHolders) and
    // the current forms of the objects changed since the open. What nothing
    // else names no walk reaches. `barrierPlaces` are the places of the
    // barriers' own text (AddTextPlace), taken before they were deleted;
    // without any, the walk tells alone.
    void DropReached(const std::vector<COS::ObjID>& roots,
                     const std::unordered_set<COS::ObjID, COS::ObjID::Hasher>& barriers,
                     std::unordered_set<COS::ObjID, COS::ObjID::Hasher>& candidates,
                     const COS::TextPlaces& barrierPlaces = COS::TextPlaces()) const;
    // The candidates DropReached sets aside without the walk: those (but
    // the roots, the barriers and what the copies' completion named) that
    // only the barriers and the others set aside name. Empty when the scan
    // cannot tell.
    std::unordered_set<COS::ObjID, COS::ObjID::Hasher> NamedOnlyAmong(
        const std::vector<COS::ObjID>& roots, const std::unordered_set<COS::ObjID, COS::ObjID::Hasher>& barriers,
        const COS::TextPlaces& barrierPlaces, const std::unordered_set<COS::ObjID, COS::ObjID::Hasher>& candidates) const;
    // Adds the place of the object's own text in the file as it stands now
    // (COS::Document::FindTextPlace), when it is sure.
    void AddTextPlace(const COS::ObjID& id, COS::TextPlaces& places) const;
    // Off: DropReached walks for every candidate, as the check of the
    // candidates it sets aside does. On by default.
    void SetReachShortcut(bool on) { m_ReachShortcut = on; }
    // The next save rewrites the whole file; with `dropUnreachable`, that
    // rewrite leaves out every object that the catalog and the information
    // dictionary no longer reach (such as replaced content streams).
    void Rebuild(bool dropUnreachable = false);
    // Not owned; null removes it.
    void SetSnapshotSynchronizer(SnapshotSynchronizer* synchronizer);
    // Told of every change announced for an indirect object (each
    // MarkModified, a new, copied or deleted object), before the change is
    // made, whether or not a snapshot exists. Changes the document makes
    // itself (undo, redo, a save, a view taking an entry's place) are not
    // announced; they raise GetCleanedCount where a clean entry may stand
    // for another form.
    class ChangeListener {
    public:
        virtual void OnObjectChange(const COS::ObjID& id) = 0;

    protected:
        ~ChangeListener() = default;
    };
    // Not owned; null removes it.
    void SetChangeListener(ChangeListener* listener) { m_ChangeListener = listener; }

    // --- Loading and unloading ---

    // The current low-level form of an object about to be loaded: from the
    // temporary store when `fromStore` (the record is modified), else from the
    // low-level document. A stream comes with its data as stored, decrypted
    // but not decoded, with the filter entries that describe it (StreamData
    // decodes on first read); loading a stream runs the swap pass. The stored
    // form stays in the store until the typed object is built from it. An
    // invalid id: "PDL::ERR_WRONG_PARAM"; an object the low-level document
    // does not hold (deleted, missing, a structure stream):
    // "PDL::ERR_PDF_STRUCTURE".
    COS::ObjectPtr LoadCOSObject(const COS::ObjID& id, bool fromStore);
    // Unloads the least recently used unpinned objects of priority High while
    // more than kMaxLoadedHigh are loaded.
    void SwapOne();
    // Unloads one loaded entry, writing a modified object into the temporary
    // store first; the pin count is not tested. Not loaded or without record:
    // "PDL::ERR_INCONSISTENCY". A failure leaves the object loaded.
    void Swap(ObjectCollection::iterator entry);
    // Bulk unloading of half the excess over max(500, pinned loaded entries);
    // sorts the entry list for good.
    void SwapOptimal();
    // Unloads the least recently used objects that are loaded, unchanged and
    // unpinned: of priority Medium and Low (page-tree nodes excepted) while more than kMaxLoadedIdle of them are loaded, and
    // streams while their decoded data (summed at one call in eight) passes
    // kMaxLoadedStreamBytes; a later access reads them again. The swap pass
    // does neither, as code may keep a raw pointer to such an object across
    // other accesses: call this only where no such pointer can be live, as
    // when the C interface releases a page handle.
    // Last, while no undo or redo step exists, the entries that no handle
    // holds and that are neither loaded, changed nor views go, once the list
    // has grown to twice its length after the last such drop (and to at
    // least kMinEntriesSwept): a walk over a long document keeps the entries
    // of what is in use, not of every object met. A later use makes the
    // entry again.
    // Does nothing while an object is being built.
    void UnloadIdle();
    // Loaded objects of priority Medium and Low, and of priority High; the
    // bytes of decoded stream data these hold.
    std::size_t GetLoadedIdleCount() const { return m_LoadedIdle.Count(); }
    std::size_t GetLoadedHighCount() const { return m_Loaded.Count(); }
    std::size_t GetLoadedStreamBytes() const;

    // --- Undo and redo (in step with the low-level document's snapshots) ---

    // Records a change of an entry's object in the open undo snapshot. No
    // record or an invalid id: "PDL::ERR_WRONG_PARAM"; a notification that
    // contradicts what the snapshot holds for the id (anything after Deleted,
    // Added for a recorded id): "PDL::ERR_MM_INCONSISTENCY". While a snapshot
    // exists every notification first tells the synchronizer, or empties the
    // redo lists when there is none.
    void BackupObject(const Memory::SwapableRef* entry, ObjectOperation operation);
    // Opens a new snapshot, dropping the oldest at the undo limit; returns the
    // number of undo steps (0, doing nothing, when the limit is 0).
    std::size_t TakeSnapshot();
    // Takes back the newest snapshot's changes, keeping them for Redo when
    // asked; returns the undo steps left. None: "PDL::ERR_OBJECT_NOT_FOUND".
    std::size_t Undo(bool keepForRedo);
    // Replays the last undone snapshot; returns the redo steps left. None:
    // "PDL::ERR_OBJECT_NOT_FOUND".
    std::size_t Redo();
    // The step counts; a count that differs from the low-level document's:
    // "PDL::ERR_INCONSISTENCY".
    std::size_t GetUndoSteps() const;
    std::size_t GetRedoSteps() const;
    // Drops every redo step, the low-level document's first.
    void ClearRedoStack();

    // --- Saving ---

    // Saves into the stream the document came from (or was last saved to):
    // an incremental update, or a full rewrite (PDF 1.7, cross-reference
    // streams, same object numbers and file identifiers) when the security
    // handler changed, Rebuild was asked for or the file had to be repaired.
    // Both snapshot lists end empty.
    // A save that fails leaves the stream as it was and the document as before
    // the save, except that the snapshots are gone. No source stream (a new
    // document): "PDL::ERR_NOT_INITIALIZED"; a read-only source:
    // "PDL::ERR_FILE_READ_ONLY".
    void Save(CEL::ProgressMonitor* monitor);
    // True when Save would rewrite the file whole as things stand (a changed
    // security handler, a pending rewrite, a repaired file); false: an
    // update, which writes what changed and reads no other object.
    bool SaveRewritesWhole() const;
    // Saves into another stream, which becomes the document's source. The
    // target is replaced only by a complete file. Empty target, or the
    // document's own stream: "PDL::ERR_WRONG_PARAM"; read-only target:
    // "PDL::ERR_FILE_READ_ONLY".
    void SaveTo(IO::Stream::Ptr target, CEL::ProgressMonitor* monitor);
    // True when a save would write something: a new document, low-level or
    // typed changes, a changed security handler, a pending rewrite, a
    // repaired file, or a revision not yet in the source stream.
    bool IsModified() const;
    // Grows whenever changed entries become clean again other than by a load
    // (a save, an undo, a deletion, a view taking an entry's place): a clean
    // entry may then stand for another form than before. What is kept about
    // clean objects without holding them loaded stays valid while this does
    // not change.
    std::uint64_t GetCleanedCount() const { return m_CleanedCount; }
    // Encrypted now or after the next save (a current handler is set).
    bool IsEncrypted() const;
    // The permission flags of the current handler. None:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; not the standard handler:
    // std::bad_cast.
    std::uint32_t GetPermissions() const;
    // Sets the handler for the next save (empty: no encryption), which is
    // then a full rewrite. False, changing nothing, for the current handler.
    bool EncryptDecrypt(COS::SecurityHandler::Ptr handler);
    // Validates a signature dictionary against the document's bytes. An empty
    // handle gives the default status. With unsaved changes the signature is
    // reported as not covering the whole file.
    COS::SigStatus SigValidate(Memory::SwapablePtr<Dictionary_Signature> signature,
                               CEL::ProgressMonitor* monitor) const;
    std::vector<COS::SigCertID> SigListCertificates() const;
    bool SigCheckCertificate(const COS::SigCertSel& selection) const;
    // Records the signing request that the next save carries out; a request
    // already pending: "PDL::ERR_OBJECT_ALREADY_EXISTS".
    void SetSignParams(const COS::ObjID& signatureID, const COS::SigCertSel& selection);

    // --- Copying object closures from another document ---

    typedef std::unordered_set<COS::ObjID, COS::ObjID::Hasher> ObjIDSet;
    typedef std::unordered_map<COS::ObjID, COS::ObjID, COS::ObjID::Hasher> ObjIDMap;

    // Copies the roots of `source`, and every object they reach through
    // references, into this document under new numbers; references inside the
    // copies follow, references to excluded or missing objects become null.
    // `result` gets this document's entry of each root's copy, in root order.
    // No roots: "PDL::ERR_WRONG_PARAM". An object that cannot be read in the
    // source is copied as a null object. With `completion`, each root's copy
    // is handed to it before it is stored (see RootCompletion); with
    // `links`, the copies share objects with the source and the transfer
    // tells what it copied (see TransferLinks).
    class RootCompletion;
    struct TransferLinks;
    void TransferObjs(const Document& source, const std::vector<Memory::SwapablePtr<Memory::Swapable>>& excluded,
                      const std::vector<Memory::SwapablePtr<Memory::Swapable>>& roots,
                      std::vector<Memory::ObjRepPtr>& result, CEL::ProgressMonitor* monitor,
                      RootCompletion* completion = nullptr, TransferLinks* links = nullptr);
    // What a transfer shares with its source instead of copying it, and the
    // copies the caller asks about.
    struct TransferLinks {
        // Objects that the copies of a transfer within one document refer to
        // as they are, unless excluded: they are not copied. Given in a
        // transfer between two documents: "PDL::ERR_WRONG_PARAM".
        ObjIDSet Shared;
        // Source objects whose copies the caller asks about: on return,
        // `Copies` maps each one the transfer copied to its copy.
        ObjIDSet Asked;
        ObjIDMap Copies;
    };
    // Completes the copies of roots that TransferObjs makes.
    class RootCompletion {
    public:
        // Called once a root, in root order, once every root has the number of
        // its copy: `copy` is the root's copy with its references renumbered,
        // `copyIDs` the numbers of all roots' copies, in root order. What it
        // leaves in `copy` is stored as the root's copy.
        virtual void Complete(std::size_t root, COS::Object& copy, const std::vector<COS::ObjID>& copyIDs) = 0;
        // The objects other than copies that the completed copies refer to.
        virtual std::vector<COS::ObjID> Outside() const { return {}; }
        // The form of an indirect root that the caller read from the file
        // as the transfer reads it (held nowhere else, so that the transfer
        // may change it), handed over once; null to read it.
        virtual COS::ObjectPtr TakeForm(std::size_t /*root*/) { return COS::ObjectPtr(); }

    protected:
        ~RootCompletion() = default;
    };
    // Replaces a source id by the id of its copy, numbering a new object at
    // the first sight. An invalid id: "PDL::ERR_WRONG_PARAM".
    void MapObjID(ObjIDMap& map, COS::ObjID& id);

private:
    friend class DocumentInspector;
    friend class Memory::RefPtr;
    friend class Memory::SwapablePtrBase;
    friend class StreamData;

    // Marks a load in progress for the life of the guard, refusing a load of an
    // object that is already being built and loads nested too deeply.
    class LoadGuard {
    public:
        LoadGuard(Document& document, const COS::ObjID& id);
        ~LoadGuard();
        LoadGuard(const LoadGuard&) = delete;
        LoadGuard& operator=(const LoadGuard&) = delete;

    private:
        Document& m_Document;
    };

    // Shared by both constructors once the low-level document exists: the
    // entries of the catalog and the information dictionary. A monitor that
    // asks to cancel ends the construction with "CEL::aborted".
    void MakeRootEntries(CEL::ProgressMonitor* monitor);
    // Appends an entry (with a record) and indexes it.
    ObjectCollection::iterator AppendEntry(const Memory::ObjRepPtr& entry);
    ObjectCollection::iterator FindEntry(const COS::ObjID& id, PDL::ErrorCode noRecord);
    ObjectCollection::const_iterator FindEntry(const COS::ObjID& id, PDL::ErrorCode noRecord) const;
    // The current form of a modified entry, as serialized or stored.
    COS::ObjectPtr ModifiedForm(Memory::SwapableRef& record) const;
    // A number the low-level document hands out for a new object, passing
    // over numbers that held entries already name (DropStaleEntry).
    COS::ObjID NewObjectID();
    // Removes the entry that an unheld reference made for a number the
    // low-level document now hands out; false, changing nothing, when the
    // entry is held.
    bool DropStaleEntry(const COS::ObjID& id);
    // Views (DocumentViews.cpp). The record that holds the object of
    // `record`'s id as the class `isA` tests for: the entry (loaded with
    // `creator` when it is not loaded), or a view, made from the current form
    // when there is none. A view gone out of date is unloaded first once it
    // is free. Errors of loading and of the creator pass on; no entry:
    // "PDL::ERR_MM_INCONSISTENCY".
    Memory::SwapableRef* Resolve(Memory::SwapableRef& record, Memory::SwapablePtrBase::CreatorFunc creator,
                                 Memory::SwapablePtrBase::ClassTest isA);
    // Makes a loaded, up-to-date view the entry of its id, with the entry's
    // modified flag; the former entry becomes a view. A view gone out of date
    // while pinned: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    void PromoteView(Memory::SwapableRef& view);
    // Before the form of an id changes: its views are unloaded (marked out of
    // date while pinned) and forgotten.
    void DropViews(const COS::ObjID& id);

    // Runs the low-level document's filter chain over a stream in place, the
    // references of its entries read through m_CurrentForms.
    void DecodeStream(COS::Object& object) const;
    // After a typed object was built from its stored form: the store's copy is
    // no longer the current form.
    void DropStoredForm(const COS::ObjID& id);
    // Destroys the loaded typed object of a record, if any.
    void Unload(Memory::SwapableRef& record);
    // A record of this document now holds `object` (before it is stored in
    // the record); objects of priority High are queued for the swap pass,
    // the others for UnloadIdle.
    void NoteLoaded(Memory::SwapableRef& record, const Memory::Swapable& object);
    // Takes a record out of both queues (one not queued is left).
    void Unqueue(Memory::SwapableRef& record);
    // Unloads one loaded record (see Swap).
    void SwapRecord(Memory::SwapableRef& record);
    // The drop of unused entries of UnloadIdle.
    void DropUnusedEntries();
    // Gives the entries their order in the list anew and queues the loaded
    // objects again (after the list was sorted).
    void RenumberEntries();
    // SaveSerialize of a loaded object, pinned meanwhile: serializing may
    // load other objects, and their swap pass must not unload this one.
    static COS::ObjectPtr SerializePinned(Memory::SwapableRef& record);
    // The options of every low-level document the typed document makes or opens.
    static COS::Options LowLevelOptions();

    // Undo helpers (DocumentUndo.cpp). The entry's current state into `store`:
    // serialized when loaded, else copied from the temporary store.
    void BackUpState(Memory::SwapableRef& record, COS::TempStore& store);
    // Drops the entry's current form: the loaded object, or its stored text.
    void UnloadEntry(Memory::SwapableRef& record);
    // Makes the text `store` holds for the entry its current form, when there
    // is one; the entry is unloaded and clean before.
    void RestoreState(Memory::SwapableRef& record, COS::TempStore& store);

    // Saving (DocumentSave.cpp): writes every modified object and finishes
    // the low-level document's revision; the signing request goes out through
    // the two arguments.
    void SaveObjects(bool encodeStreams, COS::ObjID& signatureID, COS::SigCertSel& selection,
                     CEL::ProgressMonitor* monitor);
    // Writes a modified entry that is not loaded from its stored text, when
    // that is the text of a dictionary or an array, or of a copied stream,
    // and `target` takes it as it stands (COS::Document::WriteIndirectObjectText,
    // WriteIndirectStreamText): no second read into objects and no
    // serialization. False, writing nothing, otherwise.
    // `text` is room for the text, kept by the caller across calls.
    bool WriteStoredText(COS::Document& target, const Memory::SwapableRef& record, std::string& text) const;
    // After a finished revision: the written entries are clean, their stored
    // copies gone, and a signed dictionary is unloaded. Never throws.
    void MarkSaved(const std::vector<Memory::ObjRepPtr>& written, const COS::ObjID& signatureID);
    // Copies every object into a new PDF 1.7 document under the current
    // handler and makes it the low-level document, working on `target`.
    // Objects that cannot be read are left out, and references to them
    // become null, with a warning. The source stream is replaced by a
    // finished file put in its place by a rename where it is a file.
    void ReWriteCOSDoc(IO::Stream::Ptr target, const COS::ObjID& signatureID, const COS::SigCertSel& selection,
                       CEL::ProgressMonitor* monitor);
    // One pass of a rewrite into the empty `work`: a new low-level document
    // holding every object of `ids` except those known to be unreadable, not
    // yet finished. Objects found unreadable join `unreadable`; `written`
    // gets the modified entries written.
    // The ids of `ids` that the catalog or the information dictionary
    // reach; the modified entries of the others go into `dropped`. With
    // `leftBehindOnly`, the ids but those the edits left unreachable: what
    // the objects NoteSourceEdit noted named before, where the roots still
    // reach the noted object or it was deleted, and the roots no longer
    // reach it, with what it reaches that the roots do not. A changed object
    // that no root reaches is no edit's leftover: what it named stays.
    std::vector<COS::ObjID> ReachableIDs(const std::vector<COS::ObjID>& ids, const COS::ObjID& catalogID,
                                         const COS::ObjID& docInfoID, std::vector<Memory::ObjRepPtr>& dropped,
                                         bool leftBehindOnly = false);
    // Notes an object of the file about to be changed or deleted, once
    // between saves: the objects that its form before the change names may
    // be what the edits leave unreachable. Objects made since the open (no
    // place in the file) are not noted; one that cannot be read names
    // nothing.
    void NoteSourceEdit(const COS::ObjID& id);
    // Visits the objects reached by reference from `starts`: `enter` says
    // whether an id is visited (once each: it keeps its own record), and the
    // walk ends early when `done` says so. An object that cannot be read ends
    // its branch. The objects are read stream by stream, as a copy takes
    // them: in the order references are met, a file of many object streams
    // decodes the same streams again and again. What is reached does not
    // depend on the order.
    void WalkReferences(const std::vector<COS::ObjID>& starts, const std::function<bool(const COS::ObjID&)>& enter,
                        const std::function<bool()>& done) const;
    // The walk of DropReached for the candidates left.
    void WalkForCandidates(const std::vector<COS::ObjID>& roots, const ObjIDSet& barriers, bool skipCopies,
                           ObjIDSet& candidates) const;
    boost::shared_ptr<COS::Document> RewritePass(const IO::Stream::Ptr& work, const std::vector<COS::ObjID>& ids,
                                                 const COS::ObjID& signatureID, const COS::SigCertSel& selection,
                                                 ObjIDSet& unreadable, std::vector<Memory::ObjRepPtr>& written,
                                                 CEL::ProgressMonitor* monitor);

    // Failure safety of saving (DocumentSaveRecovery.cpp). A save point is a
    // state of the low-level document that a failed save goes back to: the
    // stream it works on, whether that holds a finished file, its length and
    // its first bytes (the only ones a save may overwrite).
    struct SavePoint {
        IO::Stream::Ptr m_Stream;
        bool m_Finished = false;
        std::int64_t m_Length = 0;
        std::string m_Head;
    };
    SavePoint TakeSavePoint() const;
    // Cuts the save point's stream back to it and replaces the low-level
    // document by one read afresh from there (rebuilt, for a new document
    // never finished), with the objects created and deleted since and the
    // signing request carried over. Nothing changes when the low-level
    // document is still at the save point. Never throws: the caller reports
    // the failure that led here.
    void Recover(const SavePoint& point);
    // Has the low-level document write one revision on `work` (switched to it
    // first when it works elsewhere); on failure recovers and empties `work`
    // when it is not the stream the document worked on.
    void WriteRevision(IO::Stream::Ptr work, bool encodeStreams, COS::ObjID& signatureID,
                       COS::SigCertSel& selection, CEL::ProgressMonitor* monitor);
    // Replaces the content of `target` by the finished file that `document`
    // works on and moves `document` onto it. A failure puts the target's
    // former content back; `switched` tells whether `document` had moved.
    static void Publish(COS::Document& document, IO::Stream::Ptr target, CEL::ProgressMonitor* monitor,
                        bool& switched);
    // Copying (DocumentTransfer.cpp): the walk that rewrites references; one
    // transfer's steps and the state they share; the current form of an
    // object of this (source) document as a fresh object, a null object when
    // it cannot be read; a copy put into an entry of this (target) document,
    // modified, its text in the temporary store.
    class ReferenceMapper;
    class Transfer;
    // `raw` tells whether the form is a stream without filters whose data
    // is as a file had it (see m_RawCopies).
    COS::ObjectPtr ReadForCopy(const COS::ObjID& id, bool& raw) const;
    // The text of an object of this (source) document that a copy may take
    // as it stands but for its references (COS::Document::FindPlainText),
    // when this document holds no changed form of it.
    bool PlainTextForCopy(const COS::ObjID& id, COS::PlainText& text) const;
    // The ids that the roots, and the objects they reach but for the
    // excluded ones, name without an object behind them.
    ObjIDSet MissingInClosure(const ObjIDSet& excluded,
                              const std::vector<Memory::SwapablePtr<Memory::Swapable>>& roots) const;
    // The entry of a copy, made or found, its change announced.
    Memory::ObjRepPtr CopyEntry(const COS::ObjID& id);
    Memory::ObjRepPtr StoreCopy(const COS::ObjID& id, const COS::Object& object, bool raw);
    // The same for a copy given as the text of a dictionary or an array, or
    // of a stream whose data and filters are the source file's.
    void StoreCopyText(const COS::ObjID& id, const std::string& text, bool stream);

    // Empties the low-level document's redo steps and, when it holds no
    // change, its undo steps, which then record nothing.
    void DropLowLevelSnapshots();

    std::uint64_t m_TimeStamp;
    ObjectCollection m_Objects;
    // The order of the last entry appended, and the loaded objects of
    // priority High in the order the swap pass unloads them.
    std::uint64_t m_EntryOrder = 0;
    SwapQueue m_Loaded;
    // The loaded objects of the lower priorities, for UnloadIdle.
    SwapQueue m_LoadedIdle;
    IO::Stream::Ptr m_Stream;
    boost::shared_ptr<COS::Document> m_COSDocument;
    // What the filters of this document's streams read through references
    // (/DecodeParms, an image's colour space): each object's current form,
    // stream data as stored, so that an object made since the file was read
    // (a copy not saved yet) is not looked for in the file.
    class CurrentForms : public COS::ObjectSource {
    public:
        explicit CurrentForms(const Document& document) : m_Document(document) {}
        COS::ObjectPtr ReadIndirectObject(const COS::ObjID& id) const override;
        void OnStreamLengthRepaired() const override;
        void OnSyntaxRepaired() const override;

    private:
        const Document& m_Document;
    };
    const CurrentForms m_CurrentForms{*this};
    mutable COS::TempStore m_TempStore;
    // IsPlainStreamInFile's looks that told a stream and that did not: a
    // file whose first looks tell none writes its streams otherwise (an
    // indirect /Length, say), and its later looks are spared.
    mutable std::atomic<unsigned> m_StreamLooksTold{0};
    mutable std::atomic<unsigned> m_StreamLooksUntold{0};
    COS::SecurityHandler::Ptr m_SavedSecurityHandler;
    COS::SecurityHandler::Ptr m_SecurityHandler;
    std::size_t m_UndoLimit;
    std::list<Snapshot> m_UndoSnapshots;
    std::list<Snapshot> m_RedoSnapshots;
    SnapshotSynchronizer* m_SnapshotSynchronizer;
    ChangeListener* m_ChangeListener = nullptr;
    bool m_RewritePending;
    bool m_DropUnreachable = false;
    // The objects NoteSourceEdit noted since the last save; and for each
    // object noted since the last full save, what its forms before the
    // changes named (an update keeps them, while the file holds the changed
    // forms).
    ObjIDSet m_EditedSources;
    std::unordered_map<COS::ObjID, std::vector<COS::ObjID>, COS::ObjID::Hasher> m_EditedNames;
    bool m_ReachShortcut = true;
    // The numbers TransferObjs gave its copies, a run of new numbers each
    // transfer; the copies changed since (which may refer to anything); and
    // the objects the copies' completions refer to.
    std::vector<std::pair<COS::ObjNo, COS::ObjNo> > m_CopyRuns;
    std::unordered_set<COS::ObjID, COS::ObjID::Hasher> m_CopiesChanged;
    std::vector<COS::ObjID> m_CopiesOutside;
    bool IsUnchangedCopy(const COS::ObjID& id) const;
    // The copies of streams without filters whose data is as a file had it,
    // unchanged since: a save writes them as they are, as it writes what it
    // did not change of its own file, without the compression it gives the
    // streams made or changed here.
    ObjIDSet m_RawCopies;
    std::uint64_t m_CleanedCount = 0;
    // GetCleanedCount when UnloadIdle last parked changed objects.
    std::uint64_t m_IdleParkedCleaned = 0;
    // The length of the entry list after the last drop of unused entries.
    std::size_t m_EntriesKept = 0;
    // Where each id's entry is, so that lookups need no walk over the list.
    std::unordered_map<COS::ObjID, ObjectCollection::iterator, COS::ObjID::Hasher> m_Index;
    // Ids whose typed objects are being built, innermost last.
    std::vector<COS::ObjID> m_Loading;
    // The views of each id that has any.
    std::unordered_map<COS::ObjID, std::vector<Memory::RefPtr>, COS::ObjID::Hasher> m_Views;
    // The stream the low-level document works on: the source stream, or a
    // temporary file (a new document, or after a save that could not put its
    // finished file into the source), and whether it holds a finished file.
    IO::Stream::Ptr m_WorkStream;
    bool m_WorkStreamFinished = false;
    // Owns nothing: stream data not yet decoded holds it weakly, to reach the
    // current low-level document (which a rewrite or a recovery replaces) for
    // filter parameters given by reference, while this document lives.
    boost::shared_ptr<const Document> m_Self{this, [](const Document*) {}};

public:
    // The catalog and the document information dictionary; declared last, so
    // that they are made after the entries and released before them.
    Memory::SwapablePtr<Dictionary_Catalog> m_Catalog;
    Memory::SwapablePtr<Dictionary_DocumentInformation> m_DocInfo;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
