#pragma once
// The bfchar and bfrange entries of a CMap that maps codes to Unicode (a
// ToUnicode or a CID-to-Unicode CMap), with the lookups both kinds share.
// Entries are never sorted or merged: every lookup takes the first hit in
// load order, bfchar entries before bfrange entries. Once loaded, the
// entries are indexed (BuildIndex) so that a code is found without a scan;
// lists changed since, or too large to index, are scanned.
#include <cstddef>
#include <string>
#include <vector>

#include "pdl/dal/fontkit/BFIndex.h"
#include "pdl/dal/fontkit/CMapRecords.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class BFMappings {
public:
    void Clear()
    {
        m_Chars.clear();
        m_Ranges.clear();
        m_Index.Clear();
    }
    // Indexes the entries for CodeLength and Find; called once they are read.
    void BuildIndex() { m_Index.Build(m_Chars, m_Ranges); }

    // The length of the code `codes` begins with, by the first bfchar whose
    // code is a prefix, else the first bfrange it falls in; 0 when none.
    std::size_t CodeLength(const std::string& codes) const;
    // Code to text. A bfchar must match with `size` (0: any length); a
    // bfrange ignores it. On a hit `size` is the code's length.
    bool Find(const std::string& codes, std::size_t& size, std::u16string& text) const;
    // Text to code: the first bfchar whose destination `text` begins with,
    // else the first bfrange that gives it. On a hit `used` is the number of
    // units of `text` taken.
    bool FindReverse(const std::u16string& text, std::size_t& used, std::string& codes) const;

    std::vector<BFChar> m_Chars;
    std::vector<BFRange> m_Ranges;

private:
    bool Indexed() const { return m_Index.Covers(m_Chars.size(), m_Ranges.size()); }

    BFIndex m_Index;
};

// GetCharCodeSize of the two Unicode kinds: along the base chain, the first
// CMap whose entries or code-space ranges know the code gives its length.
// Empty codes: "PDL::ERR_WRONG_PARAM"; unknown: "PDL::ERR_OBJECT_NOT_FOUND".
template <class C>
std::size_t UnicodeCMapCodeSize(const C& cmap, const std::string& codes)
{
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    std::size_t length = 0;
    if (!cmap.WalkChain([&](const C& c) {
            length = c.m_Mappings.CodeLength(codes);
            if (!length)
                length = c.CodespaceLength(codes);
            return length != 0;
        }))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return length;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
