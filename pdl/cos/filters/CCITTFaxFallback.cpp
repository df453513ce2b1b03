#include "pdl/cos/filters/CCITTFaxFallback.h"

// A line is kept as its changing elements: entry 0 is 0 (a row starts white),
// each next entry is the position where the colour changes and the last one is
// the width. Runs between even and odd entries are white, the others black.
//
// The decoder works on damaged data without failing: a bad run code skips one
// bit and counts as a run of 1; elements are kept ascending and inside the row,
// a row with more changes than the line holds ends where it is, and the end of
// the input inside a row ends decoding without that row.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

struct FaxCodeEntry {
    std::int16_t length; // bits of the code; -1 where no code begins with the pattern
    std::int16_t value;  // run length, 2-D mode, -2 for end-of-line, -1 for none
};

struct FaxCode {
    const char* bits;
    std::int16_t value;
};

const std::int16_t kEndOfLineValue = -2;

// Run-length codes of ITU-T T.4: terminating (0 to 63) and make-up codes.
constexpr FaxCode l_WhiteCodes[] = {
    {"00110101", 0},      {"000111", 1},        {"0111", 2},          {"1000", 3},
    {"1011", 4},          {"1100", 5},          {"1110", 6},          {"1111", 7},
    {"10011", 8},         {"10100", 9},         {"00111", 10},        {"01000", 11},
    {"001000", 12},       {"000011", 13},       {"110100", 14},       {"110101", 15},
    {"101010", 16},       {"101011", 17},       {"0100111", 18},      {"0001100", 19},
    {"0001000", 20},      {"0010111", 21},      {"0000011", 22},      {"0000100", 23},
    {"0101000", 24},      {"0101011", 25},      {"0010011", 26},      {"0100100", 27},
    {"0011000", 28},      {"00000010", 29},     {"00000011", 30},     {"00011010", 31},
    {"00011011", 32},     {"00010010", 33},     {"00010011", 34},     {"00010100", 35},
    {"00010101", 36},     {"00010110", 37},     {"00010111", 38},     {"00101000", 39},
    {"00101001", 40},     {"00101010", 41},     {"00101011", 42},     {"00101100", 43},
    {"00101101", 44},     {"00000100", 45},     {"00000101", 46},     {"00001010", 47},
    {"00001011", 48},     {"01010010", 49},     {"01010011", 50},     {"01010100", 51},
    {"01010101", 52},     {"00100100", 53},     {"00100101", 54},     {"01011000", 55},
    {"01011001", 56},     {"01011010", 57},     {"01011011", 58},     {"01001010", 59},
    {"01001011", 60},     {"00110010", 61},     {"00110011", 62},     {"00110100", 63},
    {"11011", 64},        {"10010", 128},       {"010111", 192},      {"0110111", 256},
    {"00110110", 320},    {"00110111", 384},    {"01100100", 448},    {"01100101", 512},
    {"01101000", 576},    {"01100111", 640},    {"011001100", 704},   {"011001101", 768},
    {"011010010", 832},   {"011010011", 896},   {"011010100", 960},   {"011010101", 1024},
    {"011010110", 1088},  {"011010111", 1152},  {"011011000", 1216},  {"011011001", 1280},
    {"011011010", 1344},  {"011011011", 1408},  {"010011000", 1472},  {"010011001", 1536},
    {"010011010", 1600},  {"011000", 1664},     {"010011011", 1728},
};

