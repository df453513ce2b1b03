#pragma once
// The document information dictionary, kept whole until its entries are modelled.
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/PassThroughDictionary.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_DocumentInformation : public PassThroughDictionary {
public:
    using PassThroughDictionary::PassThroughDictionary;
};

typedef Memory::SwapablePtr<Dictionary_DocumentInformation> Dictionary_DocumentInformationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
