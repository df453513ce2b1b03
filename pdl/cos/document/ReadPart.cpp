#include "pdl/cos/document/ReadPart.h"

// The reads that go through object streams: an object inside one is parsed
// out of the stream decoded as a whole, which the part keeps (the object
// stream the save is filling is read from memory). The quiet reads tell,
// without reading an object as one and without a warning, what a read
// would surely give: a plain page, a plain stream, or the text of a
// dictionary or array that a copy may take as it stands. They go only where
// a read would go straight to the file or to a kept object stream, and say
// no when not sure; the read that follows then reports what there is.

#include <algorithm>
#include <cstdint>

#include "CEL/Error.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/read/PageScan.h"
#include "pdl/cos/save/ObjectWriter.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

class MarkedWhileLoading {
public:
    MarkedWhileLoading(std::vector<ObjNo>& loading, ObjNo number)
        : m_Loading(loading)
    {
        m_Loading.push_back(number);
    }
    ~MarkedWhileLoading() { m_Loading.pop_back(); }
    MarkedWhileLoading(const MarkedWhileLoading&) = delete;
    MarkedWhileLoading& operator=(const MarkedWhileLoading&) = delete;

private:
    std::vector<ObjNo>& m_Loading;
};

// The bytes an object in the file is scanned in to tell a plain page: page
// dictionaries are far shorter; a longer one is read as usual.
const std::int64_t kPageScanBytes = 4096;
// The bytes an object in the file is scanned in for a copy, first and at
// most, and how near the end of the first a scan that gives up may have
// stopped for the second to be tried.
const std::int64_t kPlainTextWindow = 2048;
const std::int64_t kLargePlainTextWindow = 262144;
const std::size_t kWindowEndMargin = 64;
// Bytes read to tell a stream by its dictionary: a content stream's is short.
const std::int64_t kStreamLookBytes = 256;
// The digits of a stream length that a copy takes from its bytes at most:
// far below the reader's bound of a signed 32-bit length.
const std::size_t kMaxPlainLengthDigits = 9;
// "endstream".
const std::int64_t kEndstreamBytes = 9;
// Bytes read to tell an integer object that a stream's /Length names.
const std::int64_t kLengthObjectBytes = 64;

} // namespace

ObjectPtr Document::ReadPart::ReadCompressedObject(const CRTEntry& entry, bool skeleton) const
{
    if (m_Document.m_Strict && m_Document.m_Format.Version <= kPDF14)
        PDL_THROW(ERR_PDF_STRUCTURE);
    const ObjNo container = entry.m_Container;

    ObjectPtr object;
    if (m_Writer.Fills(container)) {
        object = m_Writer.ReadObject(entry, skeleton, &m_Document, m_Document.m_Format.Version,
                                                           m_Document.m_Strict);
    } else {
        DecodedObjectStream::Ptr stream = m_ObjectStreams.Find(container);
        if (!stream) {
            stream = LoadObjectStream(container);
            if (m_Document.m_Options.CacheObjectStreams)
                m_ObjectStreams.Add(stream);
        }
        object = stream->ReadObject(entry, skeleton, &m_Document, m_Document.m_Format.Version, m_Document.m_Strict);
    }
    if (!m_KeepBrokenReferences)
        RemoveBrokenReferences(*object, ReadFromOpenedBytes(entry), 1);
    return object;
}

DecodedObjectStream::Ptr Document::ReadPart::LoadObjectStream(ObjNo container) const
{
    if (std::find(m_ObjStmsLoading.begin(), m_ObjStmsLoading.end(), container) != m_ObjStmsLoading.end())
        PDL_THROW(ERR_PDF_STRUCTURE);
    MarkedWhileLoading loading(m_ObjStmsLoading, container);

    const ObjectPtr decoded = ReadIndirectObjectInternal(ObjID(container, 0), true, false, true);
    if (decoded->type != Object::Stream)
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (m_Document.m_Strict) {
        ObjectPtr type = decoded->dictionary.Get("Type");
        if (type && type->type == Object::Reference)
            type = ReadIndirectObjectInternal(type->id, false, false, false);
        if (!type || type->type != Object::Name || type->text != "ObjStm")
            PDL_THROW(ERR_PDF_SYNTAX);
    }
    // Data that breaks off at damage keeps what decoded before it: the
    // objects that lie wholly there read (DecodedObjectStream).
    CEL::Errors damage;
    DecodeIndirectObjectPartly(*decoded, damage, nullptr);
    const ConstObjectPtr first = decoded->dictionary.Get("First");
    if (!first)
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (damage.empty())
        return DecodedObjectStream::Ptr(new DecodedObjectStream(container, std::move(decoded->text), first->ToInt()));
    const ConstObjectPtr count = decoded->dictionary.Get("N");
    std::int64_t objects = 0;
    if (!IsNumber(count) || !count->TryToInt(objects) || objects < 0 || objects > std::int64_t(UINT32_MAX))
        objects = 0;
    return DecodedObjectStream::Ptr(new DecodedObjectStream(container, std::move(decoded->text), first->ToInt(),
                                                            damage, static_cast<std::uint32_t>(objects)));
}

