// Rebuilding the cross-reference table of a damaged file by scanning it, and
// correcting the positions of a table whose objects are not where it says.
//
// Every object header the scan finds (HeaderScan.cpp) gives an entry, but
// for numbers beyond what other readers take, which are left out with a
// warning. Headers found later in the file replace earlier ones for the same
// number, so the last definition wins. The trailer is the last "trailer"
// keyword with white space on both sides; the repaired table is not chained
// to any older section.
//
// What the objects still tell is used beyond that: the objects inside the
// object streams found are indexed (an object stream counts as defined at
// its own position, so a later definition of a number wins either way);
// without a usable "trailer" the dictionary of the last cross-reference
// stream stands in for it; without either, the catalog is the last one
// whose /Pages leads to a page tree, and the information and encryption
// dictionaries are recognised by their entries. An encrypted file's object
// streams can be read only once its decryption is set up: they are indexed
// then (CRTIndexPendingObjectStreams).
#include "pdl/cos/document/LoadPart.h"

#include <algorithm>
#include <unordered_map>

#include "CEL/Progress.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/read/PlainScan.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/HeaderScan.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// What a dictionary or stream is, judged by its entries alone.
enum class Kind { Other, XRefStream, ObjectStream, Catalog, Information, Encryption };

// An entry's value as far as the kinds tell values apart.
struct EntryValue {
    enum Form { None, Name, String, Reference, Other } form = None;
    // A name's text.
    std::string name;

    bool IsName(const char* text) const { return form == Name && name == text; }
};

// `entry(key)` gives the value of a key of the dictionary (None when it has
// none); `stream` whether the object is a stream.
template <class Entry>
Kind KindOfEntries(bool stream, const Entry& entry)
{
    const EntryValue type = entry("Type");
    if (stream) {
        if (type.IsName("XRef"))
            return Kind::XRefStream;
        if (type.IsName("ObjStm"))
            return Kind::ObjectStream;
        return Kind::Other;
    }
    if (type.IsName("Catalog"))
        return entry("Pages").form == EntryValue::Reference ? Kind::Catalog : Kind::Other;
    if (type.form != EntryValue::None)
        return Kind::Other;
    if (entry("Filter").form == EntryValue::Name && entry("O").form == EntryValue::String &&
        entry("U").form == EntryValue::String)
        return Kind::Encryption;
    // Outline items carry titles too, but always a parent.
    if (entry("Parent").form == EntryValue::None) {
        for (const char* key : {"Producer", "Creator", "CreationDate", "ModDate"})
            if (entry(key).form == EntryValue::String)
                return Kind::Information;
    }
    return Kind::Other;
}

Kind KindOf(const Object& object)
{
    if (object.type != Object::Stream && object.type != Object::Dictionary)
        return Kind::Other;
    return KindOfEntries(object.type == Object::Stream, [&object](const char* key) {
        EntryValue value;
        const ConstObjectPtr found = object.dictionary.Get(key);
        if (!found)
            return value;
        switch (found->type) {
        case Object::Name:
            value.form = EntryValue::Name;
            value.name = found->text;
            break;
        case Object::String: value.form = EntryValue::String; break;
        case Object::Reference: value.form = EntryValue::Reference; break;
        default: value.form = EntryValue::Other; break;
        }
        return value;
    });
}

// Bytes of an object that the scan below looks at; one that goes on past
// them is read.
const std::int64_t kPlainScanBytes = 4096;

