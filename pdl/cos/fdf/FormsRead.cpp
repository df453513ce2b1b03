/*
 * Turns an existing byte stream into a usable object table and then reads objects through it. The
 * opening constructor works in a fixed order: CRTLoad fills m_CRT and the catalog id, and only
 * then can ReadCatalogVersion run, because an object read looks up its offset in m_CRT.
 * CRTLoadNormal and CheckObjectHeaders report a bad table by throwing, and CRTLoad catches that to
 * switch to CRTBuild in tolerant mode or rethrows it in strict mode. Later reads each set up their
 * own Reader on the shared stream, compare the object header with the requested id and remove
 * references that m_CRT cannot satisfy.
 */
#include "pdl/cos/fdf/Forms.h"

// The read side of an FDF file: the header check, the one cross-reference
// table found through the last "startxref", the rebuild of the table by
// scanning for object headers (tolerant opening only), the trailer's /Root,
// the catalog's /Version, and reads of single objects.
//
// Numbers taken from the file are bounded by what a file of its length can
// hold: a table line takes 20 bytes and an object at least kMinObjectBytes,
// so a larger declared count or object number is a table error (strict
// opening fails, tolerant opening rebuilds) and a scanned header with such a
// number is passed over. That keeps every reservation and the finished table
// in proportion to the file.

#include <algorithm>
#include <memory>

#include "CEL/Progress.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/Reader.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

const std::int64_t kTableLineBytes = 20;
const std::int64_t kMinObjectBytes = 8;
const char kHeaderText[] = "%FDF-1.2";
const std::string kStartXRef = "startxref";
const std::string kTrailer = "trailer";

// The bytes of a stream through a window, so that a scan does not make one
// virtual call per byte.
class ByteWindow {
public:
    explicit ByteWindow(const IO::Stream& stream) : m_Stream(stream), m_Length(stream.GetLength()) {}
    std::int64_t Length() const { return m_Length; }
    char At(std::int64_t position)
    {
        // The window is empty at first, so the first call loads it. A miss centres the window on
        // the position, so that short steps backward, as in CRTBuild, stay inside it: position
        // 100000 loads from 67232, up to 65536 bytes. The position must lie from 0 to Length() -
        // 1; nothing here checks it.
        if (position < m_Start || position >= m_Start + static_cast<std::int64_t>(m_Bytes.size())) {
            m_Start = std::max<std::int64_t>(0, position - kSize / 2);
            const std::int64_t count = std::min<std::int64_t>(kSize, m_Length - m_Start);
            m_Stream.GetChars(m_Start, static_cast<size_t>(count), m_Bytes);
        }
        return m_Bytes[static_cast<size_t>(position - m_Start)];
    }

private:
    static constexpr std::int64_t kSize = 65536;
    const IO::Stream& m_Stream;
    const std::int64_t m_Length;
    std::int64_t m_Start = 0;
    std::string m_Bytes;
};

} // namespace

