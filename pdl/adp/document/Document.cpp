#include "pdl/adp/document/Document.h"

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"

#include "CEL/Progress.h"
#include "pdl/adp/document/Init.h"
#include "pdl/adp/document/SnapshotSynchronizer.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/document/Document.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/TempFile.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

CEL::Errors WrongParam(const char* function, unsigned line)
{
    return CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ERR_WRONG_PARAM)), function, line);
}

} // namespace

Document::Document(std::size_t undoLimit)
    : m_TimeStamp(0), m_UndoLimit(undoLimit), m_SnapshotSynchronizer(nullptr), m_RewritePending(false)
{
    COS::PDFFormat format;
    format.Version = 7;
    format.CRTStream = true;
    format.Compressed = true;
    const IO::Stream::Ptr file(new IO::TempFile(L"adp", L"pdf"));
    m_COSDocument.reset(new COS::Document(file, false, format, COS::SecurityHandler::Ptr(), COS::ObjID(),
                                          COS::ObjID(), std::string(), std::string(), undoLimit,
                                          LowLevelOptions()));
    m_WorkStream = file;
    MakeRootEntries(nullptr);
    RegisterDocument();
}

Document::Document(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, std::size_t undoLimit,
                   CEL::ProgressMonitor* monitor)
    : m_TimeStamp(0), m_Stream(stream), m_UndoLimit(undoLimit), m_SnapshotSynchronizer(nullptr),
      m_RewritePending(false)
{
    m_COSDocument.reset(new COS::Document(stream, false, handler, undoLimit, LowLevelOptions(), monitor));
    m_WorkStream = stream;
    m_WorkStreamFinished = true;
    if (handler && m_COSDocument->IsEncrypted()) {
        m_SavedSecurityHandler = handler;
        m_SecurityHandler = handler;
    }
    MakeRootEntries(monitor);
    RegisterDocument();
}

COS::Options Document::LowLevelOptions()
{
    COS::Options options;
    options.CacheObjectStreams = true;
    options.ReuseFreeNumbers = true;
    options.ObjectsPerStream = 200;
    return options;
}

Document::~Document()
{
    try {
        UnregisterDocument();
    } catch (...) {
        // A registered document always finds the layer started; nothing to
        // report from a destructor.
    }
    m_Loaded.Clear();
    m_LoadedIdle.Clear();
    for (Memory::ObjRepPtr& entry : m_Objects)
        if (Memory::SwapableRef* ref = entry.GetRef())
            Unload(*ref);
    for (auto& views : m_Views)
        for (Memory::RefPtr& view : views.second)
            Unload(*view.GetRef());
}

void Document::MakeRootEntries(CEL::ProgressMonitor* monitor)
{
    // The other entries come into being when an object is first asked for
    // (GetObjectPtr), so opening reads no object and walks no table. A monitor
    // still gets its one chance to cancel the opening here.
    CEL::ProgressReporter reporter(monitor, 0, 1);
    reporter.SetProgress(1);
    m_Catalog = GetObjectPtr(COS::ConstObjectPtr(new COS::Object(m_COSDocument->GetCatalogObjID())));
    m_DocInfo = GetObjectPtr(COS::ConstObjectPtr(new COS::Object(m_COSDocument->GetDocInfoObjID())));
}

Document::ObjectCollection::iterator Document::AppendEntry(const Memory::ObjRepPtr& entry)
{
    const COS::ObjID id = entry.GetRef()->m_ObjID;
    const ObjectCollection::iterator it = m_Objects.insert(m_Objects.end(), entry);
    try {
        m_Index.emplace(id, it);
    } catch (...) {
        m_Objects.erase(it);
        throw;
    }
    entry.GetRef()->m_Order = ++m_EntryOrder;
    return it;
}

Document::ObjectCollection::iterator Document::FindEntry(const COS::ObjID& id, PDL::ErrorCode noRecord)
{
    const auto found = m_Index.find(id);
    if (found == m_Index.end())
        return m_Objects.end();
    if (!found->second->GetRef())
        PDL_THROW(noRecord);
    return found->second;
}

Document::ObjectCollection::const_iterator Document::FindEntry(const COS::ObjID& id,
                                                               PDL::ErrorCode noRecord) const
{
    return const_cast<Document*>(this)->FindEntry(id, noRecord);
}

Memory::ObjRepPtr Document::GetObjectPtr(const COS::ConstObjectPtr& reference)
{
    if (!reference || reference->type != COS::Object::Reference)
        return Memory::ObjRepPtr();
    const ObjectCollection::iterator it = FindEntry(reference->id, ERR_INCONSISTENCY);
    if (it != m_Objects.end())
        return *it;
    return *AppendEntry(Memory::ObjRepPtr(this, reference->id));
}

