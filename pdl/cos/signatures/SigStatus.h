#pragma once
// Results of validating one signature: the engine's basic outcome and the
// document-level status built from it. Copyable values.
#include <cstdint>
#include <string>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace COS {

// The verification outcome of one certificate met while checking a
// signature: one bit per X.509 verification finding.
struct SigCertStatus {
    // The certificate's subject as one line of text.
    std::wstring name;
    std::uint64_t errorMask = 0;
    // Bits 0 to 3: the informational issuer-check findings.
    std::uint32_t infoMask = 0;
};

// Why a signature could not be validated, or did not validate: bits of
// `problems` in SigBasicStatus and SigStatus. None is set for a signature
// whose value was checked and matched; certificate findings are kept per
// certificate instead.
enum SigProblem : std::uint32_t {
    // An entry of the wrong kind: /Filter or /SubFilter not a name, /Contents,
    // /Name or /M not a string, /Cert neither a string nor strings.
    SigProblemDamagedDictionary = 1u << 0,
    // No signature value: /Contents absent or empty (a field prepared for
    // signing, or a dictionary that was never signed).
    SigProblemNoValue = 1u << 1,
    // A /SubFilter that is not validated: adbe.x509.rsa_sha1, an unknown one
    // or none.
    SigProblemUnsupportedSubFilter = 1u << 2,
    // /ByteRange absent, not pairs of numbers, overlapping, or reaching past
    // the file: the signed bytes are unknown.
    SigProblemByteRange = 1u << 3,
    // The value is not a DER PKCS#7 signature.
    SigProblemNotPKCS7 = 1u << 4,
    // The signature or the digest does not match the signed bytes.
    SigProblemMismatch = 1u << 5,
    // Any other failure of the PKCS#7 check (no signer certificate, an
    // unsupported algorithm).
    SigProblemNotVerified = 1u << 6,
    // The trusted certificates could not be read (the resource missing or
    // damaged): the chain was checked against none.
    SigProblemNoTrustedCertificates = 1u << 7,
    // /M is a date the calendar does not have (the certificates are checked
    // at the current time whatever /M says).
    SigProblemSigningTime = 1u << 8,
};

// What the PKCS#7 check itself reports.
struct SigBasicStatus {
    bool invalid = true;
    // SigProblem bits.
    std::uint32_t problems = 0;
    // One entry per distinct certificate, in the order of first report.
    std::vector<SigCertStatus> certificates;
};

struct SigStatus {
    struct DateTime {
        std::uint16_t year = 1900;
        std::uint8_t month = 1;
        std::uint8_t day = 1;
        std::uint8_t hour = 0;
        std::uint8_t minute = 0;
        std::uint8_t second = 0;
        // Offset of the local time from UT; negative west of UT.
        std::int8_t offsetHours = 0;
        std::uint8_t offsetMinutes = 0;

        // The default value stands for "no signing time".
        bool IsDefault() const { return *this == DateTime(); }
        bool operator==(const DateTime& other) const
        {
            return year == other.year && month == other.month && day == other.day && hour == other.hour &&
                   minute == other.minute && second == other.second && offsetHours == other.offsetHours &&
                   offsetMinutes == other.offsetMinutes;
        }
        bool operator!=(const DateTime& other) const { return !(*this == other); }
    };

    bool invalid = true;
    // SigProblem bits: why the signature is invalid, or what its check had to
    // do without.
    std::uint32_t problems = 0;
    std::vector<SigCertStatus> certificates;
    std::wstring signerName;
    // The signed bytes are the whole file as it is now, less the signature.
    bool coversWholeFile = false;
    bool timeFlag = true;
    DateTime signTime;
    // Filled by the form-field layer.
    std::wstring fieldName;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
