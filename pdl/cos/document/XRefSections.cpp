// Loading the cross-reference table of an opened file: the last "startxref",
// then the chain of sections from the newest to the oldest through "Prev".
// Classic tables are read here, cross-reference streams in XRefStream.cpp.
// Entries are offered without replacement, so the newest section wins for
// every object number. When the chain cannot be read and the document is not
// strict, the table is rebuilt by scanning (Repair.cpp).
//
// Table lines are read as a sequence of tokens, so any white space separates
// the fields. The known quirks of producers are tolerated: an "n" line with
// offset 0 (a free entry), a first subsection that starts at 1 although its
// first line is the object-0 line, and sections without a trailer.
#include "pdl/cos/document/LoadPart.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "CEL/Progress.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// How far from the end of the file readers look for "startxref".
const std::int64_t kStartXRefWindow = 1024;

// Shortest table line: "0 0 n" and one byte of white space.
const std::uint64_t kMinTableLineSize = 6;

bool IsNumberObject(const ConstObjectPtr& object) { return object->type == Object::Numeric; }

long long SaturatingAdd(long long a, long long b)
{
    long long sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return sum;
}

// Table lines as writers put them, two unsigned integers and "n" or "f", each
// field ended by white space and no comment in the line, are scanned from
// blocks of the file: the reader would make an object of every token. Any
// other text is left to the reader, so the fields are those its tokens give.
class TableLineScanner {
public:
    explicit TableLineScanner(const IO::InputStream& stream) : m_Stream(stream), m_Length(stream.GetLength()) {}
    TableLineScanner(const TableLineScanner&) = delete;
    TableLineScanner& operator=(const TableLineScanner&) = delete;

    // True when such a line starts at `position` (white space before it
    // allowed), with its fields and where its keyword ends.
    bool Scan(std::int64_t position, std::int64_t& first, std::int64_t& second, char& keyword, std::int64_t& end)
    {
        if (position < 0 || position >= m_Length)
            return false;
        if (position < m_BlockStart || position + kLongestLine > m_BlockStart + Size()) {
            // Only the end of the file leaves a block shorter than a line.
            if (m_BlockStart + Size() == m_Length && position >= m_BlockStart && !m_Block.empty())
                return ScanIn(position, first, second, keyword, end);
            m_BlockStart = position;
            m_Stream.GetChars(position, static_cast<std::size_t>(std::min(kBlockSize, m_Length - position)), m_Block);
        }
        return ScanIn(position, first, second, keyword, end);
    }

private:
    static constexpr std::int64_t kBlockSize = 16384;
    // Bytes a line may take with the white space before it; a longer one is
    // left to the reader.
    static constexpr std::int64_t kLongestLine = 64;
    // Digits of each field at most: what fits "0000000000 00000 n".
    static constexpr std::size_t kOffsetDigits = 10;
    static constexpr std::size_t kGenerationDigits = 5;

    std::int64_t Size() const { return static_cast<std::int64_t>(m_Block.size()); }

    bool ScanIn(std::int64_t position, std::int64_t& first, std::int64_t& second, char& keyword, std::int64_t& end) const
    {
        const std::size_t from = static_cast<std::size_t>(position - m_BlockStart);
        const std::size_t limit = std::min(m_Block.size(), from + static_cast<std::size_t>(kLongestLine));
        if (ScanFixed(from, limit, first, second, keyword, end))
            return true;
        std::size_t at = from;
        if (!Field(limit, at, kOffsetDigits, first) || !Field(limit, at, kGenerationDigits, second))
            return false;
        SkipWhiteSpace(limit, at);
        if (at + 1 >= limit || (m_Block[at] != 'n' && m_Block[at] != 'f') || !IsWhiteSpace(m_Block[at + 1]))
            return false;
        keyword = m_Block[at];
        end = m_BlockStart + static_cast<std::int64_t>(at + 1);
        return true;
    }

