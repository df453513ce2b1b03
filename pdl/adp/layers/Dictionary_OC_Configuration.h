#pragma once
// An optional-content configuration: which groups are on or off at start,
// locked or radio-button sets, and how a viewer lists them (/Order, two
// levels modelled; deeper lists and elements of no modelled kind are kept as
// read). No name it holds is interpreted.
#include <string>
#include <vector>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OC_Group;
class Dictionary_UsageApplication;

class Dictionary_OC_Configuration : public TypedDictionary<Dictionary_OC_Configuration> {
    PDL_ADP_TYPED(Dictionary_OC_Configuration)

    typedef Memory::SwapablePtr<Dictionary_OC_Group> GroupPtr;
    typedef Array<GroupPtr> GroupList;
    // A label and groups.
    typedef Array2<Memory::SwapablePtr<TextString>, GroupPtr> OrderSubList;
    typedef Array2<GroupPtr, Memory::SwapablePtr<OrderSubList> > OrderList;

    // The two intents of the standard, as the group's.
    static const char* const INTENT_VIEW;
    static const char* const INTENT_DESIGN;

    Memory::SwapablePtr<TextString> Name;
    Memory::SwapablePtr<TextString> Creator;
    // Any name.
    Memory::SwapablePtr<ADP::Name> BaseState;
    Memory::SwapablePtr<GroupList> ON;
    Memory::SwapablePtr<GroupList> OFF;
    // Names without the slash; empty stands for View.
    std::vector<std::string> Intent;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_UsageApplication> > > AS;
    Memory::SwapablePtr<OrderList> Order;
    // Any name.
    Memory::SwapablePtr<ADP::Name> ListMode;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<GroupList> > > RBGroups;
    Memory::SwapablePtr<GroupList> Locked;
};

typedef Dictionary_OC_Configuration::Ptr Dictionary_OC_ConfigurationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
