#include "pdl/dal/fontkit/EncodingCMap.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

// The length of the first mapping or code-space range that matches, in the
// order cidchar, cidrange, notdefrange, code-space; 0 when none does.
// `mapped` tells a mapping, whose CID is set, from a code-space range.
std::size_t Match(const EncodingCMap& cmap, const std::string& bytes, PDL::CID& cid, bool& mapped)
{
    mapped = true;
    for (const CIDChar& entry : cmap.m_CIDChars)
        if (entry.CharCodeMatches(bytes, 0)) {
            cid = entry.m_CID;
            return entry.m_Code.size();
        }
    for (const std::vector<CIDRange>* ranges : {&cmap.m_CIDRanges, &cmap.m_NotdefRanges})
        for (const CIDRange& range : *ranges)
            if (range.Contains(bytes)) {
                cid = range.CharCode2CID(bytes);
                return range.CodeLength();
            }
    mapped = false;
    const std::size_t length = cmap.CodespaceLength(bytes);
    if (length != 0 && cmap.m_Damaged) {
        mapped = true;
        cid = 0;
        for (std::size_t i = 0; i < length; ++i)
            cid = cid << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return length;
}

// The code for the CID by this CMap's own entries: a cidchar first, then the
// ranges, whose low code is advanced by the CID's distance from the first.
bool Reverse(const EncodingCMap& cmap, PDL::CID cid, std::string& code)
{
    for (const CIDChar& entry : cmap.m_CIDChars)
        if (entry.m_CID == cid) {
            code = entry.m_Code;
            return true;
        }
    for (const std::vector<CIDRange>* ranges : {&cmap.m_CIDRanges, &cmap.m_NotdefRanges})
        for (const CIDRange& range : *ranges)
            if (range.m_FirstCID <= cid && cid <= range.m_LastCID) {
                code = range.m_Low;
                Adjust(code, cid - range.m_FirstCID);
                return true;
            }
    return false;
}

} // namespace

std::size_t EncodingCMap::GetCharCodeSize(const std::string& bytes) const
{
    if (bytes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    std::size_t length = 0;
    if (!WalkChain([&](const EncodingCMap& cmap) {
            PDL::CID cid = 0;
            bool mapped = false;
            length = Match(cmap, bytes, cid, mapped);
            return length != 0;
        }))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return length;
}

void EncodingCMap::CharCode2CID(const std::string& bytes, std::size_t& length, PDL::CID& cid) const
{
    if (bytes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const bool found = WalkChain([&](const EncodingCMap& cmap) {
        PDL::CID mappedCID = 0;
        bool mapped = false;
        const std::size_t matched = Match(cmap, bytes, mappedCID, mapped);
        if (!matched)
            return false;
        length = matched;
        // A valid code without a mapping: the bases are not asked.
        if (!mapped)
            PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
        cid = mappedCID;
        return true;
    });
    if (!found)
        PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

void EncodingCMap::CID2CharCode(PDL::CID cid, std::string& code) const
{
    if (cid == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    if (!WalkChain([&](const EncodingCMap& cmap) { return Reverse(cmap, cid, code); }))
        PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