constexpr FaxCode l_BlackCodes[] = {
    {"0000110111", 0},     {"010", 1},            {"11", 2},             {"10", 3},
    {"011", 4},            {"0011", 5},           {"0010", 6},           {"00011", 7},
    {"000101", 8},         {"000100", 9},         {"0000100", 10},       {"0000101", 11},
    {"0000111", 12},       {"00000100", 13},      {"00000111", 14},      {"000011000", 15},
    {"0000010111", 16},    {"0000011000", 17},    {"0000001000", 18},    {"00001100111", 19},
    {"00001101000", 20},   {"00001101100", 21},   {"00000110111", 22},   {"00000101000", 23},
    {"00000010111", 24},   {"00000011000", 25},   {"000011001010", 26},  {"000011001011", 27},
    {"000011001100", 28},  {"000011001101", 29},  {"000001101000", 30},  {"000001101001", 31},
    {"000001101010", 32},  {"000001101011", 33},  {"000011010010", 34},  {"000011010011", 35},
    {"000011010100", 36},  {"000011010101", 37},  {"000011010110", 38},  {"000011010111", 39},
    {"000001101100", 40},  {"000001101101", 41},  {"000011011010", 42},  {"000011011011", 43},
    {"000001010100", 44},  {"000001010101", 45},  {"000001010110", 46},  {"000001010111", 47},
    {"000001100100", 48},  {"000001100101", 49},  {"000001010010", 50},  {"000001010011", 51},
    {"000000100100", 52},  {"000000110111", 53},  {"000000111000", 54},  {"000000100111", 55},
    {"000000101000", 56},  {"000001011000", 57},  {"000001011001", 58},  {"000000101011", 59},
    {"000000101100", 60},  {"000001011010", 61},  {"000001100110", 62},  {"000001100111", 63},
    {"0000001111", 64},    {"000011001000", 128}, {"000011001001", 192}, {"000001011011", 256},
    {"000000110011", 320}, {"000000110100", 384}, {"000000110101", 448}, {"0000001101100", 512},
    {"0000001101101", 576}, {"0000001001010", 640}, {"0000001001011", 704}, {"0000001001100", 768},
    {"0000001001101", 832}, {"0000001110010", 896}, {"0000001110011", 960}, {"0000001110100", 1024},
    {"0000001110101", 1088}, {"0000001110110", 1152}, {"0000001110111", 1216}, {"0000001010010", 1280},
    {"0000001010011", 1344}, {"0000001010100", 1408}, {"0000001010101", 1472}, {"0000001011010", 1536},
    {"0000001011011", 1600}, {"0000001100100", 1664}, {"0000001100101", 1728},
};

// Make-up codes shared by both colours, and the end-of-line code.
constexpr FaxCode l_CommonCodes[] = {
    {"00000001000", 1792},  {"00000001100", 1856},  {"00000001101", 1920},  {"000000010010", 1984},
    {"000000010011", 2048}, {"000000010100", 2112}, {"000000010101", 2176}, {"000000010110", 2240},
    {"000000010111", 2304}, {"000000011100", 2368}, {"000000011101", 2432}, {"000000011110", 2496},
    {"000000011111", 2560}, {"000000000001", kEndOfLineValue},
};

// Two-dimensional modes: pass, horizontal, vertical 0, right 1, left 1,
// right 2, left 2, right 3, left 3.
constexpr FaxCode l_TwoDimCodes[] = {
    {"0001", 0},   {"001", 1},    {"1", 2},         {"011", 3},       {"010", 4},
    {"000011", 5}, {"000010", 6}, {"0000011", 7},   {"0000010", 8},
};

enum Mode { kPass = 0, kHorizontal, kVertical0, kVerticalR1, kVerticalL1, kVerticalR2, kVerticalL2,
            kVerticalR3, kVerticalL3 };

// A lookup table indexed by a window of bits that starts with the code; the
// patterns that share a code repeat its entry.
template <int N>
struct FaxTable {
    FaxCodeEntry entries[N];
    constexpr const FaxCodeEntry& operator[](int i) const { return entries[i]; }
};

constexpr int CodeLength(const char* bits)
{
    int n = 0;
    while (bits[n])
        ++n;
    return n;
}

constexpr int CodeBits(const char* bits)
{
    int v = 0;
    for (int i = 0; bits[i]; ++i)
        v = v * 2 + (bits[i] == '1' ? 1 : 0);
    return v;
}

