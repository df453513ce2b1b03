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
    for (std::size_t i = 0; i < count; ++i)
        if (keys[i].second == length && bytes[keys[i].first] == bytes[start] &&
            std::memcmp(bytes + keys[i].first, bytes + start, length) == 0)
            return true;
    return false;
}

} // namespace

PlainScan::PlainScan(const std::string& bytes, std::size_t at, unsigned maxDepth, std::vector<Mark>* marks)
    : m_Bytes(bytes), m_At(at), m_MaxDepth(maxDepth), m_Marks(marks)
{
}

void PlainScan::SkipWhiteSpace()
{
    const std::size_t size = m_Bytes.size();
    while (m_At < size && IsWhiteSpace(m_Bytes[m_At]))
        ++m_At;
}

bool PlainScan::Take(const char* text)
{
    const std::size_t length = std::char_traits<char>::length(text);
    if (m_Bytes.size() - m_At < length || std::memcmp(m_Bytes.data() + m_At, text, length) != 0)
        return false;
    m_At += length;
    return true;
}

bool PlainScan::Is(std::size_t start, std::size_t length, const char* text) const
{
    return std::char_traits<char>::length(text) == length && start <= m_Bytes.size() &&
           m_Bytes.size() - start >= length && std::memcmp(m_Bytes.data() + start, text, length) == 0;
}

bool PlainScan::Name(std::size_t& start, std::size_t& length)
{
    if (AtEnd() || Peek() != '/')
        return false;
    start = ++m_At;
    const std::size_t size = m_Bytes.size();
    while (m_At < size) {
        const unsigned char classes = ByteClassOf(m_Bytes[m_At]);
        if (!(classes & kPlainNameByte)) {
            if (!(classes & (kWhiteSpaceByte | kDelimiterByte)))
                return false;
            break;
        }
        ++m_At;
    }
    length = m_At - start;
    return length > 0 && m_At < size;
}

bool PlainScan::Number(bool& integer)
{
    const std::size_t start = m_At;
    const std::size_t size = m_Bytes.size();
    // Digits alone, the most usual token, are told without reading them again.
    while (m_At < size && IsDigit(m_Bytes[m_At]))
        ++m_At;
    if (m_At > start && m_At < size && !(ByteClassOf(m_Bytes[m_At]) & kNumberByte)) {
        integer = true;
        return m_At - start <= kMaxPlainNumberDigits && EndsToken(m_Bytes[m_At]);
    }
    while (m_At < size && (ByteClassOf(m_Bytes[m_At]) & kNumberByte))
        ++m_At;
    PlainNumber number;
    if (m_At == size || !EndsToken(m_Bytes[m_At]) || !ReadPlainNumber(m_Bytes.data() + start, m_At - start, number))
        return false;
    integer = !number.point && IsDigit(m_Bytes[start]);
    return true;
}

bool PlainScan::UnsignedValue(std::uint64_t expected)
{
    SkipWhiteSpace();
    const std::size_t start = m_At;
    std::uint64_t value = 0;
    while (!AtEnd() && IsDigit(Peek()) && m_At - start < kMaxHeaderDigits) {
        value = value * 10 + static_cast<std::uint64_t>(Peek() - '0');
        ++m_At;
    }
    return m_At > start && !AtEnd() && EndsToken(Peek()) && value == expected;
}

bool PlainScan::Keyword(const char* text)
{
    const std::size_t length = std::char_traits<char>::length(text);
    if (m_At + length >= m_Bytes.size() || std::memcmp(m_Bytes.data() + m_At, text, length) != 0)
        return false;
    if (!EndsToken(m_Bytes[m_At + length]))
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
    ++m_At;
    std::size_t open = 1;
    while (!AtEnd()) {
        const char c = m_Bytes[m_At++];
        // A line end of a carriage return is read as a line feed.
        if (c == '\r')
            return false;
        if (c == '\\') {
            if (AtEnd())
                return false;
            const char escaped = m_Bytes[m_At++];
            if (escaped == '\0' || (!IsOctal(escaped) && std::strchr("nrtbf()\\\n", escaped) == nullptr))
                return false;
        } else if (c == '(') {
            ++open;
        } else if (c == ')' && --open == 0) {
            return true;
        }
    }
    return false;
}

