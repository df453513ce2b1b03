#pragma once
// The legal attestation dictionary (/Legal).
// Its entries are kept as read and written back unchanged until its members
// are modelled.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_LegalAttestation : public TypedDictionary<Dictionary_LegalAttestation> {
    PDL_ADP_TYPED(Dictionary_LegalAttestation)
};

typedef Dictionary_LegalAttestation::Ptr Dictionary_LegalAttestationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