// Enters every code of at most `window` bits whose patterns fall into the
// table's range (`offset` up to `offset` + N). Two codes claiming one pattern
// stop the build, so the lists above are checked to be prefix-free here.
template <int N, size_t M>
constexpr void AddCodes(FaxTable<N>& table, const FaxCode (&codes)[M], int window, int offset)
{
    for (size_t c = 0; c < M; ++c) {
        const int length = CodeLength(codes[c].bits);
        if (length > window)
            continue;
        const int first = CodeBits(codes[c].bits) << (window - length);
        const int count = 1 << (window - length);
        for (int p = first; p < first + count; ++p) {
            const int index = p - offset;
            if (index < 0 || index >= N)
                continue;
            if (table.entries[index].length != -1)
                throw "two codes share a bit pattern";
            table.entries[index] = FaxCodeEntry{static_cast<std::int16_t>(length), codes[c].value};
        }
    }
}

template <int N>
constexpr FaxTable<N> EmptyTable()
{
    FaxTable<N> table{};
    for (int i = 0; i < N; ++i)
        table.entries[i] = FaxCodeEntry{-1, -1};
    return table;
}

template <int N, size_t M1, size_t M2>
constexpr FaxTable<N> BuildTable(const FaxCode (&codes)[M1], const FaxCode (&common)[M2], int window, int offset)
{
    FaxTable<N> table = EmptyTable<N>();
    AddCodes(table, codes, window, offset);
    AddCodes(table, common, window, offset);
    return table;
}

template <int N, size_t M>
constexpr FaxTable<N> BuildTable(const FaxCode (&codes)[M], int window)
{
    FaxTable<N> table = EmptyTable<N>();
    AddCodes(table, codes, window, 0);
    return table;
}

// The next 7 bits: the 2-D mode codes.
constexpr FaxTable<128> twoDimTab1 = BuildTable<128>(l_TwoDimCodes, 7);
// The next 12 bits when the first 7 are zero: the 11- and 12-bit make-up codes
// and end-of-line.
constexpr FaxTable<32> whiteTab1 = BuildTable<32>(l_WhiteCodes, l_CommonCodes, 12, 0);
// The next 9 bits: the white codes of up to 9 bits.
constexpr FaxTable<512> whiteTab2 = BuildTable<512>(l_WhiteCodes, l_CommonCodes, 9, 0);
// The next 13 bits when the first 6 are zero.
constexpr FaxTable<128> blackTab1 = BuildTable<128>(l_BlackCodes, l_CommonCodes, 13, 0);
// The next 12 bits, from 64 to 255: codes beginning 00001 or 000001.
constexpr FaxTable<192> blackTab2 = BuildTable<192>(l_BlackCodes, l_CommonCodes, 12, 64);
// The next 6 bits: the black codes of up to 6 bits.
constexpr FaxTable<64> blackTab3 = BuildTable<64>(l_BlackCodes, l_CommonCodes, 6, 0);

static_assert(whiteTab1[1].value == kEndOfLineValue && blackTab1[2].value == kEndOfLineValue &&
                  blackTab1[3].value == kEndOfLineValue,
              "end-of-line is in the long-code tables");
static_assert(twoDimTab1[0].length == -1 && twoDimTab1[1].length == -1, "no 2-D code begins 000000");

// Returned by peek when no input bit is left.
const std::int32_t kNoBits = -1;
// A run longer than any row; sums of make-up codes stop growing there.
const std::int32_t kRunCap = 1 << 20;

class C_PDF_CCITTFaxDecode {
public:
    C_PDF_CCITTFaxDecode(const std::uint8_t* input, size_t inputLength, std::int32_t k, bool endOfLine,
                         bool encodedByteAlign, std::int32_t columns, std::int32_t rows, bool endOfBlock,
                         bool blackIs1);

    // Writes at most `expected` bytes; returns how many were produced.
    size_t Run(std::uint8_t* output, size_t expected);