// The kind of the object whose header starts at `offset`, told from its
// bytes by the plain scan without reading it, as KindOf tells it of the
// object read; false when the scan is not sure the reader would read the
// bytes as they stand, without a warning (escapes in names, comments, stray
// tokens, keys that repeat, a stream keyword beyond the bytes looked at).
bool KindFromBytes(const IO::InputStream& stream, const ScannedHeader& header, Kind& kind)
{
    static const unsigned kMaxDepth = 8;
    const std::int64_t length = stream.GetLength();
    if (header.offset < 0 || header.offset >= length)
        return false;
    const std::int64_t count = std::min(kPlainScanBytes, length - header.offset);
    std::string bytes;
    stream.GetChars(header.offset, static_cast<std::size_t>(count), bytes);
    PlainScan scan(bytes, 0, kMaxDepth);
    std::size_t begin = 0, dataStart = 0;
    if (!scan.Header(header.id) || !scan.Container(begin, &dataStart))
        return false;
    if (bytes[begin] == '[') {
        kind = Kind::Other;
        return true;
    }
    // The reader takes a stream only where its data could start before the
    // file's end, and may see one beyond the bytes looked at.
    const bool isStream = dataStart != std::string::npos;
    if (isStream ? static_cast<std::int64_t>(dataStart) >= length - header.offset
                 : count < length - header.offset && scan.MayHideStream())
        return false;
    std::vector<PlainScan::Entry> entries;
    PlainScan::ListEntries(bytes, begin, entries);
    kind = KindOfEntries(isStream, [&](const char* key) {
        EntryValue value;
        for (const PlainScan::Entry& entry : entries) {
            if (bytes.compare(entry.key, entry.keyLength, key) != 0)
                continue;
            // The plain forms of values: a null the reader leaves out, with
            // its key.
            const char first = bytes[entry.start];
            if (first == '/') {
                value.form = EntryValue::Name;
                value.name = bytes.substr(entry.start + 1, entry.end - entry.start - 1);
            } else if (first == '(' || (first == '<' && bytes[entry.start + 1] != '<')) {
                value.form = EntryValue::String;
            } else if (IsDigit(first) && bytes[entry.end - 1] == 'R') {
                value.form = EntryValue::Reference;
            } else if (bytes.compare(entry.start, entry.end - entry.start, "null") != 0) {
                value.form = EntryValue::Other;
            }
            break;
        }
        return value;
    });
    return true;
}

// Whether the object holds a token taken for a number that is none ("4-"),
// which a rewrite writes as the number it starts with.
bool HoldsMalformedNumber(const Object& object)
{
    std::vector<const Object*> stack{&object};
    while (!stack.empty()) {
        const Object* item = stack.back();
        stack.pop_back();
        if (item->type == Object::Numeric && WellFormedNumber(item->text) != item->text)
            return true;
        if (item->type == Object::Array) {
            for (std::size_t i = 0; i < item->array.Size(); ++i)
                if (item->array[i])
                    stack.push_back(item->array[i].get());
        } else if (item->type == Object::Dictionary || item->type == Object::Stream) {
            for (std::size_t i = 0; i < item->dictionary.Size(); ++i)
                if (item->dictionary[i].value)
                    stack.push_back(item->dictionary[i].value.get());
        }
    }
    return false;
}

// The object whose header starts at `offset`; empty when it is damaged.
ObjectPtr ReadObjectAt(Reader& reader, std::int64_t offset, bool skeleton)
{
    try {
        reader.SetStreamPos(offset);
        for (int token = 0; token < 3; ++token)
            reader.Read(false, false);
        return reader.Read(skeleton, true);
    } catch (const CEL::Errors& errors) {
        if (!IsMissingOrDamaged(errors))
            throw;
        return ObjectPtr();
    }
}

// Reports, as one warning, the objects a scan left out for numbers beyond
// what other readers take: the first one's number and generation, and how
// many there were.
void WarnUnreadableNumbers(const ObjID& first, std::uint64_t count)
{
    if (count == 0)
        return;
    CEL::Errors warning;
    PDL_ADD_BACK(warning, ERR_PDF_OBJECT_DAMAGED, first.objNo, first.genNo, count);
    ReportWarning(warning);
}

} // namespace

