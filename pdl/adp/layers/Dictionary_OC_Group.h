#pragma once
// An optional-content group (/Type /OCG): one named switch that makes
// content visible or hidden.
#include <string>
#include <vector>

#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OC_Usage;

class Dictionary_OC_Group : public TypedDictionary<Dictionary_OC_Group> {
    PDL_ADP_TYPED(Dictionary_OC_Group)

    // The two intents of the standard.
    static const char* const INTENT_VIEW;
    static const char* const INTENT_DESIGN;

    // Always written, also when empty.
    TextString Name;
    // Names without the slash; empty stands for View.
    std::vector<std::string> Intent;
    Memory::SwapablePtr<Dictionary_OC_Usage> Usage;

    // /Intent of a group or a configuration: a name, or an array of names
    // read up to the first element that is not one. False, the list
    // unchanged, for anything else.
    static bool ReadIntent(Document& document, const COS::ConstObjectPtr& value, std::vector<std::string>& intent);
    // Nothing for an empty list or the one name View, a name for another
    // single name, an array for two or more.
    static COS::ObjectPtr WriteIntent(const std::vector<std::string>& intent);
};

typedef Dictionary_OC_Group::Ptr Dictionary_OC_GroupPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
