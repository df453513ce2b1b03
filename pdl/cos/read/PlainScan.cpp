/*
 * Moves one position, m_At, over the bytes of an object and says true only for forms it takes as
 * plain. EntryValue picks a scanner by the first byte and nests through itself and DictionaryBody,
 * while integers go on to Reference, which may take two more tokens. Take and Keyword leave the
 * position alone when they fail, so alternatives can be tried in turn; the value scanners may stop
 * midway, so after their false the scan is over. Marks are appended as values are met, also in a
 * scan that fails later, so they count only after success. FindEntry and ListEntries scan an
 * accepted dictionary again to locate its entries.
 */
#include "pdl/cos/read/PlainScan.h"

#include <cstring>

#include "pdl/cos/CharClasses.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Whether the name of `length` bytes at `start` (one at least) is one of the
// `count` names of `keys`, given as start and length in the same bytes.
bool Repeats(const char* bytes, const std::pair<std::size_t, std::size_t>* keys, std::size_t count,
             std::size_t start, std::size_t length)
{
    // The length and first byte rule out nearly every key before memcmp is called. The search is
    // linear, which kMaxKeys keeps short.
    for (std::size_t i = 0; i < count; ++i)
        if (keys[i].second == length && bytes[keys[i].first] == bytes[start] &&
            std::memcmp(bytes + keys[i].first, bytes + start, length) == 0)
            return true;
    return false;
}

} // namespace

// The scan holds a reference and a raw pointer into the string, so the string must outlive it
// unchanged. `at` must not lie beyond the size before anything is taken: Take subtracts it from
// the size, unsigned.
PlainScan::PlainScan(const std::string& bytes, std::size_t at, unsigned maxDepth, std::vector<Mark>* marks)
    : m_Bytes(bytes), m_Data(bytes.data()), m_Size(bytes.size()), m_At(at), m_MaxDepth(maxDepth), m_Marks(marks)
{
}

bool PlainScan::Take(const char* text, std::size_t length)
{
    if (m_Size - m_At < length || std::memcmp(m_Data + m_At, text, length) != 0)
        return false;
    m_At += length;
    return true;
}

bool PlainScan::Is(std::size_t start, std::size_t length, const char* text, std::size_t textLength) const
{
    return textLength == length && start <= m_Size && m_Size - start >= length &&
           std::memcmp(m_Data + start, text, length) == 0;
}

bool PlainScan::Name(std::size_t& start, std::size_t& length)
{
    const char* const data = m_Data;
    const std::size_t size = m_Size;
    std::size_t at = m_At;
    if (at >= size || data[at] != '/')
        return false;
    start = ++at;
    // In "/Type /Page" the first name starts after the slash, has length 4 and leaves the position
    // on the blank.
    while (at < size) {
        const unsigned char classes = ByteClassOf(data[at]);
        if (!(classes & kPlainNameByte)) {
            // Only white space or a delimiter may end a name. Any other byte that is not plain
            // makes the whole name unsure, rather than cutting it short there.
            if (!(classes & (kWhiteSpaceByte | kDelimiterByte))) {
                m_At = at;
                return false;
            }
            break;
        }
        ++at;
    }
    m_At = at;
    length = at - start;
    // A name that runs into the end of the bytes is refused, since its ending was not seen.
    return length > 0 && at < size;
}

bool PlainScan::Number(bool& integer)
{
    const char* const data = m_Data;
    const std::size_t size = m_Size;
    const std::size_t start = m_At;
    std::size_t at = start;
    // Digits alone, the most usual token, are told without reading them again.
    while (at < size && IsDigit(data[at]))
        ++at;
    // A following number byte, as the point in "12.5", sends the token to the general path below,
    // which goes on from here but judges it from `start`.
    if (at > start && at < size && !(ByteClassOf(data[at]) & kNumberByte)) {
        m_At = at;
        integer = true;
        return at - start <= kMaxPlainNumberDigits && EndsToken(data[at]);
    }
    while (at < size && (ByteClassOf(data[at]) & kNumberByte))
        ++at;
    m_At = at;
    PlainNumber number;
    if (at == size || !EndsToken(data[at]) || !ReadPlainNumber(data + start, at - start, number))
        return false;
    // A sign makes the first byte no digit, so "+5" is plain but not `integer`, and EntryValue
    // does not look for a reference after it.
    integer = !number.point && IsDigit(data[start]);
    return true;
}