Forms::Forms(IO::Stream::Ptr stream, bool strict, CEL::ProgressMonitor* monitor)
    : m_Strict(strict), m_CRTPos(-1), m_CatalogWritten(false), m_Stream(stream), m_Format{FDF_1_2, false},
      m_Compression(), m_Finalized(false)
{
    if (!m_Stream || m_Stream->GetLength() == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    m_Sections.emplace_back(0, 0);
    const size_t headerSize = sizeof kHeaderText - 1;
    std::string head;
    // A stream shorter than the eight header bytes leaves `head` empty, so the comparison below
    // refuses it with the same error as a wrong header.
    if (m_Stream->GetLength() >= static_cast<std::int64_t>(headerSize))
        m_Stream->GetChars(0, headerSize, head);
    if (head != kHeaderText)
        PDL_THROW(ERR_PDF_STRUCTURE);
    CRTLoad(monitor);
    // CRTLoad can succeed without a catalog id, for example when the trailer has no /Root. Such a
    // file is refused in tolerant mode too.
    if (!m_CatalogObjID.IsValid())
        PDL_THROW(ERR_PDF_STRUCTURE);
    // Finalize demands a written catalog, and the one in an opened file is already in the stream.
    m_CatalogWritten = true;
    ReadCatalogVersion();
}

ObjNo Forms::MaxObjNoForLength() const
{
    // The added 1 keeps the limit above zero for tiny files. A file of 800 bytes allows numbers up
    // to 800 / 8 + 1 = 101.
    return static_cast<ObjNo>(m_Stream->GetLength() / kMinObjectBytes) + 1;
}

// On return the table is sorted, holds the free entry 0 with generation 65535, and has generation
// 0 on every in-use entry, whichever way it was loaded.
void Forms::CRTLoad(CEL::ProgressMonitor* monitor)
{
    const std::int64_t length = m_Stream->GetLength();
    const std::int64_t found = m_Stream->FindString(kStartXRef, 0, length - 1, IO::InputStream::Backward);
    if (found < 0) {
        if (m_Strict)
            PDL_THROW(ERR_PDF_STRUCTURE);
        CRTBuild(monitor);
    } else {
        m_Format.WithCRT = true;
        Reader reader(m_Stream, nullptr, kPDF12, m_Strict);
        reader.SetStreamPos(found);
        // This first read only steps over the "startxref" keyword itself; the next one yields the
        // table's offset.
        reader.Read(false, false);
        const ObjectPtr position = reader.Read(false, false);
        if (!IsNumber(position))
            PDL_THROW(ERR_PDF_SYNTAX);
        m_CRTPos = position->ToInt();
        try {
            CRTLoadNormal(m_CRTPos, monitor);
            CheckObjectHeaders();
        } catch (const CEL::Errors&) {
            // The offset led to no usable table, so it goes back to the value for "none". Entries
            // already added by the failed load are dropped by CRTBuild.
            m_CRTPos = -1;
            if (m_Strict)
                throw;
            CRTBuild(monitor);
        }
    }

    // A rebuilt table never has this entry, because CRTBuild passes over numbers below 1, so a
    // tolerant opening adds it here.
    const bool head = std::any_of(m_CRT.begin(), m_CRT.end(), [](const CRTEntry& entry) {
        return entry.NotInUse() && entry.m_ID == ObjID(0, 65535);
    });
    if (!head) {
        if (m_Strict)
            PDL_THROW(ERR_PDF_STRUCTURE);
        m_CRT.emplace_back(ObjID(0, 65535), 0, 0, false, true);
    }
    // Free entries may carry any generation: an object allocated and never
    // written is freed with the next one.
    for (const CRTEntry& entry : m_CRT)
        if (entry.IsInUse() && entry.m_ID.genNo != 0)
            PDL_THROW(ERR_PDF_STRUCTURE, entry.m_ID.objNo, entry.m_ID.genNo);
    // Entries arrive in file order, and the head may just have been appended last. The sorted
    // order is also the one in which GetExistingIndirectObjects lists the ids.
    std::sort(m_CRT.begin(), m_CRT.end(), CRTEntry::Compare);
}

void Forms::CheckObjectHeaders() const
{
    const std::int64_t length = m_Stream->GetLength();
    Reader reader(m_Stream, nullptr, kPDF12, m_Strict);
    for (const CRTEntry& entry : m_CRT) {
        if (entry.NotInUse())
            continue;
        // The offsets were taken from the table lines without a bound, so they are checked before
        // the reader is moved there.
        if (entry.GetOffset() < 0 || entry.GetOffset() >= length)
            PDL_THROW(ERR_PDF_STRUCTURE);
        reader.SetStreamPos(entry.GetOffset());
        const ObjectPtr number = reader.Read(false, false);
        const ObjectPtr generation = reader.Read(false, false);
        const ObjectPtr keyword = reader.Read(false, false);
        // All three tokens must match: an entry for object 7 whose offset leads to "8 0 obj" fails
        // the whole table, not just that entry.
        if (!IsNumber(number) || number->ToInt() != static_cast<std::int64_t>(entry.m_ID.objNo) ||
            !IsNumber(generation) || generation->ToInt() != entry.m_ID.genNo || !IsKeyword(keyword, "obj"))
            PDL_THROW(ERR_PDF_STRUCTURE);
    }
}

// Reads the table three tokens at a time and tells by the third what the first two were: a number
// means a subsection header, "n" or "f" an entry line. A thrown error may leave entries in m_CRT,
// which CRTLoad deals with.
void Forms::CRTLoadNormal(std::int64_t position, CEL::ProgressMonitor* monitor)
{
    const std::int64_t length = m_Stream->GetLength();
    if (position >= length)
        PDL_THROW(ERR_PDF_STRUCTURE);
    Reader reader(m_Stream, nullptr, kPDF12, m_Strict);
    reader.SetStreamPos(position);
    if (!IsKeyword(reader.Read(false, false), "xref"))
        PDL_THROW(ERR_PDF_STRUCTURE);

    const ObjNo maxNumber = MaxObjNoForLength();
    // For a file of 800 bytes this is 800 / 20 + 1 = 41, the largest count a subsection header may
    // declare.
    const std::int64_t maxCount = length / kTableLineBytes + 1;
    ObjNo number = 0;
    bool firstLine = true;
    std::int64_t previousOffset = -1;
    // A reporter without a monitor, so that SetProgress below has a target even when entry lines
    // come before any subsection header.
    std::unique_ptr<CEL::ProgressReporter> progress(new CEL::ProgressReporter(nullptr, 0, 0));
    ObjectPtr end;
    for (;;) {
        const ObjectPtr a = reader.Read(false, false);
        if (!IsNumber(a)) {
            end = a;
            break;
        }
        const ObjectPtr b = reader.Read(false, false);
        if (!IsNumber(b)) {
            end = b;
            break;
        }
        // The position after the second token, needed when the third belongs to the next line. In
        // "0 3" followed by "0000000000 65535 f", the third token is the offset 0, so 0 and 3 are
        // a header and reading resumes after the 3.
        const std::int64_t mark = reader.GetStreamPos();
        const ObjectPtr c = reader.Read(false, false);
        const std::int64_t first = a->ToInt();
        const std::int64_t second = b->ToInt();
        if (IsNumber(c)) {
            // A subsection header; its count serves the reservation only.
            if (first < 0 || second < 0 || static_cast<ObjNo>(first) > maxNumber || second > maxCount)
                PDL_THROW(ERR_PDF_STRUCTURE);
            m_CRT.reserve(m_CRT.size() + static_cast<size_t>(second));
            reader.SetStreamPos(mark);
            // Destroys the old reporter before the next one is constructed; a single reset with
            // the new object would have both alive for a moment.
            progress.reset();
            progress.reset(new CEL::ProgressReporter(monitor, first - 1, first + second - 1));
            number = static_cast<ObjNo>(first);
            continue;
        }
        // The header check alone is not enough: lines are not counted against the declared count,
        // so a long run of them can carry `number` past the limit.
        if (number > maxNumber)
            PDL_THROW(ERR_PDF_STRUCTURE);
        const std::uint16_t generation = static_cast<std::uint16_t>(second);
        if (IsKeyword(c, "n")) {
            if (number != 0) {
                // Two successive in-use entries cannot share one offset. The error makes a
                // tolerant opening rebuild the table. `previousOffset` takes only nonzero offsets,
                // so repeated zeros go to the branches below instead.
                if (first == previousOffset)
                    PDL_THROW(ERR_PDF_SYNTAX);
                if (first != 0) {
                    CRTAddEntry(CRTEntry(ObjID(number, generation), 0, first, true, false), false);
                    previousOffset = first;
                } else if (m_Strict) {
                    PDL_THROW(ERR_PDF_SYNTAX);
                } else {
                    // The header stands at offset 0, so no object can start there. The number is
                    // kept as a free entry, which CheckObjectHeaders skips.
                    CRTAddEntry(CRTEntry(ObjID(number, generation), 0, 0, false, true), false);
                }
            }
        } else if (IsKeyword(c, "f")) {
            // With a header "1 3" and a first line "0000000000 65535 f", the number goes back from
            // 1 to 0 and the next two lines become objects 1 and 2. `firstLine` is not set again
            // by later subsections, so this shift can happen only at the first entry of the table.
            if (number != 0 && firstLine && generation == 65535) {
                // A misnumbered subsection whose first line is the head of
                // the free list.
                if (m_Strict)
                    PDL_THROW(ERR_PDF_STRUCTURE);
                number = 0;
            }
            // A free line for number 0 with a generation other than 65535 is not recorded. CRTLoad
            // then misses the head, which is an error in strict mode.
            if (number != 0) {
                CRTAddEntry(CRTEntry(ObjID(number, generation), 0, first, false, false), false);
            } else if (generation == 65535 && std::none_of(m_CRT.begin(), m_CRT.end(), [](const CRTEntry& e) {
                           return e.m_ID.objNo == 0;
                       })) {
                // The head of the free list, so that a well-formed file
                // opens strictly.
                m_CRT.emplace_back(ObjID(0, 65535), 0, first, false, false);
            }
        } else {
            // The trailer keyword arrives as the third token after an empty last subsection, such
            // as "0 0" directly followed by "trailer".
            if (!IsKeyword(c, "trailer"))
                PDL_THROW(ERR_PDF_STRUCTURE, c->type == Object::Keyword ? c->text : std::string());
            end = c;
            break;
        }
        progress->SetProgress(static_cast<long long>(number));
        ++number;
        firstLine = false;
    }
    // When something else ended the table, no trailer is read here and the catalog id stays unset.
    if (IsKeyword(end, "trailer"))
        CRTReadTrailerDic(*reader.Read(false, true));
}

void Forms::CRTReadTrailerDic(const Object& trailer)
{
    // The first id found stays. If the table's trailer was read before CheckObjectHeaders failed,
    // the trailer found by CRTBuild does not replace that id.
    if (m_CatalogObjID.objNo != 0 || trailer.type != Object::Dictionary)
        return;
    const ConstObjectPtr root = trailer.dictionary.Get("Root");
    if (!root)
        return;
    if (!CheckTrailerCatalog(root))
        PDL_THROW(ERR_PDF_STRUCTURE);
    m_CatalogObjID = root->id;
}

bool Forms::CheckTrailerCatalog(const ConstObjectPtr& root)
{
    // Only the kind of value is tested. Whether the object exists shows when ReadCatalogVersion
    // reads it.
    return root && root->type == Object::Reference;
}

void Forms::CRTBuild(CEL::ProgressMonitor* monitor)
{
    m_Sections.assign(1, std::make_pair(ObjNo(0), ObjNo(0)));
    m_CRT.clear();
    ByteWindow bytes(*m_Stream);
    const std::int64_t length = bytes.Length();
    CEL::ProgressReporter progress(monitor, 0, length - 5);
    // Not strict in any case, since CRTLoad comes here only in tolerant mode.
    Reader reader(m_Stream, nullptr, kPDF12, false);
    const ObjNo maxNumber = MaxObjNoForLength();

    // `p` stands on the white space before "obj". Requiring that byte keeps the end of "endobj"
    // from being taken for an object header.
    for (std::int64_t p = 0; p + 5 < length; ++p) {
        const char after = bytes.At(p + 4);
        if (!IsWhiteSpace(bytes.At(p)) || bytes.At(p + 1) != 'o' || bytes.At(p + 2) != 'b' ||
            bytes.At(p + 3) != 'j' || !(IsWhiteSpace(after) || after == '<' || after == '[' || after == '/')) {
            progress.SetProgress(reader.GetStreamPos());
            continue;
        }
        // Back over white space, the generation, white space and the number.
        int state = 0;
        std::int64_t start = -1;
        // States: 0 before the generation, 1 in it, 2 in the white space before the number, 3 in
        // the number. For "12 0 obj" with a line break at 100 and the 1 at 101, `p` is 105; the 0
        // at 104 gives state 1, the space 2, the digit at 102 gives 3, and the line break ends the
        // walk with `start` 101.
        for (std::int64_t q = p; q >= 0; --q) {
            const char c = bytes.At(q);
            const bool space = IsWhiteSpace(c);
            const bool digit = IsDigit(c);
            if (state == 3) {
                // A number that reaches back to the first byte is refused.
                if (!digit) {
                    start = q + 1;
                    break;
                }
                continue;
            }
            if (!space && !digit)
                break;
            if ((state == 0 || state == 2) && digit)
                ++state;
            else if (state == 1 && space)
                state = 2;
        }
        if (start < 0)
            continue;
        reader.SetStreamPos(start);
        const ObjectPtr number = reader.Read(false, false);
        const ObjectPtr generation = reader.Read(false, false);
        if (!IsNumber(number) || !IsNumber(generation) || number->ToInt() < 1 ||
            static_cast<ObjNo>(number->ToInt()) > maxNumber)
            continue;
        const ObjID id(static_cast<ObjNo>(number->ToInt()), static_cast<std::uint16_t>(generation->ToInt()));
        // Replacing makes the last header in the file win: object 5 found at 200 and again at 900
        // ends up at 900, with the generation read there. CRTLoadNormal does the opposite and
        // keeps the first entry.
        CRTAddEntry(CRTEntry(id, 0, start, true, true), true);
        progress.SetProgress(reader.GetStreamPos());
    }

    // The last "trailer" with white space on both sides.
    std::int64_t last = length - 1;
    for (;;) {
        const std::int64_t found = m_Stream->FindString(kTrailer, 0, last, IO::InputStream::Backward);
        if (found < 0)
            PDL_THROW(ERR_PDF_STRUCTURE);
        const std::int64_t next = found + static_cast<std::int64_t>(kTrailer.size());
        if (found > 0 && next < length && IsWhiteSpace(bytes.At(found - 1)) && IsWhiteSpace(bytes.At(next))) {
            reader.SetStreamPos(next);
            CRTReadTrailerDic(*reader.Read(false, true));
            return;
        }
        // Ends the search at the first byte, since the next limit would be -1. Otherwise the limit
        // drops below the rejected match, so each round searches a shorter range.
        if (found == 0)
            PDL_THROW(ERR_PDF_STRUCTURE);
        last = found - 1;
    }
}

void Forms::ReadCatalogVersion()
{
    // The variant without the catalog substitute is used, so a catalog that cannot be read fails
    // the opening in both modes.
    const ObjectPtr catalog = ReadIndirectObjectInternal(m_CatalogObjID);
    if (catalog->type != Object::Dictionary && catalog->type != Object::Stream)
        return;
    ObjectPtr version = catalog->dictionary.Get("Version");
    if (!version)
        return;
    // A /Version that refers to a missing object is already gone, because the read of the catalog
    // removed broken references. One reference is followed, not a chain.
    if (version->type == Object::Reference)
        version = ReadIndirectObjectInternal(version->id);
    // A name other than "1.2" makes GetVersionInt throw even in tolerant mode. A value of another
    // type is ignored there, and the version stays FDF_1_2.
    if (version->type == Object::Name)
        m_Format.Version = GetVersionInt(version->text);
    else if (version->type != Object::Null && m_Strict)
        PDL_THROW(ERR_PDF_SYNTAX);
}

ObjectPtr Forms::GetObject(const ObjID& id) const
{
    if (id.genNo != 0)
        PDL_THROW(ERR_WRONG_PARAM, id.objNo, id.genNo);
    return ReadIndirectObject(id);
}

ObjectPtr Forms::ReadIndirectObject(const ObjID& id) const
{
    if (id.genNo != 0)
        PDL_THROW(ERR_WRONG_PARAM, id.objNo, id.genNo);
    try {
        return ReadIndirectObjectInternal(id);
    } catch (const CEL::Errors&) {
        // For the catalog id any read error ends in an empty dictionary, including a missing table
        // entry. The generation check stands before the try block and still throws.
        if (id != m_CatalogObjID)
            throw;
    }
    return CreateDefaultCatalogDict();
}

ObjectPtr Forms::ReadIndirectObjectInternal(const ObjID& id) const
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    const std::int64_t offset = CRTGetObjEntry(id).GetOffset();
    if (offset >= m_Stream->GetLength())
        PDL_THROW(ERR_PDF_STRUCTURE);
    Reader reader(m_Stream, nullptr, kPDF12, m_Strict);
    reader.SetStreamPos(offset);
    const ObjectPtr number = reader.Read(false, false);
    const ObjectPtr generation = reader.Read(false, false);
    const ObjectPtr keyword = reader.Read(false, false);
    // Checked on each read, since a table rebuilt by CRTBuild does not pass through
    // CheckObjectHeaders and CRTSetObjPos can change an offset later.
    if (!IsNumber(number) || number->ToInt() != static_cast<std::int64_t>(id.objNo) || !IsNumber(generation) ||
        generation->ToInt() != id.genNo || !IsKeyword(keyword, "obj"))
        PDL_THROW(ERR_PDF_STRUCTURE);
    const ObjectPtr object = reader.Read(false, true);
    RemoveBrokenReferences(*object);
    if (m_Strict) {
        ObjectPtr after;
        // An error while reading the next token is not passed on; it leaves `after` empty for the
        // "endobj" check below.
        try {
            after = reader.TryRead(false, false);
        } catch (const CEL::Errors&) {
        }
        if (!IsKeyword(after, "endobj"))
            PDL_THROW(ERR_PDF_STRUCTURE);
    }
    return object;
}

