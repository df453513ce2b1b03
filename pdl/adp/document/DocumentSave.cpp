// Saving the typed document, and the queries and settings that depend on the
// saved state (modification, encryption, signatures).
//
// Nothing is written while the document is edited: a changed object lives as
// a loaded typed object with its modified flag set, or as serialized text in
// the temporary store. A save hands every such object to the low-level
// document and lets it finish the file, in one of two ways:
//  - an incremental update, appended to the file the low-level document works
//    on: in place for Save, or on a copy that then replaces the target;
//  - a full rewrite, when the security handler changed, Rebuild was asked
//    for, or the reader had to repair the file (its cross-reference data, a
//    stream's length, a tail that hides "startxref"; nothing is appended to
//    damaged bytes): every object that can be read is copied
//    under its own number into a new PDF 1.7 document with cross-reference
//    streams, built in an empty target directly, or in a new file beside the
//    source that a rename puts in its place, or in a temporary file whose
//    content then replaces the target's. The target changes only once the
//    new file is finished.
// Entries count as saved only once the low-level document has finished its
// revision. A save that fails goes back to where it started (see
// DocumentSaveRecovery.cpp): the user's file keeps its bytes, every change
// stays unsaved, and only the undo and redo steps are gone, as after any save.
#include "pdl/adp/document/Document.h"
#include "pdl/adp/document/ObjectReferences.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/adp/DamagedReads.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"

#include "CEL/Progress.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/document/LoadPart.h"
#include "pdl/cos/document/SavePart.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/xref/CRTEntry.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/File.h"
#include "pdl/io/TempFile.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// Compresses a stream that a save writes, by the target's policy; data that
// the encoder finds damaged (an image whose entries do not describe it) is
// kept as it is, as readers take it.
void EncodeForSave(const COS::Document& target, COS::Object& stream, const COS::ObjectSource* source)
{
    try {
        COS::Document::SavePart::Of(target).EncodeIndirectObject(stream, source, false);
    } catch (const CEL::Errors& errors) {
        if (!COS::IsMissingOrDamaged(errors))
            throw;
    }
}

IO::Stream::Ptr NewWorkFile()
{
    return IO::Stream::Ptr(new IO::TempFile(L"adp", L"pdf"));
}

// A new file beside `stream` to rewrite it into, when it is a file on disk
// whose folder takes one; null otherwise.
boost::shared_ptr<IO::File> ReplacementFor(const IO::Stream::Ptr& stream)
{
    const IO::File* file = dynamic_cast<const IO::File*>(stream.get());
    if (!file)
        return boost::shared_ptr<IO::File>();
    try {
        return file->CreateReplacement();
    } catch (const CEL::Errors&) {
        // A folder that takes no new file: the rewrite goes through the
        // temporary-file area and a copy that keeps the former bytes.
        return boost::shared_ptr<IO::File>();
    }
}

// The form says it holds signatures, or must only be appended to: its
// earlier bytes are kept whatever else the save would prefer. A form that
// cannot be read may say so too: the save goes on as an update, with a
// warning, so that no signature is lost to a doubt.
bool KeepsEarlierRevisions(const Memory::SwapablePtr<Dictionary_Catalog>& catalog)
{
    if (catalog.IsEmpty())
        return false;
    Memory::SwapablePtr<Dictionary_InteractiveForm> form;
    try {
        const Memory::SwapablePtr<Dictionary_Catalog> read = catalog;
        form = read->AcroForm;
        return !form.IsEmpty() && (form->SigFlags & 3u) != 0;
    } catch (CEL::Errors& errors) {
        if (!IsDamageOf(errors, form))
            throw;
        COS::ReportWarning(errors);
        return true;
    }
}

// Emptying a target that received part of a file puts back the empty stream
// it was; a failure here leaves the caller's error to be reported.
void EmptyQuietly(const IO::Stream::Ptr& stream)
{
    try {
        stream->Resize(0, 0);
    } catch (...) {
    }
}

} // namespace

bool Document::IsModified() const
{
    if (!m_Stream || m_COSDocument->IsModified())
        return true;
    for (const Memory::ObjRepPtr& entry : m_Objects)
        if (entry.GetRef() && entry.GetRef()->m_Modified)
            return true;
    if (m_SecurityHandler != m_SavedSecurityHandler || m_RewritePending || m_COSDocument->IsRepaired())
        return true;
    // A finished revision that could not be put into the source stream yet.
    return m_WorkStream != m_Stream;
}