    // The line as writers lay it out, "oooooooooo ggggg n" with its end of
    // line before it: the fields the scan below gives, told with fewer tests.
    // False for any other layout, which that scan then reads.
    bool ScanFixed(std::size_t from, std::size_t limit, std::int64_t& first, std::int64_t& second, char& keyword,
                   std::int64_t& end) const
    {
        std::size_t at = from;
        SkipWhiteSpace(limit, at);
        // Ten digits, a space, five digits, a space, the keyword and white space.
        if (limit - at < kOffsetDigits + kGenerationDigits + 4)
            return false;
        const char* const line = m_Block.data() + at;
        if (line[10] != ' ' || line[16] != ' ' || (line[17] != 'n' && line[17] != 'f') || !IsWhiteSpace(line[18]))
            return false;
        // The offset's last eight digits and the generation's five, each
        // group read as one word; the generation's word is its bytes from the
        // line's twelfth on, led by three zeros in place of the bytes after it.
        const std::uint64_t low = Word(line + 2);
        const std::uint64_t generation = (Word(line + 11) << 24) | 0x303030u;
        const unsigned d0 = static_cast<unsigned char>(line[0]) - unsigned('0');
        const unsigned d1 = static_cast<unsigned char>(line[1]) - unsigned('0');
        if (d0 > 9 || d1 > 9 || !EightDigits(low) || !EightDigits(generation))
            return false;
        first = static_cast<std::int64_t>(d0 * 10 + d1) * 100000000 + EightDigitsValue(low);
        second = EightDigitsValue(generation);
        keyword = line[17];
        end = m_BlockStart + static_cast<std::int64_t>(at + 18);
        return true;
    }

    // Eight bytes of the block as one word, the first in its lowest byte.
    static std::uint64_t Word(const char* bytes)
    {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }

    // Whether each byte of the word is a digit: none is below '0', nor
    // above '9' (where adding 0x46 reaches 0x80).
    static bool EightDigits(std::uint64_t word)
    {
        return (((word + 0x4646464646464646u) | (word - 0x3030303030303030u)) & 0x8080808080808080u) == 0;
    }

    // The number the eight digits of the word write, the first the highest:
    // pairs, then fours, then the eight, each step joining neighbours.
    static std::uint32_t EightDigitsValue(std::uint64_t word)
    {
        word -= 0x3030303030303030u;
        word = word * 10 + (word >> 8);
        const std::uint64_t pairs = 0x000000FF000000FFu;
        word = ((word & pairs) * (100 + (std::uint64_t(1000000) << 32)) +
                ((word >> 16) & pairs) * (1 + (std::uint64_t(10000) << 32))) >>
               32;
        return static_cast<std::uint32_t>(word);
    }

    void SkipWhiteSpace(std::size_t limit, std::size_t& at) const
    {
        while (at < limit && IsWhiteSpace(m_Block[at]))
            ++at;
    }

    // Digits after white space, ended by white space.
    bool Field(std::size_t limit, std::size_t& at, std::size_t digits, std::int64_t& value) const
    {
        SkipWhiteSpace(limit, at);
        const std::size_t start = at;
        value = 0;
        while (at < limit && at - start < digits && IsDigit(m_Block[at]))
            value = value * 10 + (m_Block[at++] - '0');
        return at > start && at < limit && IsWhiteSpace(m_Block[at]);
    }

    const IO::InputStream& m_Stream;
    const std::int64_t m_Length;
    std::string m_Block;
    std::int64_t m_BlockStart = 0;
};

// Marks the table as being loaded for the duration of the load.
class LoadingScope {
public:
    explicit LoadingScope(CrossRefTable& table) : m_Table(table) { m_Table.BeginLoad(); }
    ~LoadingScope() { m_Table.EndLoad(); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    CrossRefTable& m_Table;
};

} // namespace