bool PlainScan::HexString()
{
    ++m_At;
    std::size_t digits = 0;
    while (!AtEnd()) {
        const char c = m_Bytes[m_At++];
        if (c == '>')
            return digits % 2 == 0;
        if (IsHex(c))
            ++digits;
        else if (!IsWhiteSpace(c))
            return false;
    }
    return false;
}

bool PlainScan::Value(unsigned depth)
{
    return EntryValue(depth, std::string::npos);
}

bool PlainScan::EntryValue(unsigned depth, std::size_t entry)
{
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
            if (!Value(depth + 1))
                return false;
        }
    }
    if (c == '<') {
        if (m_At + 1 >= m_Bytes.size() || m_Bytes[m_At + 1] != '<')
            return HexString();
        m_At += 2;
        return DictionaryBody(depth);
    }
    const std::size_t start = m_At;
    if (ByteClassOf(c) & kNumberByte) {
        bool integer = false;
        if (!Number(integer))
            return false;
        return !integer || Reference(start, entry);
    }
    if (c == 'n' && Keyword("null")) {
        if (m_Marks && entry != std::string::npos)
            m_Marks->push_back(Mark{start, m_At, entry, ObjID(), false});
        return true;
    }
    return (c == 't' && Keyword("true")) || (c == 'f' && Keyword("false"));
}

bool PlainScan::DictionaryBody(unsigned depth)
{
    const std::size_t first = m_Keys.size();
    const std::size_t size = m_Bytes.size();
    for (;;) {
        SkipWhiteSpace();
        if (m_At + 1 < size && m_Bytes[m_At] == '>' && m_Bytes[m_At + 1] == '>') {
            m_At += 2;
            m_Keys.resize(first);
            return true;
        }
        const std::size_t entry = m_At;
        std::size_t start = 0, length = 0;
        if (!Name(start, length) || m_Keys.size() - first == kMaxKeys)
            return false;
        // The reader keeps one value of a repeated key.
        if (!m_RepeatedKeys &&
            Repeats(m_Bytes.data(), m_Keys.data() + first, m_Keys.size() - first, start, length))
            return false;
        m_Keys.emplace_back(start, length);
        SkipWhiteSpace();
        if (!EntryValue(depth + 1, entry))
            return false;
    }
}

bool PlainScan::Reference(std::size_t start, std::size_t entry)
{
    const std::size_t after = m_At;
    SkipWhiteSpace();
    const std::size_t generation = m_At;
    while (!AtEnd() && IsDigit(Peek()))
        ++m_At;
    const std::size_t generationDigits = m_At - generation;
    if (generationDigits > 0 && !AtEnd() && IsWhiteSpace(Peek())) {
        const std::size_t generationEnd = m_At;
        SkipWhiteSpace();
        if (Keyword("R")) {
            if (after - start > kMaxObjectNumberDigits || generationDigits > kMaxGenerationDigits)
                return false;
            if (m_Marks) {
                ObjID id(0, 0);
                for (std::size_t i = start; i < after; ++i)
                    id.objNo = id.objNo * 10 + static_cast<ObjNo>(m_Bytes[i] - '0');
                std::uint32_t value = 0;
                for (std::size_t i = generation; i < generationEnd; ++i)
                    value = value * 10 + static_cast<std::uint32_t>(m_Bytes[i] - '0');
                id.genNo = static_cast<std::uint16_t>(value);
                m_Marks->push_back(Mark{start, m_At, entry, id, true});
            }
            return true;
        }
    }
    m_At = after;
    return true;
}

bool PlainScan::NoStreamFollows()
{
    const std::size_t at = m_At;
    SkipWhiteSpace();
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
    const bool hides = m_Bytes.size() - m_At < kKeywordBytes;
    m_At = at;
    return hides;
}

bool PlainScan::Container(std::size_t& begin, std::size_t* dataStart)
{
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
        return false;
    });
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
