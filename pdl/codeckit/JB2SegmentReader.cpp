#include "pdl/codeckit/JB2SegmentReader.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

namespace {

// Bounds on what one input may declare.
const unsigned kMaxSegments = 1u << 16;
const std::uint64_t kMaxReferredSegments = 1u << 16;
const std::uint64_t kMaxReferences = 1u << 20;
// Segment data is read in chunks of this size.
const std::uint64_t kDataChunk = 1u << 16;
// Pattern dictionaries whose pattern size is kept (a page has one or a few);
// a halftone region that refers to none of them counts the largest pattern.
const size_t kMaxPatterns = 1024;
const std::uint64_t kLargestPatternArea = 255 * 255;

const std::uint8_t kSymbolDictionary = 0;
const std::uint8_t kPatternDictionary = 16;
const std::uint8_t kPageInformation = 48;
const std::uint8_t kEndOfStripe = 50;
const std::uint8_t kEndOfFile = 51;
const std::uint8_t kImmediateGenericRegion = 38;

// Regions may together decode or compose this many times their pages' area,
// and this many pixels beyond it (small pages with small regions).
const std::uint64_t kAreaFactor = 4;
const std::uint64_t kAreaSlack = std::uint64_t(1) << 20;
// Memory a decode may hold: this many times its pages' bytes and its input's
// bytes (symbol dictionaries, the decoder's copy of the input), and a fixed
// allowance for the decoder's own tables; never beyond the kit's bound. The
// bytes it may allocate over the segments that draw on the pages are a
// multiple of that; over a dictionary, the allowance and a multiple of the
// dictionary's own data (a sound one codes its symbols in a fraction of
// their bytes).
const std::uint64_t kPageFactor = 3;
const std::uint64_t kInputFactor = 32;
const std::uint64_t kAllowance = std::uint64_t(1) << 18;
const std::uint64_t kWorkFactor = 2;
const std::uint64_t kDictionaryFactor = 64;
// jbig2dec reports a few messages per segment and per symbol; one for every
// this many bytes of work, and a fixed number, is more than a sound page
// gives.
const std::uint64_t kBytesPerMessage = 64;
const std::uint64_t kMessageSlack = 10000;

// jbig2dec decodes a Huffman-coded segment through lookup tables that live
// while it decodes the segment: 2^n entries of 16 bytes each, n the longest
// prefix and range length of the table's lines, at most 16, and a small
// header. n of the standard tables B.1 to B.15 of T.88; a table of the
// file's own, and the symbol codes of a text region, may take the largest.
// The tables of this many Huffman-coded segments are allowed for, beyond
// what their pages and input allow (a page has one or a few).
const std::uint64_t kHuffmanEntryBytes = 16;
const std::uint64_t kHuffmanTableHeader = 4096;
const unsigned kStandardTableBits[15] = {10, 11, 16, 11, 15, 15, 13, 16, 16, 16, 13, 13, 13, 3, 11};
const unsigned kLargestTableBits = 16;
const unsigned kMaxHuffmanSegments = 256;

std::uint64_t Add(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? ~std::uint64_t(0) : sum;
}

std::uint64_t Multiply(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product;
    return __builtin_mul_overflow(a, b, &product) ? ~std::uint64_t(0) : product;
}

// The region segments: text (4, 6, 7), halftone (20, 22, 23), generic (36,
// 38, 39) and refinement (40, 42, 43); each begins with its region
// information: width, height, x, y, flags.
bool IsRegion(std::uint8_t type)
{
    switch (type) {
    case 4: case 6: case 7: case 20: case 22: case 23: case 36: case 38: case 39: case 40: case 42: case 43:
        return true;
    default:
        return false;
    }
}

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           bytes[3];
}

// Segment types the decoder handles; an intermediate generic region (36),
// which jbig2dec does not decode, is resolved before it (JB2Intermediate.h).
bool IsDecodableType(std::uint8_t type)
{
    switch (type) {
    case 0: case 4: case 6: case 7: case 16: case 20: case 22: case 23: case 36: case 38: case 39: case 40: case 42:
    case 43: case 48: case 49: case 50: case 51: case 52: case 53: case 62:
        return true;
    default:
        return false;
    }
}

std::uint64_t TableBytes(unsigned bits)
{
    return kHuffmanTableHeader + (kHuffmanEntryBytes << bits);
}