void Document::LoadPart::CRTLoad(CEL::ProgressMonitor* monitor)
{
    {
        LoadingScope loading(*m_Document.m_CRT);
        Reader reader(m_Document.m_Stream, &m_Document, m_Document.m_Format.Version, m_Document.m_Strict);
        const std::int64_t startxref = m_Document.m_Stream->FindString("startxref", -1, -1, IO::InputStream::Backward);
        if (startxref < 0) {
            if (m_Document.m_Strict)
                PDL_THROW(ERR_PDF_STRUCTURE);
            CRTLoadDamaged(monitor);
        } else {
            reader.SetStreamPos(startxref);
            reader.Read(false, false);
            const ObjectPtr value = reader.Read(false, false);
            if (!IsNumberObject(value))
                PDL_THROW(ERR_PDF_SYNTAX, value->text);
            m_Document.m_CRT->SetLastOffset(value->ToInt());

            // Each section is read once: a "Prev" that leads back to a section
            // already read ends the chain as a failure.
            std::set<std::int64_t> visited;
            std::int64_t offset = m_Document.m_CRT->GetLastOffset();
            m_ZeroOffsetLines.clear();
            try {
                do {
                    if (!visited.insert(offset).second)
                        PDL_THROW(ERR_PDF_STRUCTURE);
                    offset = CRTLoadNormal(offset, monitor);
                } while (offset != -1);
                // A chain of sections that locates few of the objects lost a
                // section on the way (a /Prev to another table).
                if (!m_Document.m_Strict && visited.size() > 1 && MostObjectsUnlocated())
                    PDL_THROW(ERR_PDF_STRUCTURE);
                CRTLocateZeroOffsets();
                // Peers look for "startxref" near the end only: a longer
                // tail after it is damage that the next save leaves out.
                if (m_Document.m_Stream->GetLength() - startxref > kStartXRefWindow)
                    m_Document.m_Repaired = true;
            } catch (const CEL::Errors&) {
                m_Document.m_CRT->SetLastOffset(-1);
                if (m_Document.m_Strict)
                    throw;
                CRTLoadDamaged(monitor);
            }
            m_ZeroOffsetLines.clear();
        }

        CRTFinishLoad();
    }
}

// The repair for a table that read fine but whose catalog or encryption
// dictionary is not where it says: the chain is dropped.
void Document::LoadPart::CRTReload(CEL::ProgressMonitor* monitor)
{
    LoadingScope loading(*m_Document.m_CRT);
    m_Document.m_CRT->SetLastOffset(-1);
    CRTLoadDamaged(monitor);
    CRTFinishLoad();
}

// Ends a load: the table's FinishLoad, told which objects are object
// streams by reading them.
void Document::LoadPart::CRTFinishLoad()
{
    // Asked only of an object stream whose number a newer section listed
    // for an object stored directly: the same object stream listed again,
    // or another object under its number.
    m_Document.m_CRT->FinishLoad(
        [](const void* context, const CRTEntry& entry) {
            const ReadPart& read = *static_cast<const ReadPart*>(context);
            try {
                const ObjectPtr object = read.ReadIndirectObjectInternal(entry.m_ID, true, true, false);
                return object->type == Object::Stream && IsName(object->dictionary.Get("Type"), "ObjStm");
            } catch (const CEL::Errors& errors) {
                if (!IsMissingOrDamaged(errors))
                    throw;
                // What cannot be read is no object of the number either.
                return true;
            }
        },
        &m_Read);
}

