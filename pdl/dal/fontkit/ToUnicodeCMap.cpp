/*
 * Translates between codes and text over a chain of CMaps, this one and its bases, where the first
 * to answer ends the walk; the throwing forward lookup only turns a false from FindUnicode into an
 * error.
 */
#include "pdl/dal/fontkit/ToUnicodeCMap.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

std::size_t ToUnicodeCMap::GetCharCodeSize(const std::string& codes) const
{
    return UnicodeCMapCodeSize(*this, codes);
}

void ToUnicodeCMap::CharCode2Unicode(const std::string& codes, std::size_t& size, std::u16string& text) const
{
    if (!FindUnicode(codes, size, text))
        PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

bool ToUnicodeCMap::FindUnicode(const std::string& codes, std::size_t& size, std::u16string& text) const
{
    text.clear();
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Both a mapping and a valid code without one end the walk with true; this flag tells them
    // apart.
    bool unmapped = false;
    const bool found = WalkChain([&](const ToUnicodeCMap& cmap) {
        if (cmap.m_Mappings.Find(codes, size, text))
            return true;
        // A valid code without a mapping: the bases are not asked.
        if (const std::size_t length = cmap.CodespaceLength(codes)) {
            // Set although the result will be false, so the caller still learns how many bytes the
            // code takes.
            size = length;
            unmapped = true;
            return true;
        }
        return false;
    });
    if (unmapped)
        text.clear();
    return found && !unmapped;
}

void ToUnicodeCMap::Unicode2CharCode(const std::u16string& text, std::size_t& size, std::string& codes) const
{
    codes.clear();
    size = 0;
    if (text.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // No codespace check here: a text one CMap lacks is still sought in its bases.
    if (!WalkChain([&](const ToUnicodeCMap& cmap) { return cmap.m_Mappings.FindReverse(text, size, codes); }))
        PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
