#pragma once
// An optional-content membership dictionary (/Type /OCMD): visibility that
// depends on a set of groups, by a policy or a visibility expression.
#include <cstdint>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OC_Group;

class Dictionary_OC_Membership : public TypedDictionary<Dictionary_OC_Membership> {
    PDL_ADP_TYPED(Dictionary_OC_Membership)

    // /P.
    enum class VisibilityPolicy : std::uint32_t { AllOn = 0, AnyOn = 1, AnyOff = 2, AllOff = 3 };

    // /OCGs: one group, or a list of them.
    Memory::SwapablePtr<Dictionary_OC_Group> OCGs_Group;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_OC_Group> > > OCGs_Array;
    // AnyOn is not written.
    VisibilityPolicy P = VisibilityPolicy::AnyOn;
    // Not interpreted.
    Memory::SwapablePtr<Stub> VE;
};

typedef Dictionary_OC_Membership::Ptr Dictionary_OC_MembershipPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
