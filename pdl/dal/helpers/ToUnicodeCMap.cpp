/*
 * Looks up codes and text in a chain of maps: a call starts at this map and follows m_Base, the
 * first map with an answer wins, and kMaxBaseChain bounds the walk, so even a chain that loops
 * ends.
 */
#include "pdl/dal/helpers/ToUnicodeCMap.h"

#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

std::size_t ToUnicodeCMap::GetCharCodeSize(const std::string& codes) const
{
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ToUnicodeCMap* cmap = this;
    for (std::size_t depth = 0; cmap && depth < kMaxBaseChain; cmap = cmap->m_Base.get(), ++depth) {
        if (const std::size_t length = cmap->m_Mappings.CodeLength(codes))
            return length;
        // A code without a mapping still has a length if the codespace covers it, so this is tried
        // before moving on to the base.
        if (const std::size_t length = cmap->CodespaceLength(codes))
            return length;
    }
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

void ToUnicodeCMap::CharCode2Unicode(const std::string& codes, std::size_t& size, std::u16string& text) const
{
    text.clear();
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ToUnicodeCMap* cmap = this;
    for (std::size_t depth = 0; cmap && depth < kMaxBaseChain; cmap = cmap->m_Base.get(), ++depth) {
        if (cmap->m_Mappings.Find(codes, size, text))
            return;
        // A code inside this map's codespace but without a mapping ends the search, so the bases
        // are not asked. The length is stored before the throw and stays available to the caller.
        if (const std::size_t length = cmap->CodespaceLength(codes)) {
            size = length;
            PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
        }
    }
    PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

void ToUnicodeCMap::Unicode2CharCode(const std::u16string& text, std::size_t& size, std::string& codes) const
{
    codes.clear();
    size = 0;
    if (text.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ToUnicodeCMap* cmap = this;
    for (std::size_t depth = 0; cmap && depth < kMaxBaseChain; cmap = cmap->m_Base.get(), ++depth)
        if (cmap->m_Mappings.FindReverse(text, size, codes))
            return;
    PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