    std::int16_t getWhiteCode();
    std::int16_t getBlackCode();

private:
    std::int32_t peek(int n);
    void eat(int n);
    // One run: the sum of make-up codes up to a terminating code.
    std::int32_t readRun(bool white);
    // The next 2-D mode, or -1 where decoding ends.
    std::int32_t readTwoDimCode();
    void skipLeadingEndOfLine();
    void decodeRow();
    void decodeOneDimRow();
    void decodeTwoDimRow();
    void addElement(std::int32_t position);
    void advanceB1();
    void endOfData();
    void endRow();
    std::uint8_t produceByte();

    std::int32_t m_k;
    [[maybe_unused]] bool m_endOfLine; // kept with the other parameters; decoding does not need it
    bool m_encodedByteAlign;
    std::int32_t m_columns;
    std::int32_t m_rows;
    bool m_endOfBlock;
    bool m_blackIs1;
    std::vector<std::int16_t> m_refLine;
    std::vector<std::int16_t> m_codingLine;
    bool m_eof = false;
    std::int64_t m_row = 0;
    bool m_nextLine2D;
    std::int32_t m_inputBits = 0;
    std::int32_t m_outputBits = 0;
    std::int32_t m_a0 = 1;
    std::int32_t m_b1 = 1;
    std::int32_t m_outputByte = -1;
    // Unsigned so that the oldest bits fall off the top when bytes shift in.
    std::uint32_t m_inputBuffer = 0;
    const std::uint8_t* m_input;
    size_t m_inputLength;
    size_t m_inputPosition = 0;
    // Set when a run code was asked for after the last input bit.
    bool m_inputExhausted = false;
};

C_PDF_CCITTFaxDecode::C_PDF_CCITTFaxDecode(const std::uint8_t* input, size_t inputLength, std::int32_t k,
                                           bool endOfLine, bool encodedByteAlign, std::int32_t columns,
                                           std::int32_t rows, bool endOfBlock, bool blackIs1)
    : m_k(k), m_endOfLine(endOfLine), m_encodedByteAlign(encodedByteAlign), m_columns(columns), m_rows(rows),
      m_endOfBlock(endOfBlock), m_blackIs1(blackIs1), m_refLine(static_cast<size_t>(columns) + 3, 0),
      m_codingLine(2 * static_cast<size_t>(columns) + 4, 0), m_nextLine2D(k < 0), m_input(input),
      m_inputLength(inputLength)
{
    m_codingLine[0] = 0;
    m_codingLine[1] = static_cast<std::int16_t>(columns);
}

std::int32_t C_PDF_CCITTFaxDecode::peek(int n)
{
    while (m_inputBits < n) {
        if (m_inputPosition >= m_inputLength) {
            if (m_inputBits == 0)
                return kNoBits;
            return static_cast<std::int32_t>((m_inputBuffer << (n - m_inputBits)) & ((1u << n) - 1));
        }
        m_inputBuffer = (m_inputBuffer << 8) | m_input[m_inputPosition++];
        m_inputBits += 8;
    }
    return static_cast<std::int32_t>((m_inputBuffer >> (m_inputBits - n)) & ((1u << n) - 1));
}

void C_PDF_CCITTFaxDecode::eat(int n)
{
    // Bits not taken in yet are taken first; past the end there is nothing to eat.
    peek(n);
    m_inputBits = std::max(0, m_inputBits - n);
}

std::int16_t C_PDF_CCITTFaxDecode::getWhiteCode()
{
    if (peek(1) == kNoBits) {
        m_inputExhausted = true;
        return 0;
    }
    if (m_endOfBlock) {
        const std::int32_t c = peek(12);
        const FaxCodeEntry& entry = c < 32 ? whiteTab1[c] : whiteTab2[c >> 3];
        if (entry.length > 0) {
            eat(entry.length);
            return entry.value;
        }
    } else {
        for (int n = 1; n <= 9; ++n) {
            const std::int32_t c = peek(n) << (9 - n);
            if (whiteTab2[c].length == n) {
                eat(n);
                return whiteTab2[c].value;
            }
        }
        for (int n = 11; n <= 12; ++n) {
            const std::int32_t c = peek(n) << (12 - n);
            if (c < 32 && whiteTab1[c].length == n) {
                eat(n);
                return whiteTab1[c].value;
            }
        }
    }
    eat(1);
    return 1;
}

