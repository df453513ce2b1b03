/*
 * Builds a lookup from character codes to the position of the earliest record that holds them,
 * with single codes and ranges kept apart and each split by code length. Build sends single codes
 * of one or two bytes to paged tables and everything else through Paint, which gives a later
 * record only the values still free; Finish then sorts the runs for the binary search in Find.
 * FirstChar and FirstRange try the prefixes of the input at each length in use and return the
 * lowest record position, or kNone.
 */
#include "pdl/dal/fontkit/BFIndex.h"

#include "pdl/dal/fontkit/CMapRecords.h"

#include <algorithm>
#include <map>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

// Reads the bytes with the first one highest, so 81 40 becomes 0x8140 and numeric order within one
// length equals byte order. The length is lost, which is why each table holds codes of a single
// length.
std::uint32_t Value(const std::string& code)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < code.size(); ++i)
        value = value << 8 | CodeByte(code, i);
    return value;
}

// Both ends are included.
struct Span {
    std::uint32_t low;
    std::uint32_t high;
};

// The runs of values of a range's box: one for each combination of the
// leading bytes that vary, the trailing bytes that span 00 to FF joined into
// the last run. Stops with false once `budget` runs are used up.
bool BoxSpans(const CSRange& range, std::size_t& budget, std::vector<Span>& spans)
{
    spans.clear();
    const std::string& low = range.m_Low;
    const std::string& high = range.m_High;
    const std::size_t n = low.size();
    std::size_t last = n - 1;
    // Bytes covering 00 to FF leave no gaps between neighbouring runs. 8100 to 82FF thus becomes
    // one run, while 8140 to 827E needs two: 8140 to 817E and 8240 to 827E.
    while (last > 0 && CodeByte(low, last) == 0 && CodeByte(high, last) == 0xFF)
        --last;
    std::string first = low.substr(0, last);
    std::string prefix = first;
    for (;;) {
        // The budget belongs to the caller and is shared by all ranges, which bounds the total
        // work even if many leading bytes vary.
        if (budget == 0)
            return false;
        --budget;
        std::string a = prefix, b = prefix;
        a.append(low, last, std::string::npos);
        b += high[last];
        b.append(n - last - 1, '\xFF');
        spans.push_back({Value(a), Value(b)});
        // The next combination of the leading bytes, the last one fastest.
        std::size_t i = last;
        // Works like an odometer: a byte at its upper limit returns to its lower one and the byte
        // before it advances. With leading bytes 81 01 to 82 02 the order is 8101, 8102, 8201,
        // 8202.
        while (i > 0 && CodeByte(prefix, i - 1) == CodeByte(high, i - 1)) {
            prefix[i - 1] = first[i - 1];
            --i;
        }
        if (i == 0)
            return true;
        prefix[i - 1] = static_cast<char>(CodeByte(prefix, i - 1) + 1);
    }
}

// Adds to `runs` the parts of [low, high] that no earlier entry holds, for
// `entry`; `covered` is the union of what earlier entries hold, as disjoint
// spans that do not touch (by low value). Each span met is merged away, so
// that painting n entries costs O(n log n) however they overlap.
template <class Run>
void Paint(std::map<std::uint32_t, std::uint32_t>& covered, std::vector<Run>& runs, std::uint32_t low,
           std::uint32_t high, std::uint32_t entry)
{
    // Kept in 64 bits so that one past 0xFFFFFFFF does not wrap to 0.
    std::uint64_t cur = low;
    std::uint32_t mergedLow = low, mergedHigh = high;
    auto it = covered.upper_bound(low);
    // The span before may start below low and still overlap or touch it, so it has to join the
    // merge.
    if (it != covered.begin()) {
        const auto previous = std::prev(it);
        if (std::uint64_t(previous->second) + 1 >= low)
            it = previous;
    }
    // With 10-20 and 30-40 covered, painting 15-35 adds only the run 21-29 and leaves one span
    // 10-40. A span starting at high + 1 is merged too, to keep covered spans from touching.
    while (it != covered.end() && std::uint64_t(it->first) <= std::uint64_t(high) + 1) {
        if (it->first > cur)
            runs.push_back({static_cast<std::uint32_t>(cur), std::min(it->first - 1, high), entry});
        cur = std::max<std::uint64_t>(cur, std::uint64_t(it->second) + 1);
        mergedLow = std::min(mergedLow, it->first);
        mergedHigh = std::max(mergedHigh, it->second);
        it = covered.erase(it);
    }
    if (cur <= high)
        runs.push_back({static_cast<std::uint32_t>(cur), high, entry});
    covered[mergedLow] = mergedHigh;
}

