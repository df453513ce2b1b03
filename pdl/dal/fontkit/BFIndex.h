#pragma once
// An index over the bfchar and bfrange entries of a CMap: for a code, the
// position of the first entry in load order that answers it, found without
// scanning the entries. Codes are read as big-endian integers of their
// length (at most kMaxCodeLength bytes), one table per length. Single codes
// of one and two bytes sit in a direct table (pages of 256 slots, made for
// the high bytes used); longer codes and the ranges are kept as sorted,
// disjoint runs of code values, each run naming the first entry that holds
// all of it, so that overlapping and repeated entries answer as the scan in
// load order does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/dal/fontkit/CMapRecords.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class BFIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // A range of several code bytes is a box (each byte between the low and
    // the high code's byte), several runs of values; a CMap whose ranges
    // would need more runs than this is not indexed.
    static constexpr std::size_t kMaxRuns = 1u << 16;

    // Indexes the entries; false, and no index, when the ranges need more
    // than kMaxRuns runs.
    bool Build(const std::vector<BFChar>& chars, const std::vector<BFRange>& ranges);
    void Clear();
    // Whether the index was built over lists of these lengths.
    bool Covers(std::size_t chars, std::size_t ranges) const
    {
        return m_Built && chars == m_Chars && ranges == m_Ranges;
    }

    // The position of the first bfchar whose code `codes` begins with and
    // whose length is `size` (0: any); kNone when there is none.
    std::uint32_t FirstChar(const std::string& codes, std::size_t size) const;
    // The position of the first bfrange `codes` falls in; kNone.
    std::uint32_t FirstRange(const std::string& codes) const;

private:
    struct Run {
        std::uint32_t low;
        std::uint32_t high;
        std::uint32_t entry;
    };

    // Slots of 256 codes by their high byte, filled for the high bytes used.
    class Direct {
    public:
        // Keeps the entry unless the code already has one (an earlier one).
        void Add(std::uint32_t code, std::uint32_t entry);
        std::uint32_t Get(std::uint32_t code) const
        {
            if (m_PageOf.empty())
                return kNone;
            const std::uint32_t page = m_PageOf[code >> 8];
            return page == kNone ? kNone : m_Slots[page + (code & 0xFF)];
        }

    private:
        std::vector<std::uint32_t> m_PageOf;
        std::vector<std::uint32_t> m_Slots;
    };

    static std::uint32_t Find(const std::vector<Run>& runs, std::uint32_t code);

    bool m_Built = false;
    std::size_t m_Chars = 0;
    std::size_t m_Ranges = 0;
    // Bit n set: there are entries of n bytes.
    unsigned m_CharLengths = 0;
    unsigned m_RangeLengths = 0;
    Direct m_Direct[2];
    std::vector<Run> m_CharRuns[kMaxCodeLength];
    std::vector<Run> m_RangeRuns[kMaxCodeLength];
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
