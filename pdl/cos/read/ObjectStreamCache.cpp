#include "pdl/cos/read/ObjectStreamCache.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/read/PageScan.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"
#include "pdl/io/TempFile.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// A stream over shared bytes that keeps them alive as long as any reader
// holds the stream, even when the cache lets them go meanwhile.
IO::InputStream::ConstPtr SharedBuffer(const boost::shared_ptr<const std::string>& bytes)
{
    return IO::InputStream::ConstPtr(new IO::ConstStringBuffer(*bytes),
                                     [bytes](const IO::InputStream* stream) { delete stream; });
}

// Digits a number of the fast index scan has at most: beyond that its value
// might not fit, and the reader decides.
const std::size_t kMaxScannedDigits = 18;

// Reads an unsigned integer token at `at` (white space before it skipped),
// as the reader would take it: digits ended by white space, a delimiter or
// the end of the data. False for any other token, which the reader reads.
inline bool ScanInteger(const char* data, std::size_t size, std::size_t& at, std::int64_t& value)
{
    if (at > size)
        return false;
    std::size_t i = at;
    while (i < size && IsWhiteSpace(data[i]))
        ++i;
    const std::size_t start = i;
    std::uint64_t number = 0;
    // The bytes of a string end in a zero byte, which is no digit: the
    // digits need no test of the size.
    while (IsDigit(data[i])) {
        number = number * 10 + static_cast<std::uint64_t>(data[i] - '0');
        ++i;
    }
    // More digits than a value surely holds: the reader decides.
    if (i == start || i - start > kMaxScannedDigits)
        return false;
    at = i;
    value = static_cast<std::int64_t>(number);
    return i == size || IsWhiteSpace(data[i]) || IsDelimiter(data[i]);
}

class Parsing {
public:
    explicit Parsing(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~Parsing() { m_Flag = false; }
    Parsing(const Parsing&) = delete;
    Parsing& operator=(const Parsing&) = delete;

private:
    bool& m_Flag;
};

} // namespace

DecodedObjectStream::DecodedObjectStream(ObjNo objNo, std::string data, std::int64_t first)
    : m_ObjNo(objNo), m_First(first), m_Length(static_cast<std::int64_t>(data.size()))
{
    if (objNo == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    m_Bytes.reset(new std::string(std::move(data)));
    m_Data = SharedBuffer(m_Bytes);
}

DecodedObjectStream::DecodedObjectStream(ObjNo objNo, std::string data, std::int64_t first,
                                         const CEL::Errors& damage, std::uint32_t count)
    : DecodedObjectStream(objNo, std::move(data), first)
{
    if (!damage.empty())
        m_Damage.reset(new CEL::Errors(damage));
    m_Count = count;
}

void DecodedObjectStream::Spill()
{
    if (!m_Bytes)
        return;
    const boost::shared_ptr<IO::TempFile> file(new IO::TempFile(L"osm", L"cos"));
    if (!m_Bytes->empty())
        file->PutChars(0, *m_Bytes);
    m_Data = file;
    m_Bytes.reset();
}

DecodedObjectStream::Pair DecodedObjectStream::ReadPair(Reader& reader)
{
    const std::int64_t start = reader.GetStreamPos();
    const ObjectPtr number = reader.Read(false, false);
    const ObjectPtr offset = reader.Read(false, false);
    Pair pair = {0, 0, start, false};
    if (IsNumber(number) && IsNumber(offset)) {
        try {
            pair.number = number->ToInt();
            pair.offset = offset->ToInt();
            pair.clean = true;
        } catch (const CEL::Errors&) {
        }
    }
    return pair;
}

bool DecodedObjectStream::ScanPair(const std::string& bytes, std::int64_t from, Pair& pair, std::int64_t& end)
{
    if (from < 0)
        return false;
    // Locals: the bytes may alias `pair` and `end`, which would be read
    // again at every byte.
    const char* const data = bytes.c_str();
    const std::size_t size = bytes.size();
    std::size_t at = static_cast<std::size_t>(from);
    std::int64_t number = 0;
    std::int64_t offset = 0;
    if (!ScanInteger(data, size, at, number) || !ScanInteger(data, size, at, offset))
        return false;
    pair = Pair{number, offset, from, true};
    end = static_cast<std::int64_t>(at);
    return true;
}

DecodedObjectStream::Pair DecodedObjectStream::FindPair(std::uint32_t index, const ObjectSource* source,
                                                        PDFVersion version, bool strict)
{
    if (index < m_Pairs.size())
        return m_Pairs[index];
    // A pair that cannot be read stops the parse where it is: asking for it
    // again reads it again and fails the same way. Reading a token may read
    // other objects (a stream's indirect length); one of those reaching back
    // into this index while it is parsed is refused.
    if (m_Parsing)
        PDL_THROW(ERR_PDF_STRUCTURE);
    Parsing parsing(m_Parsing);
    // Made for the first pair that is not scanned in memory.
    std::unique_ptr<Reader> made;
    const auto readerAt = [&](std::int64_t position) -> Reader& {
        if (!made)
            made.reset(new Reader(m_Data, source, version, strict));
        made->SetStreamPos(position);
        return *made;
    };
    // Room for the pairs the index likely holds, a pair taking some eight
    // bytes of it, so that the list grows once.
    if (m_Pairs.empty()) {
        const std::uint64_t likely = m_First > 0 ? static_cast<std::uint64_t>(m_First) / 8 + 1 : 1;
        m_Pairs.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(std::max<std::uint64_t>(likely, std::uint64_t(index) + 1), kReservedPairs)));
    }
    while (m_Pairs.size() <= index && m_Pairs.size() < kMaxPairs) {
        // Plain integers, what writers put there, are scanned directly in
        // memory; every other token goes through the reader.
        Pair pair;
        std::int64_t end = 0;
        if (!m_Bytes || !ScanPair(*m_Bytes, m_ParsedTo, pair, end)) {
            Reader& read = readerAt(m_ParsedTo);
            pair = ReadPair(read);
            end = read.GetStreamPos();
        }
        m_Pairs.push_back(pair);
        m_ParsedTo = end;
    }
    if (index < m_Pairs.size())
        return m_Pairs[index];
    // Beyond what is kept, the pairs are walked again for each read: no
    // real object stream holds that many objects.
    Reader& reader = readerAt(m_ParsedTo);
    for (std::uint64_t skipped = m_Pairs.size(); skipped < index; ++skipped)
        ReadPair(reader);
    return ReadPair(reader);
}

