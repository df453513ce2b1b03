#pragma once
// A signature dictionary (/Type /Sig): the value of a signature field and of
// the entries of the permissions dictionary. Validation serialises it, so
// every member writes back the bytes and numbers it read: /Contents byte for
// byte, /ByteRange in the order read, /Cert in the form read.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_SignatureReference;

class Dictionary_Signature : public TypedDictionary<Dictionary_Signature> {
    PDL_ADP_TYPED(Dictionary_Signature)

    // Names, without the slash.
    std::string Filter;
    std::string SubFilter;
    // The raw bytes of the signature value.
    std::string Contents;
    // The raw bytes of each certificate.
    std::vector<std::string> Cert;
    // (offset, length) pairs.
    std::vector<std::pair<std::uint64_t, std::uint64_t> > ByteRange;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_SignatureReference> > > Reference;
    // Three values or none.
    std::vector<std::uint32_t> Changes;
    Memory::SwapablePtr<TextString> Name;
    Memory::SwapablePtr<Date> M;
    Memory::SwapablePtr<TextString> Location;
    Memory::SwapablePtr<TextString> Reason;
    Memory::SwapablePtr<TextString> ContactInfo;
    Memory::SwapablePtr<Integer> R;
    Memory::SwapablePtr<Integer> V;
    Memory::SwapablePtr<Stub> Prop_Build;
    Memory::SwapablePtr<Integer> AuthTime;
    Memory::SwapablePtr<ADP::Name> AuthType;

    // /Cert was one string rather than an array: written back so while it
    // holds one certificate.
    bool m_CertIsString = false;
};

typedef Dictionary_Signature::Ptr Dictionary_SignaturePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