Memory::ObjRepPtr Document::GetObjectPtr(const COS::ObjID& id) const
{
    const ObjectCollection::const_iterator it = FindEntry(id, ERR_MM_INCONSISTENCY);
    if (it != m_Objects.end())
        return *it;
    // An object of the file that nothing has asked for yet: its entry is made
    // now, as it would have been at its first reference. Entries belong to
    // the document's own bookkeeping, not to its visible state.
    if (!m_COSDocument->CheckIfIndirectObjectExists(id))
        PDL_THROW(ERR_MM_INCONSISTENCY);
    Document& self = const_cast<Document&>(*this);
    return *self.AppendEntry(Memory::ObjRepPtr(&self, id));
}

COS::ObjectPtr Document::ModifiedForm(Memory::SwapableRef& record) const
{
    if (!record.m_Object)
        return m_TempStore.ReadIndirectObject(record.m_ObjID, false);
    return SerializePinned(record);
}

void Document::DecodeStream(COS::Object& object) const
{
    if (object.type == COS::Object::Stream)
        m_COSDocument->DecodeIndirectObject(object, &m_CurrentForms);
}

COS::ObjectPtr Document::CurrentForms::ReadIndirectObject(const COS::ObjID& id) const
{
    return m_Document.GetCOSObject(id, false);
}

void Document::CurrentForms::OnStreamLengthRepaired() const { m_Document.m_COSDocument->OnStreamLengthRepaired(); }

void Document::CurrentForms::OnSyntaxRepaired() const { m_Document.m_COSDocument->OnSyntaxRepaired(); }

CEL::Errors Document::GetCOSObject(const COS::Object& reference, COS::ObjectPtr& out) const
{
    if (reference.type != COS::Object::Reference)
        return WrongParam(__PRETTY_FUNCTION__, __LINE__);
    const ObjectCollection::const_iterator it = FindEntry(reference.id, ERR_MM_GENERAL_FAILURE);
    const bool modified = it != m_Objects.end() && it->GetRef()->m_Modified;
    COS::ObjectPtr object = modified ? ModifiedForm(*it->GetRef()) : COS::ObjectPtr();
    try {
        if (!modified)
            object = m_COSDocument->ReadIndirectObject(reference.id);
        // A changed stream whose data was never read still holds it encoded.
        DecodeStream(*object);
    } catch (const CEL::Errors& errors) {
        return errors;
    }
    out = object;
    return CEL::Errors();
}

COS::ObjectPtr Document::GetCOSObject(const COS::ObjID& id, bool decode) const
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    const ObjectCollection::const_iterator it = FindEntry(id, ERR_MM_GENERAL_FAILURE);
    COS::ObjectPtr object;
    if (it != m_Objects.end() && it->GetRef()->m_Modified)
        object = ModifiedForm(*it->GetRef());
    else
        object = m_COSDocument->ReadIndirectObject(id);
    if (decode)
        DecodeStream(*object);
    return object;
}

void Document::SetObjectStreamsWide(bool wide) const
{
    m_COSDocument->SetObjectStreamsWide(wide);
}

bool Document::IsPlainPageInFile(const COS::ObjID& id) const
{
    if (!id.IsValid())
        return false;
    const ObjectCollection::const_iterator it = FindEntry(id, ERR_MM_GENERAL_FAILURE);
    if (it != m_Objects.end() && it->GetRef()->m_Modified)
        return false;
    return m_COSDocument->IsPlainPageInFile(id);
}

bool Document::IsPlainStreamInFile(const COS::ObjID& id) const
{
    // Looks that tell no stream before the later ones are spared.
    static const unsigned kUntoldLooks = 8;
    if (m_StreamLooksTold.load(std::memory_order_relaxed) == 0 &&
        m_StreamLooksUntold.load(std::memory_order_relaxed) >= kUntoldLooks)
        return false;
    if (!id.IsValid())
        return false;
    const ObjectCollection::const_iterator it = FindEntry(id, ERR_MM_GENERAL_FAILURE);
    if (it != m_Objects.end() && it->GetRef()->m_Modified)
        return false;
    const bool told = m_COSDocument->IsPlainStreamInFile(id);
    (told ? m_StreamLooksTold : m_StreamLooksUntold).fetch_add(1, std::memory_order_relaxed);
    return told;
}

COS::ObjectPtr Document::GetObject(const COS::ObjID& id) const
{
    return GetCOSObject(id, true);
}

COS::ObjectPtr Document::ReadIndirectObject(const COS::ObjID& id) const
{
    return GetObject(id);
}

CEL::Errors Document::GetCOSObjectSkeleton(const COS::ObjID& id, COS::ObjectPtr& out) const
{
    const ObjectCollection::const_iterator it = FindEntry(id, ERR_MM_INCONSISTENCY);
    if (it != m_Objects.end() && it->GetRef()->m_Modified)
        out = ModifiedForm(*it->GetRef());
    else
        out = m_COSDocument->ReadIndirectObjectSkeleton(id);
    return CEL::Errors();
}

