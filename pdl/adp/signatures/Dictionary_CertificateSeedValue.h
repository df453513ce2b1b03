#pragma once
// The certificate seed value dictionary, a seed value's /Cert: constraints
// on the certificate a signer chooses. The certificate constraints without a
// member (/Subject, /Issuer, /OID, ...) are kept as read.
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CertificateSeedValue : public TypedDictionary<Dictionary_CertificateSeedValue> {
    PDL_ADP_TYPED(Dictionary_CertificateSeedValue)

    // Any name; not checked.
    Memory::SwapablePtr<Name> Type;
    // 7-bit text; empty writes nothing.
    ASCIIString URL;
    Memory::SwapablePtr<Name> URLType;
    // The flags as one integer; no bit is named.
    Memory::SwapablePtr<Integer> Ff;
};

typedef Dictionary_CertificateSeedValue::Ptr Dictionary_CertificateSeedValuePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