void Forms::GetExistingIndirectObjects(std::vector<ObjID>& ids, size_t first, size_t count) const
{
    ids.clear();
    if (first >= m_CRT.size())
        return;
    const size_t limit = count == 0 ? m_CRT.size() : count;
    ids.reserve(std::min(limit, m_CRT.size() - first));
    // `first` counts table entries, free ones included, while `count` counts ids returned. With
    // entries 0 free, 1 used, 2 free and 3 used, first 1 and count 2 give objects 1 and 3; going
    // on from index 1 + 2 = 3 would return object 3 again.
    for (size_t j = first; j < m_CRT.size() && ids.size() < limit; ++j)
        if (m_CRT[j].IsInUse())
            ids.push_back(m_CRT[j].m_ID);
}

// Works on the object in place and goes down only into direct values. References are tested but
// not followed, so objects that refer to each other cause no endless recursion.
void Forms::RemoveBrokenReferences(Object& object) const
{
    const auto broken = [this](const ObjectPtr& value) {
        // CheckIfIndirectObjectExists throws for a generation other than 0 and 65535, so such a
        // reference fails the whole read instead of being removed.
        return value->type == Object::Reference && !CheckIfIndirectObjectExists(value->id);
    };
    if (object.type == Object::Dictionary || object.type == Object::Stream) {
        for (size_t j = 0; j < object.dictionary.Size();) {
            const ObjectPtr value = object.dictionary[j].value;
            if (broken(value)) {
                // The key is copied because Erase removes the entry that holds it. The index stays
                // where it is, so that the entry moving up into this place is tested too.
                const std::string key = object.dictionary[j].key;
                object.dictionary.Erase(key);
                continue;
            }
            RemoveBrokenReferences(*value);
            ++j;
        }
    } else if (object.type == Object::Array) {
        for (size_t j = 0; j < object.array.Size(); ++j) {
            const ObjectPtr value = object.array[j];
            // Nulled rather than removed, so the other elements keep their indexes: with the
            // second of three references broken, the third stays at index 2.
            if (broken(value))
                value->MakeNullObject();
            else
                RemoveBrokenReferences(*value);
        }
    }
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
