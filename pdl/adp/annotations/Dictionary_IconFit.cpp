#include "pdl/adp/annotations/Dictionary_IconFit.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const Bimap<COS::NameString, std::uint32_t>& SWMap()
{
    static const Bimap<COS::NameString, std::uint32_t> table = {{COS::NameConvert("A"), 0u},
                                                                {COS::NameConvert("B"), 1u},
                                                                {COS::NameConvert("S"), 2u},
                                                                {COS::NameConvert("N"), 3u}};
    return table;
}
const Bimap<COS::NameString, std::uint32_t>& IconFitSMap()
{
    static const Bimap<COS::NameString, std::uint32_t> table = {{COS::NameConvert("A"), 0u},
                                                                {COS::NameConvert("P"), 1u}};
    return table;
}

// Two shares within 0 to 1; anything else stays as read.
bool ReadShares(Dictionary_IconFit& fit, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    double shares[2];
    if (!GetArrayOfDouble(document, value, shares, 2, required))
        return false;
    for (double share : shares)
        if (!(share >= 0 && share <= 1))
            return false;
    fit.A = {{shares[0], shares[1]}};
    return true;
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_IconFit)
{
    return Schema<Self>()
        .Member("SW", &Self::SW, SWMap())
        .OmitDefault()
        .Member("S", &Self::S, IconFitSMap())
        .OmitDefault()
        .Custom("A", ReadShares,
                [](const Self& fit) {
                    return fit.A[0] == 0.5 && fit.A[1] == 0.5 ? COS::ObjectPtr() : MakeArrayOfDouble(fit.A.data(), 2);
                })
        .Member("FB", &Self::FB)
        .OmitDefault();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
