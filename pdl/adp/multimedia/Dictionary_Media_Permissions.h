#pragma once
// Media permissions (/Type /MediaPermissions): when a player may write the
// media to a temporary file (/TF, a string).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Media_Permissions : public TypedDictionary<Dictionary_Media_Permissions> {
    PDL_ADP_TYPED(Dictionary_Media_Permissions)

    enum class TTF { TEMPNEVER = 0, TEMPEXTRACT = 1, TEMPACCESS = 2, TEMPALWAYS = 3 };

    TTF TF = TTF::TEMPNEVER;
};

typedef Memory::SwapablePtr<Dictionary_Media_Permissions> Dictionary_Media_PermissionsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
