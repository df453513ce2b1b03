#pragma once
// A media player info dictionary (/Type /MediaPlayerInfo): one player, named
// by its software identifier (/PID, which must be there).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_SoftwareIdentifier;
class Stub;

class Dictionary_Media_PlayerInfo : public TypedDictionary<Dictionary_Media_PlayerInfo> {
    PDL_ADP_TYPED(Dictionary_Media_PlayerInfo)

    Memory::SwapablePtr<Dictionary_SoftwareIdentifier> PID;
    Memory::SwapablePtr<Stub> MH;
    Memory::SwapablePtr<Stub> BE;
};

typedef Memory::SwapablePtr<Dictionary_Media_PlayerInfo> Dictionary_Media_PlayerInfoPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
