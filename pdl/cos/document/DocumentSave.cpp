#include "pdl/cos/document/SavePart.h"

// The end of every save: what Finalize adds after the changed objects, and
// the signing of a revision. A signed save writes the signature dictionary
// last, with placeholders for /ByteRange and /Contents, completes the file,
// then fills the byte ranges in place and writes the signature into the
// /Contents placeholder. Should any step of that fail, the stream is cut back
// and the table restored to where they were before the signature dictionary,
// so no revision with an empty or broken signature is left behind; the
// request stays pending and the next save tries again.

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "CEL/Progress.h"
#include "CEL/TextConversion.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/TextCodecs.h"
#include "pdl/cos/Writer.h"
#include "pdl/cos/document/LoadPart.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/signatures/OpenSSL.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/CRTSnapshots.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Width of a /ByteRange field and the placeholder that fills it.
const std::int64_t kRangeFieldWidth = 10;
const long long kRangePlaceholder = 9999999999LL;

ObjectPtr Name(const char* text)
{
    return ObjectPtr(new Object(std::string(text), true));
}

// Records where each of a set of objects, told apart by identity, landed.
class PositionTracker : public Writer::Tracker {
public:
    struct Tracked {
        ObjectPtr object;
        std::int64_t start = 0;
        std::int64_t length = 0;
    };

    explicit PositionTracker(std::vector<Tracked>& tracked) : m_Tracked(tracked) {}

    void Track(const Object& object, long long start, long long length) override
    {
        for (Tracked& entry : m_Tracked) {
            if (entry.object.get() == &object) {
                entry.start = start;
                entry.length = length;
                return;
            }
        }
    }

private:
    std::vector<Tracked>& m_Tracked;
};

// The length of the last object written.
class LengthTracker : public Writer::Tracker {
public:
    void Track(const Object&, long long, long long length) override { m_Length = length; }
    std::int64_t m_Length = 0;
};

// The instant `now` as a PDF date in local time with its offset from UT.
std::string SigningTime(std::time_t now)
{
    std::tm utc = {};
    std::tm local = {};
    if (!gmtime_r(&now, &utc))
        throw std::runtime_error("could not convert calendar time to UTC time");
    if (!localtime_r(&now, &local))
        throw std::runtime_error("could not convert calendar time to local time");
    // Both broken-down times read as if they were UT: their difference is
    // the zone's offset, daylight saving included.
    std::tm localAsUT = local;
    std::tm utcAsUT = utc;
    const long long offset = static_cast<long long>(timegm(&localAsUT)) - static_cast<long long>(timegm(&utcAsUT));
    const long long hours = offset / 3600;
    const long long minutes = std::llabs(offset / 60 - 60 * hours);
    return DateStringEncode(static_cast<std::uint16_t>(local.tm_year + 1900),
                            static_cast<std::uint8_t>(local.tm_mon + 1), static_cast<std::uint8_t>(local.tm_mday),
                            static_cast<std::uint8_t>(local.tm_hour), static_cast<std::uint8_t>(local.tm_min),
                            static_cast<std::uint8_t>(local.tm_sec), static_cast<std::int8_t>(hours),
                            static_cast<std::uint8_t>(minutes));
}

std::string HexText(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

} // namespace

struct Document::SavePart::SigPlaceholders {
    // The three placeholder numbers of /ByteRange, then the /Contents string.
    std::vector<PositionTracker::Tracked> tracked;
    // The signature size E; the placeholder holds 2E zero bytes.
    std::size_t size = 0;
    // The moment of signing: /M and the signature's signing-time attribute
    // state the same second.
    std::time_t signingTime = 0;
};

// The stream's length, the table and its history before a signed save, to
// go back to should signing fail.
struct Document::SavePart::SaveCheckpoint {
    SaveCheckpoint(std::int64_t length, const CrossRefTable& table, const CRTSnapshots& snapshots)
        : length(length), table(table), snapshots(snapshots)
    {
    }

    std::int64_t length;
    CrossRefTable table;
    CRTSnapshots snapshots;
};

void Document::SavePart::RewriteFileHeader()
{
    // With fewer bytes than the header before the file's own "%PDF-", the
    // new header would overwrite that one and what follows it: the file
    // keeps its header then.
    const std::int64_t own = m_Document.m_Stream->FindString("%PDF-", 0, kHeaderSize - 1, IO::InputStream::Forward);
    if (own >= 0)
        return;
    const std::string header = "%PDF-" + GetVersionStr(m_Document.m_Format.Version) + kHeaderTail;
    m_Document.m_Stream->PutChars(0, header);
}