std::int64_t Document::LoadPart::CRTLoadNormal(std::int64_t offset, CEL::ProgressMonitor* monitor)
{
    if (offset >= m_Document.m_Stream->GetLength())
        PDL_THROW(ERR_PDF_STRUCTURE);
    m_Document.m_CRT->BeginSection();
    Reader reader(m_Document.m_Stream, &m_Document, m_Document.m_Format.Version, m_Document.m_Strict);
    reader.SetStreamPos(offset);
    if (reader.Read(false, false)->text != "xref")
        return CRTLoadCRTStream(offset, monitor);

    ObjNo number = 0;
    std::int64_t lastInUseOffset = -1;
    bool firstLine = true;
    // Lines the current subsection header announces and has not given yet:
    // a field that is no number where one is due is a damaged line (a digit
    // replaced), which fails the chain, so that the table is rebuilt rather
    // than cut short.
    std::int64_t announced = 0;
    std::unique_ptr<CEL::ProgressReporter> reporter(new CEL::ProgressReporter(nullptr, 0, 0));
    // A reporter without a monitor reports nothing: the lines skip it.
    bool reporting = false;
    // The entries of the lines go into the table a run at a time, as adding
    // each in turn would put them; the run is emptied before anything else
    // reads or sizes the table.
    const std::size_t kRunSize = 1024;
    std::vector<CRTEntry> run;
    run.reserve(kRunSize);
    const auto addRun = [&] {
        m_Document.m_CRT->AddEntries(run);
        run.clear();
    };
    const auto add = [&](const CRTEntry& entry) {
        run.push_back(entry);
        if (run.size() == kRunSize)
            addRun();
    };
    // One entry line; its first field is read only where the entry needs it.
    const auto takeLine = [&](char keyword, std::uint16_t generation, const auto& firstField) {
        // Numbers beyond the largest object number cannot be read; they get
        // no entry.
        const bool usable = number != 0 && number <= MaxObjNo;
        if (keyword == 'n') {
            if (number != 0) {
                const std::int64_t position = firstField();
                if (position == lastInUseOffset)
                    PDL_THROW(ERR_PDF_SYNTAX);
                if (position != 0) {
                    if (usable)
                        add(CRTEntry(ObjID(number, generation), 0, position, true, false));
                    lastInUseOffset = position;
                } else {
                    if (m_Document.m_Strict)
                        PDL_THROW(ERR_PDF_SYNTAX);
                    if (usable) {
                        add(CRTEntry(ObjID(number, generation), 0, 0, false, true));
                        m_ZeroOffsetLines.push_back(ObjID(number, generation));
                    }
                }
            }
        } else if (number != 0 && firstLine && generation == 65535) {
            // The object-0 line under a header with a wrong start: number
            // the following lines from 1.
            if (m_Document.m_Strict)
                PDL_THROW(ERR_PDF_STRUCTURE);
            number = 0;
        } else if (usable) {
            add(CRTEntry(ObjID(number, generation), 0, firstField(), false, false));
        }
        if (reporting)
            reporter->SetProgress(
                static_cast<long long>(std::min<ObjNo>(number, std::numeric_limits<long long>::max())));
        ++number;
        firstLine = false;
        --announced;
    };
    TableLineScanner lines(*m_Document.m_Stream);
    for (;;) {
        if (m_Document.m_Options.ScanTableLines) {
            // The lines the scan takes, one after another; the reader goes
            // on from the end of the last.
            std::int64_t position = reader.GetStreamPos();
            const std::int64_t from = position;
            std::int64_t first = 0;
            std::int64_t second = 0;
            char scanned = 0;
            while (lines.Scan(position, first, second, scanned, position))
                takeLine(scanned, static_cast<std::uint16_t>(second), [first] { return first; });
            if (position != from)
                reader.SetStreamPos(position);
        }
        const ObjectPtr t1 = reader.Read(false, false);
        if (!IsNumberObject(t1)) {
            if (t1->text == "trailer")
                break;
            if (announced > 0)
                PDL_THROW(ERR_PDF_SYNTAX, t1->text);
            addRun();
            return -1;
        }
        const ObjectPtr t2 = reader.Read(false, false);
        if (!IsNumberObject(t2)) {
            if (t2->text == "trailer")
                break;
            if (announced > 0)
                PDL_THROW(ERR_PDF_SYNTAX, t2->text);
            addRun();
            return -1;
        }
        const std::int64_t afterSecond = reader.GetStreamPos();
        const ObjectPtr t3 = reader.Read(false, false);

        if (IsNumberObject(t3)) {
            // Subsection header: its count only sizes the reservation and the
            // progress range.
            const std::int64_t start = t1->ToInt();
            const std::int64_t count = t2->ToInt();
            addRun();
            if (count > 0)
                m_Document.m_CRT->ReserveAnnounced(static_cast<std::uint64_t>(count), kMinTableLineSize,
                                                  m_Document.m_Stream->GetLength());
            reader.SetStreamPos(afterSecond);
            reporter.reset();
            reporter.reset(new CEL::ProgressReporter(monitor, SaturatingAdd(start, -1),
                                                     SaturatingAdd(start, SaturatingAdd(count, -1))));
            reporting = reporter->GetProgressMonitor() != nullptr;
            number = static_cast<ObjNo>(start);
            announced = count;
            continue;
        }

        const std::string& keyword = t3->text;
        const std::uint16_t generation = static_cast<std::uint16_t>(t2->ToInt());
        if (keyword == "n" || keyword == "f")
            takeLine(keyword[0], generation, [&t1] { return t1->ToInt(); });
        else if (keyword == "trailer")
            break;
        else
            PDL_THROW(ERR_PDF_STRUCTURE, keyword);
    }
    addRun();

    const ObjectPtr trailer = reader.Read(false, false);
    std::int64_t xRefStm = -1;
    const std::int64_t previous = CRTReadTrailerDic(*trailer, xRefStm);
    if (xRefStm != -1) {
        m_Document.m_CRT->SetWriteFull(true);
        CRTLoadCRTStream(xRefStm, monitor);
    }
    return previous;
}

