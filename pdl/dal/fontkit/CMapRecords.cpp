/*
 * Checks the operands of CMap mappings when a record is built and then computes with them
 * unchecked. The constructors ensure non-empty codes, equal lengths and high bytes not below low
 * bytes, and the lookups index bytes and subtract on the strength of that. Callers test a code
 * with Contains before they ask a range to map it, since the mapping methods do not test it again.
 */
#include "pdl/dal/fontkit/CMapRecords.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

// The code 12 FF plus 1 becomes 13 00, and FF FF plus 1 becomes 00 00. The length limit is what
// fits into the 64-bit sum.
void Adjust(std::string& code, std::uint32_t delta)
{
    if (code.size() > 8)
        PDL_THROW(ERR_NOT_IMPLEMENTED, code.size());
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < code.size(); ++i)
        value = (value << 8) | CodeByte(code, i);
    value += delta;
    for (std::size_t i = code.size(); i-- > 0;) {
        code[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

std::u16string DestinationUnits(const std::string& bytes)
{
    std::u16string units;
    units.reserve((bytes.size() + 1) / 2);
    std::size_t i = 0;
    // The bytes 00 41 42 give the units 0x0041 and, from the odd last byte, 0x0042.
    for (; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(CodeByte(bytes, i) << 8 | CodeByte(bytes, i + 1)));
    if (i < bytes.size())
        units.push_back(static_cast<char16_t>(CodeByte(bytes, i)));
    return units;
}

CSRange::CSRange(const std::string& low, const std::string& high) : m_Low(low), m_High(high)
{
    // Comes before the loop, which reads both codes at the same index and so needs equal lengths.
    if (low.empty() || high.empty() || low.size() != high.size())
        PDL_THROW(ERR_WRONG_PARAM);
    for (std::size_t i = 0; i < low.size(); ++i)
        if (CodeByte(high, i) < CodeByte(low, i))
            PDL_THROW(ERR_PDF_SYNTAX);
    if (low.size() > kMaxCodeLength)
        PDL_THROW(ERR_PDF_SYNTAX);
}

// Looks at the first bytes only, so codes may hold a whole string of which this is the next
// character.
bool CSRange::Contains(const std::string& codes) const
{
    const std::size_t n = m_Low.size();
    if (codes.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (CodeByte(codes, i) < CodeByte(m_Low, i) || CodeByte(codes, i) > CodeByte(m_High, i))
            return false;
    return true;
}

CSChar::CSChar(const std::string& code) : m_Code(code)
{
    if (code.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (code.size() > kMaxCodeLength)
        PDL_THROW(ERR_PDF_SYNTAX);
}

bool CSChar::CharCodeMatches(const std::string& codes, std::size_t size) const
{
    if (size != 0 && size != m_Code.size())
        return false;
    return codes.size() >= m_Code.size() && codes.compare(0, m_Code.size(), m_Code) == 0;
}

BFChar::BFChar(const std::string& code, const std::string& destination) : CSChar(code)
{
    if (destination.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    m_Destination = DestinationUnits(destination);
}

BFRange::BFRange(const std::string low, const std::string& high, const std::string& destination)
    : CSRange(low, high)
{
    if (destination.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    m_Destination = DestinationUnits(destination);
}

void BFRange::CharCode2Unicode(const std::string& codes, std::u16string& text) const
{
    const std::size_t n = m_Low.size();
    // The code must fall in the range, or these unsigned differences wrap. With low code 0000 and
    // destination 0000, the code 12 34 gives 0x34 + 0x1200 = 0x1234.
    unsigned offset = CodeByte(codes, n - 1) - CodeByte(m_Low, n - 1);
    if (n >= 2)
        offset += (CodeByte(codes, n - 2) - CodeByte(m_Low, n - 2)) << 8;
    text = m_Destination;
    text.back() = static_cast<char16_t>((text.back() + offset) & 0xFFFF);
}

// The numbered tests run in an order that keeps each one in bounds: the length is known before
// units are compared. Units after the destination's length are ignored. For <20> <7E> <0020>, the
// text 0041 has the same high byte and lies 0x21 above, within the span 0x5E, so offset becomes
// 0x21.
int BFRange::Mismatch(const std::u16string& text, std::uint32_t& offset) const
{
    const std::size_t m = m_Destination.size();
    if (text.size() < m)
        return 1;
    if (text.compare(0, m - 1, m_Destination, 0, m - 1) != 0)
        return 2;
    const unsigned got = text[m - 1];
    const unsigned want = m_Destination[m - 1];
    if ((got >> 8) != (want >> 8))
        return 3;
    const std::size_t n = m_Low.size();
    const unsigned span = CodeByte(m_High, n - 1) - CodeByte(m_Low, n - 1);
    if ((got & 0xFF) < (want & 0xFF) || (got & 0xFF) - (want & 0xFF) > span)
        return 4;
    offset = (got & 0xFF) - (want & 0xFF);
    return 0;
}

bool BFRange::UnicodeMatches(const std::u16string& text) const
{
    std::uint32_t offset = 0;
    return Mismatch(text, offset) == 0;
}

void BFRange::Unicode2CharCode(const std::u16string& text, std::string& codes) const
{
    codes.clear();
    std::uint32_t offset = 0;
    if (Mismatch(text, offset) != 0)
        PDL_THROW(ERR_OUT_OF_RANGE);
    codes = m_Low;
    // The offset is at most the span of the last byte, so nothing carries into the byte before:
    // low code 20 plus 0x21 gives 41.
    Adjust(codes, offset);
}

CIDChar::CIDChar(const std::string& code, const PDL::CID cid) : CSChar(code), m_CID(cid)
{
    if (cid == 0)
        PDL_THROW(ERR_WRONG_PARAM);
}

CIDRange::CIDRange(const std::string& low, const std::string& high, unsigned int start)
    : CSRange(low, high), m_FirstCID(start), m_LastCID(start)
{
    // No byte of high is below that of low, so the bytewise differences need no borrow and form
    // the numeric difference. For 8140 to 9FFC they are 1E and BC, so span is 0x1EBC = 7868, and a
    // start of 100 gives the last CID 7968.
    std::uint64_t span = 0;
    for (std::size_t i = 0; i < low.size(); ++i)
        span = (span << 8) | (CodeByte(high, i) - CodeByte(low, i));
    if (span > 0xFFFFFFFFull - start)
        PDL_THROW(ERR_PDF_SYNTAX);
    m_LastCID = static_cast<PDL::CID>(start + span);
}

// Second bytes outside the box still use up numbers: in 8140..9FFC, the code 81FC has offset 188
// and the next valid code, 8240, has offset 256. The code must fall in the range, as nothing is
// tested here.
PDL::CID CIDRange::CharCode2CID(const std::string& codes) const
{
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < m_Low.size(); ++i)
        offset = (offset << 8) | (CodeByte(codes, i) - CodeByte(m_Low, i));
    return m_FirstCID + offset;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