std::int16_t C_PDF_CCITTFaxDecode::getBlackCode()
{
    if (peek(1) == kNoBits) {
        m_inputExhausted = true;
        return 0;
    }
    if (m_endOfBlock) {
        const std::int32_t c = peek(13);
        const FaxCodeEntry& entry = c < 128 ? blackTab1[c] : c < 512 ? blackTab2[(c >> 1) - 64] : blackTab3[c >> 7];
        if (entry.length > 0) {
            eat(entry.length);
            return entry.value;
        }
    } else {
        for (int n = 2; n <= 6; ++n) {
            const std::int32_t c = peek(n) << (6 - n);
            if (blackTab3[c].length == n) {
                eat(n);
                return blackTab3[c].value;
            }
        }
        for (int n = 7; n <= 12; ++n) {
            const std::int32_t c = peek(n) << (12 - n);
            if (c >= 64 && c < 256 && blackTab2[c - 64].length == n) {
                eat(n);
                return blackTab2[c - 64].value;
            }
        }
        for (int n = 10; n <= 13; ++n) {
            const std::int32_t c = peek(n) << (13 - n);
            if (c < 128 && blackTab1[c].length == n) {
                eat(n);
                return blackTab1[c].value;
            }
        }
    }
    eat(1);
    return 1;
}

std::int32_t C_PDF_CCITTFaxDecode::readRun(bool white)
{
    std::int32_t run = 0;
    for (;;) {
        const std::int32_t code = white ? getWhiteCode() : getBlackCode();
        if (m_inputExhausted)
            return 0;
        run = std::min(run + code, kRunCap);
        if (code <= 63)
            return run;
    }
}

std::int32_t C_PDF_CCITTFaxDecode::readTwoDimCode()
{
    if (m_endOfBlock) {
        const std::int32_t c = peek(7);
        if (c == kNoBits || c == 0 || c == 1)
            return -1;
        eat(twoDimTab1[c].length);
        return twoDimTab1[c].value;
    }
    for (int n = 1; n <= 7; ++n) {
        const std::int32_t bits = peek(n);
        if (bits == kNoBits)
            return -1;
        const std::int32_t c = bits << (7 - n);
        if (twoDimTab1[c].length == n) {
            eat(n);
            return twoDimTab1[c].value;
        }
    }
    return -1;
}

// Decoding ends here; the row being decoded is not output.
void C_PDF_CCITTFaxDecode::endOfData()
{
    m_eof = true;
    m_a0 = 0;
    m_codingLine[0] = static_cast<std::int16_t>(m_columns);
}

// Appends a changing element, kept between the previous one and the width.
// The last two places are kept for the row's end: a row with more changes
// than that ends at the width.
void C_PDF_CCITTFaxDecode::addElement(std::int32_t position)
{
    const std::int32_t last = static_cast<std::int32_t>(m_codingLine.size()) - 1;
    position = std::min(std::max(position, static_cast<std::int32_t>(m_codingLine[m_a0])), m_columns);
    if (m_a0 + 1 >= last - 1)
        position = m_columns;
    m_codingLine[++m_a0] = static_cast<std::int16_t>(position);
}

void C_PDF_CCITTFaxDecode::advanceB1()
{
    while (m_refLine[m_b1] <= m_codingLine[m_a0] && m_refLine[m_b1] < m_columns)
        m_b1 += 2;
}

void C_PDF_CCITTFaxDecode::decodeOneDimRow()
{
    m_a0 = 0;
    m_codingLine[0] = 0;
    for (;;) {
        std::int32_t run = readRun(true);
        if (m_inputExhausted)
            return endOfData();
        addElement(m_codingLine[m_a0] + run);
        if (m_codingLine[m_a0] >= m_columns)
            return;
        run = readRun(false);
        if (m_inputExhausted)
            return endOfData();
        addElement(m_codingLine[m_a0] + run);
        if (m_codingLine[m_a0] >= m_columns)
            return;
    }
}

