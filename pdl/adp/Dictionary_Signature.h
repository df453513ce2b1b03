#pragma once
// A signature dictionary, kept whole until its entries are modelled.
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/PassThroughDictionary.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Signature : public PassThroughDictionary {
public:
    using PassThroughDictionary::PassThroughDictionary;
};

typedef Memory::SwapablePtr<Dictionary_Signature> Dictionary_SignaturePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
