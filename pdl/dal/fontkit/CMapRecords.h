#pragma once
// The records in which a parsed CMap keeps its mappings: code-space ranges,
// single codes, and what they map to (Unicode text or CIDs).
//
// A code is a byte string compared byte by byte as unsigned values. A code
// "falls in" a range of code length n when it has at least n bytes and each
// of its first n bytes lies between the low and the high code's byte at the
// same position: a box, not a numeric interval (82 20 is not in 8140..9FFC).
// Codes are at most kMaxCodeLength bytes long, as PDF character codes are;
// longer operands are refused, so that no offset or CID computed from a code
// can overflow.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Talvorennick {
namespace PDL {

typedef std::uint32_t CID;

namespace DAL {
namespace FontKit {

const std::size_t kMaxCodeLength = 4;

// Byte i of a code string as an unsigned value.
inline unsigned CodeByte(const std::string& s, std::size_t i)
{
    return static_cast<unsigned char>(s[i]);
}

// Adds `delta` to the code read as a big-endian number and writes the sum
// back in as many bytes (a carry out of the first byte is lost). More than 8
// bytes: "PDL::ERR_NOT_IMPLEMENTED" with the length.
void Adjust(std::string& code, std::uint32_t delta);

// The bytes of a destination operand as UTF-16: big-endian pairs, an odd
// last byte one unit of its own value.
std::u16string DestinationUnits(const std::string& bytes);

class CSRange {
public:
    // Empty low, empty high or different lengths: "PDL::ERR_WRONG_PARAM"; a
    // byte of high below low's at the same position, or codes longer than
    // kMaxCodeLength: "PDL::ERR_PDF_SYNTAX".
    CSRange(const std::string& low, const std::string& high);
    CSRange(const CSRange&) = default;
    CSRange(CSRange&&) noexcept = default;
    CSRange& operator=(const CSRange&) = default;
    CSRange& operator=(CSRange&&) noexcept = default;
    virtual ~CSRange() = default;

    std::size_t CodeLength() const { return m_Low.size(); }
    bool Contains(const std::string& codes) const;

    std::string m_Low;
    std::string m_High;
};

class CSChar {
public:
    // An empty code: "PDL::ERR_WRONG_PARAM"; a code longer than
    // kMaxCodeLength: "PDL::ERR_PDF_SYNTAX".
    explicit CSChar(const std::string& code);
    CSChar(const CSChar&) = default;
    CSChar(CSChar&&) noexcept = default;
    CSChar& operator=(const CSChar&) = default;
    CSChar& operator=(CSChar&&) noexcept = default;
    virtual ~CSChar() = default;

    // `codes` begins with the code, and `size` is 0 or the code's length.
    bool CharCodeMatches(const std::string& codes, std::size_t size) const;

    std::string m_Code;
};

class BFChar : public CSChar {
public:
    // As CSChar; empty destination bytes: "PDL::ERR_WRONG_PARAM".
    BFChar(const std::string& code, const std::string& destination);
    BFChar(const BFChar&) = default;
    BFChar(BFChar&&) noexcept = default;
    BFChar& operator=(const BFChar&) = default;
    BFChar& operator=(BFChar&&) noexcept = default;
    ~BFChar() override = default;

    std::u16string m_Destination;
};

class BFRange : public CSRange {
public:
    // As CSRange; empty destination bytes: "PDL::ERR_WRONG_PARAM".
    BFRange(const std::string low, const std::string& high, const std::string& destination);
    BFRange(const BFRange&) = default;
    BFRange(BFRange&&) noexcept = default;
    BFRange& operator=(const BFRange&) = default;
    BFRange& operator=(BFRange&&) noexcept = default;
    ~BFRange() override = default;

    // The text of a code that falls in the range: the destination with its
    // last unit raised by the offset of the code's last two bytes, modulo
    // 65536 (no carry into the unit before).
    void CharCode2Unicode(const std::string& codes, std::u16string& text) const;
    // Whether the range gives the text at the start of `text`. Only codes
    // that differ from the low code in their last byte are found this way.
    bool UnicodeMatches(const std::u16string& text) const;
    // The code that gives the text; a text the range does not give:
    // "PDL::ERR_OUT_OF_RANGE".
    void Unicode2CharCode(const std::u16string& text, std::string& codes) const;

    std::u16string m_Destination;

private:
    // 0 when the range gives the text, else the line of the failed test.
    int Mismatch(const std::u16string& text, std::uint32_t& offset) const;
};

class CIDChar : public CSChar {
public:
    // As CSChar; the CID 0: "PDL::ERR_WRONG_PARAM".
    CIDChar(const std::string& code, const PDL::CID cid);
    CIDChar(const CIDChar&) = default;
    CIDChar(CIDChar&&) noexcept = default;
    CIDChar& operator=(const CIDChar&) = default;
    CIDChar& operator=(CIDChar&&) noexcept = default;
    ~CIDChar() override = default;

    PDL::CID m_CID;
};

class CIDRange : public CSRange {
public:
    // As CSRange. The last CID is `start` plus high - low read as big-endian
    // numbers; one beyond the 32-bit range: "PDL::ERR_PDF_SYNTAX".
    CIDRange(const std::string& low, const std::string& high, unsigned int start);
    CIDRange(const CIDRange&) = default;
    CIDRange(CIDRange&&) noexcept = default;
    CIDRange& operator=(const CIDRange&) = default;
    CIDRange& operator=(CIDRange&&) noexcept = default;
    ~CIDRange() override = default;

    // The CID of a code that falls in the range.
    PDL::CID CharCode2CID(const std::string& codes) const;

    PDL::CID m_FirstCID;
    PDL::CID m_LastCID;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