void Document::LoadPart::CRTAddEntry(const CRTEntry& entry, bool replace)
{
    m_Document.m_CRT->AddEntry(entry, replace);
}

// Takes the catalog (with `catalog`), encryption dictionary, information
// dictionary and file identifiers of `trailer` that are not known yet.
void Document::LoadPart::CRTTakeTrailerEntries(const Object& trailer, bool catalog)
{
    const Dictionary& entries = trailer.dictionary;
    if (catalog && m_TrailerSize < 0) {
        const ConstObjectPtr size = entries.Get("Size");
        if (size && IsNumberObject(size))
            m_TrailerSize = size->ToInt();
    }
    if (catalog && m_Document.m_CatalogID.objNo == 0) {
        const ConstObjectPtr root = entries.Get("Root");
        if (root) {
            // While scanning, a /Root of the wrong kind leaves the catalog
            // to the scan.
            if (m_Document.CheckTrailerCatalog(root))
                m_Document.m_CatalogID = root->id;
            else if (m_Document.m_Strict || !m_Scanning)
                PDL_THROW(ERR_PDF_STRUCTURE);
        }
    }
    if (!m_Document.m_Encryption->IsEncrypted()) {
        const ConstObjectPtr encrypt = entries.Get("Encrypt");
        if (encrypt) {
            if (!m_Document.CheckTrailerEncrypt(encrypt))
                PDL_THROW(ERR_PDF_STRUCTURE);
            m_Document.m_Encryption->SetDictionary(ObjectPtr(new Object(*encrypt)));
            if (encrypt->type == Object::Reference)
                m_Document.m_CRT->Hide(encrypt->id.objNo);
        }
    }
    if (m_Document.m_DocInfoID.objNo == 0) {
        const ConstObjectPtr info = entries.Get("Info");
        if (info) {
            if (m_Document.CheckTrailerInformation(info))
                m_Document.m_DocInfoID = info->id;
            else if (m_Document.m_Strict)
                PDL_THROW(ERR_PDF_STRUCTURE);
        }
    }
    if (m_Document.m_FileID[0].empty()) {
        const ConstObjectPtr ids = entries.Get("ID");
        if (ids) {
            if (m_Document.CheckTrailerID(ids)) {
                m_Document.m_FileID[0] = ids->array[0]->text;
                m_Document.m_FileID[1] = ids->array[1]->text;
            } else if (m_Document.m_Strict) {
                PDL_THROW(ERR_PDF_STRUCTURE);
            }
        }
    }
}

std::int64_t Document::LoadPart::CRTReadTrailerDic(const Object& trailer, std::int64_t& xRefStm)
{
    xRefStm = -1;
    const Dictionary& entries = trailer.dictionary;
    if (!m_TrailerRead)
        CRTTakeTrailerEntries(trailer, true);
    m_TrailerRead = true;

    std::int64_t previous = -1;
    const ConstObjectPtr prev = entries.Get("Prev");
    if (prev) {
        if (IsNumberObject(prev))
            previous = prev->ToInt();
        else if (m_Document.m_Strict)
            PDL_THROW(ERR_PDF_SYNTAX);
    }
    const ConstObjectPtr stm = entries.Get("XRefStm");
    if (stm) {
        if (IsNumberObject(stm))
            xRefStm = stm->ToInt();
        else if (m_Document.m_Strict)
            PDL_THROW(ERR_PDF_SYNTAX);
    }
    return previous;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
