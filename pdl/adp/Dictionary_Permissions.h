#pragma once
// The permissions dictionary (/Perms).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Permissions : public TypedDictionary<Dictionary_Permissions> {
    PDL_ADP_TYPED(Dictionary_Permissions)
};

typedef Dictionary_Permissions::Ptr Dictionary_PermissionsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
