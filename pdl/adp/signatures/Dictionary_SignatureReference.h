#pragma once
// A signature reference dictionary (/Type /SigRef): one transform (DocMDP,
// UR, FieldMDP) that a signature's /Reference applies.
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/adp/Strings.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_SignatureReference : public TypedDictionary<Dictionary_SignatureReference> {
    PDL_ADP_TYPED(Dictionary_SignatureReference)

    // A name, without the slash; required, written also when empty.
    std::string TransformMethod;
    Memory::SwapablePtr<Stub> TransformParams;
    Memory::SwapablePtr<Stub> Data;
    Memory::SwapablePtr<Name> DigestMethod;
    Memory::SwapablePtr<String> DigestValue;
    std::vector<std::uint64_t> DigestLocation;
};

typedef Dictionary_SignatureReference::Ptr Dictionary_SignatureReferencePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
