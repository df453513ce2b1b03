#include "pdl/cos/PageScan.h"

#include <cstdint>

#include "pdl/cos/CharClasses.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Only plain tokens are taken (names without escapes, well-formed numbers,
// references, booleans and null, literal and hexadecimal strings, arrays and
// dictionaries); anything else, a comment, a second /Type, nesting deeper
// than a few levels, or the end of the bytes gives "not sure".
class PageScan {
public:
    PageScan(const std::string& bytes, std::size_t at) : m_Bytes(bytes), m_At(at) {}

    bool IsPlainPage()
    {
        SkipWhiteSpace();
        if (!Take("<<"))
            return false;
        int types = 0;
        bool page = false;
        for (;;) {
            SkipWhiteSpace();
            if (Take(">>"))
                break;
            std::size_t start = 0, length = 0;
            if (!Name(start, length))
                return false;
            const bool type = Is(start, length, "Type");
            if (Is(start, length, "Kids"))
                return false;
            SkipWhiteSpace();
            if (type) {
                ++types;
                std::size_t valueStart = 0, valueLength = 0;
                if (!Name(valueStart, valueLength))
                    return false;
                page = Is(valueStart, valueLength, "Page");
            } else if (!Value(0)) {
                return false;
            }
        }
        if (types != 1 || !page)
            return false;
        // A dictionary followed by a stream keyword (comments between
        // included) is read otherwise.
        SkipWhiteSpace();
        return (AtEnd() || Peek() != '%') && m_Bytes.compare(m_At, 6, "stream") != 0;
    }

    // "N G obj" naming the id, as the reader reads an object's header.
    bool Header(const ObjID& id)
    {
        if (!UnsignedValue(id.objNo) || !UnsignedValue(id.genNo))
            return false;
        SkipWhiteSpace();
        return Keyword("obj");
    }

private:
    static constexpr unsigned kMaxDepth = 8;
    static constexpr std::size_t kMaxNumberLength = 15;
    // Object numbers below 10^9 and generations below 10^4 fit as read.
    static constexpr std::size_t kMaxObjectNumberDigits = 9;
    static constexpr std::size_t kMaxGenerationDigits = 4;

    bool AtEnd() const { return m_At >= m_Bytes.size(); }
    char Peek() const { return m_Bytes[m_At]; }

    void SkipWhiteSpace()
    {
        while (!AtEnd() && IsWhiteSpace(Peek()))
            ++m_At;
    }

    bool Take(const char* text)
    {
        const std::size_t length = std::char_traits<char>::length(text);
        if (m_Bytes.compare(m_At, length, text) != 0)
            return false;
        m_At += length;
        return true;
    }

    bool Is(std::size_t start, std::size_t length, const char* text) const
    {
        return m_Bytes.compare(start, length, text) == 0 && std::char_traits<char>::length(text) == length;
    }

    // A name of printable bytes without escapes, ended by white space or a
    // delimiter.
    bool Name(std::size_t& start, std::size_t& length)
    {
        if (AtEnd() || Peek() != '/')
            return false;
        start = ++m_At;
        while (!AtEnd() && !IsWhiteSpace(Peek()) && !IsDelimiter(Peek())) {
            const unsigned char c = static_cast<unsigned char>(Peek());
            if (c < 0x21 || c > 0x7e || c == '#')
                return false;
            ++m_At;
        }
        length = m_At - start;
        return length > 0 && !AtEnd();
    }

    // Digits with at most one sign and one point between digits; false for
    // anything else. `integer` when there is neither sign nor point.
    bool Number(bool& integer)
    {
        const std::size_t start = m_At;
        if (Peek() == '+' || Peek() == '-')
            ++m_At;
        std::size_t digits = 0;
        bool point = false;
        while (!AtEnd()) {
            const char c = Peek();
            if (IsDigit(c)) {
                ++digits;
            } else if (c == '.' && !point && digits > 0) {
                point = true;
            } else {
                break;
            }
            ++m_At;
        }
        if (AtEnd() || digits == 0 || m_At - start > kMaxNumberLength || m_Bytes[m_At - 1] == '.')
            return false;
        if (!IsWhiteSpace(Peek()) && !IsDelimiter(Peek()))
            return false;
        integer = !point && IsDigit(m_Bytes[start]);
        return true;
    }