// The table a selector of a segment's Huffman flags names: one of the
// standard tables `choices` lists (their numbers, 0 where the value names a
// table of the file's own or none).
std::uint64_t SelectedTable(unsigned selector, std::initializer_list<unsigned> choices)
{
    const unsigned number = selector < choices.size() ? choices.begin()[selector] : 0;
    return TableBytes(number ? kStandardTableBits[number - 1] : kLargestTableBits);
}

// The bytes of the tables jbig2dec builds to decode a symbol dictionary or
// a text region by its flags; 0 for a segment not coded with them.
std::uint64_t HuffmanTableBytes(std::uint8_t type, const std::uint8_t* data, size_t length)
{
    const std::uint64_t largest = TableBytes(kLargestTableBits);
    if (type == kSymbolDictionary && length >= 2) {
        const unsigned flags = (unsigned(data[0]) << 8) | data[1];
        if (!(flags & 1))
            return 0;
        // Height and width classes, bitmap sizes, aggregate instances.
        std::uint64_t bytes = SelectedTable((flags >> 2) & 3, {4, 5}) + SelectedTable((flags >> 4) & 3, {2, 3}) +
                              SelectedTable((flags >> 6) & 1, {1}) + SelectedTable((flags >> 7) & 1, {1});
        // Refinement and aggregate coding: the tables of a text region (B.6,
        // B.8, B.11, four of B.15, B.1) and its symbol and run codes.
        if (flags & 2)
            bytes += TableBytes(kStandardTableBits[5]) + TableBytes(kStandardTableBits[7]) +
                     TableBytes(kStandardTableBits[10]) + 4 * TableBytes(kStandardTableBits[14]) +
                     TableBytes(kStandardTableBits[0]) + 2 * largest;
        return bytes;
    }
    if ((type == 4 || type == 6 || type == 7) && length >= 21) {
        if (!(data[18] & 1))
            return 0;
        const unsigned flags = (unsigned(data[19]) << 8) | data[20];
        std::uint64_t bytes = SelectedTable(flags & 3, {6, 7}) + SelectedTable((flags >> 2) & 3, {8, 9, 10}) +
                              SelectedTable((flags >> 4) & 3, {11, 12, 13}) + SelectedTable((flags >> 14) & 1, {1});
        for (unsigned shift = 6; shift <= 12; shift += 2)
            bytes += SelectedTable((flags >> shift) & 3, {14, 15});
        return bytes + 2 * largest;
    }
    return 0;
}

} // namespace

bool IsPastTheEnd(const std::uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != kEndOfFileHeader[i % sizeof kEndOfFileHeader])
            return false;
    return true;
}

JB2SegmentReader::JB2SegmentReader(JB2_Callback_Read read, void* readData, KitAllocator& allocator,
                                   KitBuffer& segments, KitBuffer& pages, KitBuffer& undecodable,
                                   KitBuffer& pieces)
    : m_Read(read), m_ReadData(readData), m_Segments(segments), m_Pages(pages), m_Undecodable(undecodable),
      m_Pieces(pieces), m_Numbers(allocator), m_References(allocator), m_Patterns(allocator)
{
}

JB2_Error JB2SegmentReader::Fetch(size_t count, std::uint8_t*& bytes)
{
    const size_t start = m_Segments.Size();
    if (!m_Segments.Resize(std::uint64_t(start) + count))
        return JB2_ERROR_TOO_LARGE;
    bytes = m_Segments.Data() + start;
    if (count == 0)
        return 0;
    if (m_Read(bytes, static_cast<size_t>(m_Offset), count, m_ReadData) != count)
        return JB2_ERROR_READ;
    m_Offset += count;
    return 0;
}

JB2_Error JB2SegmentReader::ReadAll()
{
    if (JB2_Error error = ReadSegments())
        return error;
    if (JB2_Error error = CheckReferences())
        return error;
    // Checked before anything is decoded: what the regions declare must fit
    // the pages they are drawn on.
    if (m_RegionArea > Add(kAreaSlack, Multiply(kAreaFactor, PageArea())))
        return JB2_ERROR_TOO_LARGE;
    return 0;
}

std::uint64_t JB2SegmentReader::PageArea() const
{
    return Add(m_KnownArea, Multiply(m_StripedWidth, m_StripedRows));
}

std::uint64_t JB2SegmentReader::PageBytes() const
{
    return Add(m_KnownBytes, Multiply(m_StripedRowBytes, m_StripedRows));
}

