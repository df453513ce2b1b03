/*
 * Maps an optional-content configuration to its class, with plain members for all entries but the
 * intent. That one is handed to the group class, so that configurations and groups read and write
 * intents by the same code.
 */
#include "pdl/adp/layers/Dictionary_OC_Configuration.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_UsageApplication.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// The header only declares these two pointers; they are defined here once for the whole program.
const char* const Dictionary_OC_Configuration::INTENT_VIEW = "View";
const char* const Dictionary_OC_Configuration::INTENT_DESIGN = "Design";

PDL_ADP_SCHEMA(Dictionary_OC_Configuration)
{
    return Schema<Self>()
        .Member("Name", &Self::Name)
        .Member("Creator", &Self::Creator)
        .Member("BaseState", &Self::BaseState)
        .Member("ON", &Self::ON)
        .Member("OFF", &Self::OFF)
        .Custom(
            "Intent",
            [](Self& configuration, Document& document, const COS::ConstObjectPtr& value, bool) {
                // Fills the configuration's own list; its result is passed on as this row's
                // result.
                return Dictionary_OC_Group::ReadIntent(document, value, configuration.Intent);
            },
            [](const Self& configuration) { return Dictionary_OC_Group::WriteIntent(configuration.Intent); })
        .Member("AS", &Self::AS)
        .Member("Order", &Self::Order)
        .Member("ListMode", &Self::ListMode)
        .Member("RBGroups", &Self::RBGroups)
        .Member("Locked", &Self::Locked);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