// The scan's trailer: the last "trailer" keyword whose dictionary reads,
// its entries taken, and what it lacks taken from earlier ones; -1 when
// none reads.
std::int64_t Document::LoadPart::CRTReadScannedTrailers(Reader& reader)
{
    // The last usable "trailer" keyword that starts before `end` (-1: the
    // end of the file).
    const IO::Stream& stream = *m_Document.m_Stream;
    const auto usableTrailer = [&stream](std::int64_t end) {
        std::int64_t found = end == 0   ? -1
                             : end < 0 ? stream.FindString("trailer", -1, -1, IO::InputStream::Backward)
                                       : stream.FindString("trailer", 0, end - 1, IO::InputStream::Backward);
        while (found >= 0) {
            if (IsWhiteSpace(stream.GetChar(found - 1)) && IsWhiteSpace(stream.GetChar(found + 7)))
                break;
            found = found > 0 ? stream.FindString("trailer", 0, found - 1, IO::InputStream::Backward) : -1;
        }
        return found;
    };
    // A trailer that does not parse (its end lost) is passed over for an
    // earlier one, else the objects speak for themselves.
    std::int64_t trailer = usableTrailer(-1);
    std::int64_t ignored = -1;
    for (; trailer >= 0; trailer = usableTrailer(trailer)) {
        try {
            reader.SetStreamPos(trailer + 7);
            const ObjectPtr dictionary = reader.Read(false, false);
            CRTReadTrailerDic(*dictionary, ignored);
            break;
        } catch (const CEL::Errors& errors) {
            if (!IsMissingOrDamaged(errors))
                throw;
        }
    }
    if (trailer >= 0) {
        // What the last trailer lacks, earlier ones may give: a linearized
        // file's last trailer holds little more than /Size, its first-page
        // trailer the encryption dictionary, information and identifiers.
        // The catalog stays the last trailer's or the scan's choice.
        for (std::int64_t earlier = usableTrailer(trailer);
             earlier >= 0 && (!m_Document.m_Encryption->IsEncrypted() || m_Document.m_DocInfoID.objNo == 0 ||
                              m_Document.m_FileID[0].empty());
             earlier = usableTrailer(earlier)) {
            try {
                reader.SetStreamPos(earlier + 7);
                CRTTakeTrailerEntries(*reader.Read(false, false), false);
            } catch (const CEL::Errors& errors) {
                if (!IsMissingOrDamaged(errors))
                    throw;
            }
        }
    }
    return trailer;
}

