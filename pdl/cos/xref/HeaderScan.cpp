#include "pdl/cos/xref/HeaderScan.h"

// Every " obj" that is followed by white space or by the start of a
// dictionary, array or name is a candidate; a backward walk then recognises
// "<number> <generation> obj" in front of it:
//   state 0 (start) -digit-> 1 (generation) -space-> 2 -digit-> 3 (number),
// and the header starts after the first byte in state 3 that is not a digit.
// The number and generation are read from those digits as the parser reads
// an integer token.
// References are found the same way: every "R" followed by a byte that
// ends a token, with "<number> <generation> " in front of it.
// The file is read a block at a time and searched for "obj" (and "R") with
// memchr; a backward walk that leaves the block reads through a window of
// whole blocks. Progress is reported once a block, and only to a monitor.

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "CEL/Progress.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/xref/CrossRefTable.h"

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

    explicit BlockWindow(const IO::InputStream& stream)
        : m_Stream(stream), m_Length(stream.GetLength()), m_Bytes(static_cast<std::size_t>(kBlock))
    {
    }

    // The byte at `p`, which lies inside the stream.
    char GetChar(std::int64_t p)
    {
        if (p < m_Start || p >= m_Start + m_Count)
            Load(p < m_Start ? p - kBlock + 1 : p - kBehind);
        return m_Bytes[static_cast<std::size_t>(p - m_Start)];
    }

private:
    void Load(std::int64_t start)
    {
        m_Start = start < 0 ? 0 : start;
        m_Count = std::min<std::int64_t>(kBlock, m_Length - m_Start);
        m_Stream.GetChars(m_Start, static_cast<std::size_t>(m_Count), m_Bytes.data());
    }

    const IO::InputStream& m_Stream;
    const std::int64_t m_Length;
    std::int64_t m_Start = 0;
    std::int64_t m_Count = 0;
    // Sized once: a load does not clear what it overwrites.
    std::vector<char> m_Bytes;
};

// The bytes of the file: those of the block being searched from the block
// itself, earlier ones through the window.
class ScanBytes {
public:
    ScanBytes(const char* block, std::int64_t first, BlockWindow& behind)
        : m_Block(block), m_First(first), m_Behind(behind)
    {
    }
    char operator[](std::int64_t p) const { return p >= m_First ? m_Block[p - m_First] : m_Behind.GetChar(p); }

private:
    const char* m_Block;
    std::int64_t m_First;
    BlockWindow& m_Behind;
};

// The value of the digits at [first, end), as the parser reads such a
// token: beyond the 64-bit range it saturates.
std::int64_t DigitsValue(const ScanBytes& bytes, std::int64_t first, std::int64_t end)
{
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (std::int64_t q = first; q < end; ++q) {
        const int digit = bytes[q] - '0';
        value = value > (max - digit) / 10 ? max : value * 10 + digit;
    }
    return value;
}

// A run of digits read backward, last digit first. Eighteen digits always
// fit; a longer run is read again forward, with saturation.
class DigitRun {
public:
    void Begin(std::int64_t end)
    {
        m_End = end;
        m_Value = 0;
        m_Scale = 1;
        m_Digits = 0;
    }
    void Add(char c)
    {
        if (++m_Digits <= 18) {
            m_Value += (c - '0') * m_Scale;
            m_Scale *= 10;
        }
    }
    // The value of the run, which starts at `first`.
    std::int64_t Value(const ScanBytes& bytes, std::int64_t first) const
    {
        return m_Digits <= 18 ? m_Value : DigitsValue(bytes, first, m_End);
    }

private:
    std::int64_t m_End = 0;
    std::int64_t m_Value = 0;
    std::int64_t m_Scale = 1;
    std::int64_t m_Digits = 0;
};

// An object header: where it starts (-1: none) and its two numbers.
struct Header {
    std::int64_t Start = -1;
    std::int64_t Number = 0;
    std::int64_t Generation = 0;
};

// The object header whose "obj" follows the white space at `p`; Start -1
// when the bytes before it are not "<digits> <digits> ".
Header FindHeader(const ScanBytes& bytes, std::int64_t p)
{
    Header found;
    DigitRun run;
    int state = 0;
    for (std::int64_t q = p - 1; q >= 0; --q) {
        const char c = bytes[q];
        if (IsWhiteSpace(c)) {
            if (state == 1) {
                state = 2;
                found.Generation = run.Value(bytes, q + 1);
            } else if (state == 3) {
                found.Start = q + 1;
                found.Number = run.Value(bytes, q + 1);
                return found;
            }
        } else if (IsDigit(c)) {
            if (state == 0 || state == 2) {
                state = state == 0 ? 1 : 3;
                run.Begin(q + 1);
            }
            run.Add(c);
        } else {
            if (state == 3) {
                found.Start = q + 1;
                found.Number = run.Value(bytes, q + 1);
            }
            return found;
        }
    }
    return found;
}

