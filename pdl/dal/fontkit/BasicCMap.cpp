#include "pdl/dal/fontkit/BasicCMap.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

std::size_t BasicCMap::CodespaceLength(const std::string& codes) const
{
    for (const CSRange& range : m_CodespaceRanges)
        if (range.Contains(codes))
            return range.CodeLength();
    return 0;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