// Rebuilds the table from the file's bytes (non-strict documents).
void Document::LoadPart::CRTLoadDamaged(CEL::ProgressMonitor* monitor)
{
    struct ScanningScope {
        bool& flag;
        explicit ScanningScope(bool& f) : flag(f) { flag = true; }
        ~ScanningScope() { flag = false; }
    } scanning(m_Scanning);
    m_Document.m_Repaired = true;
    m_Document.m_CRT->Clear();
    m_PendingObjectStreams.clear();

    std::vector<ScannedHeader> headers = ScanObjectHeaders(m_Document.m_Stream, monitor);
    // A number beyond what other readers take would make a save they cannot
    // read (its /Size); such a header is left out, as they leave it out.
    const auto unreadable = std::stable_partition(headers.begin(), headers.end(), [](const ScannedHeader& header) {
        return header.id.objNo <= CrossRefTable::MaxReadableObjNo;
    });
    if (unreadable != headers.end())
        WarnUnreadableNumbers(unreadable->id, static_cast<std::uint64_t>(headers.end() - unreadable));
    headers.erase(unreadable, headers.end());
    std::unordered_map<ObjNo, std::int64_t> lastDefinition;
    for (const ScannedHeader& header : headers) {
        CRTAddEntry(CRTEntry(header.id, 0, header.offset, true, true), true);
        lastDefinition[header.id.objNo] = header.offset;
    }

    Reader reader(m_Document.m_Stream, &m_Document, m_Document.m_Format.Version, false);
    const std::int64_t trailer = CRTReadScannedTrailers(reader);
    std::int64_t ignored = -1;

    const auto isEncryptionNumber = [this](ObjNo number) {
        const ObjectPtr& encrypt = m_Document.m_Encryption->GetDictionary();
        return encrypt && encrypt->type == Object::Reference && encrypt->id.objNo == number;
    };
    // The surviving definition of each number, by what it is.
    ObjectPtr lastXRef;
    std::int64_t lastXRefOffset = -1;
    ObjID information, encryption;
    std::vector<std::pair<std::int64_t, ObjID>> catalogs;
    for (const ScannedHeader& header : headers) {
        if (lastDefinition[header.id.objNo] != header.offset)
            continue;
        // A cross-reference stream told from its bytes is read: its
        // dictionary may stand in for the trailer.
        Kind kind = Kind::Other;
        ObjectPtr object;
        if (!m_Document.m_Options.ScanRepairedObjects || !KindFromBytes(*m_Document.m_Stream, header, kind) ||
            kind == Kind::XRefStream) {
            object = ReadObjectAt(reader, header.offset, true);
            if (!object)
                continue;
            kind = KindOf(*object);
        }
        // A number that the failed chain hid for a cross-reference stream
        // is the object its last definition is.
        if (kind != Kind::XRefStream && kind != Kind::Encryption && !isEncryptionNumber(header.id.objNo))
            m_Document.m_CRT->Unhide(header.id.objNo);
        switch (kind) {
        case Kind::XRefStream:
            // As in any table, cross-reference streams are no data: never
            // decrypted, never written again.
            m_Document.m_CRT->Hide(header.id.objNo);
            lastXRef = object;
            lastXRefOffset = header.offset;
            break;
        case Kind::ObjectStream:
            m_PendingObjectStreams.push_back(std::make_pair(header.offset, header.id));
            break;
        case Kind::Catalog:
            catalogs.push_back(std::make_pair(header.offset, header.id));
            break;
        case Kind::Information:
            information = header.id;
            break;
        case Kind::Encryption:
            encryption = header.id;
            break;
        case Kind::Other:
            break;
        }
    }

    if (trailer < 0 && lastXRef) {
        // The skeleton read keeps no string bytes: the file identifiers need
        // the dictionary in full.
        if (const ObjectPtr full = ReadObjectAt(reader, lastXRefOffset, false))
            lastXRef = full;
        CRTReadTrailerDic(*lastXRef, ignored);
        m_Document.m_Format.CRTStream = true;
        if (lastXRef->dictionary.Get("Filter"))
            m_Document.m_Format.Compressed = true;
    }
    if (trailer < 0 && !lastXRef) {
        // No trailer data at all: what the objects say of themselves.
        if (!m_Document.m_Encryption->IsEncrypted() && encryption.objNo != 0) {
            m_Document.m_Encryption->SetDictionary(ObjectPtr(new Object(encryption)));
            m_Document.m_CRT->Hide(encryption.objNo);
        }
        if (m_Document.m_DocInfoID.objNo == 0)
            m_Document.m_DocInfoID = information;
    }

    // An encrypted file's object streams wait for its decryption.
    if (!m_Document.m_Encryption->IsEncrypted()) {
        CRTIndexObjectStreams(&catalogs);
        m_PendingObjectStreams.clear();
    }
    if (m_Document.m_CatalogID.objNo == 0) {
        m_Document.m_CatalogID = ChooseCatalog(catalogs);
    } else if (m_PendingObjectStreams.empty() && !LeadsToPageTree(m_Document.m_CatalogID)) {
        // The trailer names no catalog that leads to pages (a missing
        // object, another dictionary): one the scan found that does is
        // taken instead, with a warning naming the one given.
        const ObjID found = ChooseCatalog(catalogs);
        if (found.objNo != 0 && found != m_Document.m_CatalogID) {
            CEL::Errors warning;
            PDL_ADD_BACK(warning, ERR_PDF_STRUCTURE, m_Document.m_CatalogID.objNo, m_Document.m_CatalogID.genNo);
            ReportWarning(warning);
            m_Document.m_CatalogID = found;
        }
    }
    if (m_Document.m_CatalogID.objNo == 0) {
        // The sentence says where the file ends and what it misses: with no
        // trailer left either, most likely its end was cut off.
        const auto length = static_cast<unsigned long long>(m_Document.m_Stream->GetLength());
        const auto objects = static_cast<unsigned long long>(headers.size());
        if (trailer < 0 && !lastXRef)
            PDL_THROW_SAID(L"the file ends at byte {1} with no trailer, and none of its {2} objects is the catalog "
                           L"(/Type /Catalog): it may be cut short, the part that holds the catalog and the trailer "
                           L"missing",
                           ERR_PDF_STRUCTURE, length, objects);
        PDL_THROW_SAID(L"the file of {1} bytes has no catalog: its trailer names none (/Root) and none of its {2} "
                       L"objects is one (/Type /Catalog)",
                       ERR_PDF_STRUCTURE, length, objects);
    }
}

