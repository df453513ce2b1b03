#include "pdl/cos/HeaderScan.h"

// Every " obj" that is followed by white space or by the start of a
// dictionary, array or name is a candidate; a backward walk then recognises
// "<number> <generation> obj" in front of it:
//   state 0 (start) -digit-> 1 (generation) -space-> 2 -digit-> 3 (number),
// and the header starts after the first byte in state 3 that is not a digit.
// The bytes are read through a window of whole blocks, not one call a byte.

#include <algorithm>
#include <string>

#include "CEL/Progress.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/CrossRefTable.h"
#include "pdl/cos/Reader.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// A window of one block over a stream. Moving forward, a block starts a
// little before the byte asked for, so that the short backward walks of the
// scan stay inside it; moving backward, it ends at that byte.
class BlockWindow {
public:
    static constexpr std::int64_t kBlock = 1 << 16;
    static constexpr std::int64_t kBehind = 256;

    explicit BlockWindow(const IO::InputStream& stream) : m_Stream(stream), m_Length(stream.GetLength()) {}

    // The byte at `p`, which lies inside the stream.
    char GetChar(std::int64_t p)
    {
        if (p < m_Start || p >= m_Start + static_cast<std::int64_t>(m_Bytes.size()))
            Load(p < m_Start ? p - kBlock + 1 : p - kBehind);
        return m_Bytes[static_cast<std::size_t>(p - m_Start)];
    }

private:
    void Load(std::int64_t start)
    {
        m_Start = start < 0 ? 0 : start;
        const std::int64_t count = std::min<std::int64_t>(kBlock, m_Length - m_Start);
        m_Stream.GetChars(m_Start, static_cast<std::size_t>(count), m_Bytes);
    }

    const IO::InputStream& m_Stream;
    const std::int64_t m_Length;
    std::int64_t m_Start = 0;
    std::string m_Bytes;
};

// Start of the object header whose "obj" follows the white space at `p`, or
// -1 when the bytes before it are not "<digits> <digits> ".
std::int64_t FindHeaderStart(BlockWindow& stream, std::int64_t p)
{
    int state = 0;
    for (std::int64_t q = p - 1; q >= 0; --q) {
        const char c = stream.GetChar(q);
        if (IsWhiteSpace(c)) {
            if (state == 1)
                state = 2;
            else if (state == 3)
                return q + 1;
        } else if (IsDigit(c)) {
            if (state == 0)
                state = 1;
            else if (state == 2)
                state = 3;
        } else {
            return state == 3 ? q + 1 : -1;
        }
    }
    return -1;
}

} // namespace

std::vector<ScannedHeader> ScanObjectHeaders(const IO::InputStream::ConstPtr& stream, PDFVersion version,
                                             CEL::ProgressMonitor* monitor)
{
    std::vector<ScannedHeader> headers;
    const std::int64_t length = stream->GetLength();
    BlockWindow bytes(*stream);
    // The scan always tolerates damage, whatever the document's mode.
    Reader reader(stream, nullptr, version, false);
    CEL::ProgressReporter reporter(monitor, 0, length - 5);

    for (std::int64_t p = 0; p + 6 <= length; ++p) {
        if (IsWhiteSpace(bytes.GetChar(p)) && bytes.GetChar(p + 1) == 'o' && bytes.GetChar(p + 2) == 'b' &&
            bytes.GetChar(p + 3) == 'j') {
            const char next = bytes.GetChar(p + 4);
            if (IsWhiteSpace(next) || next == '<' || next == '[' || next == '/') {
                const std::int64_t start = FindHeaderStart(bytes, p);
                if (start < 0)
                    continue;
                reader.SetStreamPos(start);
                const std::int64_t number = reader.Read(false, false)->ToInt();
                const std::int64_t generation = reader.Read(false, false)->ToInt();
                // Numbers outside 1..MaxObjNo name no object that can be read.
                if (number >= 1 && static_cast<ObjNo>(number) <= CrossRefTable::MaxObjNo)
                    headers.push_back(
                        {ObjID(static_cast<ObjNo>(number), static_cast<std::uint16_t>(generation)), start});
            }
        }
        reporter.SetProgress(reader.GetStreamPos());
    }
    return headers;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
