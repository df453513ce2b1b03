#pragma once
// An embedded CMap stream (the /Encoding of a Type0 font); its decoded data is
// the CMap program.
#include <cstdint>
#include <string>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CID_SystemInfo;
class Name;

class Stream_CMap : public TypedStream<Stream_CMap> {
    PDL_ADP_TYPED(Stream_CMap)
    enum class WMode : std::uint32_t { Horizontal = 0, Vertical = 1 };

    std::string CMapName;
    Memory::SwapablePtr<Dictionary_CID_SystemInfo> CIDSystemInfo;
    WMode wMode = WMode::Horizontal;
    // /UseCMap as a predefined CMap's name or as another CMap stream.
    Memory::SwapablePtr<Name> UseCMap;
    Memory::SwapablePtr<Stream_CMap> UseCMapStream;
};

typedef Stream_CMap::Ptr Stream_CMapPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
