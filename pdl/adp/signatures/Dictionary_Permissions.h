#pragma once
// The permissions dictionary, the catalog's /Perms: the signatures that
// grant document modification detection (DocMDP) and usage rights (UR, UR3).
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Signature;

class Dictionary_Permissions : public TypedDictionary<Dictionary_Permissions> {
    PDL_ADP_TYPED(Dictionary_Permissions)

    Memory::SwapablePtr<Dictionary_Signature> DocMDP;
    Memory::SwapablePtr<Dictionary_Signature> UR;
    Memory::SwapablePtr<Dictionary_Signature> UR3;
};

typedef Dictionary_Permissions::Ptr Dictionary_PermissionsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
