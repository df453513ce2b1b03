#pragma once
// The target colour spaces of the document layer.

namespace Talvorennick {
namespace PDL {
namespace DAL {

enum class ColorSpace : int {
    Gray18 = 1,   // gray, gamma 1.8
    Gray22 = 2,   // gray, gamma 2.2
    SRGB = 3,
    AdobeRGB = 4, // Adobe RGB (1998)
    AppleRGB = 5,
    CMYK = 6      // ISO Coated v2
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
