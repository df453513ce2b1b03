#include "pdl/codeckit/JB2GenericEncoder.h"

#include <cstring>

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

namespace {

// T.88 Table E.1: probability estimate Qe, next index after an MPS and after
// an LPS, and whether an LPS exchanges the sense of the MPS.
struct QeEntry {
    std::uint16_t qe;
    std::uint8_t nextMPS;
    std::uint8_t nextLPS;
    std::uint8_t exchange;
};

const QeEntry kQe[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0},
};

void Put32(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

// Pixel x of a row; 0 outside the width.
inline unsigned Pixel(const std::uint8_t* row, std::int64_t x, std::uint32_t width)
{
    if (x < 0 || x >= width)
        return 0;
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

} // namespace

// ---------------------------------------------------------------- MQEncoder

MQEncoder::MQEncoder(KitBuffer& out)
    : m_Out(out), m_A(0x8000), m_C(0), m_CT(12), m_B(0), m_HaveB(false), m_Failed(false)
{
    std::memset(m_Index, 0, sizeof m_Index);
    std::memset(m_MPS, 0, sizeof m_MPS);
}

void MQEncoder::Encode(std::uint32_t context, unsigned bit)
{
    const QeEntry& entry = kQe[m_Index[context]];
    const std::uint32_t qe = entry.qe;
    m_A -= qe;
    if (bit == m_MPS[context]) {
        // CODEMPS
        if ((m_A & 0x8000) != 0) {
            m_C += qe;
            return;
        }
        if (m_A < qe)
            m_A = qe;
        else
            m_C += qe;
        m_Index[context] = entry.nextMPS;
    } else {
        // CODELPS
        if (m_A < qe)
            m_C += qe;
        else
            m_A = qe;
        if (entry.exchange)
            m_MPS[context] = static_cast<std::uint8_t>(1 - m_MPS[context]);
        m_Index[context] = entry.nextLPS;
    }
    Renormalize();
}

void MQEncoder::Renormalize()
{
    do {
        m_A <<= 1;
        m_C <<= 1;
        if (--m_CT == 0)
            ByteOut();
    } while ((m_A & 0x8000) == 0);
}

void MQEncoder::NextByte(std::uint32_t byte)
{
    if (m_HaveB && !m_Out.Append(static_cast<std::uint8_t>(m_B)))
        m_Failed = true;
    m_B = byte & 0xFF;
    m_HaveB = true;
}

void MQEncoder::ByteOut()
{
    if (m_B == 0xFF) {
        // A byte after 0xFF carries seven bits, so no carry can reach it.
        NextByte(m_C >> 20);
        m_C &= 0xFFFFF;
        m_CT = 7;
        return;
    }
    if (m_C >= 0x8000000) {
        // The carry goes into B.
        ++m_B;
        if (m_B == 0xFF) {
            m_C &= 0x7FFFFFF;
            NextByte(m_C >> 20);
            m_C &= 0xFFFFF;
            m_CT = 7;
            return;
        }
    }
    NextByte(m_C >> 19);
    m_C &= 0x7FFFF;
    m_CT = 8;
}

void MQEncoder::Flush()
{
    // SETBITS: as many 1 bits as the interval allows, so that the decoder's
    // reads past the code stay inside it.
    const std::uint32_t end = m_C + m_A;
    m_C |= 0xFFFF;
    if (m_C >= end)
        m_C -= 0x8000;
    m_C <<= m_CT;
    ByteOut();
    m_C <<= m_CT;
    ByteOut();
    if (m_B != 0xFF)
        NextByte(0xFF);
    NextByte(0xAC);
    // The last byte B is still pending.
    if (!m_Out.Append(static_cast<std::uint8_t>(m_B)))
        m_Failed = true;
    m_HaveB = false;
}

// ------------------------------------------------------ GenericRegionEncoder

GenericRegionEncoder::GenericRegionEncoder(KitAllocator& allocator, std::uint32_t width, std::uint32_t height)
    : m_Width(width), m_Height(height), m_RowBytes((size_t(width) + 7) / 8), m_Lines(allocator), m_Code(allocator),
      m_Coder(m_Code)
{
    m_Failed = !m_Lines.Resize(std::uint64_t(m_RowBytes) * 3);
}

bool GenericRegionEncoder::AddRow(const std::uint8_t* row)
{
    if (m_Failed || m_Row == m_Height)
        return false;
    // The window moves down one row: y - 1 becomes y - 2, y becomes y - 1.
    std::uint8_t* lines = m_Lines.Data();
    std::memmove(lines, lines + m_RowBytes, m_RowBytes * 2);
    std::uint8_t* above2 = lines;
    std::uint8_t* above1 = lines + m_RowBytes;
    std::uint8_t* current = lines + 2 * m_RowBytes;
    std::memcpy(current, row, m_RowBytes);

    // Template 0 (T.88 Figure 3): rows y - 2 at x - 2 .. x + 2 and y - 1 at
    // x - 3 .. x + 3 (each including its nominal adaptive pixels A4, A3 and
    // A2, A1), row y at x - 4 .. x - 1. The windows slide one pixel per step.
    // Contexts are only labels: any one-to-one arrangement of the sixteen
    // pixels decodes alike, since every context starts in the same state.
    const std::uint32_t width = m_Width;
    std::uint32_t window2 = (Pixel(above2, 0, width) << 2) | (Pixel(above2, 1, width) << 1) | Pixel(above2, 2, width);
    std::uint32_t window1 = (Pixel(above1, 0, width) << 3) | (Pixel(above1, 1, width) << 2) |
                            (Pixel(above1, 2, width) << 1) | Pixel(above1, 3, width);
    std::uint32_t window0 = 0;
    for (std::int64_t x = 0; x < width; ++x) {
        const unsigned bit = Pixel(current, x, width);
        m_Coder.Encode((window2 << 11) | (window1 << 4) | window0, bit);
        window2 = ((window2 << 1) & 0x1F) | Pixel(above2, x + 3, width);
        window1 = ((window1 << 1) & 0x7F) | Pixel(above1, x + 4, width);
        window0 = ((window0 << 1) & 0xF) | bit;
    }
    ++m_Row;
    return !m_Coder.Failed();
}

bool GenericRegionEncoder::WriteSegments(KitBuffer& out, std::uint32_t resolutionX, std::uint32_t resolutionY)
{
    if (m_Failed || !IsComplete())
        return false;
    m_Coder.Flush();
    if (m_Coder.Failed())
        return false;

    // Page information: segment 0, type 48, page 1, 19 bytes of data.
    std::uint8_t page[11 + 19] = {0, 0, 0, 0, 0x30, 0x00, 0x01, 0, 0, 0, 19};
    Put32(page + 11, m_Width);
    Put32(page + 15, m_Height);
    Put32(page + 19, resolutionX);
    Put32(page + 23, resolutionY);
    page[27] = 0x01; // eventually lossless; default pixel 0, combination OR
    page[28] = 0;    // not striped
    page[29] = 0;

    // Immediate generic region: segment 1, type 38, page 1; region
    // information (the whole page, combination OR), flags (arithmetic
    // coding, template 0, no typical prediction) and the adaptive pixels
    // (3, -1), (-3, -1), (2, -2), (-2, -2).
    const std::uint64_t length = 17 + 1 + 8 + std::uint64_t(m_Code.Size());
    if (length > 0xFFFFFFFE)
        return false;
    std::uint8_t region[11 + 17 + 1 + 8] = {0, 0, 0, 1, 0x26, 0x00, 0x01};
    Put32(region + 7, static_cast<std::uint32_t>(length));
    Put32(region + 11, m_Width);
    Put32(region + 15, m_Height);
    // x, y and the combination operator stay 0.
    region[28] = 0x00;
    const std::uint8_t adaptive[8] = {0x03, 0xFF, 0xFD, 0xFF, 0x02, 0xFE, 0xFE, 0xFE};
    std::memcpy(region + 29, adaptive, sizeof adaptive);

    return out.Append(page, sizeof page) && out.Append(region, sizeof region) &&
           out.Append(m_Code.Data(), m_Code.Size());
}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
