/*
 * Reads and writes signature dictionaries through one schema. Simple entries bind straight to
 * members, while Cert, ByteRange and Changes go through reader and writer pairs that turn COS
 * values into plain vectors and back. The readers fill a local first and touch the signature only
 * once the value has passed their checks, and the writers return a null object for an empty
 * member.
 */
#include "pdl/adp/signatures/Dictionary_Signature.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/coding/ArrayReaders.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/signatures/Dictionary_SignatureReference.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_Signature SigSelf;

// Tries the single-string form first, passing false for required so that an array can still be
// tried; the caller's `required` applies to the array attempt alone. An empty array is refused,
// leaving Cert and the flag as they were.
bool ReadCert(SigSelf& signature, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    std::string one;
    if (GetString(document, value, one, false)) {
        signature.Cert.assign(1, one);
        signature.m_CertIsString = true;
        return true;
    }
    std::vector<std::string> certificates;
    if (!GetArrayOfString(document, value, certificates, required) || certificates.empty())
        return false;
    signature.Cert.swap(certificates);
    signature.m_CertIsString = false;
    return true;
}

// The string form needs both the flag and exactly one certificate: if a second is added to a Cert
// read as a string, both are written as an array.
COS::ObjectPtr WriteCert(const SigSelf& signature)
{
    if (signature.Cert.empty())
        return COS::ObjectPtr();
    if (signature.Cert.size() == 1 && signature.m_CertIsString)
        return MakeString(signature.Cert.front());
    return MakeArrayOfString(signature.Cert);
}

// Pairs of integers; an odd or empty list: "PDL::ERR_PDF_SYNTAX" with the
// count (the holder keeps the entry as read and reports it).
bool ReadByteRange(SigSelf& signature, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::vector<std::uint64_t> numbers;
    GetArrayOfInteger(document, value, numbers, true);
    if (numbers.empty() || numbers.size() % 2 != 0)
        PDL_THROW(ERR_PDF_SYNTAX, static_cast<unsigned long>(numbers.size()));
    // Cleared only after the count check, so a throw leaves the old pairs in place. For example,
    // [0 840 960 240] becomes (0, 840) and (960, 240), while three numbers throw with the count 3.
    signature.ByteRange.clear();
    for (std::size_t i = 0; i < numbers.size(); i += 2)
        signature.ByteRange.emplace_back(numbers[i], numbers[i + 1]);
    return true;
}

// Flattens the pairs in their stored order, so (0, 840), (960, 240) gives [0 840 960 240] again.
COS::ObjectPtr WriteByteRange(const SigSelf& signature)
{
    if (signature.ByteRange.empty())
        return COS::ObjectPtr();
    std::vector<std::uint64_t> numbers;
    numbers.reserve(2 * signature.ByteRange.size());
    for (const auto& range : signature.ByteRange) {
        numbers.push_back(range.first);
        numbers.push_back(range.second);
    }
    return MakeArrayOfInteger(numbers);
}

// Exactly three integers, else the entry is kept as read.
bool ReadChanges(SigSelf& signature, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::vector<std::uint32_t> changes;
    if (!GetArrayOfInteger(document, value, changes, false) || changes.size() != 3)
        return false;
    signature.Changes.swap(changes);
    return true;
}

// An empty vector stands for an absent entry, so no empty array is written.
COS::ObjectPtr WriteChanges(const SigSelf& signature)
{
    return signature.Changes.empty() ? COS::ObjectPtr() : MakeArrayOfInteger(signature.Changes);
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_Signature)
{
    // Filter and SubFilter are plain strings rather than handles, so their writers must turn an
    // empty string into a null object themselves.
    return Schema<SigSelf>()
        .Type({"Sig"}, NameRule::Any, NameRule::AbsentOrListed)
        .Custom(
            "Filter",
            [](SigSelf& s, Document& d, const COS::ConstObjectPtr& v, bool r) { return GetName(d, v, s.Filter, r); },
            [](const SigSelf& s) { return s.Filter.empty() ? COS::ObjectPtr() : MakeName(s.Filter); })
        .Custom(
            "SubFilter",
            [](SigSelf& s, Document& d, const COS::ConstObjectPtr& v, bool r) { return GetName(d, v, s.SubFilter, r); },
            [](const SigSelf& s) { return s.SubFilter.empty() ? COS::ObjectPtr() : MakeName(s.SubFilter); })
        .Member("Contents", &SigSelf::Contents).OmitDefault()
        .Custom("Cert", ReadCert, WriteCert)
        .Custom("ByteRange", ReadByteRange, WriteByteRange)
        .Member("Reference", &SigSelf::Reference)
        .Custom("Changes", ReadChanges, WriteChanges)
        .Member("Name", &SigSelf::Name)
        .Member("M", &SigSelf::M)
        .Member("Location", &SigSelf::Location)
        .Member("Reason", &SigSelf::Reason)
        .Member("ContactInfo", &SigSelf::ContactInfo)
        .Member("R", &SigSelf::R)
        .Member("V", &SigSelf::V)
        .Member("Prop_Build", &SigSelf::Prop_Build)
        .Member("AuthTime", &SigSelf::AuthTime)
        .Member("AuthType", &SigSelf::AuthType);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