JB2Budget JB2BudgetFor(std::uint64_t pageBytes, std::uint64_t inputBytes, std::uint64_t tablesHeld,
                       std::uint64_t tablesWork)
{
    std::uint64_t memory = Add(kAllowance, Add(Multiply(kPageFactor, pageBytes), Multiply(kInputFactor, inputBytes)));
    if (memory > kMaxKitMemory)
        memory = kMaxKitMemory;
    const std::uint64_t work = Multiply(kWorkFactor, memory);
    const std::uint64_t held = std::min(Add(memory, tablesHeld), kMaxKitMemory);
    return JB2Budget{held, Add(work, tablesWork), kMessageSlack + work / kBytesPerMessage};
}

JB2_Error JB2SegmentReader::ReadSegments()
{
    for (unsigned n = 0;; ++n) {
        if (n == kMaxSegments)
            return JB2_ERROR_TOO_LARGE;
        const size_t start = m_Segments.Size();

        // Segment number, flags and the first byte of the referred-to
        // segments field.
        std::uint8_t* head;
        if (JB2_Error error = Fetch(6, head))
            return error;
        if (IsPastTheEnd(head, 6) || (head[4] & 0x3F) == kEndOfFile) {
            m_Segments.Resize(start);
            break;
        }
        const std::uint32_t number = BigEndian32(head);
        const std::uint8_t type = head[4] & 0x3F;
        const bool longPageAssociation = (head[4] & 0x40) != 0;
        const std::uint8_t referredByte = head[5];

        std::uint64_t referred = referredByte >> 5;
        std::uint64_t retentionBytes = 0;
        if (referred == 7) {
            std::uint8_t* more;
            if (JB2_Error error = Fetch(3, more))
                return error;
            if (IsPastTheEnd(more, 3)) {
                m_Segments.Resize(start);
                break;
            }
            referred = (std::uint64_t(referredByte & 0x1F) << 24) | (std::uint64_t(more[0]) << 16) |
                       (std::uint64_t(more[1]) << 8) | more[2];
            if (referred > kMaxReferredSegments)
                return JB2_ERROR_FORMAT;
            retentionBytes = (referred + 1 + 7) / 8;
        } else if (referred > 4) {
            return JB2_ERROR_FORMAT;
        }
        const std::uint64_t referredSize = number <= 256 ? 1 : number <= 65536 ? 2 : 4;
        const std::uint64_t pageSize = longPageAssociation ? 4 : 1;
        // Retention flags, referred-to numbers, page association and data
        // length in one read, so that a short read cannot pass for data.
        const size_t restSize = static_cast<size_t>(retentionBytes + referred * referredSize + pageSize + 4);
        std::uint8_t* rest;
        if (JB2_Error error = Fetch(restSize, rest))
            return error;
        if (IsPastTheEnd(rest, restSize)) {
            m_Segments.Resize(start);
            break;
        }
        const std::uint32_t page = longPageAssociation ? BigEndian32(rest + restSize - 8) : rest[restSize - 5];
        std::uint32_t firstReferred = 0;
        for (std::uint64_t b = 0; b < referredSize && referred > 0; ++b)
            firstReferred = (firstReferred << 8) | rest[retentionBytes + b];
        if (!m_Numbers.Append(&number, sizeof number) ||
            !NoteReferences(rest + retentionBytes, referred, referredSize, page))
            return JB2_ERROR_TOO_LARGE;
        std::uint32_t dataLength = BigEndian32(rest + restSize - 4);
        const size_t lengthField = m_Segments.Size() - 4;

        if (dataLength == 0xFFFFFFFF) {
            if (type != kImmediateGenericRegion)
                return JB2_ERROR_FORMAT;
            bool truncated = false;
            if (JB2_Error error = FetchUnknownLength(lengthField, truncated))
                return error;
            if (truncated)
                return Truncated(start, page);
            dataLength = BigEndian32(m_Segments.Data() + lengthField);
        } else {
            if (dataLength > kMaxKitMemory)
                return JB2_ERROR_TOO_LARGE;
            bool truncated = false;
            if (JB2_Error error = FetchData(dataLength, truncated))
                return error;
            if (truncated)
                return Truncated(start, page);
        }
        if (!Record(type, number, page, m_Segments.Data() + lengthField + 4, dataLength,
                    referred > 0 ? &firstReferred : nullptr))
            return JB2_ERROR_MEMORY;
    }
    return 0;
}