void Document::SavePart::AppendFileTail()
{
    const std::string tail = "\r\nstartxref " + std::to_string(m_Document.m_CRT->GetLastOffset()) + "\r\n%%EOF\r\n";
    m_Document.m_Stream->PutChars(m_Document.m_Stream->GetLength(), tail);
}

void Document::SavePart::FlushStream()
{
    IO::FlushIfFile(*m_Document.m_Stream);
}

void Document::SavePart::WriteSignatureDictionary(SigPlaceholders& placeholders)
{
    const SigExtCert& identity = m_SignRequest.GetSelection().second;
    const ObjID& signatureID = m_SignRequest.GetID();
    Object dictionary(m_SignRequest.GetDictionary());
    Dictionary& entries = dictionary.dictionary;
    entries.Set("Filter", Name("Adobe.PPKLite"));
    entries.Set("SubFilter", Name("adbe.pkcs7.detached"));

    ObjectPtr ranges(new Object());
    ranges->MakeArray();
    ranges->array.PushBack(ObjectPtr(new Object(0LL)));
    for (int i = 0; i < 3; ++i) {
        PositionTracker::Tracked field;
        field.object.reset(new Object(kRangePlaceholder));
        ranges->array.PushBack(field.object);
        placeholders.tracked.push_back(field);
    }
    entries.Set("ByteRange", ranges);
    entries.Set("Name", ObjectPtr(new Object(TextStringEncode(CEL::ToU16(OpenSSLGetCertIssuedTo(identity))), false)));
    placeholders.signingTime = std::time(nullptr);
    entries.Set("M", ObjectPtr(new Object(SigningTime(placeholders.signingTime), false)));
    // /Contents takes its place in the order now and its value after the
    // other strings are encrypted: the placeholder is filled in place later.
    entries.Set("Contents", ObjectPtr(new Object(nullptr)));
    if (m_Document.m_Encryption->GetHandler())
        m_Document.EncryptObjectData(dictionary, signatureID);

    const std::uint64_t estimate = OpenSSLEstimate(identity);
    if (estimate == 0 || estimate > std::string().max_size() / 4)
        PDL_THROW(ERR_INCONSISTENCY, estimate);
    placeholders.size = static_cast<std::size_t>(estimate);
    PositionTracker::Tracked contents;
    contents.object.reset(new Object(std::string(2 * placeholders.size, '\0'), false));
    entries.Set("Contents", contents.object);
    placeholders.tracked.push_back(contents);

    ObjectWriter::AppendLineBreak(*m_Document.m_Stream);
    const std::int64_t position = m_Document.m_Stream->GetLength();
    m_Document.m_Stream->PutChars(position, std::to_string(signatureID.objNo) + " " +
                                                std::to_string(signatureID.genNo) + " obj\r\n");
    PositionTracker tracker(placeholders.tracked);
    Writer writer(m_Document.m_Stream, m_Document.m_Format.Version);
    writer.Write(dictionary, &tracker);
    m_Document.m_Stream->PutChars(m_Document.m_Stream->GetLength(), kObjEnd, sizeof(kObjEnd) - 1);

    // The placeholders must be exactly where and as long as the fills
    // expect them.
    for (std::size_t i = 0; i < 3; ++i)
        if (placeholders.tracked[i].start <= position || placeholders.tracked[i].length != kRangeFieldWidth)
            PDL_THROW(ERR_INCONSISTENCY);
    if (placeholders.tracked[3].start <= position ||
        placeholders.tracked[3].length != static_cast<std::int64_t>(2 * placeholders.size + 2))
        PDL_THROW(ERR_INCONSISTENCY);
    m_Document.CRTSetObjPos(signatureID, position);
}

void Document::SavePart::SignRevision(const SigPlaceholders& placeholders)
{
    const std::int64_t c = placeholders.tracked[3].start;
    const std::int64_t l = placeholders.tracked[3].length;
    const std::int64_t n = m_Document.m_Stream->GetLength();
    const std::int64_t values[3] = {c, c + l, n - (c + l)};
    for (const std::int64_t value : values)
        if (value > kRangePlaceholder)
            PDL_THROW(ERR_OUT_OF_RANGE, value);

    for (std::size_t i = 0; i < 3; ++i) {
        const std::int64_t start = placeholders.tracked[i].start;
        LengthTracker written;
        Writer writer(m_Document.m_Stream, m_Document.m_Format.Version);
        writer.SetStreamPos(start);
        writer.Write(Object(static_cast<long long>(values[i])), &written);
        if (written.m_Length < kRangeFieldWidth)
            m_Document.m_Stream->PutChars(
                start + written.m_Length,
                std::string(static_cast<std::size_t>(kRangeFieldWidth - written.m_Length), ' '));
    }

    const SigByteRanges ranges = {{0, c}, {c + l, n - (c + l)}};
    const SigHashOrData signedBytes = m_Document.SigGetHashOrData(ranges, SigDigestData, SigSelectionByteRanges);
    const std::string signature = OpenSSLSign(signedBytes, m_SignRequest.GetSelection().second, placeholders.size,
                                                 static_cast<std::int64_t>(placeholders.signingTime));
    if (signature.size() != placeholders.size)
        PDL_THROW(ERR_INCONSISTENCY, signature.size(), placeholders.size);
    m_Document.m_Stream->PutChars(c, "<" + HexText(signature) + "> ");
}