    // White space, then digits of the value ended by white space or a
    // delimiter.
    bool UnsignedValue(std::uint64_t expected)
    {
        SkipWhiteSpace();
        const std::size_t start = m_At;
        std::uint64_t value = 0;
        while (!AtEnd() && IsDigit(Peek()) && m_At - start < kMaxNumberLength) {
            value = value * 10 + static_cast<std::uint64_t>(Peek() - '0');
            ++m_At;
        }
        return m_At > start && !AtEnd() && (IsWhiteSpace(Peek()) || IsDelimiter(Peek())) && value == expected;
    }

    // A keyword of letters ended by white space or a delimiter.
    bool Keyword(const char* text)
    {
        const std::size_t length = std::char_traits<char>::length(text);
        if (m_Bytes.compare(m_At, length, text) != 0 || m_At + length >= m_Bytes.size())
            return false;
        const char after = m_Bytes[m_At + length];
        if (!IsWhiteSpace(after) && !IsDelimiter(after))
            return false;
        m_At += length;
        return true;
    }

    bool LiteralString()
    {
        ++m_At;
        unsigned open = 1;
        while (!AtEnd()) {
            const char c = m_Bytes[m_At++];
            if (c == '\\') {
                if (AtEnd())
                    return false;
                ++m_At;
            } else if (c == '(') {
                ++open;
            } else if (c == ')' && --open == 0) {
                return true;
            }
        }
        return false;
    }

    bool HexString()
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

    // One value; an integer followed by another and "R" is one reference.
    bool Value(unsigned depth)
    {
        if (AtEnd() || depth > kMaxDepth)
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
            if (m_Bytes.compare(m_At, 2, "<<") != 0)
                return HexString();
            m_At += 2;
            for (;;) {
                SkipWhiteSpace();
                if (Take(">>"))
                    return true;
                std::size_t start = 0, length = 0;
                if (!Name(start, length))
                    return false;
                SkipWhiteSpace();
                if (!Value(depth + 1))
                    return false;
            }
        }
        if (IsDigit(c) || c == '+' || c == '-' || c == '.') {
            const std::size_t start = m_At;
            bool integer = false;
            if (!Number(integer))
                return false;
            return !integer || Reference(m_At - start);
        }
        return Keyword("true") || Keyword("false") || Keyword("null");
    }

    // After an unsigned integer of `digits` digits: white space, another
    // unsigned integer, white space and "R" make it a reference, as the
    // reader folds them; anything else is left for the next value. False for
    // a reference whose numbers the reader might take otherwise.
    bool Reference(std::size_t digits)
    {
        const std::size_t after = m_At;
        SkipWhiteSpace();
        const std::size_t generation = m_At;
        while (!AtEnd() && IsDigit(Peek()))
            ++m_At;
        const std::size_t generationDigits = m_At - generation;
        if (generationDigits > 0 && !AtEnd() && IsWhiteSpace(Peek())) {
            SkipWhiteSpace();
            if (Keyword("R"))
                return digits <= kMaxObjectNumberDigits && generationDigits <= kMaxGenerationDigits;
        }
        m_At = after;
        return true;
    }

    const std::string& m_Bytes;
    std::size_t m_At;
};

} // namespace

bool IsPlainPageDictionary(const std::string& bytes, std::size_t at)
{
    return at < bytes.size() && PageScan(bytes, at).IsPlainPage();
}

bool IsPlainPageObject(const std::string& bytes, const ObjID& id)
{
    PageScan scan(bytes, 0);
    return scan.Header(id) && scan.IsPlainPage();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
