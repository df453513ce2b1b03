#include "pdl/cos/document/Document.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include <sys/random.h>
#include <unistd.h>

#include "pdl/cos/md5.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/Writer.h"
#include "pdl/cos/document/LoadPart.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/document/SavePart.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/save/ObjectWriter.h"
#include "pdl/cos/xref/CRTSnapshots.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/FileSystem.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

static_assert(Document::MaxObjNo == CrossRefTable::MaxObjNo, "the document's largest number is the table's");

namespace {

const char* const kVersionTexts[] = {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7"};
const PDFVersion kMaxVersion = 7;
const std::size_t kFileIDSize = 16;
const std::size_t kNewDocumentReserve = 5000;

// Whether the text is a version later than the newest known here: 1.8 and
// up, or 2.x.
bool IsLaterVersion(const std::string& text)
{
    if (text.size() < 3 || (text[0] != '1' && text[0] != '2') || text[1] != '.')
        return false;
    for (std::size_t i = 2; i < text.size(); ++i)
        if (!IsDigit(text[i]))
            return false;
    if (text[0] == '2')
        return true;
    const std::size_t digits = text.find_first_not_of('0', 2);
    return digits != std::string::npos && (text.size() - digits > 1 || text[digits] > '7');
}

// A file of a later version (PDF 1.8 or 2.x) is read, and written, as the
// newest version known here, with a warning.
PDFVersion ReadVersion(const std::string& text)
{
    if (IsLaterVersion(text)) {
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_INCOMPATIBLE_VERSION, text);
        ReportWarning(warning);
        return kMaxVersion;
    }
    return Document::GetVersionInt(text);
}

// The version the catalog's /Version (as the load part reads it) gives with
// a header of 1.4 or later.
PDFVersion CatalogVersion(const ConstObjectPtr& value, PDFVersion headerVersion, bool strict)
{
    if (!value || value->type == Object::Null)
        return headerVersion;
    if (value->type == Object::Name)
        return std::max(ReadVersion(value->text), headerVersion);
    if (strict)
        PDL_THROW(ERR_PDF_SYNTAX);
    return headerVersion;
}

// 32 unpredictable bytes from the kernel, else an MD5 mix of time, process,
// address and a counter. The C library's rand() is left alone.
std::string RandomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(&bytes[filled], count - filled, GRND_NONBLOCK);
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled == count)
        return bytes;

    static std::atomic<std::uint64_t> s_Counter(0);
    for (std::size_t at = 0; at < count; at += 16) {
        struct {
            std::int64_t clock;
            std::int64_t wall;
            std::uint64_t counter;
            std::int64_t pid;
            const void* address;
        } seed = {std::chrono::steady_clock::now().time_since_epoch().count(),
                  std::chrono::system_clock::now().time_since_epoch().count(), s_Counter.fetch_add(1),
                  static_cast<std::int64_t>(getpid()), &bytes};
        md5_context context;
        md5_init(&context);
        md5_append(&context, reinterpret_cast<const unsigned char*>(&seed), sizeof(seed));
        unsigned char digest[16];
        md5_finish(&context, digest);
        for (std::size_t i = 0; i < 16 && at + i < count; ++i)
            bytes[at + i] = static_cast<char>(digest[i]);
    }
    return bytes;
}

} // namespace

Document::Document(IO::Stream::Ptr stream, bool strict, const PDFFormat& format, SecurityHandler::Ptr handler,
                   ObjID catalogID, ObjID docInfoID, const std::string& firstID, const std::string& secondID,
                   std::size_t undoLimit, const Options& options)
    : m_Strict(strict),
      m_CatalogInFile(false),
      m_DocInfoInFile(false),
      m_Stream(stream),
      m_Format(format),
      m_DocumentID(0),
      m_Options(options),
      m_CRT(new CrossRefTable()),
      m_Snapshots(new CRTSnapshots(undoLimit, true)),
      m_Encryption(new EncryptionState(handler)),
      m_Writer(new ObjectWriter()),
      m_Read(new ReadPart(*this, *m_Writer)),
      m_Load(new LoadPart(*this, *m_Read)),
      m_Save(new SavePart(*this, *m_Writer, *m_Read, *m_Load))
{
    m_FileID[0] = firstID;
    m_FileID[1] = secondID;
    if (!m_Stream || m_Stream->IsReadOnly() || m_Stream->GetLength() != 0)
        PDL_THROW(ERR_WRONG_PARAM);

    m_CRT->Reserve(kNewDocumentReserve);
    m_DocumentID = GetDocumentID();
    try {
        m_Stream->PutChars(m_Stream->GetLength(), std::string("%PDF-"));
        m_Stream->PutChars(m_Stream->GetLength(), GetVersionStr(m_Format.Version));
        m_Stream->PutChars(m_Stream->GetLength(), kHeaderTail, sizeof(kHeaderTail) - 1);

        m_CRT->AddEntry(CRTEntry(ObjID(0, 65535), 0, 0, false, true), false);

        // Identifiers of another length than 16 bytes come from files that
        // are rewritten: they are kept, since the first one keys the
        // encryption; so is the lack of them where it keyed the encryption
        // kept (an encrypted file without a readable /ID). Only a second
        // identifier without a first is refused.
        const SecurityHandler::Ptr& handler = m_Encryption->GetHandler();
        if (m_FileID[0].empty() && !m_FileID[1].empty())
            PDL_THROW(ERR_WRONG_PARAM);
        if (m_FileID[0].empty() && !(handler && handler->KeepsOpenedEncryption("")))
            GenerateFileIDs();

        if (m_Encryption->GetHandler())
            m_Encryption->SetUpNew(m_Format.Version, m_FileID[0], m_FileID[1]);

        if (catalogID.IsValid()) {
            CRTGetFreeEntry(catalogID);
            m_CatalogID = catalogID;
        } else {
            m_CatalogID = CRTGetFreeEntry(m_Options.ReuseFreeNumbers);
        }
        if (docInfoID.IsValid()) {
            CRTGetFreeEntry(docInfoID);
            m_DocInfoID = docInfoID;
        } else {
            m_DocInfoID = CRTGetFreeEntry(m_Options.ReuseFreeNumbers);
        }
    } catch (...) {
        ReleaseDocumentID();
        throw;
    }
}