void Document::SavePart::RewriteObjectsNamingCreated()
{
    std::vector<ObjID> ids;
    ids.swap(m_Read.NamingCreated());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const ObjID& id : ids) {
        // Written by this revision already, or no longer there.
        const CRTEntry* entry = m_Document.m_CRT->FindInUse(id);
        if (!entry || !m_Read.InOpenedBytes(*entry) || m_Document.m_CRT->IsHidden(id.objNo))
            continue;
        ObjectPtr object;
        try {
            object = m_Read.ReadIndirectObjectInternal(id, false, false, true);
        } catch (const CEL::Errors& errors) {
            if (!IsMissingOrDamaged(errors))
                throw;
            continue;
        }
        WriteIndirectObject(id, *object);
    }
    // The reads above note their objects again: those are written now.
    m_Read.NamingCreated().clear();
}

bool Document::SavePart::Finalize(CEL::ProgressMonitor* monitor)
{
    if (!m_Document.m_Snapshots->IsModified())
        return false;
    if (m_Document.m_Stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    CEL::ProgressReporter progress(monitor, 0, 6);
    progress.SetAbortionEnabled(false);
    // An opened file whose catalog was lost gets the one it reads as.
    if (!m_Document.m_CatalogInFile && !m_Document.m_Opened)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (!m_Document.m_CatalogInFile) {
        WriteIndirectObjectInternal(m_Document.m_CatalogID, *CreateDefaultCatalogDict());
        m_Document.m_CatalogInFile = true;
    }
    if (m_Document.m_Opened) {
        // A number handed out while the file opened was taken before the
        // file's references were known: the objects that name it are
        // written anew, without those references.
        if (m_Document.m_CRT->HasHandedOut() && m_Document.m_CRT->HasCreatedInUse())
            m_Load.FindNumbersInFile();
        RewriteObjectsNamingCreated();
    }

    if (!m_Document.m_DocInfoInFile) {
        WriteIndirectObjectInternal(m_Document.m_DocInfoID, *CreateDefaultDocInfoDict());
        m_Document.m_DocInfoInFile = true;
    }
    ++progress;
    if (m_Writer.RewritesHeader()) {
        RewriteFileHeader();
        m_Writer.SetRewriteHeader(false);
    }
    ++progress;
    FlushCompressedObjects();
    ++progress;

    if (!m_SignRequest.IsPending()) {
        CRTSave(monitor);
        ++progress;
        AppendFileTail();
        FlushStream();
    } else {
        if (m_SignRequest.GetDictionary().type != Object::Dictionary)
            PDL_THROW(ERR_INCONSISTENCY);
        SaveCheckpoint checkpoint(m_Document.m_Stream->GetLength(), *m_Document.m_CRT, *m_Document.m_Snapshots);
        try {
            SigPlaceholders placeholders;
            WriteSignatureDictionary(placeholders);
            CRTSave(monitor);
            ++progress;
            AppendFileTail();
            SignRevision(placeholders);
            FlushStream();
        } catch (...) {
            try {
                if (m_Document.m_Stream->GetLength() > checkpoint.length)
                    m_Document.m_Stream->Resize(checkpoint.length, '\0');
            } catch (...) {
                // The original failure is what the caller needs to see.
            }
            *m_Document.m_CRT = checkpoint.table;
            *m_Document.m_Snapshots = checkpoint.snapshots;
            throw;
        }
        m_SignRequest.Clear();
    }

    m_Document.m_Snapshots->Saved();
    m_Document.m_Repaired = false;
    ++progress;
    ++progress;
    return true;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick

namespace Talvorennick {
namespace PDL {
namespace COS {

// The document's face of its save.

void Document::WriteIndirectObject(const ObjID& id, const Object& object, const ObjectSource* values)
{
    m_Save->WriteIndirectObject(id, object, values);
}

bool Document::EncodeIndirectObject(Object& stream, const ObjectSource* source, bool identity) const
{
    return m_Save->EncodeIndirectObject(stream, source, identity);
}

bool Document::Finalize(CEL::ProgressMonitor* monitor)
{
    return m_Save->Finalize(monitor);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
