#pragma once
// The base of the three CMap kinds (ToUnicode, CID-to-Unicode, encoding):
// the code-space ranges and the character collection an encoding CMap
// declares.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/dal/fontkit/CMapRecords.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class BasicCMap {
public:
    BasicCMap() = default;
    BasicCMap(const BasicCMap&) = delete;
    BasicCMap& operator=(const BasicCMap&) = delete;
    virtual ~BasicCMap() = default;

    // The code length of the first code-space range `codes` falls in, or 0.
    std::size_t CodespaceLength(const std::string& codes) const;

    std::vector<CSRange> m_CodespaceRanges;
    // Set only by the encoding CMap loader.
    std::string m_Registry;
    std::string m_Ordering;
    std::int32_t m_Supplement = 0;
};

// Base chains are walked iteratively and never longer than this; the CMap
// factory and the loaders refuse links that would make a cycle, and this
// bound keeps a lookup finite whatever happens.
const std::size_t kMaxBaseChain = 64;

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