bool Document::IsEncrypted() const
{
    return static_cast<bool>(m_SecurityHandler);
}

std::uint32_t Document::GetPermissions() const
{
    if (!m_SecurityHandler)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // The standard handler is the only kind there is; another class of
    // handler cannot answer (std::bad_cast).
    return dynamic_cast<const COS::StandardSecurityHandler&>(*m_SecurityHandler).GetPermissions();
}

bool Document::EncryptDecrypt(COS::SecurityHandler::Ptr handler)
{
    // Handlers are compared as objects: a new one with the same passwords is
    // a change too.
    if (handler == m_SecurityHandler)
        return false;
    m_SecurityHandler = handler;
    return true;
}

COS::SigStatus Document::SigValidate(Memory::SwapablePtr<Dictionary_Signature> signature,
                                     CEL::ProgressMonitor* monitor) const
{
    if (signature.IsEmpty())
        return COS::SigStatus();
    const COS::ConstObjectPtr dictionary = signature->SaveSerialize();
    COS::SigStatus status = m_COSDocument->SigValidate(*dictionary, monitor);
    // Signed bytes that match a file about to change do not cover the document.
    if (IsModified())
        status.coversWholeFile = false;
    return status;
}

std::vector<COS::SigCertID> Document::SigListCertificates() const
{
    return m_COSDocument->SigListCertificates();
}

bool Document::SigCheckCertificate(const COS::SigCertSel& selection) const
{
    return m_COSDocument->SigCheckCertificate(selection);
}

void Document::SetSignParams(const COS::ObjID& signatureID, const COS::SigCertSel& selection)
{
    m_COSDocument->SetSignParams(signatureID, selection);
}

