// Reading indirect objects: directly at their file offset, or out of the
// object stream that holds them. Decoded object streams are kept in a small
// cache (ObjectStreamCache.h); parsed objects are never cached. Every object handed out is cleaned of references to
// objects that do not exist. A stream's data is decoded through its filter
// chain on request (DecodeIndirectObject).
//
// Reads nest: a stream's indirect "Length", an object stream, or a filter
// parameter given by reference is read while another read is in progress.
// The nesting is bounded, and an object stream that is reached again while it
// is being decoded (an object stream that contains itself, or a cycle among
// object streams) is refused, so hostile files cannot recurse without end.
#include "pdl/cos/document/Document.h"

#include <algorithm>

#include "CEL/Init.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/document/SavePart.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/cos/read/PageScan.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// True when the number object holds exactly `value`.
bool HoldsValue(const ConstObjectPtr& object, std::uint64_t value)
{
    if (!IsNumber(object))
        return false;
    std::int64_t held = -1;
    return object->TryToInt(held) && held >= 0 && static_cast<std::uint64_t>(held) == value;
}

// One read in progress, counted while it lives: reads nest at most
// Document::MaxReadNesting deep.
class NestedRead {
public:
    explicit NestedRead(unsigned int& counter) : m_Counter(counter) { ++m_Counter; }
    ~NestedRead() { --m_Counter; }
    NestedRead(const NestedRead&) = delete;
    NestedRead& operator=(const NestedRead&) = delete;
    bool TooDeep() const { return m_Counter > Document::MaxReadNesting; }

private:
    unsigned int& m_Counter;
};

class MarkedWhileLoading {
public:
    MarkedWhileLoading(std::vector<ObjNo>& loading, ObjNo number) : m_Loading(loading)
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

} // namespace

ObjectPtr Document::GetObject(const ObjID& id) const
{
    return ReadIndirectObject(id);
}

ObjectPtr Document::ReadIndirectObject(const ObjID& id) const
{
    return ReadWithDefault(id, false);
}

ObjectPtr Document::ReadIndirectObject(const Object& reference) const
{
    if (reference.type != Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(reference.type));
    return ReadIndirectObject(reference.id);
}

ObjectPtr Document::ReadIndirectObjectSkeleton(const ObjID& id) const
{
    return ReadWithDefault(id, true);
}

ObjectPtr Document::ReadIndirectObjectSkeleton(const Object& reference) const
{
    if (reference.type != Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(reference.type));
    return ReadIndirectObjectSkeleton(reference.id);
}

ObjectPtr Document::ReadWithDefault(const ObjID& id, bool skeleton) const
{
    const bool catalog = id == m_CatalogID;
    const bool information = id == m_DocInfoID;
    ObjectPtr object;
    try {
        object = ReadIndirectObjectInternal(id, false, skeleton, true);
    } catch (CEL::Errors& errors) {
        // A number or hex digit that does not parse is damage too here.
        const bool unparsable = !errors.empty() && errors.back().GetCode() == "CEL::wrongFormat";
        if (!(catalog || information) || !(IsMissingOrDamaged(errors) || unparsable))
            throw;
        // The number reserved for a dictionary not written yet is no damage.
        if (catalog ? m_CatalogInFile : m_DocInfoInFile) {
            PDL_ADD_BACK(errors, ERR_PDF_OBJECT_DAMAGED, id.objNo);
            ReportWarning(errors);
        }
        return catalog ? CreateDefaultCatalogDict() : CreateDefaultDocInfoDict();
    }
    // Any other kind of object stands for one that does not parse (a
    // damaged hex string where the dictionary should begin reads as a string).
    if ((catalog || information) && object->type != Object::Dictionary) {
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_OBJECT_DAMAGED, id.objNo);
        ReportWarning(warning);
        return catalog ? CreateDefaultCatalogDict() : CreateDefaultDocInfoDict();
    }
    return object;
}