CEL::Errors Document::GetCOSObjectSkeleton(const COS::Object& reference, COS::ObjectPtr& out) const
{
    if (reference.type != COS::Object::Reference)
        return WrongParam(__PRETTY_FUNCTION__, __LINE__);
    return GetCOSObjectSkeleton(reference.id, out);
}

void Document::AddNewObject(const Memory::SwapablePtrBase& handle)
{
    if (handle.GetObjID().objNo != 0)
        PDL_THROW(ERR_WRONG_PARAM);
    const COS::ObjID id = NewObjectID();
    // The list node and the index slot come first, so that a failure cannot
    // leave an indirect record without its entry.
    ObjectCollection node(1);
    const ObjectCollection::iterator it = node.begin();
    const auto slot = m_Index.emplace(id, it).first;
    // The direct object the record holds becomes a loaded indirect one: it is
    // queued first, so that only the record's change can follow, which fails
    // before it changes anything.
    Memory::SwapableRef* record = handle.GetRef();
    bool queued = false;
    try {
        record->m_Order = m_EntryOrder + 1;
        if (record->m_Object) {
            NoteLoaded(*record, *record->m_Object);
            queued = true;
        }
        *it = Memory::ObjRepPtr(this, id, handle);
    } catch (...) {
        if (queued)
            Unqueue(*record);
        m_Index.erase(slot);
        throw;
    }
    ++m_EntryOrder;
    m_Objects.splice(m_Objects.end(), node);
    BackupObject(it->GetRef(), ObjectOperation::Added);
}

COS::ObjID Document::AddNewObject()
{
    const COS::ObjID id = NewObjectID();
    const ObjectCollection::iterator it = AppendEntry(Memory::ObjRepPtr(this, id));
    BackupObject(it->GetRef(), ObjectOperation::Added);
    return id;
}

COS::ObjID Document::NewObjectID()
{
    // Each pass takes a new number, and only numbers of held entries are
    // passed over: at most one pass per entry, and one more.
    for (std::size_t pass = 0; pass <= m_Index.size(); ++pass) {
        const COS::ObjID id = m_COSDocument->CreateIndirectObject();
        if (DropStaleEntry(id))
            return id;
    }
    PDL_THROW(ERR_MM_INCONSISTENCY);
}

bool Document::DropStaleEntry(const COS::ObjID& id)
{
    const auto found = m_Index.find(id);
    if (found == m_Index.end())
        return true;
    // A reference met before the number was handed out made this entry for an
    // object that did not exist. Held by nobody else, it goes; held handles
    // keep the number, which stays in use for them (a dangling reference in
    // the file keeps naming what it named).
    const Memory::SwapableRef* record = found->second->GetRef();
    if (!record || record->m_RefCount != 1 || record->m_Object || record->m_Modified)
        return false;
    m_Objects.erase(found->second);
    m_Index.erase(found);
    return true;
}

void Document::DeleteObject(const Memory::SwapablePtrBase& handle)
{
    if (!handle.IsIndirect() || handle.GetRef()->m_Document != this)
        PDL_THROW(ERR_WRONG_PARAM);
    const COS::ObjID id = handle.GetObjID();
    // Noted while the file's form can still be read.
    NoteSourceEdit(id);
    m_COSDocument->DeleteIndirectObject(id);

    const ObjectCollection::iterator it = FindEntry(id, ERR_MM_INCONSISTENCY);
    if (it == m_Objects.end())
        PDL_THROW(ERR_OBJECT_NOT_FOUND, id.objNo);
    Memory::SwapableRef& record = *it->GetRef();
    BackupObject(&record, ObjectOperation::Deleted);
    DropViews(id);
    if (record.m_Object)
        Unload(record);
    else if (record.m_Modified)
        m_TempStore.DeleteIndirectObject(id);
    record.m_Modified = false;
    ++m_CleanedCount;
}

COS::PDFFormat Document::GetFormat() const
{
    if (!m_COSDocument)
        PDL_THROW(ERR_FILE_NOT_OPEN);
    return m_COSDocument->GetFormat();
}

void Document::RaiseVersion(PDFVersion version)
{
    if (!m_COSDocument)
        PDL_THROW(ERR_FILE_NOT_OPEN);
    m_COSDocument->RaiseVersion(version);
}

void Document::GetID(std::string& first, std::string& second) const
{
    m_COSDocument->GetID(first, second);
}

void Document::Rebuild(bool dropUnreachable)
{
    m_RewritePending = true;
    if (dropUnreachable)
        m_DropUnreachable = true;
}

void Document::SetSnapshotSynchronizer(SnapshotSynchronizer* synchronizer)
{
    m_SnapshotSynchronizer = synchronizer;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
