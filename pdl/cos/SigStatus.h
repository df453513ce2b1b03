#pragma once
// The result of validating one signature: a copyable value.
#include <cstdint>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace COS {

// The verification outcome of one certificate of the signer's chain: one bit
// per finding.
struct SigCertStatus {
    std::uint64_t errorMask = 0;
    std::uint32_t infoMask = 0;
};

struct SigStatus {
    std::vector<SigCertStatus> certificates;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