// Whether a table that reads fine is wrong about the catalog: the object
// it names is no catalog, or its /Pages refers to no page tree. A catalog
// that has no /Pages at all, or one that is no reference, is taken as it
// is.
bool Document::LoadPart::CatalogLeadsNowhere() const
{
    if (LeadsToPageTree(m_Document.m_CatalogID))
        return false;
    const BrokenReferencesKept keep(m_Document);
    try {
        const ObjectPtr object = m_Read.ReadIndirectObjectInternal(m_Document.m_CatalogID, true, true, false);
        if (object->type != Object::Dictionary || !IsName(object->dictionary.Get("Type"), "Catalog"))
            return true;
        // Only a reference can meet an entry the table has wrong: a /Pages
        // of any other kind is the catalog's own damage, which a scan could
        // only replace with a page tree found in another object's bytes.
        const ConstObjectPtr pages = object->dictionary.Get("Pages");
        return pages && pages->type == Object::Reference;
    } catch (const CEL::Errors& errors) {
        if (!IsMissingOrDamaged(errors))
            throw;
        return true;
    }
}

// Whether the table locates fewer than half of the object numbers below
// the newest trailer's /Size; never for a table that lists a number
// beyond CrossRefTable::MaxReadableObjNo, which a rebuild would lose.
bool Document::LoadPart::MostObjectsUnlocated() const
{
    if (m_TrailerSize <= 1)
        return false;
    const ObjNo size = static_cast<ObjNo>(std::min<std::int64_t>(m_TrailerSize, static_cast<std::int64_t>(MaxObjNo)));
    std::uint64_t located = 0;
    for (const CRTEntry& entry : m_Document.m_CRT->Entries()) {
        // The scan keeps no number beyond what other readers read: a table
        // that lists one is read as it is, however sparse, rather than lose
        // that object to a rebuild.
        if (entry.m_ID.objNo > CrossRefTable::MaxReadableObjNo)
            return false;
        if (entry.m_ID.objNo != 0 && entry.m_ID.objNo < size)
            ++located;
    }
    return 2 * located < size - 1;
}

// Whether the object is a dictionary whose /Pages names a page tree
// node, as the table reads them.
bool Document::LoadPart::LeadsToPageTree(const ObjID& catalog) const
{
    try {
        const ObjectPtr object = m_Read.ReadIndirectObjectInternal(catalog, true, true, false);
        if (object->type != Object::Dictionary)
            return false;
        const ConstObjectPtr pages = object->dictionary.Get("Pages");
        if (!pages || (pages->type != Object::Reference && pages->type != Object::Dictionary))
            return false;
        const ConstObjectPtr root = pages->type == Object::Dictionary
                                        ? pages
                                        : m_Read.ReadIndirectObjectInternal(pages->id, true, true, false);
        const ConstObjectPtr kids = root->dictionary.Get("Kids");
        return root->type == Object::Dictionary &&
               (IsName(root->dictionary.Get("Type"), "Pages") || (kids && kids->type == Object::Array));
    } catch (const CEL::Errors& errors) {
        if (!IsMissingOrDamaged(errors))
            throw;
        return false;
    }
}

