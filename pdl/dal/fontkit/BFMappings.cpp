/*
 * Answers code-to-text, text-to-code and code-length queries over one CMap's bfchar and bfrange
 * lists. The two code lookups go through m_Index when it covers both lists and otherwise scan, and
 * the two paths must give the same answer. The index yields positions into the live lists and is
 * matched to them by length alone, so a code edited in place needs BuildIndex again.
 */
#include "pdl/dal/fontkit/BFMappings.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

// A result of 0 sends UnicodeCMapCodeSize on to the code-space ranges, then along the base chain.
std::size_t BFMappings::CodeLength(const std::string& codes) const
{
    if (Indexed()) {
        const std::uint32_t entry = m_Index.FirstChar(codes, 0);
        if (entry != BFIndex::kNone)
            return m_Chars[entry].m_Code.size();
        const std::uint32_t range = m_Index.FirstRange(codes);
        return range != BFIndex::kNone ? m_Ranges[range].CodeLength() : 0;
    }
    for (const BFChar& entry : m_Chars)
        if (entry.CharCodeMatches(codes, 0))
            return entry.m_Code.size();
    for (const BFRange& range : m_Ranges)
        if (range.Contains(codes))
            return range.CodeLength();
    return 0;
}

// On a miss `size` and `text` keep the caller's values.
bool BFMappings::Find(const std::string& codes, std::size_t& size, std::u16string& text) const
{
    if (Indexed()) {
        const std::uint32_t entry = m_Index.FirstChar(codes, size);
        if (entry != BFIndex::kNone) {
            size = m_Chars[entry].m_Code.size();
            text = m_Chars[entry].m_Destination;
            return true;
        }
        // The requested size is not passed on: asked with size 1, a code found only in a two-byte
        // range comes back with size 2.
        const std::uint32_t range = m_Index.FirstRange(codes);
        if (range == BFIndex::kNone)
            return false;
        size = m_Ranges[range].CodeLength();
        m_Ranges[range].CharCode2Unicode(codes, text);
        return true;
    }
    for (const BFChar& entry : m_Chars)
        if (entry.CharCodeMatches(codes, size)) {
            size = entry.m_Code.size();
            text = entry.m_Destination;
            return true;
        }
    for (const BFRange& range : m_Ranges)
        if (range.Contains(codes)) {
            size = range.CodeLength();
            range.CharCode2Unicode(codes, text);
            return true;
        }
    return false;
}

// Scans even when indexed, since the index is keyed by code. Load order decides, not length: for
// "ffi", an entry for "f" ahead of one for "ffi" wins with `used` 1.
bool BFMappings::FindReverse(const std::u16string& text, std::size_t& used, std::string& codes) const
{
    for (const BFChar& entry : m_Chars) {
        const std::u16string& destination = entry.m_Destination;
        if (text.size() >= destination.size() && text.compare(0, destination.size(), destination) == 0) {
            codes = entry.m_Code;
            used = destination.size();
            return true;
        }
    }
    for (const BFRange& range : m_Ranges)
        if (range.UnicodeMatches(text)) {
            range.Unicode2CharCode(text, codes);
            used = range.m_Destination.size();
            return true;
        }
    return false;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