ObjectPtr Document::ReadIndirectObjectInternal(const ObjID& id, bool allowHidden, bool skeleton,
                                               bool decrypt) const
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!allowHidden && m_CRT.IsHidden(id.objNo))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // A copy: nested reads may not move entries, but nothing here relies on it.
    const CRTEntry entry = CRTGetObjEntry(id);

    const NestedRead nesting(m_ReadNesting);
    if (nesting.TooDeep())
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (entry.m_Container != 0)
        return ReadCompressedObject(entry, skeleton);
    // An object created since the file was read and not written yet is not
    // in the file: nothing is looked for there.
    if (entry.IsModified() && entry.GetOffset() == 0)
        PDL_THROW(ERR_PDF_STRUCTURE);
    ObjectPtr object = ReadDirectObject(entry, skeleton, decrypt);
    if (!object && m_CRT.GetRelocateOnRead() && entry.NotModified()) {
        // The table is wrong about this object: correct it once from a scan
        // of the file (which moves only entries read from the file).
        // Documents are never const objects; reads already change the
        // object-stream cache the same way.
        const_cast<Document*>(this)->CRTRelocateObjects();
        object = ReadDirectObject(CRTGetObjEntry(id), skeleton, decrypt);
    }
    if (!object)
        PDL_THROW(ERR_PDF_STRUCTURE);
    return object;
}

ObjectPtr Document::ReadDirectObject(const CRTEntry& entry, bool skeleton, bool decrypt) const
{
    Reader reader(m_Stream, this, m_Format.Version, m_Strict);
    if (entry.GetOffset() >= m_Stream->GetLength())
        return ObjectPtr();
    reader.SetStreamPos(entry.GetOffset());
    try {
        const ObjectPtr number = reader.Read(false, false);
        const ObjectPtr generation = reader.Read(false, false);
        const ObjectPtr keyword = reader.Read(false, false);
        if (!HoldsValue(generation, entry.m_ID.genNo) || keyword->text != "obj")
            return ObjectPtr();
        if (!HoldsValue(number, entry.m_ID.objNo)) {
            // Number 0 names no object: a header "0 G obj" where the table
            // puts object N is N's, its number damaged (not strict), and a
            // save writes it under N.
            if (m_Strict || !HoldsValue(number, 0))
                return ObjectPtr();
            if (!m_ZeroHeaderRead.exchange(true)) {
                CEL::Errors warning;
                PDL_ADD_BACK(warning, ERR_PDF_OBJECT_DAMAGED, entry.m_ID.objNo, entry.m_ID.genNo);
                ReportWarning(warning);
            }
            m_Repaired = true;
        }
    } catch (const CEL::Errors& errors) {
        // Unreadable header bytes count as a missing header only where that
        // leads to a correction; elsewhere the reader's error stands.
        if (!m_CRT.GetRelocateOnRead() || !IsMissingOrDamaged(errors))
            throw;
        return ObjectPtr();
    }

    ObjectPtr object = reader.Read(skeleton, true);
    // "N G obj endobj": nothing between the keywords is the null object, and
    // the keyword read stands for the end already.
    const bool empty = object->type == Object::Keyword && object->text == "endobj";
    if (empty)
        object.reset(new Object(nullptr));
    if (!m_KeepBrokenReferences)
        RemoveBrokenReferences(*object, ReadFromOpenedBytes(entry), 1);
    // A skeleton stream leaves the reader before its data: "endobj" is not
    // where the check would look, so it is not checked then.
    if (m_Strict && !empty && !(skeleton && object->type == Object::Stream)) {
        const ObjectPtr end = reader.TryRead(false, false);
        if (!end || end->text != "endobj")
            PDL_THROW(ERR_PDF_STRUCTURE);
    }
    if (decrypt)
        m_Encryption.Decrypt(*object, entry.m_ID, m_Strict, this);
    return object;
}

bool Document::ReadIndirectObjectBytes(const ObjID& id, std::int64_t limit, std::string& bytes) const
{
    const CRTEntry* entry = m_CRT.FindInUse(id);
    if (!entry || entry->m_Container != 0 || m_CRT.IsHidden(id.objNo) ||
        (entry->IsModified() && entry->GetOffset() == 0))
        return false;
    const std::int64_t length = m_Stream->GetLength();
    if (limit < 0 || limit > length)
        limit = length;
    // A table line may give a negative offset: no bytes are there.
    if (entry->GetOffset() < 0 || entry->GetOffset() >= limit)
        return false;
    Reader reader(m_Stream, this, m_Format.Version, m_Strict);
    reader.SetStreamPos(entry->GetOffset());
    try {
        const ObjectPtr number = reader.Read(false, false);
        const ObjectPtr generation = reader.Read(false, false);
        const ObjectPtr keyword = reader.Read(false, false);
        if (!HoldsValue(number, id.objNo) || !HoldsValue(generation, id.genNo) || keyword->text != "obj")
            return false;
    } catch (const CEL::Errors& errors) {
        if (!IsMissingOrDamaged(errors))
            throw;
        return false;
    }
    const std::int64_t body = reader.GetStreamPos();
    if (body >= limit)
        return false;
    const std::int64_t end = m_Stream->FindString("endobj", body, limit - 1, IO::InputStream::Forward);
    if (end < 0)
        return false;
    bytes.clear();
    m_Stream->GetChars(body, static_cast<size_t>(end - body), bytes);
    return true;
}