bool PlainScan::UnsignedValue(std::uint64_t expected)
{
    SkipWhiteSpace();
    const std::size_t start = m_At;
    std::uint64_t value = 0;
    // The digit bound keeps the value far below the 64-bit limit. With 16 digits the loop stops
    // before the last one, which does not end a token, so the result is false. Leading zeros do no
    // harm: "007" matches 7.
    while (!AtEnd() && IsDigit(Peek()) && m_At - start < kMaxHeaderDigits) {
        value = value * 10 + static_cast<std::uint64_t>(Peek() - '0');
        ++m_At;
    }
    return m_At > start && !AtEnd() && EndsToken(Peek()) && value == expected;
}

bool PlainScan::Keyword(const char* text, std::size_t length)
{
    // The comparison is >= because a byte after the keyword must exist to show that it ended.
    if (m_At + length >= m_Size || std::memcmp(m_Data + m_At, text, length) != 0)
        return false;
    if (!EndsToken(m_Data[m_At + length]))
        return false;
    m_At += length;
    return true;
}

bool PlainScan::Header(const ObjID& id)
{
    if (!UnsignedValue(id.objNo) || !UnsignedValue(id.genNo))
        return false;
    SkipWhiteSpace();
    return Keyword("obj");
}

bool PlainScan::LiteralString()
{
    const char* const data = m_Data;
    const std::size_t size = m_Size;
    std::size_t at = m_At + 1;
    // Counts the parentheses still open: in "(a(b)c)" it goes 1, 2, 1, 0, and the string ends at
    // the last one. Escaped parentheses are consumed with their backslash and do not count.
    std::size_t open = 1;
    bool plain = false;
    while (at < size) {
        const char c = data[at++];
        // A line end of a carriage return is read as a line feed.
        if (c == '\r')
            break;
        if (c == '\\') {
            if (at >= size)
                break;
            const char escaped = data[at++];
            // The null byte is tested apart because strchr would find the terminator of its list.
            // Of an octal escape only the first digit is taken here; the others pass as ordinary
            // bytes.
            if (escaped == '\0' || (!IsOctal(escaped) && std::strchr("nrtbf()\\\n", escaped) == nullptr))
                break;
        } else if (c == '(') {
            ++open;
        } else if (c == ')' && --open == 0) {
            plain = true;
            break;
        }
    }
    m_At = at;
    return plain;
}

bool PlainScan::HexString()
{
    const char* const data = m_Data;
    const std::size_t size = m_Size;
    std::size_t at = m_At + 1;
    std::size_t digits = 0;
    bool plain = false;
    while (at < size) {
        const char c = data[at++];
        if (c == '>') {
            // An odd count is refused: "<4E 6F>" is taken, "<4E6>" is not. "<>" has no digits and
            // is taken as empty.
            plain = digits % 2 == 0;
            break;
        }
        if (IsHex(c))
            ++digits;
        else if (!IsWhiteSpace(c))
            break;
    }
    m_At = at;
    return plain;
}

