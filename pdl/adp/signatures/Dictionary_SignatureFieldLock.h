#pragma once
// The signature field lock dictionary, a signature field's /Lock: which
// fields signing locks. /Fields is kept as read.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_SignatureFieldLock : public TypedDictionary<Dictionary_SignatureFieldLock> {
    PDL_ADP_TYPED(Dictionary_SignatureFieldLock)

    // Any name; not checked.
    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> Action;
};

typedef Dictionary_SignatureFieldLock::Ptr Dictionary_SignatureFieldLockPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
