#include "pdl/cos/filters/LZW.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "pdl/cos/Object.h"
#include "pdl/cos/filters/CountedDecode.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/TiffStream.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

const std::int32_t kClearTable = 256;
const std::int32_t kEndOfData = 257;
const std::int32_t kFirstEntry = 258;
const std::int32_t kTableSize = 4097;
// The piece LZWDecode hands its output over by.
const size_t kLZWPiece = 16384;

// Decodes LZW into a caller's block, piece by piece: each piece goes on
// where the last one ended. Started again, it decodes from the first input
// byte, so no state survives between runs but the tables' storage.
class LZWDecoder {
public:
    struct Entry {
        std::int32_t length;
        std::int32_t prefix;
        std::uint8_t lastByte;
    };

    LZWDecoder(const std::uint8_t* input, size_t inputLength, std::int64_t earlyChange)
        : m_Input(input), m_InputLength(inputLength), m_InputPosition(0), m_EarlyChange(earlyChange)
    {
    }
    virtual ~LZWDecoder() = default;

    // Back to the first input byte.
    void Start();
    // The next decoded bytes, up to `capacity`, into `output`; fewer only at
    // the end of the data.
    size_t Continue(std::uint8_t* output, size_t capacity);

private:
    void ResetTable();
    // The next code, or false when the input has too few bits left.
    bool ReadCode(std::int32_t& code);
    // Fills m_Sequence with the bytes of a code in the table; false when the
    // entry chain is not consistent (cannot happen with the table built here).
    bool ExpandEntry(std::int32_t code);

    const std::uint8_t* m_Input;
    size_t m_InputLength;
    size_t m_InputPosition;
    std::int64_t m_EarlyChange;
    bool m_Ended = false;
    // Unsigned so that the oldest bits fall off the top when bytes shift in.
    std::uint32_t m_BitBuffer = 0;
    std::int32_t m_BitCount = 0;
    Entry m_Entries[kTableSize] = {};
    std::int32_t m_NextEntry = kFirstEntry;
    std::int32_t m_CodeWidth = 9;
    std::int32_t m_PreviousCode = 0;
    std::int32_t m_FirstByte = 0;
    std::uint8_t m_Sequence[kTableSize] = {};
    std::int32_t m_SequenceLength = 0;
    std::int32_t m_SequenceIndex = 0;
    bool m_AfterClear = true;
};

void LZWDecoder::ResetTable()
{
    m_NextEntry = kFirstEntry;
    m_CodeWidth = 9;
    m_SequenceLength = 0;
    m_SequenceIndex = 0;
    m_AfterClear = true;
}

bool LZWDecoder::ReadCode(std::int32_t& code)
{
    while (m_BitCount < m_CodeWidth) {
        if (m_InputPosition >= m_InputLength)
            return false;
        m_BitBuffer = (m_BitBuffer << 8) | m_Input[m_InputPosition++];
        m_BitCount += 8;
    }
    m_BitCount -= m_CodeWidth;
    code = static_cast<std::int32_t>((m_BitBuffer >> m_BitCount) & ((1u << m_CodeWidth) - 1));
    return true;
}

bool LZWDecoder::ExpandEntry(std::int32_t code)
{
    const std::int32_t length = m_Entries[code].length;
    if (length < 1 || length > kTableSize)
        return false;
    std::int32_t current = code;
    for (std::int32_t i = length - 1; i > 0; --i) {
        if (current < kFirstEntry || current >= m_NextEntry)
            return false;
        m_Sequence[i] = m_Entries[current].lastByte;
        current = m_Entries[current].prefix;
    }
    if (current > 255)
        return false;
    m_Sequence[0] = static_cast<std::uint8_t>(current);
    m_SequenceLength = length;
    return true;
}

void LZWDecoder::Start()
{
    m_InputPosition = 0;
    m_Ended = false;
    m_BitCount = 0;
    ResetTable();
}

