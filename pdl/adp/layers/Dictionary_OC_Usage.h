#pragma once
// An optional-content usage dictionary, a group's /Usage: what the group's
// content is for, by purpose. Each purpose's dictionary is held generically;
// no name in it is interpreted.
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OC_Usage : public TypedDictionary<Dictionary_OC_Usage> {
    PDL_ADP_TYPED(Dictionary_OC_Usage)

    typedef Dictionary<Memory::SwapablePtr<ADP::Name> > NameDictionary;

    // Not interpreted.
    Memory::SwapablePtr<Stub> CreatorInfo;
    Memory::SwapablePtr<Dictionary2<Memory::SwapablePtr<TextString>, Memory::SwapablePtr<ADP::Name> > > Language;
    Memory::SwapablePtr<NameDictionary> Export;
    Memory::SwapablePtr<Dictionary<Memory::SwapablePtr<Number> > > Zoom;
    Memory::SwapablePtr<NameDictionary> Print;
    Memory::SwapablePtr<NameDictionary> View;
    Memory::SwapablePtr<Dictionary2<Memory::SwapablePtr<ADP::Name>, Memory::SwapablePtr<TextString> > > User;
    Memory::SwapablePtr<NameDictionary> PageElement;
};

typedef Dictionary_OC_Usage::Ptr Dictionary_OC_UsagePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