// Sorts the runs and joins neighbours of one entry.
template <class Run>
void Finish(std::vector<Run>& runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.low < b.low; });
    std::size_t kept = 0;
    // Compacts in place: kept never passes the run being read, so no unread run is overwritten.
    for (const Run& run : runs) {
        if (kept && runs[kept - 1].entry == run.entry && std::uint64_t(runs[kept - 1].high) + 1 == run.low)
            runs[kept - 1].high = run.high;
        else
            runs[kept++] = run;
    }
    runs.resize(kept);
    runs.shrink_to_fit();
}

} // namespace

void BFIndex::Direct::Add(std::uint32_t code, std::uint32_t entry)
{
    if (m_PageOf.empty())
        m_PageOf.assign(256, kNone);
    // One page for each high byte, so code must be below 0x10000; one-byte codes all fall on page
    // 0.
    std::uint32_t& page = m_PageOf[code >> 8];
    if (page == kNone) {
        // Stores the page's offset in m_Slots, not its number: the third page created starts at
        // 512.
        page = static_cast<std::uint32_t>(m_Slots.size());
        m_Slots.resize(m_Slots.size() + 256, kNone);
    }
    std::uint32_t& slot = m_Slots[page + (code & 0xFF)];
    // The first record to claim a code keeps it.
    if (slot == kNone)
        slot = entry;
}

void BFIndex::Clear()
{
    *this = BFIndex();
}

bool BFIndex::Build(const std::vector<BFChar>& chars, const std::vector<BFRange>& ranges)
{
    Clear();
    // Needed only while building. Separate maps keep a single code from hiding a range that holds
    // the same value.
    std::map<std::uint32_t, std::uint32_t> coveredChars[kMaxCodeLength], coveredRanges[kMaxCodeLength];
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const std::string& code = chars[i].m_Code;
        const std::size_t n = code.size();
        const std::uint32_t value = Value(code);
        // Bit n records that codes of n bytes exist, which lets lookups skip the other lengths.
        m_CharLengths |= 1u << n;
        if (n <= 2)
            m_Direct[n - 1].Add(value, static_cast<std::uint32_t>(i));
        else
            Paint(coveredChars[n - 1], m_CharRuns[n - 1], value, value, static_cast<std::uint32_t>(i));
    }
    std::size_t budget = kMaxRuns;
    std::vector<Span> spans;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const std::size_t n = ranges[i].CodeLength();
        m_RangeLengths |= 1u << n;
        if (!BoxSpans(ranges[i], budget, spans)) {
            // Drops what was already painted, so a failed build leaves no partial index.
            Clear();
            return false;
        }
        for (const Span& span : spans)
            Paint(coveredRanges[n - 1], m_RangeRuns[n - 1], span.low, span.high, static_cast<std::uint32_t>(i));
    }
    for (std::size_t n = 0; n < kMaxCodeLength; ++n) {
        Finish(m_CharRuns[n]);
        Finish(m_RangeRuns[n]);
    }
    m_Chars = chars.size();
    m_Ranges = ranges.size();
    m_Built = true;
    return true;
}

std::uint32_t BFIndex::Find(const std::vector<Run>& runs, std::uint32_t code)
{
    // Finds the last run starting at or below the code. For runs 10-19 and 30-39, code 25 lands on
    // the first, lies past its end and gives kNone.
    auto it = std::upper_bound(runs.begin(), runs.end(), code,
                               [](std::uint32_t value, const Run& run) { return value < run.low; });
    if (it == runs.begin())
        return kNone;
    --it;
    return code <= it->high ? it->entry : kNone;
}

std::uint32_t BFIndex::FirstChar(const std::string& codes, std::size_t size) const
{
    const std::size_t n = std::min(codes.size(), kMaxCodeLength);
    std::uint32_t value = 0, best = kNone;
    for (std::size_t length = 1; length <= n; ++length) {
        // Extended before any length is skipped, since longer prefixes need these bytes too. A
        // size of 0 admits every length.
        value = value << 8 | CodeByte(codes, length - 1);
        if (!(m_CharLengths >> length & 1) || (size != 0 && size != length))
            continue;
        const std::uint32_t entry =
            length <= 2 ? m_Direct[length - 1].Get(value) : Find(m_CharRuns[length - 1], value);
        // Record order decides, not length: a one-byte match at position 2 beats a two-byte match
        // at 5. This relies on kNone being larger than any record position.
        best = std::min(best, entry);
    }
    return best;
}

std::uint32_t BFIndex::FirstRange(const std::string& codes) const
{
    const std::size_t n = std::min(codes.size(), kMaxCodeLength);
    std::uint32_t value = 0, best = kNone;
    for (std::size_t length = 1; length <= n; ++length) {
        value = value << 8 | CodeByte(codes, length - 1);
        if (m_RangeLengths >> length & 1)
            best = std::min(best, Find(m_RangeRuns[length - 1], value));
    }
    return best;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