size_t LZWDecoder::Continue(std::uint8_t* output, size_t capacity)
{
    size_t produced = 0;
    // The rest of the sequence the last piece ended in.
    for (; m_SequenceIndex < m_SequenceLength; ++m_SequenceIndex) {
        if (produced >= capacity)
            return produced;
        output[produced++] = m_Sequence[m_SequenceIndex];
    }
    while (!m_Ended) {
        std::int32_t code = 0;
        if (!ReadCode(code) || code == kEndOfData) {
            m_Ended = true;
            break;
        }
        if (code == kClearTable) {
            ResetTable();
            continue;
        }
        if (m_NextEntry >= kTableSize)
            ResetTable();

        const std::int32_t previousLength = m_SequenceLength;
        if (code < 256) {
            m_Sequence[0] = static_cast<std::uint8_t>(code);
            m_SequenceLength = 1;
        } else if (code < m_NextEntry) {
            if (!ExpandEntry(code)) {
                m_Ended = true;
                break;
            }
        } else if (code == m_NextEntry) {
            // The previous sequence followed by its own first byte; it is
            // still in m_Sequence.
            if (previousLength >= kTableSize) {
                m_Ended = true;
                break;
            }
            m_Sequence[previousLength] = static_cast<std::uint8_t>(m_FirstByte);
            m_SequenceLength = previousLength + 1;
        } else {
            m_Ended = true;
            break;
        }
        m_FirstByte = m_Sequence[0];

        if (m_AfterClear) {
            m_AfterClear = false;
        } else {
            Entry& entry = m_Entries[m_NextEntry];
            entry.length = previousLength + 1;
            entry.prefix = m_PreviousCode;
            entry.lastByte = static_cast<std::uint8_t>(m_FirstByte);
            ++m_NextEntry;
            // Compared this way round so that no /EarlyChange value can overflow.
            if (m_EarlyChange == 2048 - m_NextEntry)
                m_CodeWidth = 12;
            else if (m_EarlyChange == 1024 - m_NextEntry)
                m_CodeWidth = 11;
            else if (m_EarlyChange == 512 - m_NextEntry)
                m_CodeWidth = 10;
        }
        m_PreviousCode = code;

        for (m_SequenceIndex = 0; m_SequenceIndex < m_SequenceLength; ++m_SequenceIndex) {
            if (produced >= capacity)
                return produced;
            output[produced++] = m_Sequence[m_SequenceIndex];
        }
    }
    return produced;
}

} // namespace

void LZWEncode(std::string& data)
{
    TiffStreamEnc bridge;
    bridge.Encode(data);
}

void LZWDecode(std::string& data, const ConstObjectPtr& parms, const ObjectSource* source)
{
    LZWDecode(data, parms, source, OutputBound());
}

std::int64_t LZWEarlyChange(const ConstObjectPtr& parms, const ObjectSource* source)
{
    std::int64_t earlyChange = 1;
    if (parms) {
        const ConstObjectPtr value = ResolveParameter(parms->dictionary.Get("EarlyChange"), source);
        if (value && value->type == Object::Numeric)
            earlyChange = value->ToInt();
    }
    return earlyChange;
}

void LZWDecode(std::string& data, const ConstObjectPtr& parms, const ObjectSource* source, const OutputBound& bound)
{
    const std::int64_t earlyChange = LZWEarlyChange(parms, source);
    std::unique_ptr<LZWDecoder> decoder(
        new LZWDecoder(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), earlyChange));
    // Each run starts the decoder anew, handing its output over piece by piece.
    DecodeCounted(data, bound, nullptr, [&decoder](auto& output) {
        char piece[kLZWPiece];
        decoder->Start();
        for (;;) {
            const size_t got = decoder->Continue(reinterpret_cast<std::uint8_t*>(piece), sizeof piece);
            output.Put(piece, got);
            if (got < sizeof piece)
                return;
        }
    });
}

struct LZWReader::State {
    State(const std::string& data, std::int64_t earlyChange, const OutputBound& bound)
        : decoder(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), earlyChange), bound(bound)
    {
        decoder.Start();
    }
    LZWDecoder decoder;
    OutputBound bound;
    std::uint64_t produced = 0;
};

LZWReader::LZWReader(const std::string& data, std::int64_t earlyChange, const OutputBound& bound)
    : m_State(new State(data, earlyChange, bound))
{
}

LZWReader::~LZWReader() = default;

std::size_t LZWReader::Read(std::uint8_t* out, std::size_t size)
{
    State& s = *m_State;
    const std::size_t got = s.decoder.Continue(out, size);
    s.produced += got;
    if (s.produced > s.bound.size)
        s.bound.Fail();
    return got;
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