ObjectPtr Document::ReadCompressedObject(const CRTEntry& entry, bool skeleton) const
{
    if (m_Strict && m_Format.Version <= kPDF14)
        PDL_THROW(ERR_PDF_STRUCTURE);
    const ObjNo container = entry.m_Container;

    ObjectPtr object;
    if (m_Save->GetWriter().IsOpen() && container == m_Save->GetWriter().GetStreamID().objNo) {
        object = m_Save->GetWriter().ReadObject(entry, skeleton, this, m_Format.Version, m_Strict);
    } else {
        DecodedObjectStream::Ptr stream = m_ObjectStreams.Find(container);
        if (!stream) {
            stream = LoadObjectStream(container);
            if (m_Options.CacheObjectStreams)
                m_ObjectStreams.Add(stream);
        }
        object = stream->ReadObject(entry, skeleton, this, m_Format.Version, m_Strict);
    }
    if (!m_KeepBrokenReferences)
        RemoveBrokenReferences(*object, ReadFromOpenedBytes(entry), 1);
    return object;
}

DecodedObjectStream::Ptr Document::LoadObjectStream(ObjNo container) const
{
    if (std::find(m_ObjStmsLoading.begin(), m_ObjStmsLoading.end(), container) != m_ObjStmsLoading.end())
        PDL_THROW(ERR_PDF_STRUCTURE);
    MarkedWhileLoading loading(m_ObjStmsLoading, container);

    const ObjectPtr decoded = ReadIndirectObjectInternal(ObjID(container, 0), true, false, true);
    if (decoded->type != Object::Stream)
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (m_Strict) {
        ObjectPtr type = decoded->dictionary.Get("Type");
        if (type && type->type == Object::Reference)
            type = ReadIndirectObjectInternal(type->id, false, false, false);
        if (!type || type->type != Object::Name || type->text != "ObjStm")
            PDL_THROW(ERR_PDF_SYNTAX);
    }
    DecodeIndirectObject(*decoded);
    const ConstObjectPtr first = decoded->dictionary.Get("First");
    if (!first)
        PDL_THROW(ERR_PDF_STRUCTURE);
    return DecodedObjectStream::Ptr(new DecodedObjectStream(container, std::move(decoded->text), first->ToInt()));
}

bool Document::FirstBytesToTell(const CRTEntry& entry, std::int64_t most, std::string& bytes, bool& cut) const
{
    // Strings of an encrypted file are decrypted after the read: read as usual.
    if (m_Encryption.IsEncrypted() || entry.IsModified())
        return false;
    const std::int64_t offset = entry.GetOffset();
    const std::int64_t length = m_Stream->GetLength();
    if (offset <= 0 || offset >= length)
        return false;
    const std::int64_t count = std::min<std::int64_t>(most, length - offset);
    m_Stream->GetChars(offset, static_cast<std::size_t>(count), bytes);
    cut = count < length - offset;
    return true;
}

bool Document::IsPlainPageAt(const CRTEntry& entry) const
{
    std::string bytes;
    bool cut = false;
    return FirstBytesToTell(entry, kPageScanBytes, bytes, cut) && IsPlainPageObject(bytes, entry.m_ID, cut);
}

bool Document::ReadsQuietly(const ObjID& id) const
{
    return !m_Strict && m_Options.CacheObjectStreams && id.IsValid() && id != m_CatalogID && id != m_DocInfoID &&
           !m_CRT.IsHidden(id.objNo);
}

