/*
 * Splits encoded strings into character codes and maps codes to CIDs and back. Forward lookups
 * test one CMap at a time with Match and go on to its base only when nothing there matches, so a
 * CMap overrides what it builds on. The reverse lookup walks the same chain but searches the
 * mappings directly. All walks stop after kMaxBaseChain levels, which also ends a chain that
 * loops.
 */
#include "pdl/dal/helpers/EncodingCMap.h"

#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

namespace {

// The length of the first mapping or code-space range that matches, in the
// order cidchar, cidrange, notdefrange, code-space; 0 when none does.
// `cid` is set for a mapping.
std::size_t Match(const EncodingCMap& cmap, const std::string& bytes, PDL::CID& cid, bool& mapped)
{
    // Holds for both loops and is withdrawn only for the code-space result, which gives a length
    // but no CID.
    mapped = true;
    for (const CIDChar& entry : cmap.m_CIDChars)
        if (entry.CharCodeMatches(bytes, 0)) {
            cid = entry.m_CID;
            return entry.m_Code.size();
        }
    // The ranges are visited by pointer to avoid copying the vectors, and the order of the list is
    // the order of precedence.
    for (const std::vector<CIDRange>* ranges : {&cmap.m_CIDRanges, &cmap.m_NotdefRanges})
        for (const CIDRange& range : *ranges)
            if (range.Contains(bytes)) {
                cid = range.CharCode2CID(bytes);
                return range.CodeLength();
            }
    mapped = false;
    return cmap.CodespaceLength(bytes);
}

} // namespace

std::size_t EncodingCMap::GetCharCodeSize(const std::string& bytes) const
{
    if (bytes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const EncodingCMap* cmap = this;
    for (std::size_t depth = 0; cmap && depth < kMaxBaseChain; cmap = cmap->m_Base.get(), ++depth) {
        PDL::CID cid = 0;
        bool mapped = false;
        // Whether the match is a mapping doesn't matter here, because a code that is only in the
        // code space has a length too.
        if (const std::size_t length = Match(*cmap, bytes, cid, mapped))
            return length;
    }
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

void EncodingCMap::CharCode2CID(const std::string& bytes, std::size_t& length, PDL::CID& cid) const
{
    if (bytes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const EncodingCMap* cmap = this;
    for (std::size_t depth = 0; cmap && depth < kMaxBaseChain; cmap = cmap->m_Base.get(), ++depth) {
        PDL::CID found = 0;
        bool mapped = false;
        if (const std::size_t matched = Match(*cmap, bytes, found, mapped)) {
            // Set before the throw below, so a caller that catches the error still knows how many
            // bytes the unmapped code takes. If no level matches, `length` and `cid` keep their
            // old values.
            length = matched;
            if (!mapped)
                PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
            cid = found;
            return;
        }
    }
    PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

void EncodingCMap::CID2CharCode(PDL::CID cid, std::string& code) const
{
    if (cid == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    const EncodingCMap* cmap = this;
    for (std::size_t depth = 0; cmap && depth < kMaxBaseChain; cmap = cmap->m_Base.get(), ++depth) {
        // Several codes may share a CID; the first one found wins, single characters before ranges
        // and this CMap before its base.
        for (const CIDChar& entry : cmap->m_CIDChars)
            if (entry.m_CID == cid) {
                code = entry.m_Code;
                return;
            }
        for (const std::vector<CIDRange>* ranges : {&cmap->m_CIDRanges, &cmap->m_NotdefRanges})
            for (const CIDRange& range : *ranges)
                if (range.m_FirstCID <= cid && cid <= range.m_LastCID) {
                    code = range.m_Low;
                    // The distance of the CID from the start of its range is carried over to the
                    // code: in a range starting at code 0x20 and CID 1, CID 34 has the distance
                    // 33, which belongs to code 0x41.
                    Adjust(code, cid - range.m_FirstCID);
                    return;
                }
    }
    PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
