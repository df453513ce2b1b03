#include "pdl/adp/actions/Dictionary_AdditionalActions.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/actions/Dictionary_Action.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// The focus loss is /Bl in the standard; /BI, a misreading of it, is taken
// when /Bl is absent and written as /Bl.
PDL_ADP_SCHEMA(Dictionary_AdditionalActions)
{
    return Schema<Self>()
        .Member("E", &Self::E)
        .Member("X", &Self::X)
        .Member("D", &Self::D)
        .Member("U", &Self::U)
        .Member("Fo", &Self::Fo)
        .Member("Bl", &Self::BI)
        .Custom(
            "BI",
            [](Self& actions, Document& document, const COS::ConstObjectPtr& value, bool) {
                if (!actions.BI.IsEmpty())
                    return false;
                actions.BI = Dictionary_Action::Create(document, value, false);
                return !actions.BI.IsEmpty();
            },
            [](const Self&) { return COS::ObjectPtr(); })
        .Member("PO", &Self::PO)
        .Member("PC", &Self::PC)
        .Member("PV", &Self::PV)
        .Member("PI", &Self::PI)
        .Member("O", &Self::O)
        .Member("C", &Self::C)
        .Member("K", &Self::K)
        .Member("F", &Self::F)
        .Member("V", &Self::V)
        .Member("WC", &Self::WC)
        .Member("WS", &Self::WS)
        .Member("DS", &Self::DS)
        .Member("WP", &Self::WP)
        .Member("DP", &Self::DP);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