// The last candidate (by position) whose /Pages leads to a page tree.
ObjID Document::LoadPart::ChooseCatalog(std::vector<std::pair<std::int64_t, ObjID>>& candidates) const
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const std::pair<std::int64_t, ObjID>& a, const std::pair<std::int64_t, ObjID>& b) {
                         return a.first < b.first;
                     });
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if (LeadsToPageTree(it->second))
            return it->second;
    return ObjID();
}

// Adds the objects inside the object streams listed in
// m_PendingObjectStreams; reports catalogs found there when asked.
void Document::LoadPart::CRTIndexObjectStreams(std::vector<std::pair<std::int64_t, ObjID>>* catalogs)
{
    struct Compressed {
        ObjNo container;
        std::uint32_t index;
        std::int64_t definedAt;
    };
    // Everything is read before the table changes: reads look entries up.
    std::unordered_map<ObjNo, Compressed> found;
    ObjID firstUnreadable;
    std::uint64_t unreadable = 0;
    std::sort(m_PendingObjectStreams.begin(), m_PendingObjectStreams.end());
    for (const std::pair<std::int64_t, ObjID>& stream : m_PendingObjectStreams) {
        try {
            const ObjectPtr object = m_Read.ReadIndirectObjectInternal(stream.second, true, false, true);
            if (object->type != Object::Stream)
                continue;
            m_Read.DecodeIndirectObject(*object, nullptr);
            const ConstObjectPtr first = object->dictionary.Get("First");
            if (!first || first->type != Object::Numeric || object->text.empty())
                continue;
            const std::int64_t start = first->ToInt();
            const IO::InputStream::ConstPtr data(new IO::ConstStringBuffer(object->text));
            Reader index(data, &m_Document, m_Document.m_Format.Version, false);
            Reader body(data, &m_Document, m_Document.m_Format.Version, false);
            index.SetStreamPos(0);
            // Each pair takes at least four bytes, which bounds the count.
            for (std::uint32_t i = 0; static_cast<std::uint64_t>(i) * 4 < object->text.size(); ++i) {
                const ObjectPtr number = index.TryRead(false, false);
                const ObjectPtr offset = number ? index.TryRead(false, false) : ObjectPtr();
                if (!offset || number->type != Object::Numeric || offset->type != Object::Numeric)
                    break;
                const std::int64_t n = number->ToInt();
                if (n < 1 || static_cast<ObjNo>(n) == stream.second.objNo)
                    continue;
                if (static_cast<ObjNo>(n) > CrossRefTable::MaxReadableObjNo) {
                    if (unreadable++ == 0)
                        firstUnreadable = ObjID(static_cast<ObjNo>(n), 0);
                    continue;
                }
                found[static_cast<ObjNo>(n)] = {stream.second.objNo, i, stream.first};
                std::int64_t position = 0;
                if (!catalogs || __builtin_add_overflow(start, offset->ToInt(), &position) || position < 0 ||
                    position >= data->GetLength())
                    continue;
                body.SetStreamPos(position);
                if (KindOf(*body.Read(true, false)) == Kind::Catalog)
                    catalogs->push_back(std::make_pair(stream.first, ObjID(static_cast<ObjNo>(n), 0)));
            }
        } catch (const CEL::Errors& errors) {
            if (!IsMissingOrDamaged(errors))
                throw;
        }
    }
    WarnUnreadableNumbers(firstUnreadable, unreadable);

    for (const std::pair<const ObjNo, Compressed>& item : found) {
        const CRTEntry entry(ObjID(item.first, 0), item.second.container, item.second.index, true, true);
        CRTEntry* existing = m_Document.m_CRT->FindAdded(item.first);
        if (!existing) {
            CRTAddEntry(entry, false);
            continue;
        }
        // A direct definition after the object stream is the newer one.
        if (existing->m_Container == 0 && existing->m_Position > item.second.definedAt)
            continue;
        *existing = entry;
    }
}

