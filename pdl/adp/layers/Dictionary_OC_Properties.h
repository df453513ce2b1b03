#pragma once
// The optional-content properties dictionary, the catalog's /OCProperties:
// every group of the document, the default configuration and the others.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_OC_Configuration;
class Dictionary_OC_Group;

class Dictionary_OC_Properties : public TypedDictionary<Dictionary_OC_Properties> {
    PDL_ADP_TYPED(Dictionary_OC_Properties)

    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_OC_Group> > > OCGs;
    Memory::SwapablePtr<Dictionary_OC_Configuration> D;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_OC_Configuration> > > Configs;
};

typedef Dictionary_OC_Properties::Ptr Dictionary_OC_PropertiesPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
