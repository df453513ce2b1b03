#pragma once
// Media players (/Type /MediaPlayers): the players that must be used (/MU),
// may be used (/A) and must not be used (/NU).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class Array;
class Dictionary_Media_PlayerInfo;

class Dictionary_Media_Players : public TypedDictionary<Dictionary_Media_Players> {
    PDL_ADP_TYPED(Dictionary_Media_Players)

    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_Media_PlayerInfo> > > MU;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_Media_PlayerInfo> > > A;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_Media_PlayerInfo> > > NU;
};

typedef Memory::SwapablePtr<Dictionary_Media_Players> Dictionary_Media_PlayersPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
