/*
 * Builds an FDF file on an empty stream and keeps a table of object numbers and byte offsets in
 * m_CRT. A number is claimed first, through CreateIndirectObject or, for the catalog, in the
 * constructor; WriteIndirectObject then appends the object and records its offset. Finalize comes
 * last and needs the catalog written: through CRTSave it frees numbers claimed but not written,
 * fills gaps, chains the free entries and writes the trailer, preceded by the table if
 * m_Format.WithCRT is set. Claiming numbers and saving both rely on m_CRT being in ascending order
 * of object number.
 */
#include "pdl/cos/fdf/Forms.h"

// The write side of an FDF file: numbering, appending objects, and the
// table and trailer that finish the file. Every write goes to the end of the
// stream; an object written twice leaves its first copy unreferenced.

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "CEL/Init.h"
#include "CEL/Progress.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/Writer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

const ObjNo kMaxObjNo = 9999999999ULL;
const char kHeader[] = "%FDF-1.2\r\n%\xE2\xE3\xCF\xD3\r\n";
// Leaves out the terminating zero: 10 bytes for the first line and 7 for the second, whose bytes
// above 0x7F mark the file as binary.
const size_t kHeaderLength = 17;
const size_t kInitialTableSize = 5000;

bool NumberInRange(ObjNo number) { return number >= 1 && number <= kMaxObjNo; }

// The locale is set before the number goes in: under a global locale with digit grouping, 12345
// could come out as 12,345, which is no PDF integer.
std::string DecimalText(long long value)
{
    std::ostringstream text;
    CEL::InitStreamStdLocale(text);
    text << value;
    return text.str();
}

// One 20-byte line of the table.
std::string TableLine(const CRTEntry& entry)
{
    // Ten digits, space, five digits, space, letter, CR LF: offset 17 in generation 0 gives
    // "0000000017 00000 n". Readers compute where an entry lies from its number, so the length
    // must not vary.
    char line[32];
    std::snprintf(line, sizeof line, "%010lld %05u %c\r\n", static_cast<long long>(entry.GetOffset()),
                  static_cast<unsigned>(entry.m_ID.genNo), entry.IsInUse() ? 'n' : 'f');
    return line;
}

} // namespace

Forms::Forms(IO::Stream::Ptr stream, bool strict, const Format& format, const Compression& compression,
             ObjID catalog)
    : m_Strict(strict), m_CRTPos(-1), m_CatalogWritten(false), m_Stream(stream), m_Format(format),
      m_Compression(compression), m_Finalized(false)
{
    // Offsets count from the start of the stream and the header has to be at 0, so a stream that
    // already holds bytes is refused.
    if (!m_Stream || m_Stream->IsReadOnly() || m_Stream->GetLength() != 0)
        PDL_THROW(ERR_WRONG_PARAM);
    m_Sections.emplace_back(0, 0);
    m_CRT.reserve(kInitialTableSize);
    Append(std::string(kHeader, kHeaderLength));
    // Entry 0 is the head of the free list and stays free; NumberInRange keeps callers from
    // claiming it.
    m_CRT.emplace_back(ObjID(0, 65535), 0, 0, false, true);

    // A usable number with generation 0 is claimed as given. A number out of range, such as 0, or
    // generation 65535 asks for a free one, which is 1 here, as the table holds just entry 0.
    // Anything else, such as number 7 with generation 2, is refused.
    if (NumberInRange(catalog.objNo) && catalog.genNo == 0) {
        CRTGetFreeEntry(catalog);
    } else if (!NumberInRange(catalog.objNo) || catalog.genNo == 65535) {
        catalog = CRTGetFreeEntry();
    } else {
        PDL_THROW(ERR_WRONG_PARAM, catalog.objNo, catalog.genNo);
    }
    m_CatalogObjID = catalog;
}

Forms::~Forms() = default;

void Forms::Append(const std::string& bytes)
{
    m_Stream->PutChars(m_Stream->GetLength(), bytes);
}

ObjID Forms::CreateIndirectObject()
{
    return CRTGetFreeEntry();
}

void Forms::CreateIndirectObject(const ObjID& id)
{
    if (id.genNo != 0)
        PDL_THROW(ERR_WRONG_PARAM, id.objNo, id.genNo);
    CRTGetFreeEntry(id);
}

