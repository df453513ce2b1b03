#include "pdl/dal/fontkit/EncodingCMap.h"

#include <algorithm>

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

// Codes the answers are kept for: of at most this many bytes.
const std::size_t kKeptCodeLength = 2;

} // namespace

std::size_t EncodingCMap::LongestCode() const
{
    // Bases are linked as a CMap is made: the answers go when the base
    // changes all the same.
    const EncodingCMap* const base = GetBaseCMap().get();
    if (!m_KeptKnown || base != m_KeptBase) {
        m_KeptKnown = true;
        m_KeptBase = base;
        for (auto& page : m_Kept)
            page.reset();
        std::size_t longest = 0;
        WalkChain([&longest](const EncodingCMap& cmap) {
            for (const CIDChar& entry : cmap.m_CIDChars)
                longest = std::max(longest, entry.m_Code.size());
            for (const std::vector<CIDRange>* ranges : {&cmap.m_CIDRanges, &cmap.m_NotdefRanges})
                for (const CIDRange& range : *ranges)
                    longest = std::max(longest, range.CodeLength());
            for (const CSRange& range : cmap.m_CodespaceRanges)
                longest = std::max(longest, range.CodeLength());
            return false;
        });
        m_LongestCode = longest;
    }
    return m_LongestCode;
}

EncodingCMap::Answer* EncodingCMap::Kept(const std::string& bytes) const
{
    LongestCode();
    if (m_LongestCode == 0 || m_LongestCode > kKeptCodeLength)
        return nullptr;
    std::unique_ptr<Page>& page = m_Kept[static_cast<unsigned char>(bytes[0])];
    if (!page)
        page.reset(new Page);
    if (bytes.size() == 1 || m_LongestCode == 1)
        return &page->alone;
    return &page->second[static_cast<unsigned char>(bytes[1])];
}

std::size_t EncodingCMap::GetCharCodeSize(const std::string& bytes) const
{
    if (bytes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    Answer* const kept = Kept(bytes);
    if (kept && kept->sized)
        return kept->length;
    std::size_t length = 0;
    if (!WalkChain([&](const EncodingCMap& cmap) {
            PDL::CID cid = 0;
            bool mapped = false;
            length = Match(cmap, bytes, cid, mapped);
            return length != 0;
        }))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (kept) {
        kept->sized = true;
        kept->length = static_cast<std::uint8_t>(length);
    }
    return length;
}

void EncodingCMap::CharCode2CID(const std::string& bytes, std::size_t& length, PDL::CID& cid) const
{
    if (bytes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    Answer* const kept = Kept(bytes);
    if (kept && kept->mapped) {
        length = kept->length;
        cid = kept->cid;
        return;
    }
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
    if (kept) {
        kept->sized = kept->mapped = true;
        kept->length = static_cast<std::uint8_t>(length);
        kept->cid = cid;
    }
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