bool JB2SegmentReader::NoteReferences(const std::uint8_t* numbers, std::uint64_t count, std::uint64_t size,
                                      std::uint32_t page)
{
    if ((m_References.Size() / 8) + count > kMaxReferences)
        return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint32_t number = 0;
        for (std::uint64_t b = 0; b < size; ++b)
            number = (number << 8) | numbers[i * size + b];
        const std::uint32_t pair[2] = {number, page};
        if (!m_References.Append(pair, sizeof pair))
            return false;
    }
    return true;
}

JB2_Error JB2SegmentReader::CheckReferences()
{
    std::uint32_t* numbers = reinterpret_cast<std::uint32_t*>(m_Numbers.Data());
    const size_t count = m_Numbers.Size() / sizeof(std::uint32_t);
    std::sort(numbers, numbers + count);
    for (size_t at = 0; at + 8 <= m_References.Size(); at += 8) {
        std::uint32_t pair[2];
        std::memcpy(pair, m_References.Data() + at, sizeof pair);
        if (!std::binary_search(numbers, numbers + count, pair[0]) &&
            !m_Undecodable.Append(&pair[1], sizeof pair[1]))
            return JB2_ERROR_MEMORY;
    }
    return 0;
}

JB2_Error JB2SegmentReader::FetchData(std::uint64_t length, bool& truncated)
{
    // In chunks, so that data that claims more than the input holds costs no
    // more than one chunk past its end. No chunk but a whole length below
    // four bytes is that short: a byte or two could be real.
    for (std::uint64_t remaining = length; remaining > 0;) {
        const std::uint64_t chunk = remaining < 2 * kDataChunk ? remaining : kDataChunk;
        std::uint8_t* bytes;
        if (JB2_Error error = Fetch(static_cast<size_t>(chunk), bytes))
            return error;
        if (chunk >= 4 && IsPastTheEnd(bytes, static_cast<size_t>(chunk))) {
            truncated = true;
            return 0;
        }
        remaining -= chunk;
    }
    return 0;
}

JB2_Error JB2SegmentReader::Truncated(size_t start, std::uint32_t page)
{
    m_Segments.Resize(start);
    return m_Undecodable.Append(&page, sizeof page) ? 0 : JB2_ERROR_MEMORY;
}

JB2_Error JB2SegmentReader::FetchUnknownLength(size_t lengthField, bool& truncated)
{
    // Region information (17 bytes) and the region's flags.
    std::uint8_t* info;
    if (JB2_Error error = Fetch(18, info))
        return error;
    if (IsPastTheEnd(info, 18)) {
        truncated = true;
        return 0;
    }
    const std::uint8_t flags = info[17];
    const bool mmr = (flags & 1) != 0;
    if (!mmr) {
        const unsigned templateNumber = (flags >> 1) & 3;
        const size_t atBytes = templateNumber == 0 ? ((flags & 0x10) ? 24 : 8) : 2;
        std::uint8_t* at;
        if (JB2_Error error = Fetch(atBytes, at))
            return error;
    }

    // Byte by byte up to the end marker, which the coded data cannot hold.
    // Eleven bytes equal to the end-of-file header mean the data ended
    // before its marker.
    const std::uint8_t first = mmr ? 0x00 : 0xFF;
    const std::uint8_t second = mmr ? 0x00 : 0xAC;
    std::uint8_t recent[sizeof kEndOfFileHeader] = {};
    size_t seen = 0;
    std::uint8_t previous = 0x01;
    for (;;) {
        std::uint8_t* byte;
        if (JB2_Error error = Fetch(1, byte))
            return error;
        std::memmove(recent, recent + 1, sizeof recent - 1);
        recent[sizeof recent - 1] = *byte;
        if (++seen >= sizeof recent && std::memcmp(recent, kEndOfFileHeader, sizeof recent) == 0) {
            truncated = true;
            return 0;
        }
        if (seen > 1 && previous == first && *byte == second)
            break;
        previous = *byte;
    }
    // The row count follows the marker.
    std::uint8_t* rows;
    if (JB2_Error error = Fetch(4, rows))
        return error;
    if (IsPastTheEnd(rows, 4)) {
        truncated = true;
        return 0;
    }
    const std::uint64_t length = m_Segments.Size() - (lengthField + 4);
    if (length >= 0xFFFFFFFF)
        return JB2_ERROR_TOO_LARGE;
    std::uint8_t* field = m_Segments.Data() + lengthField;
    field[0] = static_cast<std::uint8_t>(length >> 24);
    field[1] = static_cast<std::uint8_t>(length >> 16);
    field[2] = static_cast<std::uint8_t>(length >> 8);
    field[3] = static_cast<std::uint8_t>(length);
    return 0;
}

