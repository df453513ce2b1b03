#pragma once
// The document catalog, kept whole until its entries are modelled.
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/PassThroughDictionary.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Catalog : public PassThroughDictionary {
public:
    using PassThroughDictionary::PassThroughDictionary;
};

typedef Memory::SwapablePtr<Dictionary_Catalog> Dictionary_CatalogPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
