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

// What the PKCS#7 check itself reports.
struct SigBasicStatus {
    bool invalid = true;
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