bool JB2SegmentReader::NoteArea(std::uint8_t type, std::uint32_t number, const std::uint8_t* data, size_t length,
                                const std::uint32_t* referred)
{
    if (type == kEndOfStripe && length >= 4) {
        const std::uint64_t rows = std::uint64_t(BigEndian32(data)) + 1;
        if (rows > m_StripedRows)
            m_StripedRows = rows;
    } else if (type == kPatternDictionary && length >= 3) {
        // Flags, then the pattern's width and height.
        const std::uint32_t entry[2] = {number, std::uint32_t(data[1]) * data[2]};
        return m_Patterns.Size() >= kMaxPatterns * sizeof entry || m_Patterns.Append(entry, sizeof entry);
    } else if (IsRegion(type) && length >= 17) {
        const std::uint64_t area = Multiply(BigEndian32(data), BigEndian32(data + 4));
        m_RegionArea = Add(m_RegionArea, area);
        // A halftone region composes a pattern at each cell of its grid
        // (after the flags: grid width and height).
        if ((type == 22 || type == 23) && length >= 26 && referred) {
            std::uint64_t patternArea = kLargestPatternArea;
            for (size_t at = 0; at + 8 <= m_Patterns.Size(); at += 8) {
                std::uint32_t entry[2];
                std::memcpy(entry, m_Patterns.Data() + at, sizeof entry);
                if (entry[0] == *referred)
                    patternArea = entry[1];
            }
            const std::uint64_t cells = Multiply(BigEndian32(data + 18), BigEndian32(data + 22));
            m_RegionArea = Add(m_RegionArea, Multiply(cells, patternArea));
        }
        // A text region places each of its symbol instances (after the
        // flags, the Huffman table selection and the refinement pixels where
        // the flags have them).
        if (type == 4 || type == 6 || type == 7) {
            size_t at = 19;
            if (length >= at) {
                const std::uint16_t flags = static_cast<std::uint16_t>((data[17] << 8) | data[18]);
                if (flags & 1)
                    at += 2;
                if ((flags & 2) && !(flags & 0x8000))
                    at += 4;
                if (length >= at + 4)
                    m_RegionArea = Add(m_RegionArea, BigEndian32(data + at));
            }
        }
    }
    return true;
}

bool JB2SegmentReader::Record(std::uint8_t type, std::uint32_t number, std::uint32_t page, const std::uint8_t* data,
                              size_t length, const std::uint32_t* referred)
{
    if (!NoteArea(type, number, data, length, referred))
        return false;
    const bool dictionary = type == kSymbolDictionary || type == kPatternDictionary;
    std::uint64_t tables = 0;
    if (m_HuffmanSegments < kMaxHuffmanSegments && (tables = HuffmanTableBytes(type, data, length)) != 0) {
        ++m_HuffmanSegments;
        m_TablesHeld = std::max(m_TablesHeld, tables);
        if (!dictionary)
            m_TablesWork = Add(m_TablesWork, tables);
    }
    const JB2Piece piece = {m_Segments.Size(),
                            dictionary ? Add(Add(kAllowance, Multiply(kDictionaryFactor, length)), tables) : 0};
    if (!m_Pieces.Append(&piece, sizeof piece))
        return false;
    if (type == kPageInformation) {
        JB2PageRecord record = {page, 0, 0, 0, 0};
        if (length >= 16) {
            record.width = BigEndian32(data);
            record.height = BigEndian32(data + 4);
            record.resolutionX = BigEndian32(data + 8);
            record.resolutionY = BigEndian32(data + 12);
            const std::uint64_t rowBytes = (std::uint64_t(record.width) + 7) / 8;
            if (record.height == 0xFFFFFFFF) {
                m_StripedWidth = Add(m_StripedWidth, record.width);
                m_StripedRowBytes = Add(m_StripedRowBytes, rowBytes);
            } else {
                m_KnownArea = Add(m_KnownArea, Multiply(record.width, record.height));
                m_KnownBytes = Add(m_KnownBytes, Multiply(rowBytes, record.height));
            }
        }
        if (!m_Pages.Append(&record, sizeof record))
            return false;
    }
    return IsDecodableType(type) || m_Undecodable.Append(&page, sizeof page);
}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
