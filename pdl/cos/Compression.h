#pragma once
// The writer's compression settings, one record per low-level document.
#include <cstdint>

namespace Talvorennick {
namespace PDL {
namespace COS {

struct Compression {
    // The numeric value is the JPEG or JPEG 2000 quality, 1 to 100.
    enum CMImageComprQuality : std::int32_t { QualityLowest = 1, QualityHighest = 100 };

    // 0 lossless only, 1 lossy allowed, any other value uncompressed.
    std::int32_t m_ImageMode = 1;
    CMImageComprQuality m_ImageQuality = QualityHighest;
    // Non-zero: 1-bit gray images stay uncompressed.
    std::int32_t m_NoBilevelCompression = 0;
    // Non-zero: streams other than images stay uncompressed.
    std::int32_t m_NoStreamCompression = 0;
    // ASCII85 on top of every compressed stream.
    bool m_ASCII85 = false;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