DecodedObjectStream::Ptr Document::QuietObjectStream(const CRTEntry& entry) const
{
    if (m_Save->GetWriter().IsOpen() && entry.m_Container == m_Save->GetWriter().GetStreamID().objNo)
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

template <class Read>
bool Document::ReadQuietEntry(const ObjID& id, Read read) const
{
    // Only where a read would go straight to a kept object stream: the
    // writer's stream, strict reads, the catalog and the information
    // dictionary are read as usual.
    try {
        if (!ReadsQuietly(id))
            return false;
        const CRTEntry entry = CRTGetObjEntry(id);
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

bool Document::IsPlainPageInFile(const ObjID& id) const
{
    return ReadQuietEntry(id, [&](const CRTEntry& entry) {
        if (entry.m_Container == 0)
            return IsPlainPageAt(entry);
        const DecodedObjectStream::Ptr stream = QuietObjectStream(entry);
        return stream && stream->IsPlainPage(entry, this, m_Format.Version, m_Strict);
    });
}

namespace {

// A copy nests its values no deeper than this, or is read.
const unsigned kMaxPlainDepth = 32;

} // namespace

bool Document::IsPlainStreamInFile(const ObjID& id) const
{
    return ReadQuietEntry(id, [&](const CRTEntry& entry) { return entry.m_Container == 0 && IsPlainStreamAt(entry); });
}

bool Document::IsPlainStreamAt(const CRTEntry& entry) const
{
    // A stream's dictionary that this window does not hold with its keyword
    // is read as usual.
    std::string bytes;
    bool cut = false;
    if (!FirstBytesToTell(entry, kStreamLookBytes, bytes, cut))
        return false;
    // An indirect /Length ("/Length 10 0 R"), which the scan would refuse
    // only at its end, is refused first.
    const std::size_t key = bytes.find("/Length");
    if (key == std::string::npos)
        return false;
    std::size_t at = key + 7;
    while (at < bytes.size() && IsWhiteSpace(bytes[at]))
        ++at;
    while (at < bytes.size() && IsDigit(bytes[at]))
        ++at;
    while (at < bytes.size() && IsWhiteSpace(bytes[at]))
        ++at;
    if (at >= bytes.size() || IsDigit(bytes[at]))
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

bool Document::FindPlainText(const ObjID& id, PlainText& text, bool streams) const
{
    text.stream = false;
    text.data.clear();
    return ReadQuietEntry(id, [&](const CRTEntry& entry) {
        if (entry.m_Container == 0)
            return FindPlainTextAt(entry, kMaxPlainDepth, text, streams) && NamesAsRead(entry, text);
        const DecodedObjectStream::Ptr stream = QuietObjectStream(entry);
        std::size_t position = 0;
        if (!stream || !stream->FindObject(entry, this, m_Format.Version, m_Strict, position))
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

bool Document::NamesAsRead(const CRTEntry& entry, const PlainText& text) const
{
    // Only a number handed out since the open can make a reference of the
    // file's own bytes name nothing although an object has the number.
    if (!m_CRT.HasHandedOut() || !InOpenedBytes(entry))
        return true;
    for (const PlainScan::Mark& mark : text.marks) {
        if (!mark.reference)
            continue;
        const CRTEntry* target = m_CRT.FindInUse(mark.id);
        if (target && target->IsCreated())
            return false;
    }
    return true;
}

bool Document::FindPlainTextAt(const CRTEntry& entry, unsigned maxDepth, PlainText& text, bool streams) const
{
    // Strings of an encrypted file are decrypted after the read.
    if (m_Encryption.IsEncrypted() || entry.IsModified())
        return false;
    const std::int64_t offset = entry.GetOffset();
    const std::int64_t length = m_Stream->GetLength();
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
        m_Stream->GetChars(offset, static_cast<size_t>(count), *bytes);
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

bool Document::FindPlainStreamData(const std::string& bytes, std::size_t begin, std::int64_t dataStart,
                                   PlainText& text, bool data) const
{
    // The length the reader takes as it stands: a direct integer, of digits
    // alone and far below the reader's bound, that ends the data where
    // "endstream" follows after at most two line-end bytes. A filter chain
    // with a Crypt filter, which a copy decodes and a file without
    // encryption drops on reading, is read as usual, and so is one given by
    // reference, which may hold a Crypt filter.
    std::size_t start = 0, end = 0;
    if (!PlainScan::FindEntry(bytes, begin, "Length", start, end) || end - start > kMaxPlainLengthDigits)
        return false;
    std::int64_t declared = 0;
    for (std::size_t i = start; i < end; ++i) {
        if (!IsDigit(bytes[i]))
            return false;
        declared = declared * 10 + (bytes[i] - '0');
    }
    if (PlainScan::FindEntry(bytes, begin, "Filter", start, end)) {
        if (bytes.substr(start, end - start).find("Crypt") != std::string::npos)
            return false;
        for (const PlainScan::Mark& mark : text.marks)
            if (mark.reference && mark.start >= start && mark.start < end)
                return false;
    }
    const std::int64_t length = m_Stream->GetLength();
    if (declared <= 0 || declared > length - kEndstreamBytes - dataStart)
        return false;
    std::int64_t after = dataStart + declared;
    std::string tail;
    m_Stream->GetChars(after, static_cast<size_t>(std::min<std::int64_t>(kEndstreamBytes + 2, length - after)), tail);
    std::size_t at = 0;
    while (at < 2 && at < tail.size() && IsEOL(tail[at]))
        ++at;
    if (tail.size() - at < static_cast<std::size_t>(kEndstreamBytes) ||
        tail.compare(at, static_cast<std::size_t>(kEndstreamBytes), "endstream") != 0)
        return false;
    if (data)
        m_Stream->GetChars(dataStart, static_cast<size_t>(declared), text.data);
    text.stream = true;
    return true;
}

void Document::RemoveBrokenReferences(Object& object) const
{
    if (!m_KeepBrokenReferences)
        RemoveBrokenReferences(object, nullptr, 1);
}

bool Document::NamesObject(const ObjID& id, const ObjID* from) const
{
    const CRTEntry* entry = id.IsValid() ? m_CRT.FindInUse(id) : nullptr;
    if (entry && !m_CRT.IsHidden(id.objNo)) {
        if (!from || !entry->IsCreated())
            return true;
        // The file's own bytes cannot mean an object made since.
        if (m_NamingCreated.size() < kMaxNotedNumbers && (m_NamingCreated.empty() || m_NamingCreated.back() != *from))
            m_NamingCreated.push_back(*from);
        return false;
    }
    // A number no object has: no new object is to take it.
    if (id.IsValid() && m_NamedWhileReading.size() < kMaxNotedNumbers && !m_CRT.HasInUse(id.objNo))
        m_NamedWhileReading.insert(id.objNo);
    return false;
}

void Document::RemoveBrokenReferences(Object& object, const ObjID* from, unsigned int depth) const
{
    if (depth > MaxNestingDepth)
        PDL_THROW(ERR_INCONSISTENCY);
    if (object.type == Object::Array) {
        for (std::size_t i = 0; i < object.array.Size(); ++i) {
            ObjectPtr& element = object.array[i];
            if (element->type == Object::Reference) {
                if (from ? !NamesObject(element->id, from) : !m_CRT.Exists(element->id) && !NamesObject(element->id, from))
                    element.reset(new Object(nullptr));
            } else if (element->type == Object::Array || element->type == Object::Dictionary ||
                       element->type == Object::Stream) {
                RemoveBrokenReferences(*element, from, depth + 1);
            }
        }
    } else if (object.type == Object::Dictionary || object.type == Object::Stream) {
        for (std::size_t i = 0; i < object.dictionary.Size();) {
            const Dictionary::DicItem& item = object.dictionary[i];
            Object& value = *item.value;
            if (value.type == Object::Reference) {
                if (from ? !NamesObject(value.id, from) : !m_CRT.Exists(value.id) && !NamesObject(value.id, from)) {
                    const std::string key = item.key;
                    object.dictionary.Erase(key);
                    continue;
                }
            } else if (value.type == Object::Array || value.type == Object::Dictionary ||
                       value.type == Object::Stream) {
                RemoveBrokenReferences(value, from, depth + 1);
            }
            ++i;
        }
    }
}

const ObjID* Document::ReadFromOpenedBytes(const CRTEntry& entry) const
{
    // Before a number is handed out, no reference can name a new object.
    return m_CRT.HasHandedOut() && InOpenedBytes(entry) ? &entry.m_ID : nullptr;
}

bool Document::InOpenedBytes(const CRTEntry& entry) const
{
    if (!m_Opened)
        return false;
    if (entry.m_Container == 0)
        return entry.GetOffset() > 0 && entry.GetOffset() < m_OpenedLength;
    if (m_Save->GetWriter().IsOpen() && entry.m_Container == m_Save->GetWriter().GetStreamID().objNo)
        return false;
    const CRTEntry* container = m_CRT.FindInUse(ObjID(entry.m_Container, 0));
    return container && container->m_Container == 0 && container->GetOffset() > 0 &&
           container->GetOffset() < m_OpenedLength;
}

bool Document::DecodeIndirectObject(Object& stream, const ObjectSource* references) const
{
    return Filter::DecodeFilterChain(stream, references ? references : this, m_Strict, m_Format.Version);
}

bool Document::DecodeIndirectObjectPartly(Object& stream, CEL::Errors& damage, const ObjectSource* references) const
{
    return Filter::DecodeFilterChainPartly(stream, references ? references : this, m_Strict, m_Format.Version,
                                           damage);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
