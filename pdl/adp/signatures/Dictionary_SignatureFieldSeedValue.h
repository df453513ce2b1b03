#pragma once
// The seed value dictionary, a signature field's /SV: constraints on how the
// field is signed. The entries without a member are kept as read.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CertificateSeedValue;

class Dictionary_SignatureFieldSeedValue : public TypedDictionary<Dictionary_SignatureFieldSeedValue> {
    PDL_ADP_TYPED(Dictionary_SignatureFieldSeedValue)

    // Any name; not checked.
    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Name> Filter;
    Memory::SwapablePtr<Number> V;
    Memory::SwapablePtr<Dictionary_CertificateSeedValue> Cert;
    Memory::SwapablePtr<Boolean> AddRevInfo;
    // The flags as one integer; no bit is named.
    Memory::SwapablePtr<Integer> Ff;
};

typedef Dictionary_SignatureFieldSeedValue::Ptr Dictionary_SignatureFieldSeedValuePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
