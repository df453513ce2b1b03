#pragma once
// Translation of a certificate's finding bits into the public numbers that
// the signature-status functions hand out.
#include <cstdint>
#include <vector>

namespace Talvorennick {
namespace QVT {

// The public error numbers (0 to 58) of the error bits set, in rising bit
// order. Bits 0, 5, 22, 41 and 63 have no number and are not reported.
std::vector<int> GetSigCertErrors(std::uint64_t errorMask);
// The public information numbers (0 to 3) of information bits 0 to 3.
std::vector<int> GetSigCertInfos(std::uint32_t infoMask);

} // namespace QVT
} // namespace Talvorennick