std::int64_t DecodedObjectStream::FindPosition(const CRTEntry& entry, Reader& reader, const ObjectSource* source,
                                              PDFVersion version, bool strict)
{
    const Pair pair = FindPair(entry.GetIndex(), source, version, strict);
    std::int64_t offset = 0;
    if (pair.clean) {
        if (pair.number < 0 || static_cast<ObjNo>(pair.number) != entry.m_ID.objNo)
            PDL_THROW(ERR_PDF_SYNTAX);
        offset = pair.offset;
    } else {
        reader.SetStreamPos(pair.start);
        const ObjectPtr number = reader.Read(false, false);
        const ObjectPtr value = reader.Read(false, false);
        if (!IsNumber(number) || number->ToInt() < 0 || static_cast<ObjNo>(number->ToInt()) != entry.m_ID.objNo)
            PDL_THROW(ERR_PDF_SYNTAX);
        if (!IsNumber(value))
            PDL_THROW(ERR_PDF_SYNTAX, value->text);
        offset = value->ToInt();
    }
    std::int64_t position = 0;
    if (__builtin_add_overflow(offset, m_First, &position) || position >= m_Length)
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (m_Damage && !EndsBeforeDamage(offset, source, version, strict))
        PDL_THROW(ERR_PDF_STRUCTURE);
    return position;
}

ObjectPtr DecodedObjectStream::ReadObject(const CRTEntry& entry, bool skeleton, const ObjectSource* source,
                                          PDFVersion version, bool strict)
{
    Reader reader(m_Data, source, version, strict);
    reader.SetStreamPos(0);
    std::int64_t position = 0;
    if (!m_Damage) {
        position = FindPosition(entry, reader, source, version, strict);
    } else {
        // What a cut stream cannot give whole, its index included, is lost
        // to the damage, and reported as it.
        try {
            position = FindPosition(entry, reader, source, version, strict);
        } catch (const CEL::Errors& errors) {
            if (!IsMissingOrDamaged(errors))
                throw;
            throw CEL::Errors(*m_Damage);
        }
    }
    reader.SetStreamPos(position);
    return reader.Read(skeleton, false);
}