Document::Document(IO::Stream::Ptr stream, bool strict, SecurityHandler::Ptr handler, std::size_t undoLimit,
                   const Options& options, CEL::ProgressMonitor* monitor)
    : m_Strict(strict),
      m_CatalogInFile(false),
      m_DocInfoInFile(false),
      m_Stream(stream),
      m_DocumentID(0),
      m_Options(options),
      m_CRT(new CrossRefTable()),
      m_Snapshots(new CRTSnapshots(undoLimit, false)),
      m_Encryption(new EncryptionState(handler)),
      m_Writer(new ObjectWriter()),
      m_Read(new ReadPart(*this, *m_Writer)),
      m_Load(new LoadPart(*this, *m_Read)),
      m_Save(new SavePart(*this, *m_Writer, *m_Read, *m_Load))
{
    if (!m_Stream)
        PDL_THROW(ERR_WRONG_PARAM);
    const std::int64_t length = m_Stream->GetLength();
    if (length <= 0)
        PDL_THROW(ERR_WRONG_PARAM);

    m_Opened = true;
    m_Opening = true;
    m_OpenedLength = length;
    m_DocumentID = GetDocumentID();
    try {
        // The first "%PDF-" anywhere counts: some producers put data before it.
        const std::int64_t header = m_Stream->FindString("%PDF-", 0, length - 1, IO::InputStream::Forward);
        if (header < 0)
            PDL_THROW_SAID(L"the file is not a PDF file: it has no PDF header (\"%PDF-\")", ERR_PDF_STRUCTURE);
        m_Writer->SetRewriteHeader(header > 0);
        // A header a few bytes into the file leaves no room for a new one at
        // its start, and readers disagree about such a file's offsets: some
        // count them from the header. An update appended to it would be lost
        // to those readers, so the file counts as repaired and a save writes
        // it anew, with its header at the start.
        if (header > 0 && header < kHeaderSize)
            m_Repaired = true;
        std::string versionText;
        m_Stream->GetChars(header + 5, 3, versionText);
        if ((versionText[0] != '1' && versionText[0] != '2') || versionText[1] != '.')
            PDL_THROW(ERR_PDF_SYNTAX);
        const PDFVersion headerVersion = ReadVersion(versionText);
        m_Format.Version = headerVersion;

        m_Load->CRTLoad(monitor);
        // A table that reads fine can still be wrong about every offset (bytes
        // added in front, line ends changed, offsets zeroed): then it is
        // rebuilt by scanning.
        if (!m_Strict && m_CRT->GetLastOffset() != -1 && m_CatalogID.IsValid() &&
            !m_Load->CatalogAndEncryptionReadable())
            m_Load->CRTReload(monitor);

        if (!m_CatalogID.IsValid())
            PDL_THROW(ERR_PDF_STRUCTURE);
        m_CatalogInFile = true;

        // The catalog's /Version counts only from a 1.4 header on. A repaired
        // encrypted file may hold its catalog in an object stream not yet
        // indexed: its version is then the header's.
        PDFVersion version = headerVersion;
        if (headerVersion >= kPDF14) {
            try {
                version = CatalogVersion(m_Load->CatalogVersionValue(), headerVersion, m_Strict);
            } catch (const CEL::Errors& errors) {
                if (!m_Load->HasPendingObjectStreams() || !IsMissingOrDamaged(errors))
                    throw;
            }
        }
        if (m_Format.CRTStream && version <= kPDF14)
            version = kPDF15;
        m_Format.Version = version;

        if (m_Encryption->IsEncrypted())
            m_Load->SetUpOpenedEncryption();
        m_Load->CRTIndexPendingObjectStreams();
        // A table that reads fine may still lead to no page tree (its entry
        // free, cut short or pointing elsewhere): the scan may find it.
        if (!m_Strict && m_CRT->GetLastOffset() != -1 && m_Load->CatalogLeadsNowhere()) {
            m_Load->CRTReload(monitor);
            m_Load->CRTIndexPendingObjectStreams();
        }
        m_CRT->SetRelocateOnRead(!m_Strict && m_CRT->GetLastOffset() != -1);

        // A catalog or an information dictionary that the trailer names and
        // the table lacks reads as an empty one; its number stays reserved
        // for it (or, when another object holds that number, it takes a new
        // one), so that no new object takes it and a save writes the
        // dictionary there. An information dictionary under the catalog's
        // number is none. The numbers kept for them are no change to a file
        // read through its own cross-reference data: the dictionaries are
        // written with the first save that has something to write. A
        // rebuilt table leaves the document modified, so that the next save
        // writes the repaired form.
        const bool modified = m_Snapshots->IsModified();
        // True for a dictionary the file holds.
        const auto keep = [this](ObjID& id) {
            if (m_CRT->Exists(id) || m_Load->HasPendingObjectStreams())
                return true;
            CEL::Errors warning;
            PDL_ADD_BACK(warning, ERR_PDF_OBJECT_DAMAGED, id.objNo);
            ReportWarning(warning);
            const CRTEntry* entry = m_CRT->FindNumber(id.objNo);
            if (m_CRT->IsHidden(id.objNo) || (entry && (entry->IsInUse() || entry->m_ID.genNo > id.genNo)))
                id = CRTGetFreeEntry(m_Options.ReuseFreeNumbers);
            else
                CRTGetFreeEntry(id);
            return false;
        };
        m_CatalogInFile = keep(m_CatalogID);
        if (m_DocInfoID.objNo == m_CatalogID.objNo)
            m_DocInfoID = ObjID();
        if (!m_DocInfoID.IsValid())
            m_DocInfoID = CRTGetFreeEntry(m_Options.ReuseFreeNumbers);
        else
            m_DocInfoInFile = keep(m_DocInfoID);
        if (!modified && m_CRT->GetLastOffset() != -1 && m_Snapshots->GetUndoSteps() == 0)
            m_Snapshots->Saved();
        m_Opening = false;
    } catch (...) {
        ReleaseDocumentID();
        throw;
    }
}