bool Document::ReadPart::FirstBytesToTell(const CRTEntry& entry, std::int64_t most, std::string& bytes, bool& cut) const
{
    // Strings of an encrypted file are decrypted after the read: read as usual.
    if (m_Document.m_Encryption->IsEncrypted() || entry.IsModified())
        return false;
    const std::int64_t offset = entry.GetOffset();
    const std::int64_t length = m_Document.m_Stream->GetLength();
    if (offset <= 0 || offset >= length)
        return false;
    const std::int64_t count = std::min<std::int64_t>(most, length - offset);
    m_Document.m_Stream->GetChars(offset, static_cast<std::size_t>(count), bytes);
    cut = count < length - offset;
    return true;
}

bool Document::ReadPart::IsPlainPageAt(const CRTEntry& entry) const
{
    std::string bytes;
    bool cut = false;
    return FirstBytesToTell(entry, kPageScanBytes, bytes, cut) && IsPlainPageObject(bytes, entry.m_ID, cut);
}

bool Document::ReadPart::ReadsQuietly(const ObjID& id) const
{
    return !m_Document.m_Strict && m_Document.m_Options.CacheObjectStreams && id.IsValid() &&
           id != m_Document.m_CatalogID && id != m_Document.m_DocInfoID && !m_Document.m_CRT->IsHidden(id.objNo);
}

DecodedObjectStream::Ptr Document::ReadPart::QuietObjectStream(const CRTEntry& entry) const
{
    if (m_Writer.Fills(entry.m_Container))
        return DecodedObjectStream::Ptr();
    DecodedObjectStream::Ptr stream = m_ObjectStreams.Find(entry.m_Container);
    if (!stream) {
        // Kept only when it loaded without a word: a load that warns is
        // done again by the read, which gives the warnings.
        if (!ReadWithoutWarnings([&] { stream = LoadObjectStream(entry.m_Container); }))
            return DecodedObjectStream::Ptr();
        m_ObjectStreams.Add(stream);
    }
    return stream;
}

template <class Read> bool Document::ReadPart::ReadQuietEntry(const ObjID& id, Read read) const
{
    // Only where a read would go straight to a kept object stream: the
    // writer's stream, strict reads, the catalog and the information
    // dictionary are read as usual.
    try {
        if (!ReadsQuietly(id))
            return false;
        const CRTEntry entry = m_Document.CRTGetObjEntry(id);
        // Counted as the read counts it, so that the stream's load nests as deep.
        const NestedRead nesting(m_ReadNesting);
        if (nesting.TooDeep() || !(entry.m_ID == id))
            return false;
        return read(entry);
    } catch (const CEL::Errors&) {
        // The read that follows meets the same failure and reports it.
        return false;
    }
}

bool Document::ReadPart::IsPlainPageInFile(const ObjID& id) const
{
    return ReadQuietEntry(id, [&](const CRTEntry& entry) {
        if (entry.m_Container == 0)
            return IsPlainPageAt(entry);
        const DecodedObjectStream::Ptr stream = QuietObjectStream(entry);
        return stream && stream->IsPlainPage(entry, &m_Document, m_Document.m_Format.Version, m_Document.m_Strict);
    });
}

namespace {

// A copy nests its values no deeper than this, or is read.
const unsigned kMaxPlainDepth = 32;

} // namespace

bool Document::ReadPart::IsPlainStreamInFile(const ObjID& id) const
{
    return ReadQuietEntry(id, [&](const CRTEntry& entry) { return entry.m_Container == 0 && IsPlainStreamAt(entry); });
}

bool Document::ReadPart::IsPlainStreamAt(const CRTEntry& entry) const
{
    // A stream's dictionary that this window does not hold with its keyword
    // is read as usual.
    std::string bytes;
    bool cut = false;
    if (!FirstBytesToTell(entry, kStreamLookBytes, bytes, cut))
        return false;
    if (bytes.find("/Length") == std::string::npos)
        return false;
    PlainText text;
    PlainScan scan(bytes, 0, kMaxPlainDepth, &text.marks);
    if (!scan.Header(entry.m_ID))
        return false;
    // Only a dictionary begins a stream.
    scan.SkipWhiteSpace();
    if (scan.AtEnd() || scan.Peek() != '<')
        return false;
    std::size_t begin = 0, dataStart = std::string::npos;
    return scan.Container(begin, &dataStart) && dataStart != std::string::npos &&
           FindPlainStreamData(bytes, begin, entry.GetOffset() + static_cast<std::int64_t>(dataStart), text, false);
}