const std::vector<std::int64_t>& DecodedObjectStream::IndexOffsets(const ObjectSource* source, PDFVersion version,
                                                                   bool strict)
{
    if (m_OffsetsFound)
        return m_Offsets;
    // An offset left out (a pair that does not read) only makes an object
    // seem to end later, and so to reach the damage sooner.
    std::vector<std::int64_t> offsets;
    const std::size_t most = m_Count != 0 ? std::min<std::size_t>(m_Count, kMaxPairs) : kMaxPairs;
    for (std::size_t i = 0; i < most; ++i) {
        Pair pair;
        try {
            pair = FindPair(static_cast<std::uint32_t>(i), source, version, strict);
        } catch (const CEL::Errors& errors) {
            if (!IsMissingOrDamaged(errors))
                throw;
            break;
        }
        // Tokens past First are the objects', not the index's.
        const std::int64_t end = i + 1 < m_Pairs.size() ? m_Pairs[i + 1].start : m_ParsedTo;
        if (end > m_First)
            break;
        if (pair.clean && pair.offset >= 0)
            offsets.push_back(pair.offset);
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    m_Offsets.swap(offsets);
    m_OffsetsFound = true;
    return m_Offsets;
}

bool DecodedObjectStream::EndsBeforeDamage(std::int64_t offset, const ObjectSource* source, PDFVersion version,
                                           bool strict)
{
    const std::vector<std::int64_t>& offsets = IndexOffsets(source, version, strict);
    const auto next = std::upper_bound(offsets.begin(), offsets.end(), offset);
    // The last object ends with the data, which the damage cut short.
    std::int64_t end = 0;
    return next != offsets.end() && !__builtin_add_overflow(*next, m_First, &end) && end <= m_Length;
}

bool DecodedObjectStream::FindObject(const CRTEntry& entry, const ObjectSource* source, PDFVersion version,
                                     bool strict, std::size_t& position)
{
    if (!m_Bytes)
        return false;
    const Pair pair = FindPair(entry.GetIndex(), source, version, strict);
    if (!pair.clean || pair.number < 0 || static_cast<ObjNo>(pair.number) != entry.m_ID.objNo)
        return false;
    std::int64_t at = 0;
    if (__builtin_add_overflow(pair.offset, m_First, &at) || at < 0 || at >= m_Length)
        return false;
    if (m_Damage && !EndsBeforeDamage(pair.offset, source, version, strict))
        return false;
    position = static_cast<std::size_t>(at);
    return true;
}

bool DecodedObjectStream::IsPlainPage(const CRTEntry& entry, const ObjectSource* source, PDFVersion version,
                                      bool strict)
{
    std::size_t position = 0;
    return FindObject(entry, source, version, strict, position) && IsPlainPageDictionary(*m_Bytes, position);
}

DecodedObjectStream::Ptr ObjectStreamCache::Find(ObjNo objNo)
{
    const auto found = m_Places.find(objNo);
    if (found == m_Places.end())
        return DecodedObjectStream::Ptr();
    m_Streams.splice(m_Streams.end(), m_Streams, found->second);
    return m_Streams.back();
}

void ObjectStreamCache::DropLeastRecent()
{
    const DecodedObjectStream& stream = *m_Streams.front();
    if (stream.IsInMemory())
        m_InMemory -= std::min(m_InMemory, static_cast<std::uint64_t>(stream.GetLength()));
    m_Places.erase(stream.GetObjNo());
    m_Streams.pop_front();
}

void ObjectStreamCache::SetWide(bool wide)
{
    m_MaxStreams = wide ? WideMaxStreams : MaxStreams;
    m_MemoryBound = wide ? WideMemoryBound : m_NarrowMemoryBound;
    if (wide)
        return;
    // Dropped, not moved to files: narrowing never fails.
    while (m_Streams.size() > m_MaxStreams)
        DropLeastRecent();
    m_InMemory = BytesInMemory();
    while (!m_Streams.empty() && m_InMemory > m_MemoryBound)
        DropLeastRecent();
}

void ObjectStreamCache::Add(const DecodedObjectStream::Ptr& stream)
{
    const auto kept = m_Places.find(stream->GetObjNo());
    if (kept != m_Places.end()) {
        m_Streams.splice(m_Streams.begin(), m_Streams, kept->second);
        DropLeastRecent();
    }
    if (m_Streams.size() >= m_MaxStreams)
        DropLeastRecent();
    const std::uint64_t size = static_cast<std::uint64_t>(stream->GetLength());
    // The count kept is exact until a kept stream moves to a file on its
    // own; it is counted again before anything moves.
    if (m_InMemory + size > m_MemoryBound)
        m_InMemory = BytesInMemory();
    for (Streams::iterator it = m_Streams.begin(); it != m_Streams.end() && m_InMemory + size > m_MemoryBound;
         ++it) {
        if ((*it)->IsInMemory()) {
            (*it)->Spill();
            m_InMemory -= std::min(m_InMemory, static_cast<std::uint64_t>((*it)->GetLength()));
        }
    }
    if (m_InMemory + size > m_MemoryBound)
        stream->Spill();
    m_Streams.push_back(stream);
    try {
        m_Places[stream->GetObjNo()] = std::prev(m_Streams.end());
    } catch (...) {
        m_Streams.pop_back();
        throw;
    }
    if (stream->IsInMemory())
        m_InMemory += size;
}

std::vector<ObjNo> ObjectStreamCache::Numbers() const
{
    std::vector<ObjNo> numbers;
    for (const DecodedObjectStream::Ptr& stream : m_Streams)
        numbers.push_back(stream->GetObjNo());
    return numbers;
}

std::uint64_t ObjectStreamCache::BytesInMemory() const
{
    std::uint64_t bytes = 0;
    for (const DecodedObjectStream::Ptr& stream : m_Streams)
        if (stream->IsInMemory())
            bytes += static_cast<std::uint64_t>(stream->GetLength());
    return bytes;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