ObjID Forms::CRTGetFreeEntry()
{
    for (size_t j = 0; j < m_CRT.size(); ++j) {
        // With ascending numbers and no duplicates, the first entry whose number exceeds its index
        // marks a gap: for 0, 1, 3 the test succeeds at index 2, and 2 is handed out. Inserting
        // there keeps the order. Without a gap the number after the last is taken; free entries
        // are not reused.
        if (m_CRT[j].m_ID.objNo > j) {
            const ObjID id(j, 0);
            m_CRT.insert(m_CRT.begin() + static_cast<std::ptrdiff_t>(j), CRTEntry(id, 0, 0, true, true));
            return id;
        }
    }
    const ObjNo last = m_CRT.empty() ? 0 : m_CRT.back().m_ID.objNo;
    if (last >= kMaxObjNo)
        PDL_THROW(ERR_PDF_CRT_TABLE_FULL);
    const ObjID id(last + 1, 0);
    m_CRT.emplace_back(id, 0, 0, true, true);
    return id;
}

void Forms::CRTGetFreeEntry(const ObjID& id)
{
    if (!NumberInRange(id.objNo) || id.genNo == 65535)
        PDL_THROW(ERR_WRONG_PARAM);
    // The finished table has an entry for every number below the highest.
    if (id.objNo > m_CRT.size() + kMaxClaimAhead)
        PDL_THROW(ERR_WRONG_PARAM, id.objNo);
    const CRTEntry entry(id, 0, 0, true, true);
    for (size_t j = 0; j < m_CRT.size(); ++j) {
        CRTEntry& existing = m_CRT[j];
        if (existing.m_ID.objNo == id.objNo) {
            // A number can be claimed again only while its entry is free and has no higher
            // generation than the one asked for.
            if (existing.IsInUse() || existing.m_ID.genNo > id.genNo)
                PDL_THROW(ERR_WRONG_PARAM);
            existing = entry;
            return;
        }
        if (existing.m_ID.objNo > id.objNo) {
            m_CRT.insert(m_CRT.begin() + static_cast<std::ptrdiff_t>(j), entry);
            return;
        }
    }
    m_CRT.push_back(entry);
}

