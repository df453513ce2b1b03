/*
 * Binds the certificate seed value's keys to its members in one schema; URL is held as text by
 * value, so OmitDefault leaves it out when empty.
 */
#include "pdl/adp/signatures/Dictionary_CertificateSeedValue.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_CertificateSeedValue)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("URL", &Self::URL).OmitDefault()
        .Member("URLType", &Self::URLType)
        .Member("Ff", &Self::Ff);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