// Those of an encrypted file, once its decryption is set up.
void Document::LoadPart::CRTIndexPendingObjectStreams()
{
    if (m_PendingObjectStreams.empty())
        return;
    CRTIndexObjectStreams(nullptr);
    m_PendingObjectStreams.clear();
    m_Document.m_CRT->FinishLoad();
}

// Gives the objects whose table line reads "n" with offset 0 the
// position of their header when the scan finds one.
void Document::LoadPart::CRTLocateZeroOffsets()
{
    // A table line "n" with offset 0 is read as a free entry (a quirk of
    // some producers); when the object is in the file after all, the line
    // was damage and the object gets the position of its last header.
    if (m_ZeroOffsetLines.empty())
        return;
    // The last header of each number with such a line (offset -1: none).
    std::unordered_map<ObjNo, ScannedHeader> last;
    last.reserve(m_ZeroOffsetLines.size());
    for (const ObjID& id : m_ZeroOffsetLines)
        last.emplace(id.objNo, ScannedHeader{ObjID(), -1});
    for (const ScannedHeader& header : ScanObjectHeaders(m_Document.m_Stream, nullptr)) {
        const auto wanted = last.find(header.id.objNo);
        if (wanted != last.end())
            wanted->second = header;
    }
    for (const ObjID& id : m_ZeroOffsetLines) {
        const ScannedHeader& found = last.at(id.objNo);
        CRTEntry* current = m_Document.m_CRT->FindAdded(id.objNo);
        if (found.offset < 0 || found.id != id || !current || current->m_ID != id ||
            !current->NotInUse() || current->m_Position != 0)
            continue;
        *current = CRTEntry(id, 0, found.offset, true, true);
        m_Document.m_Repaired = true;
    }
}

void Document::LoadPart::FindRepairedObjects()
{
    if (m_StoredObjectsRead || m_Document.m_Repaired)
        return;
    m_StoredObjectsRead = true;
    std::vector<ObjID> ids;
    for (const CRTEntry& entry : m_Document.m_CRT->Entries())
        if (entry.IsInUse() && entry.m_Container == 0 && entry.NotModified() && entry.m_Position != 0)
            ids.push_back(entry.m_ID);
    for (const ObjID& id : ids) {
        try {
            if (HoldsMalformedNumber(*m_Read.ReadIndirectObjectInternal(id, true, false, false)))
                m_Document.m_Repaired = true;
        } catch (const CEL::Errors& errors) {
            if (!IsMissingOrDamaged(errors))
                throw;
            // Left out of a rewrite; an update would keep it in the file.
            m_Document.m_Repaired = true;
        }
        if (m_Document.m_Repaired)
            return;
    }
}

const std::vector<ObjNo>& Document::LoadPart::HeaderNumbers()
{
    if (!m_HeaderNumbersFound) {
        for (const ScannedHeader& header : ScanObjectHeaders(m_Document.m_Stream, nullptr))
            m_HeaderNumbers.push_back(header.id.objNo);
        std::sort(m_HeaderNumbers.begin(), m_HeaderNumbers.end());
        m_HeaderNumbersFound = true;
    }
    return m_HeaderNumbers;
}

bool Document::LoadPart::CatalogAndEncryptionReadable() const
{
    try {
        const ObjectPtr catalog = m_Read.ReadIndirectObjectInternal(m_Document.m_CatalogID, true, true, false);
        if (catalog->type != Object::Dictionary)
            return false;
        const ConstObjectPtr& encrypt = m_Document.m_Encryption->GetDictionary();
        if (encrypt && encrypt->type == Object::Reference &&
            m_Read.ReadIndirectObjectInternal(encrypt->id, true, false, false)->type != Object::Dictionary)
            return false;
        return true;
    } catch (const CEL::Errors& errors) {
        if (!IsMissingOrDamaged(errors))
            throw;
        return false;
    }
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