Document::~Document()
{
    ReleaseDocumentID();
}

void Document::ReleaseDocumentID()
{
    if (m_DocumentID != 0)
        COS::ReleaseDocumentID(m_DocumentID); // Common.h's, which the member hides
    m_DocumentID = 0;
}

std::string Document::GetVersionStr(PDFVersion version)
{
    if (version > kMaxVersion)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long>(version));
    return kVersionTexts[version];
}

PDFVersion Document::GetVersionInt(const std::string& text)
{
    for (PDFVersion v = 0; v <= kMaxVersion; ++v)
        if (text == kVersionTexts[v])
            return v;
    PDL_THROW(ERR_WRONG_PARAM, text);
}

void Document::RaiseVersion(PDFVersion version)
{
    if (version > m_Format.Version)
        m_Format.Version = version;
}

bool Document::IsEncrypted() const
{
    return m_Encryption->IsEncrypted();
}

void Document::OnStreamLengthRepaired() const
{
    m_Repaired = true;
}

const CrossRefTable& Document::GetCRT() const
{
    return *m_CRT;
}

const EncryptionState& Document::GetEncryption() const
{
    return *m_Encryption;
}

void Document::GetID(std::string& first, std::string& second) const
{
    first = m_FileID[0];
    second = m_FileID[1];
}

bool Document::CheckTrailerCatalog(const ConstObjectPtr& value) const
{
    return value && value->type == Object::Reference;
}

bool Document::CheckTrailerEncrypt(const ConstObjectPtr& value) const
{
    return !value || value->type == Object::Dictionary || value->type == Object::Reference;
}

bool Document::CheckTrailerInformation(const ConstObjectPtr& value) const
{
    return !value || value->type == Object::Reference;
}

bool Document::CheckTrailerID(const ConstObjectPtr& value) const
{
    if (!value)
        return true;
    // Producers write 16 bytes each, but identifiers of other lengths occur
    // and other readers take them: the first one keys the encryption whole.
    if (value->type != Object::Array || value->array.Size() != 2)
        return false;
    for (std::size_t i = 0; i < 2; ++i) {
        const ConstObjectPtr part = value->array[i];
        if (part->type != Object::String)
            return false;
    }
    return true;
}

ObjectPtr Document::CreateDefaultCatalogDict()
{
    ObjectPtr catalog(new Object());
    catalog->MakeDictionary();
    catalog->dictionary.Set("Type", ObjectPtr(new Object(std::string("Catalog"), true)));
    return catalog;
}

ObjectPtr Document::CreateDefaultDocInfoDict()
{
    ObjectPtr info(new Object());
    info->MakeDictionary();
    info->dictionary.Set("Producer", ObjectPtr(new Object(GetLibraryNameVersionString(), false)));
    return info;
}

void Document::GenerateFileIDs()
{
    const std::string bytes = RandomBytes(2 * kFileIDSize);
    m_FileID[0] = bytes.substr(0, kFileIDSize);
    m_FileID[1] = bytes.substr(kFileIDSize);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