bool PlainScan::EntryValue(unsigned depth, std::size_t entry)
{
    // The depth check comes before any recursion, so hostile or broken nesting cannot use up the
    // stack.
    if (AtEnd() || depth > m_MaxDepth)
        return false;
    const char c = Peek();
    if (c == '/') {
        std::size_t start = 0, length = 0;
        return Name(start, length);
    }
    if (c == '(')
        return LiteralString();
    if (c == '[') {
        ++m_At;
        for (;;) {
            SkipWhiteSpace();
            if (AtEnd())
                return false;
            if (Peek() == ']') {
                ++m_At;
                return true;
            }
            if (!EntryValue(depth + 1, std::string::npos))
                return false;
        }
    }
    if (c == '<') {
        // One more byte tells a dictionary from a hexadecimal string.
        if (m_At + 1 >= m_Size || m_Data[m_At + 1] != '<')
            return HexString();
        m_At += 2;
        return DictionaryBody(depth);
    }
    const std::size_t start = m_At;
    if (ByteClassOf(c) & kNumberByte) {
        bool integer = false;
        if (!Number(integer))
            return false;
        // An integer may be the start of "12 0 R", so `start` is kept for Reference to read the
        // object number again.
        return !integer || Reference(start, entry);
    }
    if (c == 'n' && Keyword("null")) {
        // A null in an array gets no mark: it holds a place there and is copied as it stands.
        if (m_Marks && entry != std::string::npos)
            m_Marks->push_back(Mark{start, m_At, entry, ObjID(), false});
        return true;
    }
    return (c == 't' && Keyword("true")) || (c == 'f' && Keyword("false"));
}

bool PlainScan::DictionaryBody(unsigned depth)
{
    // Room for the keys of the usual dictionaries at once, rather than a
    // growth at each doubling.
    if (m_Keys.capacity() == 0)
        m_Keys.reserve(kUsualKeys);
    // Keys of the enclosing dictionaries lie below `first`. Only those from `first` on are
    // compared, and they are removed at the closing ">>", so an inner dictionary may use a key of
    // an outer one.
    const std::size_t first = m_Keys.size();
    const std::size_t size = m_Size;
    for (;;) {
        SkipWhiteSpace();
        if (m_At + 1 < size && m_Data[m_At] == '>' && m_Data[m_At + 1] == '>') {
            m_At += 2;
            m_Keys.resize(first);
            return true;
        }
        const std::size_t entry = m_At;
        std::size_t start = 0, length = 0;
        // The closing ">>" is looked for first, so 128 keys are still taken and the 129th gives
        // false.
        if (!Name(start, length) || m_Keys.size() - first == kMaxKeys)
            return false;
        // The reader keeps one value of a repeated key.
        if (!m_RepeatedKeys &&
            Repeats(m_Data, m_Keys.data() + first, m_Keys.size() - first, start, length))
            return false;
        m_Keys.emplace_back(start, length);
        SkipWhiteSpace();
        if (!EntryValue(depth + 1, entry))
            return false;
    }
}

bool PlainScan::Reference(std::size_t start, std::size_t entry)
{
    const char* const data = m_Data;
    const std::size_t size = m_Size;
    const std::size_t after = m_At;
    const std::size_t generation = SpaceEnd(data, size, after);
    std::size_t at = generation;
    while (at < size && IsDigit(data[at]))
        ++at;
    const std::size_t generationDigits = at - generation;
    // In "[1 2 3]" the 2 passes as a generation for the 1, but no "R" follows, so the position
    // goes back to just after the 1.
    if (generationDigits > 0 && at < size && IsWhiteSpace(data[at])) {
        const std::size_t generationEnd = at;
        at = SpaceEnd(data, size, at);
        // The keyword "R", ended by white space or a delimiter.
        if (at + 1 < size && data[at] == 'R' && EndsToken(data[at + 1])) {
            m_At = at + 1;
            // This is surely a reference, so numbers too long for it make the scan unsure instead
            // of being taken as separate integers. The bounds also keep the sums below from
            // overflowing.
            if (after - start > kMaxObjectNumberDigits || generationDigits > kMaxGenerationDigits)
                return false;
            if (m_Marks) {
                ObjID id(0, 0);
                for (std::size_t i = start; i < after; ++i)
                    id.objNo = id.objNo * 10 + static_cast<ObjNo>(data[i] - '0');
                std::uint32_t value = 0;
                for (std::size_t i = generation; i < generationEnd; ++i)
                    value = value * 10 + static_cast<std::uint32_t>(data[i] - '0');
                id.genNo = static_cast<std::uint16_t>(value);
                m_Marks->push_back(Mark{start, m_At, entry, id, true});
            }
            return true;
        }
    }
    // The integer stands alone; whatever follows is scanned as the next token.
    m_At = after;
    return true;
}