bool Document::ReadPart::FindPlainText(const ObjID& id, PlainText& text, bool streams) const
{
    text.stream = false;
    text.data.clear();
    text.lengthAt = std::string::npos;
    return ReadQuietEntry(id, [&](const CRTEntry& entry) {
        if (entry.m_Container == 0)
            return FindPlainTextAt(entry, kMaxPlainDepth, text, streams) && NamesAsRead(entry, text);
        const DecodedObjectStream::Ptr stream = QuietObjectStream(entry);
        std::size_t position = 0;
        if (!stream ||
            !stream->FindObject(entry, &m_Document, m_Document.m_Format.Version, m_Document.m_Strict, position))
            return false;
        text.bytes = stream->GetBytes();
        text.marks.clear();
        PlainScan scan(*text.bytes, position, kMaxPlainDepth, &text.marks);
        if (!scan.Container(text.begin))
            return false;
        text.end = scan.Position();
        return NamesAsRead(entry, text);
    });
}

bool Document::ReadPart::NamesAsRead(const CRTEntry& entry, const PlainText& text) const
{
    // Only a number handed out since the open can make a reference of the
    // file's own bytes name nothing although an object has the number.
    if (!m_Document.m_CRT->HasHandedOut() || !InOpenedBytes(entry))
        return true;
    for (const PlainScan::Mark& mark : text.marks) {
        if (!mark.reference)
            continue;
        const CRTEntry* target = m_Document.m_CRT->FindInUse(mark.id);
        if (target && target->IsCreated())
            return false;
    }
    return true;
}

bool Document::ReadPart::FindPlainTextAt(const CRTEntry& entry, unsigned maxDepth, PlainText& text, bool streams) const
{
    // Strings of an encrypted file are decrypted after the read.
    if (m_Document.m_Encryption->IsEncrypted() || entry.IsModified())
        return false;
    const std::int64_t offset = entry.GetOffset();
    const std::int64_t length = m_Document.m_Stream->GetLength();
    if (offset <= 0 || offset >= length)
        return false;
    // Most objects fit the first window; a scan that ran into its end tries
    // the second, and a longer object is read as usual.
    for (const std::int64_t window : {kPlainTextWindow, kLargePlainTextWindow}) {
        const std::int64_t count = std::min(window, length - offset);
        // The bytes of the caller's last text, when nothing else holds them,
        // take the new ones.
        boost::shared_ptr<std::string> bytes;
        if (text.bytes && text.bytes.use_count() == 1)
            bytes = boost::const_pointer_cast<std::string>(text.bytes);
        else
            bytes.reset(new std::string());
        text.bytes.reset();
        m_Document.m_Stream->GetChars(offset, static_cast<size_t>(count), *bytes);
        text.marks.clear();
        PlainScan scan(*bytes, 0, maxDepth, &text.marks);
        std::size_t dataStart = std::string::npos;
        const bool cut = count < length - offset;
        if (scan.Header(entry.m_ID) && scan.Container(text.begin, streams ? &dataStart : nullptr)) {
            text.end = scan.Position();
            text.bytes = bytes;
            if (dataStart != std::string::npos)
                return FindPlainStreamData(*bytes, text.begin, offset + static_cast<std::int64_t>(dataStart), text,
                                           true);
            // A dictionary that the window's end follows may be a stream's.
            if (!cut || !scan.MayHideStream())
                return true;
            text.bytes.reset();
            continue;
        }
        if (!cut || scan.Position() + kWindowEndMargin < bytes->size())
            return false;
    }
    return false;
}

bool Document::ReadPart::ValueEndInFile(const CRTEntry& entry, std::int64_t& end) const
{
    if (entry.m_Container != 0)
        return false;
    for (const std::int64_t window : {kPlainTextWindow, kLargePlainTextWindow}) {
        std::string bytes;
        bool cut = false;
        if (!FirstBytesToTell(entry, window, bytes, cut))
            return false;
        PlainScan scan(bytes, 0, kMaxPlaceDepth);
        scan.AllowRepeatedKeys();
        if (scan.Header(entry.m_ID)) {
            scan.SkipWhiteSpace();
            if (scan.Value(0)) {
                end = entry.GetOffset() + static_cast<std::int64_t>(scan.Position());
                return true;
            }
        }
        // A scan that gave up well before the window's end would give up in
        // a longer one too.
        if (!cut || scan.Position() + kWindowEndMargin < bytes.size())
            return false;
    }
    return false;
}