void C_PDF_CCITTFaxDecode::decodeTwoDimRow()
{
    // The reference line holds at most the width plus its two end entries.
    const size_t refLimit = static_cast<size_t>(m_columns) + 1;
    size_t i = 0;
    while (i < refLimit && m_codingLine[i] < m_columns) {
        m_refLine[i] = m_codingLine[i];
        ++i;
    }
    m_refLine[i] = static_cast<std::int16_t>(m_columns);
    m_refLine[i + 1] = static_cast<std::int16_t>(m_columns);

    m_a0 = 0;
    m_b1 = 1;
    m_codingLine[0] = 0;
    std::int32_t a0New = 0;
    while (m_codingLine[m_a0] < m_columns) {
        const std::int32_t mode = readTwoDimCode();
        switch (mode) {
        case kPass:
            if (m_refLine[m_b1] < m_columns) {
                a0New = m_refLine[m_b1 + 1];
                m_b1 += 2;
            }
            break;
        case kHorizontal: {
            const bool white = (m_a0 & 1) == 0;
            const std::int32_t first = readRun(white);
            const std::int32_t second = m_inputExhausted ? 0 : readRun(!white);
            if (m_inputExhausted)
                return endOfData();
            addElement(a0New + first);
            addElement(m_codingLine[m_a0] + second);
            a0New = m_codingLine[m_a0];
            advanceB1();
            break;
        }
        case kVertical0:
        case kVerticalR1:
        case kVerticalR2:
        case kVerticalR3: {
            const std::int32_t shift = mode == kVertical0 ? 0 : mode == kVerticalR1 ? 1 : mode == kVerticalR2 ? 2 : 3;
            const std::int32_t b1 = m_refLine[m_b1];
            addElement(b1 + shift);
            a0New = m_codingLine[m_a0];
            if (b1 < m_columns) {
                ++m_b1;
                advanceB1();
            }
            break;
        }
        case kVerticalL1:
        case kVerticalL2:
        case kVerticalL3: {
            const std::int32_t shift = mode == kVerticalL1 ? 1 : mode == kVerticalL2 ? 2 : 3;
            addElement(m_refLine[m_b1] - shift);
            a0New = m_codingLine[m_a0];
            m_b1 = std::max(m_b1 - 1, 0);
            advanceB1();
            break;
        }
        default:
            return endOfData();
        }
    }
}

// Group 3 data may begin with an end-of-line code, as ITU-T T.4 puts one
// before the first row, followed in two-dimensional coding by the first row's
// tag bit. No row can begin with 12 zero bits, so fill bits are skipped too.
void C_PDF_CCITTFaxDecode::skipLeadingEndOfLine()
{
    if (m_k < 0)
        return;
    std::int32_t c = peek(12);
    while (c == 0) {
        eat(1);
        c = peek(12);
    }
    if (c != 1)
        return;
    eat(12);
    if (m_k > 0) {
        const std::int32_t tag = peek(1);
        if (tag != kNoBits) {
            m_nextLine2D = tag == 0;
            eat(1);
        }
    }
}

void C_PDF_CCITTFaxDecode::decodeRow()
{
    m_inputExhausted = false;
    if (m_nextLine2D)
        decodeTwoDimRow();
    else
        decodeOneDimRow();
    if (m_eof)
        return;
    endRow();
}