// What FindReference gives when its walk back reached `floor` above the
// start of the data: the bytes before are to be looked at.
constexpr ObjNo kPastFloor = ~ObjNo(0);

// The bytes of a block that starts at `first` of the data, from there on.
struct BlockBytes {
    const char* block;
    std::int64_t first;
    char operator[](std::int64_t p) const { return block[p - first]; }
};

// Walks `q` back over a run of digits (or of white space): false when the
// run is empty (another byte is at q) or runs past the floor (q below it).
template <bool Digits, class Bytes>
bool SkipBack(const Bytes& bytes, std::int64_t& q, std::int64_t floor)
{
    const std::int64_t from = q;
    while (q >= floor && (Digits ? IsDigit(bytes[q]) : IsWhiteSpace(bytes[q])))
        --q;
    return q != from && q >= floor;
}

// The number of the reference whose "R" is at `p`: "<number> <generation>
// R" with white space between and before the "R", the number not part of a
// longer token, and the "R" followed by a byte that ends a token or by the
// end of the data at `end`; 0 when there is none, or when the number is
// beyond the largest object number. The walk back covers digits and white
// space up to the byte before the number, which no other "R"'s walk covers
// again, so a scan takes linear time. With a
// `floor` above 0 it looks at no byte before it.
template <class Bytes>
ObjNo FindReference(const Bytes& bytes, std::int64_t p, std::int64_t end, std::int64_t floor = 0)
{
    if (p + 1 < end && !EndsToken(bytes[p + 1]))
        return 0;
    // Where the walk back ran past the first byte it may look at: past the
    // data's start nothing comes before, past a floor the caller looks on.
    const ObjNo past = floor > 0 ? kPastFloor : 0;
    std::int64_t q = p - 1;
    // White space after the generation, its digits, white space after the
    // number: each run at least one byte.
    if (q < floor)
        return past;
    if (!SkipBack<false>(bytes, q, floor) || !SkipBack<true>(bytes, q, floor) || !SkipBack<false>(bytes, q, floor))
        return q < floor ? past : 0;
    if (!IsDigit(bytes[q]))
        return 0;
    // The number's digits, last first.
    ObjNo number = 0;
    ObjNo scale = 1;
    for (; q >= floor; --q) {
        const char c = bytes[q];
        if (!IsDigit(c))
            return EndsToken(c) ? number : 0;
        if (c != '0') {
            if (scale > CrossRefTable::MaxObjNo)
                return 0;
            number += static_cast<ObjNo>(c - '0') * scale;
            if (number > CrossRefTable::MaxObjNo)
                return 0;
        }
        if (scale <= CrossRefTable::MaxObjNo)
            scale *= 10;
    }
    return floor > 0 ? kPastFloor : number;
}

// The references whose "R" is among the `count` bytes of `block`, which
// start at `first` of `bytes`, whose data ends at `end`.
template <class Bytes, class Take>
void FindReferences(const Bytes& bytes, const char* block, std::int64_t first, std::size_t count, std::int64_t end,
                    const Take& take)
{
    for (std::size_t at = 0; at < count;) {
        const void* found = std::memchr(block + at, 'R', count - at);
        if (!found)
            break;
        const std::size_t r = static_cast<std::size_t>(static_cast<const char*>(found) - block);
        at = r + 1;
        // FindReference's first tests, on the block's own bytes: most "R"s of
        // compressed data end there.
        if ((r > 0 && !IsWhiteSpace(block[r - 1])) || (r + 1 < count && !EndsToken(block[r + 1])))
            continue;
        const std::int64_t position = first + static_cast<std::int64_t>(r);
        // The block's own bytes first; the window behind it only where the
        // walk back leaves the block.
        ObjNo number = FindReference(BlockBytes{block, first}, position, end, first);
        if (number == kPastFloor)
            number = FindReference(bytes, position, end);
        if (number != 0)
            take(number, position);
    }
}