bool Document::ReadPart::PlainLengthObject(const ObjID& id, std::int64_t& value) const
{
    // "N G obj", the digits and "endobj", each apart by white space, in the
    // file itself: the read takes the integer without a word.
    if (!ReadsQuietly(id))
        return false;
    const CRTEntry entry = m_Document.CRTGetObjEntry(id);
    if (!(entry.m_ID == id) || !entry.IsInUse() || entry.m_Container != 0)
        return false;
    std::string bytes;
    bool cut = false;
    if (!FirstBytesToTell(entry, kLengthObjectBytes, bytes, cut))
        return false;
    PlainScan head(bytes, 0, 0);
    if (!head.Header(id))
        return false;
    head.SkipWhiteSpace();
    std::size_t at = head.Position();
    const std::size_t first = at;
    value = 0;
    while (at < bytes.size() && at - first < kMaxPlainLengthDigits && IsDigit(bytes[at]))
        value = value * 10 + (bytes[at++] - '0');
    if (at == first || at >= bytes.size() || !IsWhiteSpace(bytes[at]))
        return false;
    PlainScan tail(bytes, at, 0);
    tail.SkipWhiteSpace();
    return tail.Keyword("endobj");
}

bool Document::ReadPart::FindPlainStreamData(const std::string& bytes, std::size_t begin, std::int64_t dataStart,
                                             PlainText& text, bool data) const
{
    // The length the reader takes as it stands: a direct integer, of digits
    // alone and far below the reader's bound, that ends the data where
    // "endstream" follows after at most two line-end bytes. A filter chain
    // with a Crypt filter, which a copy decodes and a file without
    // encryption drops on reading, is read as usual, and so is one given by
    // reference, which may hold a Crypt filter.
    std::size_t start = 0, end = 0;
    if (!PlainScan::FindEntry(bytes, begin, "Length", start, end))
        return false;
    std::int64_t declared = 0;
    // A /Length that names an integer object ("/Length 10 0 R"), as
    // LibreOffice and OpenOffice.org write them, is taken too: the read
    // resolves it to that integer. A copy's text has the length in its place,
    // as the save writes every stream's, and does not reach the object.
    text.lengthAt = std::string::npos;
    const auto named = std::find_if(text.marks.begin(), text.marks.end(), [start](const PlainScan::Mark& mark) {
        return mark.reference && mark.start == start;
    });
    const std::size_t lengthStart = start;
    if (named != text.marks.end()) {
        if (!PlainLengthObject(named->id, declared))
            return false;
    } else {
        if (end - start > kMaxPlainLengthDigits)
            return false;
        for (std::size_t i = start; i < end; ++i) {
            if (!IsDigit(bytes[i]))
                return false;
            declared = declared * 10 + (bytes[i] - '0');
        }
    }
    if (PlainScan::FindEntry(bytes, begin, "Filter", start, end)) {
        if (bytes.substr(start, end - start).find("Crypt") != std::string::npos)
            return false;
        for (const PlainScan::Mark& mark : text.marks)
            if (mark.reference && mark.start >= start && mark.start < end)
                return false;
    }
    const std::int64_t length = m_Document.m_Stream->GetLength();
    if (declared <= 0 || declared > length - kEndstreamBytes - dataStart)
        return false;
    std::int64_t after = dataStart + declared;
    std::string tail;
    m_Document.m_Stream->GetChars(
        after, static_cast<size_t>(std::min<std::int64_t>(kEndstreamBytes + 2, length - after)), tail);
    std::size_t at = 0;
    while (at < 2 && at < tail.size() && IsEOL(tail[at]))
        ++at;
    if (tail.size() - at < static_cast<std::size_t>(kEndstreamBytes) ||
        tail.compare(at, static_cast<std::size_t>(kEndstreamBytes), "endstream") != 0)
        return false;
    if (data) {
        m_Document.m_Stream->GetChars(dataStart, static_cast<size_t>(declared), text.data);
        if (named != text.marks.end())
            text.lengthAt = lengthStart;
    }
    text.stream = true;
    return true;
}

// The document's face of its reads through object streams.

void Document::SetObjectStreamsWide(bool wide) const
{
    m_Read->GetCache().SetWide(wide);
}

bool Document::IsPlainPageInFile(const ObjID& id) const
{
    return m_Read->IsPlainPageInFile(id);
}

bool Document::FindPlainText(const ObjID& id, PlainText& text, bool streams) const
{
    return m_Read->FindPlainText(id, text, streams);
}

bool Document::IsPlainStreamInFile(const ObjID& id) const
{
    return m_Read->IsPlainStreamInFile(id);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