void C_PDF_CCITTFaxDecode::endRow()
{
    if (m_encodedByteAlign)
        m_inputBits -= m_inputBits % 8;

    bool endOfLineSeen = false;
    if (!m_endOfBlock && m_row == static_cast<std::int64_t>(m_rows) - 1) {
        m_eof = true;
    } else {
        std::int32_t c = peek(12);
        while (c == 0) {
            eat(1);
            c = peek(12);
        }
        if (c == kNoBits) {
            m_eof = true;
        } else if (c == 1) {
            eat(12);
            endOfLineSeen = true;
        }
        if (!m_eof && m_k > 0) {
            const std::int32_t tag = peek(1);
            if (tag == kNoBits) {
                m_eof = true;
            } else {
                m_nextLine2D = tag == 0;
                eat(1);
            }
        }
        if (m_endOfBlock && endOfLineSeen && peek(12) == 1) {
            eat(12);
            if (m_k > 0)
                eat(1);
            for (int i = 0; i < 4 && m_k >= 0; ++i)
                eat(m_k == 0 ? 12 : 13);
            m_eof = true;
        }
    }

    m_a0 = 0;
    m_outputBits = m_codingLine[1] - m_codingLine[0];
    if (m_outputBits == 0) {
        m_a0 = 1;
        m_outputBits = m_codingLine[2] - m_codingLine[1];
    }
    ++m_row;
}

std::uint8_t C_PDF_CCITTFaxDecode::produceByte()
{
    std::int32_t byte = 0;
    if (m_outputBits >= 8) {
        byte = (m_a0 & 1) == 0 ? 0xFF : 0x00;
        m_outputBits -= 8;
        if (m_outputBits == 0) {
            ++m_a0;
            if (m_codingLine[m_a0] < m_columns)
                m_outputBits = m_codingLine[m_a0 + 1] - m_codingLine[m_a0];
        }
        return static_cast<std::uint8_t>(byte);
    }
    std::int32_t freeBits = 8;
    while (freeBits > 0 && m_codingLine[m_a0] < m_columns) {
        const bool white = (m_a0 & 1) == 0;
        if (m_outputBits > freeBits) {
            if (white)
                byte |= 0xFF >> (8 - freeBits);
            m_outputBits -= freeBits;
            freeBits = 0;
        } else {
            if (white)
                byte |= (0xFF >> (8 - m_outputBits)) << (freeBits - m_outputBits);
            freeBits -= m_outputBits;
            m_outputBits = 0;
            ++m_a0;
            if (m_codingLine[m_a0] < m_columns)
                m_outputBits = m_codingLine[m_a0 + 1] - m_codingLine[m_a0];
        }
    }
    return static_cast<std::uint8_t>(byte);
}

size_t C_PDF_CCITTFaxDecode::Run(std::uint8_t* output, size_t expected)
{
    skipLeadingEndOfLine();
    size_t count = 0;
    while (count < expected) {
        if (m_eof && m_codingLine[m_a0] >= m_columns)
            break;
        if (m_codingLine[m_a0] >= m_columns) {
            decodeRow();
            if (m_eof && m_codingLine[m_a0] >= m_columns)
                break;
        }
        std::uint8_t byte = produceByte();
        if (m_blackIs1)
            byte = static_cast<std::uint8_t>(~byte);
        m_outputByte = byte;
        output[count++] = byte;
    }
    return count;
}

} // namespace

void CCITTFaxFallbackDecode(std::string& data, std::int32_t k, bool endOfLine, bool encodedByteAlign,
                            std::int32_t columns, std::int32_t rows, bool endOfBlock, bool blackIs1,
                            size_t expectedSize)
{
    if (columns < 1 || columns > 32767 || rows < 0)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    if (expectedSize > kMaxDecodedSize)
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);

    ScratchBuffer buffer(0);
    while (buffer.Size() < 2 * expectedSize)
        buffer.Extend();

    std::unique_ptr<C_PDF_CCITTFaxDecode> decoder(
        new C_PDF_CCITTFaxDecode(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), k, endOfLine,
                                 encodedByteAlign, columns, rows, endOfBlock, blackIs1));
    const size_t produced = decoder->Run(buffer.Data(), expectedSize);
    // Data in which no row is found is no image of blank rows.
    if (produced == 0)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    std::memset(buffer.Data() + produced, 0, expectedSize - produced);
    data.assign(reinterpret_cast<const char*>(buffer.Data()), expectedSize);
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
