/*
 * Binds the seed value's keys to handle members. Cert leads to a nested certificate seed value,
 * whose full type comes from the header included here, not from the forward declaration.
 */
#include "pdl/adp/signatures/Dictionary_SignatureFieldSeedValue.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/signatures/Dictionary_CertificateSeedValue.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_SignatureFieldSeedValue)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("Filter", &Self::Filter)
        .Member("V", &Self::V)
        .Member("Cert", &Self::Cert)
        .Member("AddRevInfo", &Self::AddRevInfo)
        .Member("Ff", &Self::Ff);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