void Document::Save(CEL::ProgressMonitor* monitor)
{
    if (!m_Stream)
        PDL_THROW(ERR_NOT_INITIALIZED);
    if (m_Stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    if (!m_COSDocument)
        PDL_THROW(ERR_INCONSISTENCY);
    // Taken before the steps are dropped: a failure here changes nothing.
    SavePoint point = TakeSavePoint();
    m_UndoSnapshots.clear();
    m_RedoSnapshots.clear();
    const COS::Filter::FlateEncodeScope compression;

    COS::ObjID signatureID;
    COS::SigCertSel selection;
    try {
        // An update in place writes what changed and reads nothing else:
        // damage in an object no read has met stays in the file as it was,
        // as peers read it before; a repair met so far, by the open or a
        // read, rewrites the file whole.
        const bool handlerChanged = m_SecurityHandler != m_SavedSecurityHandler;
        if (SaveRewritesWhole()) {
            m_COSDocument->GetSignParams(signatureID, selection);
            ReWriteCOSDoc(m_Stream, signatureID, selection, monitor);
            // A pending rewrite survives one made for a new handler, so the
            // next save rewrites again.
            if (handlerChanged)
                m_SavedSecurityHandler = m_SecurityHandler;
            else
                m_RewritePending = false;
        } else if (m_WorkStream == m_Stream) {
            SaveObjects(true, signatureID, selection, monitor);
        } else {
            // The low-level document works on a temporary copy (a former save
            // could not put its file in place): finish there, then publish.
            SaveObjects(true, signatureID, selection, monitor);
            point = TakeSavePoint();
            bool switched = false;
            Publish(*m_COSDocument, m_Stream, monitor, switched);
            m_WorkStream = m_Stream;
        }
    } catch (...) {
        Recover(point);
        throw;
    }
    DropLowLevelSnapshots();
}

bool Document::SaveRewritesWhole() const
{
    return m_SecurityHandler != m_SavedSecurityHandler || m_RewritePending ||
           (m_COSDocument && m_COSDocument->IsRepaired());
}

void Document::SaveTo(IO::Stream::Ptr target, CEL::ProgressMonitor* monitor)
{
    if (!target)
        PDL_THROW(ERR_WRONG_PARAM);
    if (target->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    if (!m_COSDocument)
        PDL_THROW(ERR_INCONSISTENCY);
    // Emptying its own stream first would destroy the file being saved.
    if (target == m_Stream || target == m_WorkStream)
        PDL_THROW(ERR_WRONG_PARAM);
    SavePoint point = TakeSavePoint();
    // An empty target is written directly; one with content is replaced only
    // by a finished file.
    const bool direct = target->GetLength() == 0;
    m_UndoSnapshots.clear();
    m_RedoSnapshots.clear();
    const COS::Filter::FlateEncodeScope compression;

    COS::ObjID signatureID;
    COS::SigCertSel selection;
    try {
        // Damage met only when an object is read is found now: an update
        // appended to it would keep it.
        COS::Document::LoadPart::Of(*m_COSDocument).FindRepairedObjects();
        const bool handlerChanged = m_SecurityHandler != m_SavedSecurityHandler;
        // A new file leaves out what was deleted, rather than carrying it in
        // the bytes before an update, unless signatures hold those bytes.
        const bool dropDeleted = m_COSDocument->StoredObjectFreed() && !KeepsEarlierRevisions(m_Catalog);
        if (handlerChanged || m_RewritePending || m_COSDocument->IsRepaired() || dropDeleted) {
            m_COSDocument->GetSignParams(signatureID, selection);
            ReWriteCOSDoc(target, signatureID, selection, monitor);
            if (handlerChanged)
                m_SavedSecurityHandler = m_SecurityHandler;
            else
                m_RewritePending = false;
        } else {
            // The current file followed by an incremental update.
            IO::Stream::Ptr work = target;
            if (!direct)
                work = m_WorkStream == m_Stream ? NewWorkFile() : m_WorkStream;
            if (work != m_WorkStream) {
                COS::Document::SavePart::Of(*m_COSDocument).SwitchStream(work, monitor);
                m_WorkStream = work;
            }
            SaveObjects(true, signatureID, selection, monitor);
            // A document without changes is the copy alone, which nothing
            // synced yet; after changes the file is synced already.
            if (direct)
                IO::FlushIfFile(*target);
            if (!direct) {
                point = TakeSavePoint();
                bool switched = false;
                Publish(*m_COSDocument, target, monitor, switched);
                m_WorkStream = target;
            }
        }
    } catch (...) {
        Recover(point);
        if (direct)
            EmptyQuietly(target);
        throw;
    }
    m_Stream = target;
    DropLowLevelSnapshots();
}

void Document::SaveObjects(bool encodeStreams, COS::ObjID& signatureID, COS::SigCertSel& selection,
                           CEL::ProgressMonitor* monitor)
{
    CEL::ProgressReporter progress(monitor, 0, static_cast<long long>(m_Objects.size()));
    progress.SetAbortionEnabled(false);
    // Entries stay modified, and stored copies stay, until the revision is
    // finished: a failure on the way leaves every change where it was.
    std::vector<Memory::ObjRepPtr> written;
    written.reserve(m_Objects.size());
    COS::Document::SavePart& save = COS::Document::SavePart::Of(*m_COSDocument);
    std::string text;
    long long position = 0;
    // Serializing may add entries (at the end: they are clean) or unload
    // others; list iterators stay valid.
    for (ObjectCollection::iterator it = m_Objects.begin(); it != m_Objects.end(); ++it) {
        Memory::SwapableRef* record = it->GetRef();
        if (!record || !record->m_ObjID.IsValid())
            PDL_THROW(ERR_MM_GENERAL_FAILURE);
        if (record->m_Modified) {
            if (!WriteStoredText(*m_COSDocument, *record, text)) {
                const COS::ObjectPtr object = ModifiedForm(*record);
                if (encodeStreams && object->type == COS::Object::Stream && !m_RawCopies.count(record->m_ObjID))
                    EncodeForSave(*m_COSDocument, *object, this);
                // What the object's filter entries name is read as this
                // document holds it: it may be a new object written later.
                save.WriteIndirectObject(record->m_ObjID, *object, this);
            }
            written.push_back(*it);
        }
        progress.SetProgress(++position);
    }
    // Finishing carries the signing request out and then forgets it.
    m_COSDocument->GetSignParams(signatureID, selection);
    save.Finalize(monitor);
    m_WorkStreamFinished = true;

    MarkSaved(written, signatureID);
    // The update holds the changed forms: a later change of the same
    // objects notes what these name.
    m_EditedSources.clear();
}

bool Document::WriteStoredText(COS::Document& target, const Memory::SwapableRef& record, std::string& text) const
{
    COS::TempStore::Form form = COS::TempStore::Form::Object;
    if (record.m_Object || !m_TempStore.ReadWrittenText(record.m_ObjID, text, form))
        return false;
    COS::Document::SavePart& save = COS::Document::SavePart::Of(target);
    return form == COS::TempStore::Form::Stream ? save.WriteIndirectStreamText(record.m_ObjID, text)
                                                : save.WriteIndirectObjectText(record.m_ObjID, text);
}

void Document::MarkSaved(const std::vector<Memory::ObjRepPtr>& written, const COS::ObjID& signatureID)
{
    // The revision is finished: nothing here may fail, or a recovery would
    // take back a save that succeeded.
    ++m_CleanedCount;
    // Every change is saved: the raw copies are the file's now.
    m_RawCopies.clear();
    // Unloaded meanwhile, or never loaded: the file now holds its form. When
    // those are all the store holds (the usual case), it is emptied at once.
    std::size_t stored = 0;
    for (const Memory::ObjRepPtr& entry : written) {
        const Memory::SwapableRef& record = *entry.GetRef();
        if (!record.m_Object && m_TempStore.CheckIfIndirectObjectExists(record.m_ObjID))
            ++stored;
    }
    const bool all = stored == m_TempStore.Count();
    if (all)
        m_TempStore.Clear();
    for (const Memory::ObjRepPtr& entry : written) {
        Memory::SwapableRef& record = *entry.GetRef();
        if (!all && !record.m_Object)
            DropStoredForm(record.m_ObjID);
        record.m_Modified = false;
    }
    if (signatureID.objNo == 0)
        return;
    // The signed dictionary is read again from the file, with its byte ranges
    // and contents filled in. Every record was checked while writing.
    for (const Memory::ObjRepPtr& entry : m_Objects) {
        Memory::SwapableRef* record = entry.GetRef();
        if (record && record->m_ObjID == signatureID && record->m_Object) {
            DropViews(signatureID);
            Unload(*record);
            break;
        }
    }
}

void Document::ReWriteCOSDoc(IO::Stream::Ptr target, const COS::ObjID& signatureID,
                             const COS::SigCertSel& selection, CEL::ProgressMonitor* monitor)
{
    const COS::Document& current = *m_COSDocument;
    const COS::ObjID catalogID = current.GetCatalogObjID();
    const COS::ObjID docInfoID = current.GetDocInfoObjID();

    // Objects that were numbered but never given content have no form to
    // copy; a finished save would have freed them.
    std::vector<COS::ObjID> all;
    current.GetExistingIndirectObjects(all, 0, 0);
    std::vector<COS::ObjID> ids;
    ids.reserve(all.size());
    for (const COS::ObjID& id : all) {
        const ObjectCollection::const_iterator it = FindEntry(id, ERR_MM_GENERAL_FAILURE);
        const bool modified = it != m_Objects.end() && it->GetRef()->m_Modified;
        const COS::CRTEntry& entry = current.CRTGetObjEntry(id);
        const bool written = entry.m_Container != 0 || entry.m_Position != 0;
        if (modified || written || id == catalogID || id == docInfoID)
            ids.push_back(id);
    }
    // Objects left out as unreachable that hold unsaved changes count as
    // saved once the new file stands: nothing refers to them any more.
    std::vector<Memory::ObjRepPtr> dropped;
    if (m_DropUnreachable)
        ids = ReachableIDs(ids, catalogID, docInfoID, dropped);
    else if (!m_EditedNames.empty())
        ids = ReachableIDs(ids, catalogID, docInfoID, dropped, true);

    // The new file is finished before it replaces anything: in an empty target
    // directly; for the source, in a new file beside it that a rename puts in
    // its place; otherwise in a temporary file first.
    const bool direct = target->GetLength() == 0;
    const boost::shared_ptr<IO::File> replacement =
        direct || target != m_Stream ? boost::shared_ptr<IO::File>() : ReplacementFor(target);
    const IO::Stream::Ptr work = direct ? target : replacement ? IO::Stream::Ptr(replacement) : NewWorkFile();
    std::vector<Memory::ObjRepPtr> written;
    boost::shared_ptr<COS::Document> rewritten;
    try {
        // Objects that cannot be read are known only once met: a pass that
        // meets new ones is made again without them, so that references to
        // them become null. A second pass that still meets others leaves
        // their numbers free, which readers take as null as well.
        ObjIDSet unreadable;
        for (int pass = 0;; ++pass) {
            const std::size_t known = unreadable.size();
            if (pass > 0) {
                rewritten.reset();
                work->Resize(0, 0);
            }
            rewritten = RewritePass(work, ids, signatureID, selection, unreadable, written, monitor);
            if (unreadable.size() == known || pass == 1)
                break;
        }
        COS::Document::SavePart::Of(*rewritten).Finalize(monitor);
        if (replacement) {
            replacement->ReplaceOriginal();
        } else if (!direct) {
            bool switched = false;
            Publish(*rewritten, target, monitor, switched);
        }
    } catch (...) {
        if (direct)
            EmptyQuietly(target);
        throw;
    }

    // The new low-level document replaces the old one, whose working file
    // goes with it; every object keeps its number, so entries and handles
    // stay valid. A replaced source is now the new file.
    m_COSDocument = rewritten;
    if (replacement)
        m_Stream = replacement;
    m_WorkStream = replacement ? IO::Stream::Ptr(replacement) : target;
    m_WorkStreamFinished = true;
    written.insert(written.end(), dropped.begin(), dropped.end());
    m_DropUnreachable = false;
    // The new file holds the current forms: what edits leave from now on is
    // told from there.
    m_EditedSources.clear();
    m_EditedNames.clear();
    MarkSaved(written, signatureID);
}

Document::ObjIDSet Document::Reachable(const std::vector<COS::ObjID>& roots, const ObjIDSet& barriers) const
{
    ObjIDSet reached;
    WalkReferences(
        roots,
        [&](const COS::ObjID& id) { return id.IsValid() && !barriers.count(id) && reached.insert(id).second; },
        [] { return false; });
    return reached;
}

void Document::DropReached(const std::vector<COS::ObjID>& roots, const ObjIDSet& barriers, ObjIDSet& candidates,
                           const COS::TextPlaces& barrierPlaces) const
{
    if (candidates.empty())
        return;
    bool skipCopies = !m_CopyRuns.empty();
    for (const COS::ObjID& id : candidates)
        skipCopies = skipCopies && !IsUnchangedCopy(id);
    // What nothing else names is left out of the walk, which then ends as
    // soon as it has met the rest, or is not taken at all.
    const ObjIDSet aside = m_ReachShortcut && !barrierPlaces.empty()
                               ? NamedOnlyAmong(roots, barriers, barrierPlaces, candidates)
                               : ObjIDSet();
    for (const COS::ObjID& id : aside)
        candidates.erase(id);
    if (!candidates.empty())
        WalkForCandidates(roots, barriers, skipCopies, candidates);
    candidates.insert(aside.begin(), aside.end());
}

void Document::WalkForCandidates(const std::vector<COS::ObjID>& roots, const ObjIDSet& barriers, bool skipCopies,
                                 ObjIDSet& candidates) const
{
    // The walk passes over the unchanged copies and starts also from what
    // they refer to outside them: what is reached is what the whole walk
    // reaches outside the copies, or more (an object reached only through
    // a barrier stays), never less.
    std::vector<COS::ObjID> starts = roots;
    if (skipCopies)
        starts.insert(starts.end(), m_CopiesOutside.begin(), m_CopiesOutside.end());
    ObjIDSet reached;
    WalkReferences(
        starts,
        [&](const COS::ObjID& id) {
            if (!id.IsValid() || barriers.count(id) || (skipCopies && IsUnchangedCopy(id)) ||
                !reached.insert(id).second)
                return false;
            candidates.erase(id);
            return true;
        },
        [&] { return candidates.empty(); });
}

std::vector<COS::ObjID> Document::ReachableIDs(const std::vector<COS::ObjID>& ids, const COS::ObjID& catalogID,
                                              const COS::ObjID& docInfoID, std::vector<Memory::ObjRepPtr>& dropped,
                                              bool leftBehindOnly)
{
    const ObjIDSet reached = Reachable({catalogID, docInfoID}, ObjIDSet());
    // What the objects left behind reach stays only where the roots reach
    // it too; an object the file held unreachable and that no edit touched
    // is none of them.
    ObjIDSet left;
    if (leftBehindOnly) {
        std::vector<COS::ObjID> starts;
        for (const auto& edited : m_EditedNames) {
            if (reached.count(edited.first) == 0 && m_COSDocument->CheckIfIndirectObjectExists(edited.first))
                continue;
            for (const COS::ObjID& id : edited.second)
                if (reached.count(id) == 0 && id != catalogID && id != docInfoID)
                    starts.push_back(id);
        }
        // A changed object that the walk meets is left behind too: what it
        // named before is walked from as well.
        std::vector<COS::ObjID> met;
        while (!starts.empty()) {
            WalkReferences(
                starts,
                [&](const COS::ObjID& id) {
                    if (!id.IsValid() || reached.count(id) != 0 || !left.insert(id).second)
                        return false;
                    met.push_back(id);
                    return true;
                },
                [] { return false; });
            starts.clear();
            for (const COS::ObjID& id : met) {
                const auto edited = m_EditedNames.find(id);
                if (edited == m_EditedNames.end() || !m_COSDocument->CheckIfIndirectObjectExists(id))
                    continue;
                for (const COS::ObjID& named : edited->second)
                    if (named.IsValid() && reached.count(named) == 0 && left.count(named) == 0)
                        starts.push_back(named);
            }
            met.clear();
        }
    }
    std::vector<COS::ObjID> kept;
    kept.reserve(ids.size());
    for (const COS::ObjID& id : ids) {
        if (leftBehindOnly ? left.count(id) == 0 : reached.count(id) != 0) {
            kept.push_back(id);
            continue;
        }
        const ObjectCollection::iterator it = FindEntry(id, ERR_MM_GENERAL_FAILURE);
        if (it != m_Objects.end() && it->GetRef()->m_Modified)
            dropped.push_back(*it);
    }
    return kept;
}

void Document::NoteSourceEdit(const COS::ObjID& id)
{
    if (!id.IsValid() || !m_COSDocument || !m_EditedSources.insert(id).second)
        return;
    if (!m_COSDocument->CheckIfIndirectObjectExists(id))
        return;
    const COS::CRTEntry& entry = m_COSDocument->CRTGetObjEntry(id);
    if (entry.m_Container == 0 && entry.m_Position == 0)
        return;
    COS::ObjectPtr object;
    try {
        object = m_COSDocument->ReadIndirectObjectSkeleton(id);
    } catch (const CEL::Errors&) {
        // What cannot be read names nothing a walk would have met.
        return;
    }
    if (!object)
        return;
    std::vector<COS::ObjID>& names = m_EditedNames[id];
    const auto name = [&names](const COS::ObjID& named) {
        if (named.IsValid())
            names.push_back(named);
    };
    ForEachReference(*object, name);
}

boost::shared_ptr<COS::Document> Document::RewritePass(const IO::Stream::Ptr& work,
                                                       const std::vector<COS::ObjID>& ids,
                                                       const COS::ObjID& signatureID,
                                                       const COS::SigCertSel& selection, ObjIDSet& unreadable,
                                                       std::vector<Memory::ObjRepPtr>& written,
                                                       CEL::ProgressMonitor* monitor)
{
    const COS::Document& current = *m_COSDocument;
    const COS::ObjID catalogID = current.GetCatalogObjID();
    const COS::ObjID docInfoID = current.GetDocInfoObjID();
    std::string firstID, secondID;
    current.GetID(firstID, secondID);
    // A second identifier without a first (qpdf writes [() <...>] when it
    // rewrites a file encrypted without identifiers) is taken as none: the
    // new file keeps such an encryption without identifiers, as its key was
    // made, and gets identifiers of its own otherwise.
    if (firstID.empty())
        secondID.clear();
    COS::PDFFormat format;
    format.Version = 7;
    format.CRTStream = true;
    format.Compressed = true;
    const boost::shared_ptr<COS::Document> rewritten(new COS::Document(
        work, false, format, m_SecurityHandler, catalogID, docInfoID, firstID, secondID, m_UndoLimit,
        LowLevelOptions()));
    // The objects keep their numbers, and the numbers of those left out
    // stay free: the text of a changed object may still name one, and so
    // may a typed object that a later edit writes again. The object
    // streams of this save, and objects made after it, take new numbers.
    rewritten->CRTHandOutFrom(current.GetCRT().NumbersEnd());
    COS::Document::SavePart& save = COS::Document::SavePart::Of(*rewritten);
    // With objects left out, what refers to them refers to nothing.
    const bool dropping = !unreadable.empty();
    written.clear();
    const bool copyBytes = !current.IsEncrypted() && !m_SecurityHandler;
    // The offsets of the objects in the file, sorted, made for the first
    // object that cannot be read.
    std::vector<std::int64_t> offsets;
    const auto nextOffset = [&](const COS::ObjID& id) -> std::int64_t {
        if (offsets.empty()) {
            for (const COS::ObjID& listed : ids) {
                const COS::CRTEntry& entry = current.CRTGetObjEntry(listed);
                if (entry.m_Container == 0 && entry.m_Position != 0)
                    offsets.push_back(entry.GetOffset());
            }
            std::sort(offsets.begin(), offsets.end());
        }
        const auto next = std::upper_bound(offsets.begin(), offsets.end(), current.CRTGetObjEntry(id).GetOffset());
        return next == offsets.end() ? -1 : *next;
    };

    std::string text;
    CEL::ProgressReporter progress(monitor, 0, static_cast<long long>(ids.size()));
    progress.SetAbortionEnabled(false);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The new document holds the catalog and the information
        // dictionary under their ids already.
        if (ids[i] != catalogID && ids[i] != docInfoID && unreadable.count(ids[i]) == 0)
            rewritten->CreateIndirectObject(ids[i]);
        progress.SetProgress(static_cast<long long>(i + 1));
    }
    if (signatureID.objNo != 0)
        rewritten->SetSignParams(signatureID, selection);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        progress.SetProgress(static_cast<long long>(i + 1));
        if (unreadable.count(ids[i]) != 0)
            continue;
        const ObjectCollection::iterator it = FindEntry(ids[i], ERR_MM_GENERAL_FAILURE);
        const bool modified = it != m_Objects.end() && it->GetRef()->m_Modified;
        // Changed objects in their current form, the others as the file has
        // them (stream data still encoded).
        COS::ObjectPtr object;
        if (modified && !dropping && WriteStoredText(*rewritten, *it->GetRef(), text)) {
            written.push_back(*it);
            continue;
        }
        if (modified) {
            object = ModifiedForm(*it->GetRef());
        } else {
            CEL::Errors warning;
            try {
                object = current.ReadIndirectObject(ids[i]);
            } catch (const CEL::Errors& errors) {
                if (!COS::IsMissingOrDamaged(errors))
                    throw;
                warning = errors;
            }
            // A reference is no value an object can be written with.
            if (!object || object->type == COS::Object::Reference) {
                PDL_ADD_BACK(warning, ERR_PDF_OBJECT_DAMAGED, ids[i].objNo, ids[i].genNo);
                COS::ReportWarning(warning);
                // What cannot be read is written as it was read, where its
                // bytes keep their meaning: in files encrypted neither before
                // nor after. Each object's bytes end before the next one's.
                std::string bytes;
                if (copyBytes && ids[i] != signatureID &&
                    current.ReadIndirectObjectBytes(ids[i], nextOffset(ids[i]), bytes)) {
                    save.WriteIndirectObjectBytes(ids[i], bytes);
                    continue;
                }
                unreadable.insert(ids[i]);
                continue;
            }
        }
        if (object->type == COS::Object::Stream && !(modified && m_RawCopies.count(ids[i])))
            EncodeForSave(current, *object, this);
        if (dropping)
            rewritten->RemoveBrokenReferences(*object);
        // The new document holds only what it has written so far: what the
        // object's filter entries name is read from this one. The read of an
        // unchanged object dropped its references to nothing (and those to
        // objects left out, above); what it keeps names objects that the new
        // file holds too, or, in an object the file held unreachable, numbers
        // that stay free.
        save.WriteIndirectObject(ids[i], *object, this, modified);
        if (modified)
            written.push_back(*it);
    }
    return rewritten;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