// Finds free entries too, by number alone; CRTGetObjEntry wants an entry in use and the same
// generation.
CRTEntry& Forms::CRTGetEntry(ObjNo number)
{
    for (CRTEntry& entry : m_CRT)
        if (entry.m_ID.objNo == number)
            return entry;
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

const CRTEntry& Forms::CRTGetObjEntry(const ObjID& id) const
{
    for (const CRTEntry& entry : m_CRT)
        if (entry.IsInUse() && entry.m_ID == id)
            return entry;
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

bool Forms::CheckIfIndirectObjectExists(const ObjID& id) const
{
    if (!NumberInRange(id.objNo) || id.genNo == 65535)
        return false;
    // Another generation is an error of the caller, not a "no": only 65535 and numbers out of
    // range get false above.
    if (id.genNo != 0)
        PDL_THROW(ERR_WRONG_PARAM, id.objNo, id.genNo);
    for (const CRTEntry& entry : m_CRT)
        if (entry.IsInUse() && entry.m_ID == id)
            return true;
    return false;
}

void Forms::CRTSetObjPos(const ObjID& id, std::int64_t position)
{
    for (CRTEntry& entry : m_CRT) {
        if (entry.m_ID == id) {
            // Leaves the loop for the throw below: a free entry cannot be given an offset.
            if (entry.NotInUse())
                break;
            entry.m_Container = 0;
            entry.SetPosition(position);
            entry.SetModified();
            return;
        }
    }
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

void Forms::CRTAddEntry(const CRTEntry& entry, bool replace)
{
    const ObjNo number = entry.m_ID.objNo;
    for (const auto& range : m_Sections) {
        if (number < range.first || number > range.second)
            continue;
        for (CRTEntry& existing : m_CRT) {
            if (existing.m_ID.objNo != number)
                continue;
            // Without replace the entry already there wins. With it, only generation and position
            // are taken over; the other fields stay as they were.
            if (replace) {
                existing.m_ID.genNo = entry.m_ID.genNo;
                existing.m_Position = entry.m_Position;
            }
            return;
        }
        break;
    }
    bool widened = false;
    for (auto& range : m_Sections) {
        if (range.first == number + 1) {
            range.first = number;
            widened = true;
            break;
        }
        if (range.second + 1 == number) {
            range.second = number;
            widened = true;
            break;
        }
    }
    if (!widened)
        m_Sections.emplace_back(number, number);
    // Goes to the end, not to its place by number, so entries have to be added in ascending order:
    // CRTSave throws ERR_INCONSISTENCY when a lower number follows a higher one.
    m_CRT.push_back(entry);
}

ObjectPtr Forms::CreateDefaultCatalogDict()
{
    ObjectPtr catalog(new Object());
    catalog->MakeDictionary();
    return catalog;
}

std::string Forms::GetVersionStr(Version version)
{
    if (version != FDF_1_2)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(version));
    return "1.2";
}

Forms::Version Forms::GetVersionInt(const std::string& text)
{
    if (text != "1.2")
        PDL_THROW(ERR_WRONG_PARAM, text);
    return FDF_1_2;
}

void Forms::WriteIndirectObject(const ObjID& id, const Object& object)
{
    if (id.genNo != 0)
        PDL_THROW(ERR_WRONG_PARAM, id.objNo, id.genNo);
    if (!CheckIfIndirectObjectExists(id))
        PDL_THROW(ERR_OBJECT_NOT_FOUND, id.objNo);
    if (id != m_CatalogObjID) {
        WriteIndirectObjectInternal(id, object);
        return;
    }
    const std::string version = GetVersionStr(m_Format.Version);
    const ConstObjectPtr present = object.type == Object::Dictionary || object.type == Object::Stream
                                       ? object.dictionary.Get("Version")
                                       : ConstObjectPtr();
    if (present && present->type == Object::Name && present->text == version) {
        WriteIndirectObjectInternal(id, object);
    } else {
        // The version is set on a copy, so the caller's catalog stays unchanged.
        Object copy(object);
        copy.dictionary.Set("Version", ObjectPtr(new Object(version, true)));
        WriteIndirectObjectInternal(id, copy);
    }
    // Set only once the write has succeeded, as Finalize takes it as proof that /Root has a
    // target.
    m_CatalogWritten = true;
}

void Forms::WriteIndirectObjectInternal(const ObjID& id, const Object& object)
{
    if (!NumberInRange(id.objNo) || id.genNo == 65535 || object.type == Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_Stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    if (m_Finalized)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const std::int64_t length = m_Stream->GetLength();
    // Keeps the object number from running into the preceding byte. The position is taken after
    // this separator, so that the offset points at the number's first digit; the first object
    // after the header is at 17.
    if (length > 0 && !IsWhiteSpace(m_Stream->GetChar(length - 1)))
        Append("\r\n");
    const std::int64_t position = m_Stream->GetLength();
    Append(DecimalText(static_cast<long long>(id.objNo)) + " " + DecimalText(id.genNo) + " obj\r\n");
    Writer writer(m_Stream, kPDF12);
    writer.SetStreamPos(m_Stream->GetLength());
    writer.Write(object, nullptr);
    Append("\r\nendobj\r\n");
    // Last, so that a write that throws leaves the entry with its former offset.
    CRTSetObjPos(id, position);
}

void Forms::CRTSave(CEL::ProgressMonitor* monitor)
{
    CEL::ProgressReporter progress(monitor, 0, 5);
    progress.SetAbortionEnabled(false);

    // Allocated and never written: free, with the next generation.
    for (CRTEntry& entry : m_CRT) {
        // Offset 0 can stand for "not written" because the header occupies the start of the file.
        if (entry.IsInUse() && entry.GetOffset() == 0) {
            entry.ClearInUse();
            ++entry.m_ID.genNo;
            entry.SetModified();
        }
    }
    ++progress;

    // Every number from 0 to the highest gets its own entry.
    const size_t existing = m_CRT.size();
    ObjNo highest = 0;
    for (const CRTEntry& entry : m_CRT)
        highest = std::max(highest, entry.m_ID.objNo);
    m_CRT.reserve(static_cast<size_t>(highest) + 1);
    ObjNo expected = 0;
    // Stops at the old size, since the missing entries are appended behind it. For 0, 1, 4 the
    // loop reaches 4 with expected at 2, appends 2 and 3 and goes on with 5; the sort then puts
    // them in place, and each index equals its object number.
    for (size_t j = 0; j < existing; ++j) {
        const ObjNo number = m_CRT[j].m_ID.objNo;
        if (number < expected)
            PDL_THROW(ERR_INCONSISTENCY);
        for (; expected < number; ++expected)
            m_CRT.emplace_back(ObjID(expected, 0), 0, 0, false, false);
        expected = number + 1;
    }
    std::sort(m_CRT.begin(), m_CRT.end(), CRTEntry::Compare);
    ++progress;

    // The free list, from entry 0 through every later free entry.
    for (size_t d = 0; d < m_CRT.size();) {
        CRTEntry& entry = m_CRT[d];
        if (entry.IsInUse()) {
            ++d;
            continue;
        }
        size_t k = d + 1;
        while (k < m_CRT.size() && m_CRT[k].IsInUse())
            ++k;
        // A free entry's offset field holds the number of the next free entry, and the last one
        // links back to 0. With 0, 2 and 3 free, 0 gets 2, 2 gets 3 and 3 gets 0.
        const std::int64_t link = k < m_CRT.size() ? static_cast<std::int64_t>(m_CRT[k].m_ID.objNo) : 0;
        if (k < m_CRT.size())
            m_CRT[k].SetModified();
        if (entry.GetOffset() != link) {
            entry.SetPosition(link);
            entry.SetModified();
        } else if (k >= m_CRT.size()) {
            // The last free entry may already hold 0; it is marked all the same so that the table
            // lists it.
            entry.SetModified();
        }
        d = k;
    }
    ++progress;

    Object trailer;
    trailer.MakeDictionary();
    if (m_Format.WithCRT)
        trailer.dictionary.Set("Size", ObjectPtr(new Object(static_cast<long long>(m_CRT.size()))));
    trailer.dictionary.Set("Root", ObjectPtr(new Object(m_CatalogObjID)));

    if (m_Format.WithCRT) {
        // Taken before the table is appended: Finalize writes it after startxref, which must point
        // at the word xref.
        m_CRTPos = m_Stream->GetLength();
        std::string table = "xref\r\n";
        for (size_t j = 0; j < m_CRT.size();) {
            if (m_CRT[j].NotModified()) {
                ++j;
                continue;
            }
            // Each run of modified entries becomes one subsection, headed by its first number and
            // its count: entries 0 to 4 give "0 5". An unmodified entry ends the run.
            size_t end = j;
            while (end < m_CRT.size() && m_CRT[end].IsModified())
                ++end;
            table += DecimalText(static_cast<long long>(m_CRT[j].m_ID.objNo)) + " " +
                     DecimalText(static_cast<long long>(end - j)) + "\r\n";
            for (; j < end; ++j)
                table += TableLine(m_CRT[j]);
        }
        Append(table);
    }

    Append("trailer\r\n");
    Writer writer(m_Stream, kPDF12);
    writer.SetStreamPos(m_Stream->GetLength());
    writer.Write(trailer, nullptr);
    ++progress;

    for (CRTEntry& entry : m_CRT)
        entry.ClearModified();
    ++progress;
}

bool Forms::Finalize(CEL::ProgressMonitor* monitor)
{
    if (m_Stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    CEL::ProgressReporter progress(monitor, 0, 3);
    progress.SetAbortionEnabled(false);
    // A second table and trailer would not link to the first.
    if (!m_CatalogWritten || m_Finalized)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    ++progress;
    // Must precede the startxref line, as it sets m_CRTPos.
    CRTSave(monitor);
    ++progress;
    if (m_Format.WithCRT)
        Append("\r\nstartxref " + DecimalText(m_CRTPos) + "\r\n%%EOF\r\n");
    else
        Append("\r\n%%EOF\r\n");
    // From here on WriteIndirectObjectInternal refuses further objects, which would land behind
    // the end marker.
    m_Finalized = true;
    ++progress;
    return true;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