bool PlainScan::NoStreamFollows()
{
    const std::size_t at = m_At;
    SkipWhiteSpace();
    // A comment counts as a possible stream, as the keyword could come after it. At the end of the
    // bytes compare sees an empty range and finds no match.
    const bool none = (AtEnd() || Peek() != '%') && m_Bytes.compare(m_At, 6, "stream") != 0;
    m_At = at;
    return none;
}

bool PlainScan::MayHideStream()
{
    // "stream" and a line feed.
    static const std::size_t kKeywordBytes = 7;
    const std::size_t at = m_At;
    SkipWhiteSpace();
    // Only the number of bytes left counts, not what they are: a bare "endobj" is six bytes and
    // gives true, with a line feed after it false.
    const bool hides = m_Size - m_At < kKeywordBytes;
    m_At = at;
    return hides;
}

bool PlainScan::Container(std::size_t& begin, std::size_t* dataStart)
{
    // Set before any return, so a failed call leaves npos too.
    if (dataStart)
        *dataStart = std::string::npos;
    SkipWhiteSpace();
    begin = m_At;
    if (AtEnd())
        return false;
    const bool dictionary = m_Bytes.compare(m_At, 2, "<<") == 0;
    if (!dictionary && Peek() != '[')
        return false;
    if (!Value(0))
        return false;
    if (!dictionary || NoStreamFollows())
        return true;
    if (!dataStart)
        return false;
    // Only the line ends that the reader takes without a word.
    const std::size_t end = m_At;
    SkipWhiteSpace();
    const bool stream = Take("stream") && (Take("\n") || Take("\r\n"));
    if (stream)
        *dataStart = m_At;
    // The position returns to just after the ">>", since the text of a stream's container is its
    // dictionary alone.
    m_At = end;
    return stream;
}

namespace {

// Calls `entry(key, keyLength, start, end)` for each entry of the dictionary
// that a scan took at `begin` of the bytes, in text order, until it returns
// true; whether one did.
template <class Entry>
bool FindEachEntry(const std::string& bytes, std::size_t begin, Entry entry)
{
    // The dictionary was taken with at most this nesting.
    static const unsigned kAnyDepth = 64;
    PlainScan scan(bytes, begin, kAnyDepth);
    if (!scan.Take("<<"))
        return false;
    for (;;) {
        scan.SkipWhiteSpace();
        if (scan.Take(">>"))
            return false;
        std::size_t name = 0, length = 0;
        if (!scan.Name(name, length))
            return false;
        scan.SkipWhiteSpace();
        const std::size_t start = scan.Position();
        // Depth 1, as for the entries of a dictionary scanned at depth 0. Repeated keys are not
        // allowed in this scan, so a nested dictionary that has them ends the walk.
        if (!scan.Value(1))
            return false;
        if (entry(name, length, start, scan.Position()))
            return true;
    }
}

} // namespace

bool PlainScan::FindEntry(const std::string& bytes, std::size_t begin, const char* key, std::size_t& start,
                          std::size_t& end)
{
    const std::size_t keyLength = std::strlen(key);
    // The first match in text order wins. For "Type" in "<</Type/Page>>" from 0, `start` becomes
    // 7, the slash of the value, and `end` 12. Both stay untouched when nothing matches.
    return FindEachEntry(bytes, begin, [&](std::size_t name, std::size_t length, std::size_t from, std::size_t to) {
        if (length != keyLength || bytes.compare(name, length, key) != 0)
            return false;
        start = from;
        end = to;
        return true;
    });
}

void PlainScan::ListEntries(const std::string& bytes, std::size_t begin, std::vector<Entry>& entries)
{
    entries.clear();
    FindEachEntry(bytes, begin, [&](std::size_t name, std::size_t length, std::size_t from, std::size_t to) {
        entries.push_back(Entry{name, length, from, to});
        // False keeps the walk going to the closing ">>". Offsets count from the start of `bytes`,
        // not from `begin`.
        return false;
    });
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