// The headers whose candidate (the white space before "obj") lies among
// the first `stop` bytes of `bytes`, the block of the file at `first`, of
// which four more bytes are at hand; numbers outside 1..MaxObjNo, which
// name no object that can be read, are left out.
template <class Take>
void FindHeaders(const ScanBytes& file, const char* bytes, std::int64_t first, std::size_t stop, const Take& take)
{
    // Searched by its 'j', the rarest of the three letters in text.
    for (std::size_t at = 3; at <= stop + 2;) {
        const void* found = std::memchr(bytes + at, 'j', stop + 3 - at);
        if (!found)
            break;
        const std::size_t o = static_cast<std::size_t>(static_cast<const char*>(found) - bytes) - 2;
        at = o + 3;
        if (bytes[o] != 'o' || bytes[o + 1] != 'b' || !IsWhiteSpace(bytes[o - 1]))
            continue;
        const char next = bytes[o + 3];
        if (!IsWhiteSpace(next) && next != '<' && next != '[' && next != '/')
            continue;
        const Header header = FindHeader(file, first + static_cast<std::int64_t>(o) - 1);
        if (header.Start >= 0 && header.Number >= 1 && static_cast<ObjNo>(header.Number) <= CrossRefTable::MaxObjNo)
            take(header);
    }
}

// The bytes of a string.
struct StringBytes {
    const std::string& text;
    char operator[](std::int64_t p) const { return text[static_cast<std::size_t>(p)]; }
};

} // namespace

void ScanNamedNumbers(const IO::InputStream::ConstPtr& stream, bool headers, NamedNumberSink sink, void* context)
{
    const std::int64_t length = stream->GetLength();
    BlockWindow behind(*stream);
    // Header candidates as ScanObjectHeaders takes them, up to headersEnd.
    const std::int64_t headersEnd = headers ? length - 5 : 0;
    std::vector<char> block(static_cast<std::size_t>(BlockWindow::kBlock + 4));
    for (std::int64_t first = 0; first < length; first += BlockWindow::kBlock) {
        const std::int64_t last = std::min(first + BlockWindow::kBlock, length);
        // The block, and the bytes after it that the tests of its last
        // candidates look at.
        const std::int64_t ahead = std::min(last + 4, length);
        stream->GetChars(first, static_cast<std::size_t>(ahead - first), block.data());
        const char* const bytes = block.data();
        const ScanBytes file(bytes, first, behind);
        if (first < headersEnd)
            FindHeaders(file, bytes, first, static_cast<std::size_t>(std::min(last, headersEnd) - first),
                        [&](const Header& header) { sink(context, static_cast<ObjNo>(header.Number), header.Start); });
        FindReferences(file, bytes, first, static_cast<std::size_t>(last - first), length,
                       [&](ObjNo number, std::int64_t position) { sink(context, number, position); });
    }
}

void ScanReferencedNumbers(const std::string& data, NamedNumberSink sink, void* context)
{
    const StringBytes bytes{data};
    FindReferences(bytes, data.data(), 0, data.size(), static_cast<std::int64_t>(data.size()),
                   [&](ObjNo number, std::int64_t position) { sink(context, number, position); });
}

std::vector<ScannedHeader> ScanObjectHeaders(const IO::InputStream::ConstPtr& stream, CEL::ProgressMonitor* monitor)
{
    std::vector<ScannedHeader> headers;
    const std::int64_t length = stream->GetLength();
    BlockWindow behind(*stream);
    CEL::ProgressReporter reporter(monitor, 0, length - 5);

    // A candidate is the white space at p, "obj" at p + 1 and the byte at
    // p + 4, for every p with p + 6 <= length.
    const std::int64_t end = length - 5;
    std::vector<char> block(static_cast<std::size_t>(BlockWindow::kBlock + 4));
    for (std::int64_t first = 0; first < end; first += BlockWindow::kBlock) {
        const std::int64_t last = std::min(first + BlockWindow::kBlock, end);
        // The candidates at first .. last - 1 and their four bytes after.
        stream->GetChars(first, static_cast<std::size_t>(last + 4 - first), block.data());
        const char* const bytes = block.data();
        const ScanBytes file(bytes, first, behind);
        FindHeaders(file, bytes, first, static_cast<std::size_t>(last - first), [&](const Header& header) {
            headers.push_back({ObjID(static_cast<ObjNo>(header.Number), static_cast<std::uint16_t>(header.Generation)),
                               header.Start});
        });
        reporter.SetProgress(last);
    }
    return headers;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
