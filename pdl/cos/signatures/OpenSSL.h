#pragma once
// The signature engine: PKCS#12 signer identities, detached PKCS#7 signatures
// over signed bytes, and their validation against the trusted certificates of
// the resource file "Certs/NN-1.crt". All PKCS#12 and PKCS#7 work of the
// process is serialised by one lock. Failures of OpenSSL calls are entries
// "OpenSSL::<packed code in hex>" describing the thread's queued errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CEL/Error.h"
#include "pdl/cos/signatures/SigStatus.h"
#include "pdl/cos/SignatureTypes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

// Seed of an entry for an OpenSSL failure. Takes the description of `code`
// and of up to three more queued errors into the data slots, removing the
// errors it describes from the calling thread's queue. Code 0 takes nothing.
struct OpenSSLErrorInfo : CEL::ErrorInfo {
    explicit OpenSSLErrorInfo(unsigned long code);
    // "file(line): function(): reason, D: data, F:xFLAGS", the location parts
    // taken from the earliest queued error.
    static std::wstring GetDescription(unsigned long code);
};

// Bytes added to the length of a sample signature, so that signatures whose
// encoded length varies (ECDSA values, DER length fields) always fit.
const std::size_t kSignatureSizeMargin = 64;

// Checks a PKCS#7 signature: `detached` for signed bytes given as pieces in
// file order, otherwise one SHA-1 digest of them held as the signature's
// content. Certificates are checked at the current time: `signTime` (from
// /M) is the signer's own word, so an expired certificate is reported as
// expired (X509_V_ERR_CERT_HAS_EXPIRED) however the signature is dated;
// `signTime` is only checked for being a calendar date
// (SigProblemSigningTime). What the signature
// itself makes fail (not DER PKCS#7, a mismatch, no signer certificate) comes
// back with `invalid` set and its SigProblem bit; so does a missing or damaged
// trusted-certificate resource, against which the chain then ends untrusted.
// Not detached and not exactly one piece: "PDL::ERR_NOT_IMPLEMENTED" with
// the count; OpenSSL failing to start or to allocate throws its entry.
SigBasicStatus OpenSSLValidate(const SigHashOrData& pieces, const std::string& signature, bool detached,
                               const SigStatus::DateTime& signTime);
// True when the PKCS#12 file opens with its password; every problem throws.
bool OpenSSLCheckCert(const SigExtCert& identity);
// The space a signature made with the identity needs: the DER length of a
// complete sample signature plus kSignatureSizeMargin.
std::uint64_t OpenSSLEstimate(const SigExtCert& identity);
// The subject of the identity's certificate as one line of text.
std::wstring OpenSSLGetCertIssuedTo(const SigExtCert& identity);
// The DER encoding of a detached PKCS#7 signature (SHA-256, signed content
// type, signing time and message digest attributes, the signer's certificate
// and the file's chain) over the concatenated pieces, zero-padded to exactly
// `requiredSize` bytes. An encoding longer than that, or a size of 0, throws
// "PDL::ERR_INCONSISTENCY". The signing-time attribute holds `signingTime`
// (seconds since 1970-01-01 UT), so that it can equal the /M the signature
// dictionary states; a negative value stands for the present moment.
std::string OpenSSLSign(const SigHashOrData& pieces, const SigExtCert& identity, std::size_t requiredSize,
                        std::int64_t signingTime = -1);

// A signing time as an instant, in seconds since 1970-01-01 UT. A date the
// Gregorian calendar does not have throws std::out_of_range.
std::int64_t OpenSSLVerificationTime(const SigStatus::DateTime& signTime);

// Records one X.509 verification result code in a certificate's masks (the
// purpose condition of X509_V_ERR_INVALID_PURPOSE aside, which needs the
// certificate): codes are matched by their symbolic names.
void OpenSSLRecordVerifyResult(int code, SigCertStatus& status);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
