#include "pdl/dal/fontkit/EncodingCMap.h"

#include <algorithm>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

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

// The first `n` (at most kMaxCodeLength) bytes of `bytes` as one number,
// with their count above them, so that codes of different lengths differ.
std::uint64_t CodeKey(const std::string& bytes, std::size_t n)
{
    std::uint64_t key = n;
    for (std::size_t i = 0; i < n; ++i)
        key = key << 8 | CodeByte(bytes, i);
    return key;
}

// Codes the answers are kept for in pages: of at most this many bytes; and
// by their value, with their count in the key's top bits: of at most seven.
const std::size_t kKeptCodeLength = 2;
const std::size_t kLongestKeptCode = 7;

} // namespace

const EncodingCMap::MatchIndex& EncodingCMap::Index() const
{
    const std::vector<CIDRange>* ranges[2] = {&m_CIDRanges, &m_NotdefRanges};
    if (m_Index && m_Index->chars == m_CIDChars.size() && m_Index->ranges[0] == ranges[0]->size() &&
        m_Index->ranges[1] == ranges[1]->size())
        return *m_Index;
    std::unique_ptr<MatchIndex> index(new MatchIndex);
    index->chars = m_CIDChars.size();
    auto& firstChar = index->firstChar;
    firstChar.reserve(m_CIDChars.size());
    for (std::size_t i = 0; i < m_CIDChars.size(); ++i)
        firstChar.emplace_back(CodeKey(m_CIDChars[i].m_Code, m_CIDChars[i].m_Code.size()), std::uint32_t(i));
    // Sorted by code and then by place, the first of each code kept.
    std::sort(firstChar.begin(), firstChar.end());
    firstChar.erase(std::unique(firstChar.begin(), firstChar.end(),
                                [](const std::pair<std::uint64_t, std::uint32_t>& a,
                                   const std::pair<std::uint64_t, std::uint32_t>& b) { return a.first == b.first; }),
                    firstChar.end());
    firstChar.shrink_to_fit();
    std::size_t spans = 0;
    for (int kind = 0; kind < 2; ++kind) {
        index->ranges[kind] = ranges[kind]->size();
        for (const CIDRange& range : *ranges[kind])
            spans += CodeByte(range.m_High, 0) - CodeByte(range.m_Low, 0) + 1;
    }
    index->rangesIndexed = spans <= kMaxIndexedSpans;
    if (index->rangesIndexed)
        for (int kind = 0; kind < 2; ++kind) {
            // Counted first, so that each list takes no more than it holds.
            std::array<std::size_t, 256> counts = {};
            for (const CIDRange& range : *ranges[kind])
                for (unsigned b = CodeByte(range.m_Low, 0); b <= CodeByte(range.m_High, 0); ++b)
                    ++counts[b];
            for (unsigned b = 0; b < 256; ++b)
                index->rangesByByte[kind][b].reserve(counts[b]);
            for (std::size_t i = 0; i < ranges[kind]->size(); ++i) {
                const CIDRange& range = (*ranges[kind])[i];
                for (unsigned b = CodeByte(range.m_Low, 0); b <= CodeByte(range.m_High, 0); ++b)
                    index->rangesByByte[kind][b].push_back(static_cast<std::uint32_t>(i));
            }
        }
    m_Index = std::move(index);
    return *m_Index;
}

std::size_t EncodingCMap::Match(const std::string& bytes, PDL::CID& cid, bool& mapped) const
{
    // Small CMaps are walked entry by entry.
    const MatchIndex* index =
        m_CIDChars.size() + m_CIDRanges.size() + m_NotdefRanges.size() > kIndexedEntries ? &Index() : nullptr;
    mapped = true;
    // The first cidchar whose code begins `bytes`: with the index, the least
    // of the first entries of its first one to kMaxCodeLength bytes.
    std::size_t first = m_CIDChars.size();
    if (index) {
        const auto& firstChar = index->firstChar;
        for (std::size_t n = 1; n <= kMaxCodeLength && n <= bytes.size(); ++n) {
            const std::uint64_t key = CodeKey(bytes, n);
            const auto found = std::lower_bound(firstChar.begin(), firstChar.end(),
                                                std::make_pair(key, std::uint32_t(0)));
            if (found != firstChar.end() && found->first == key)
                first = std::min<std::size_t>(first, found->second);
        }
    } else {
        for (std::size_t i = 0; i < m_CIDChars.size() && first == m_CIDChars.size(); ++i)
            if (m_CIDChars[i].CharCodeMatches(bytes, 0))
                first = i;
    }
    if (first < m_CIDChars.size()) {
        cid = m_CIDChars[first].m_CID;
        return m_CIDChars[first].m_Code.size();
    }
    const std::vector<CIDRange>* ranges[2] = {&m_CIDRanges, &m_NotdefRanges};
    for (int kind = 0; kind < 2; ++kind) {
        if (index && index->rangesIndexed) {
            for (const std::uint32_t i : index->rangesByByte[kind][CodeByte(bytes, 0)]) {
                const CIDRange& range = (*ranges[kind])[i];
                if (range.Contains(bytes)) {
                    cid = range.CharCode2CID(bytes);
                    return range.CodeLength();
                }
            }
            continue;
        }
        for (const CIDRange& range : *ranges[kind])
            if (range.Contains(bytes)) {
                cid = range.CharCode2CID(bytes);
                return range.CodeLength();
            }
    }
    mapped = false;
    const std::size_t length = CodespaceLength(bytes);
    if (length != 0 && m_Damaged) {
        mapped = true;
        cid = 0;
        for (std::size_t i = 0; i < length; ++i)
            cid = cid << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return length;
}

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
        m_KeptLong.clear();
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
    if (m_LongestCode == 0 || m_LongestCode > kLongestKeptCode)
        return nullptr;
    if (m_LongestCode > kKeptCodeLength) {
        // The bytes that decide, and how many they are.
        const std::uint64_t key = CodeKey(bytes, std::min(bytes.size(), m_LongestCode));
        const auto found = m_KeptLong.find(key);
        if (found != m_KeptLong.end())
            return &found->second;
        if (m_KeptLong.size() >= kMaxKeptLong)
            return nullptr;
        return &m_KeptLong[key];
    }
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
            length = cmap.Match(bytes, cid, mapped);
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
        const std::size_t matched = cmap.Match(bytes, mappedCID, mapped);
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
